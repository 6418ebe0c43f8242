// The hot zone's pointer state machine as the user drives it: which region events fire,
// in what order, and when the held button repeats.
#include "hotzone_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace hotmap_test {
namespace {

using Log = std::vector<std::string>;

// One scripted input at a point of the control (x, y), or a pause.
struct Step {
    enum Kind {
        Move,
        Press,
        Release,
        RightPress,
        RightRelease,
        MiddlePress,
        MiddleRelease,
        Click,
        DoubleClick,
        LeaveControl,
        LeaveWindow
    } kind;
    int x = 0, y = 0;
};

struct EventCase {
    const char* name;
    std::uint8_t stateA; // the state region A gets before the script
    std::vector<Step> steps;
    Log expected;
};
void PrintTo(const EventCase& c, std::ostream* os) {
    *os << c.name;
}

// Points inside the regions, outside all of them, and on the form beside the control.
constexpr int Ax = 20, Ay = 20, Bx = 70, By = 20, Nx = 200, Ny = 150;
constexpr int OffControlX = 310, OffControlY = 230; // control coordinates, on the form only

class EventOrder : public HotZoneTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(EventOrder, FiresTheRegionEventsInOrder) {
    const EventCase& c = GetParam();
    hot->SetRegionState("A", c.stateA);
    for (const Step& s : c.steps) {
        switch (s.kind) {
        case Step::Move:
            Move(s.x, s.y);
            break;
        case Step::Press:
            Press(s.x, s.y);
            break;
        case Step::Release:
            Release(s.x, s.y);
            break;
        case Step::RightPress:
            Press(s.x, s.y, mbRight);
            break;
        case Step::RightRelease:
            Release(s.x, s.y, mbRight);
            break;
        case Step::MiddlePress:
            Press(s.x, s.y, mbMiddle);
            break;
        case Step::MiddleRelease:
            Release(s.x, s.y, mbMiddle);
            break;
        case Step::Click:
            h.Click(OnScreen(s.x, s.y).X, OnScreen(s.x, s.y).Y);
            break;
        case Step::DoubleClick:
            h.DoubleClick(OnScreen(s.x, s.y).X, OnScreen(s.x, s.y).Y);
            break;
        case Step::LeaveControl:
            Move(OffControlX, OffControlY);
            break;
        case Step::LeaveWindow:
            h.PointerLeft();
            break;
        }
    }
    EXPECT_EQ(log, c.expected);
    EXPECT_FALSE(hot->Pressed());
    EXPECT_EQ(hot->PressedRgn(), nullptr);
}

const std::vector<EventCase> kEventCases = {
    {"Hover",
     5,
     {{Step::Move, Ax, Ay}, {Step::Move, Ax + 5, Ay}, {Step::Move, Nx, Ny}},
     {"Enter:A", "Over:A", "Over:A", "Leave:A"}},
    {"StraightFromOneRegionToAnother",
     5,
     {{Step::Move, Ax, Ay}, {Step::Move, Bx, By}},
     {"Enter:A", "Over:A", "Leave:A", "Enter:B", "Over:B"}},
    {"LeavingTheControlLeavesTheRegion",
     5,
     {{Step::Move, Ax, Ay}, {Step::LeaveControl}},
     {"Enter:A", "Over:A", "Leave:A"}},
    {"LeavingTheWindowLeavesTheRegion",
     5,
     {{Step::Move, Ax, Ay}, {Step::LeaveWindow}},
     {"Enter:A", "Over:A", "Leave:A"}},
    {"Click", 5, {{Step::Click, Ax, Ay}}, {"Enter:A", "Over:A", "down", "Hit:A", "HitUp:A", "up"}},
    {"DoubleClick",
     5,
     {{Step::DoubleClick, Ax, Ay}},
     {"Enter:A", "Over:A", "down", "Hit:A", "HitUp:A", "up", "DblHit:A", "down", "Hit:A", "HitUp:A",
      "up"}},
    {"DoubleClickOutsideEveryRegion",
     5,
     {{Step::DoubleClick, Nx, Ny}},
     {"down", "up", "down", "up"}},
    {"InactiveRegionGivesOnlyHitUpAndDblHit",
     4,
     {{Step::DoubleClick, Ax, Ay}},
     {"down", "HitUp:A", "up", "DblHit:A", "down", "HitUp:A", "up"}},
    {"ReleaseAwayStillEndsThePressedRegion",
     5,
     {{Step::Press, Ax, Ay},
      {Step::Move, Bx, By},
      {Step::Release, Bx, By},
      {Step::Move, Bx + 5, By}},
     {"Enter:A", "Over:A", "down", "Hit:A", "HitUp:A", "up", "Over:B"}},
    {"PressOutsideKeepsHovering",
     5,
     {{Step::Press, Nx, Ny}, {Step::Move, Ax, Ay}, {Step::Move, Nx, Ny}, {Step::Release, Nx, Ny}},
     {"down", "Enter:A", "Over:A", "Leave:A", "up"}},
    {"LeavingTheControlDuringAPressChangesNothing",
     5,
     {{Step::Press, Ax, Ay},
      {Step::LeaveControl},
      {Step::LeaveWindow},
      {Step::Release, OffControlX, OffControlY}},
     {"Enter:A", "Over:A", "down", "Hit:A", "HitUp:A", "up"}},
    {"RightButtonIsLeftToThePlatform",
     5,
     {{Step::RightPress, Ax, Ay}, {Step::RightRelease, Ax, Ay}},
     {"Enter:A", "Over:A", "down", "up"}},
    {"MiddleOfAPressTheRightButtonChangesNothing",
     5,
     {{Step::Press, Ax, Ay},
      {Step::RightPress, Bx, By},
      {Step::RightRelease, Bx, By},
      {Step::Release, Bx, By}},
     {"Enter:A", "Over:A", "down", "Hit:A", "down", "up", "HitUp:A", "up"}},
    // Pressed off every region, a second button ends the press of the first: no release
    // could end it any more, and the control must go back to hovering.
    {"SecondButtonOffEveryRegionEndsThePress",
     5,
     {{Step::Press, Ax, Ay},
      {Step::MiddlePress, Nx, Ny},
      {Step::MiddleRelease, Nx, Ny},
      {Step::Release, Nx, Ny},
      {Step::Move, Bx, By}},
     {"Enter:A", "Over:A", "down", "Hit:A", "down", "up", "up", "Enter:B", "Over:B"}},
    {"InactiveRegionIsSilentOnHover",
     0,
     {{Step::Move, Ax, Ay}, {Step::Move, Bx, By}},
     {"Enter:B", "Over:B"}},
};

INSTANTIATE_TEST_SUITE_P(HotZone, EventOrder, ::testing::ValuesIn(kEventCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- click delay

TEST_F(HotZoneTest, ReleaseDuringTheClickDelayComesBeforeThatPressesHit) {
    hot->SetClickDelay(100);
    Move(Ax, Ay);
    log.clear();
    const std::uint64_t pressed = h.Now();
    h.At(pressed + 40, [&] { Release(Ax, Ay); });
    Press(Ax, Ay);
    EXPECT_EQ(log, (Log{"down", "HitUp:A", "up", "Hit:A"}));
    EXPECT_EQ(h.Now(), pressed + 100);
}

TEST_F(HotZoneTest, ClickDelayNotBelowRepDelayLetsARepeatHitComeFirst) {
    hot->SetRegionState("A", rsActive | rsRepeat);
    hot->SetClickDelay(200);
    hot->SetRepDelay(150);
    std::vector<std::uint64_t> hits;
    const std::uint64_t start = h.Now();
    hot->OnHit = [&](TObject*, const AnsiString&) { hits.push_back(h.Now() - start); };
    Press(Ax, Ay);
    h.Advance(150);
    Release(Ax, Ay);
    EXPECT_EQ(hits, (std::vector<std::uint64_t>{150, 200, 300}));
}

// ---------------------------------------------------------------- repeat

struct RepeatCase {
    const char* name;
    std::uint8_t state;
    int repDelay;
    // Times (ms after the press) of a move off the region and of the move back onto it
    // (-1: no such move), and of the release, where the pointer is then.
    int offAt, backAt, releaseAt;
    std::vector<std::uint64_t> hits; // ms after the press
};
void PrintTo(const RepeatCase& c, std::ostream* os) {
    *os << c.name;
}

class Repeat : public HotZoneTest, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(Repeat, RepeatsOnHitWhileTheButtonIsHeldOnTheRegion) {
    const RepeatCase& c = GetParam();
    hot->SetRegionState("A", c.state);
    hot->SetRepDelay(c.repDelay);
    std::vector<std::uint64_t> hits;
    Move(Ax, Ay);
    const std::uint64_t start = h.Now();
    hot->OnHit = [&](TObject*, const AnsiString& id) {
        EXPECT_EQ(id, "A");
        hits.push_back(h.Now() - start);
    };
    TPoint at{Ax, Ay};
    Press(at.X, at.Y);
    auto until = [&](int ms) { h.Advance(start + ms - h.Now()); };
    if (c.offAt >= 0) {
        until(c.offAt);
        at = {Nx, Ny};
        Move(at.X, at.Y);
    }
    if (c.backAt >= 0) {
        until(c.backAt);
        at = {Ax + 3, Ay};
        Move(at.X, at.Y);
    }
    until(c.releaseAt);
    Release(at.X, at.Y);
    h.Advance(2000);
    EXPECT_EQ(hits, c.hits);
    EXPECT_FALSE(hot->RepeatTimer().Enabled());
}

const std::vector<RepeatCase> kRepeatCases = {
    {"Held", rsActive | rsRepeat, 150, -1, -1, 500, {0, 150, 300, 450}},
    {"NotRepeating", rsActive | rsHoverLit, 150, -1, -1, 500, {0}},
    {"RepDelayZeroNeverRepeats", rsActive | rsRepeat, 0, -1, -1, 1000, {0}},
    {"InactiveNeverHits", rsRepeat, 150, -1, -1, 500, {}},
    // Off at 200 (after the tick at 150), back at 700: the next tick a full delay later.
    {"DraggingOffPausesAndComingBackResumesAFullDelayLater",
     rsActive | rsRepeat | rsHoverLit,
     150,
     200,
     700,
     1100,
     {0, 150, 850, 1000}},
    {"ReleasedWhileOffNeverResumes", rsActive | rsRepeat, 250, 100, -1, 900, {0}},
};

INSTANTIATE_TEST_SUITE_P(HotZone, Repeat, ::testing::ValuesIn(kRepeatCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HotZoneTest, ARepeatStopsAtTheReleaseEvenWhenTheHandlerTookRepeatOff) {
    hot->SetRegionState("A", rsActive | rsRepeat);
    int hits = 0;
    hot->OnHit = [&](TObject*, const AnsiString& id) {
        ++hits;
        if (id == "A") hot->ExcludeRegionState("A", rsRepeat);
    };
    Press(Ax, Ay);
    Release(Ax, Ay);
    // A later press on a region that does not repeat must not be repeated by a stale timer.
    Press(Bx, By);
    h.Advance(1000);
    Release(Bx, By);
    EXPECT_EQ(hits, 2);
}

// ---------------------------------------------------------------- assigning regions

TEST_F(HotZoneTest, AssigningRegionsBringsTheRegionUnderThePointerIntoHover) {
    Move(Bx, By);
    std::vector<TPoint> moves;
    hot->OnMouseMove = [&](TObject*, TShiftState, int x, int y) { moves.push_back({x, y}); };
    log.clear();
    TStringList text;
    text.Add("rect E 60,10 100,40");
    text.Add("");
    text.Add("rect F 0,0 5,5");
    hot->SetRegions(text);
    // The first move is at the control's origin (in region F here), the second at the pointer.
    EXPECT_EQ(moves, (std::vector<TPoint>{{0, 0}, {Bx, By}}));
    EXPECT_EQ(log, (Log{"Enter:F", "Over:F", "Leave:F", "Enter:E", "Over:E"}));
    EXPECT_EQ(hot->HoverRgn(), hot->RgnList().FindRegion("E"));
    // Empty lines are gone from the control's own copy of the text.
    EXPECT_EQ(hot->Regions().Count(), 2);
    EXPECT_EQ(hot->Regions()[1], "rect F 0,0 5,5");
}

TEST_F(HotZoneTest, AssigningRegionsDuringAPressEndsIt) {
    hot->SetRegionState("A", rsActive | rsRepeat);
    Press(Ax, Ay);
    log.clear();
    TStringList text;
    text.Add("rect A 10,10 50,40");
    hot->SetRegions(text);
    EXPECT_FALSE(hot->Pressed());
    EXPECT_FALSE(hot->RepeatTimer().Enabled());
    h.Advance(1000);
    Release(Ax, Ay);
    // Nothing is left of the old press: no repeat, no HitUp.
    EXPECT_EQ(log, (Log{"Enter:A", "Over:A", "up"}));
}

TEST_F(HotZoneTest, TheEndOfLoadingReadsTheTextWithoutDrawingOrMoving) {
    THotImg fresh(form.get());
    fresh.SetBounds(0, 0, 100, 100);
    h.Dispatch();
    fresh.Regions().Add("#$FORMAT:ncsa");
    fresh.Regions().Add("");
    fresh.Regions().Add("circle SI  222,208 240,225");
    int moves = 0;
    fresh.OnMouseMove = [&](TObject*, TShiftState, int, int) { ++moves; };
    const int paints = formPaints;
    fresh.Loaded();
    h.Dispatch();
    EXPECT_EQ(fresh.RgnList().Count(), 1);
    EXPECT_EQ(fresh.GetRegionBounds("si"), Rect(204, 191, 240, 225));
    EXPECT_EQ(fresh.Regions().Count(), 2);
    EXPECT_EQ(moves, 0);
    EXPECT_EQ(formPaints, paints);
}

TEST_F(HotZoneTest, NewControlHasItsDefaults) {
    THotImg fresh;
    EXPECT_EQ(fresh.BoundsRect(), Rect(0, 0, 640, 480));
    EXPECT_TRUE(fresh.ShowRegions());
    EXPECT_EQ(fresh.ClickDelay(), 0);
    EXPECT_EQ(fresh.RepDelay(), 150);
    EXPECT_FALSE(fresh.RepeatTimer().Enabled());
    EXPECT_FALSE(fresh.Pressed());
    EXPECT_EQ(fresh.HoverRgn(), nullptr);
    EXPECT_EQ(fresh.SavedCursor(), crDefault);
    EXPECT_EQ(fresh.Regions().Count(), 0);
}

// ---------------------------------------------------------------- state operations

TEST_F(HotZoneTest, StateOperationsFindTheirRegionByNameInAnyCase) {
    hot->IncludeRegionState("b", rsLit);
    EXPECT_EQ(hot->GetRegionState("B"), rsActive | rsHoverLit | rsLit);
    hot->ExcludeRegionState("B", rsActive | rsHoverLit);
    EXPECT_EQ(hot->GetRegionState("b"), rsLit);
    hot->SetRegionState("b", 0xE9); // bits without a meaning are kept
    EXPECT_EQ(hot->GetRegionState("B"), 0xE9);
    hot->SetRegionState("NADA", 2);
    EXPECT_EQ(hot->GetRegionState("NADA"), 0);
    EXPECT_EQ(hot->GetRegionBounds("nada"), Rect(0, 0, 0, 0));
    hot->SetAllRegionStates(9);
    for (const char* n : {"A", "B", "C", "D"}) EXPECT_EQ(hot->GetRegionState(n), 9) << n;
}

// ---------------------------------------------------------------- cursors

TEST_F(HotZoneTest, OwnCursorShowsOverTheRegionAndGoesAfterIt) {
    hot->SetAllRegionStates(rsActive | rsHoverLit);
    hot->SetAllRegionCursors(crHandPoint);
    EXPECT_EQ(hot->GetRegionState("A"), rsActive | rsHoverLit | rsOwnCursor);
    EXPECT_EQ(hot->Cursor(), crDefault);
    Move(Ax, Ay);
    EXPECT_EQ(h.ShownCursor(), crHandPoint);
    Move(Bx, By);
    EXPECT_EQ(h.ShownCursor(), crHandPoint);
    Move(Nx, Ny);
    EXPECT_EQ(hot->Cursor(), crDefault);
    EXPECT_EQ(h.ShownCursor(), crArrow);
}

TEST_F(HotZoneTest, SetAllRegionCursorsWaitsForThePointerToEnter) {
    Move(Ax, Ay);
    hot->SetAllRegionCursors(crHandPoint);
    EXPECT_EQ(h.ShownCursor(), crArrow);
    Move(Ax + 5, Ay); // still the same region: no enter
    EXPECT_EQ(h.ShownCursor(), crArrow);
    hot->IncludeRegionState("A", 0); // a state change of the hovered region applies it
    EXPECT_EQ(h.ShownCursor(), crHandPoint);
}

TEST_F(HotZoneTest, OwnCursorStaysDuringAPressWhereverThePointerGoes) {
    hot->SetAllRegionCursors(crHandPoint);
    Move(Ax, Ay);
    Press(Ax, Ay);
    Move(Nx, Ny);
    EXPECT_EQ(h.ShownCursor(), crHandPoint);
    Move(Ax, Ay);
    Release(Ax, Ay);
    // Released over it: a hover-lit region keeps its cursor while the pointer stays.
    EXPECT_EQ(h.ShownCursor(), crHandPoint);
}

struct ReleaseAwayCase {
    const char* name;
    std::uint8_t state;
};
void PrintTo(const ReleaseAwayCase& c, std::ostream* os) {
    *os << c.name;
}

class CursorAfterReleaseAway : public HotZoneTest,
                               public ::testing::WithParamInterface<ReleaseAwayCase> {};

// Released away from the pressed region, the pointer is over plain picture: the region's
// cursor must not stay behind there, whether or not the region is hover-lit.
TEST_P(CursorAfterReleaseAway, GoesBackToTheControlsCursor) {
    hot->SetAllRegionCursors(crHandPoint);
    hot->SetRegionState("A", GetParam().state);
    Move(Ax, Ay);
    ASSERT_EQ(h.ShownCursor(), crHandPoint);
    Press(Ax, Ay);
    Move(Nx, Ny);
    Release(Nx, Ny);
    EXPECT_EQ(hot->Cursor(), crDefault);
    EXPECT_EQ(h.ShownCursor(), crArrow);
}

INSTANTIATE_TEST_SUITE_P(HotZone, CursorAfterReleaseAway,
                         ::testing::Values(ReleaseAwayCase{"OwnCursor", 9},
                                           ReleaseAwayCase{"HoverLitOwnCursor", 13},
                                           ReleaseAwayCase{"Repeating", 29}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- bad input

TEST_F(HotZoneTest, WithoutPicturesTheControlStillFiresEveryEvent) {
    hot->SetImg(nullptr);
    hot->SetImgH(nullptr);
    hot->SetImgName("Q:\\NOWHERE\\NADA.BMP");
    h.DoubleClick(OnScreen(Ax, Ay).X, OnScreen(Ax, Ay).Y);
    Move(Nx, Ny);
    EXPECT_EQ(log, (Log{"Enter:A", "Over:A", "down", "Hit:A", "HitUp:A", "up", "DblHit:A", "down",
                        "Hit:A", "HitUp:A", "up", "Leave:A"}));
}

TEST_F(HotZoneTest, AHandlerThatRebuildsTheRegionsDuringTheClickDelayIsSafe) {
    hot->SetClickDelay(100);
    h.At(h.Now() + 50, [&] {
        TStringList text;
        text.Add("rect Z 0,0 300,220");
        hot->SetRegions(text);
    });
    Press(Ax, Ay);
    Release(Ax, Ay);
    EXPECT_EQ(log,
              (Log{"Enter:A", "Over:A", "down", "Enter:Z", "Over:Z", "Over:Z", "Hit:A", "up"}));
}

TEST_F(HotZoneTest, ASecondButtonClickedDuringARepeatingPressKeepsTheControlsHold) {
    hot->SetRegionState("A", rsActive | rsRepeat);
    hot->SetRepDelay(150);
    std::vector<std::uint64_t> hits;
    const std::uint64_t start = h.Now();
    hot->OnHit = [&](TObject*, const AnsiString&) { hits.push_back(h.Now() - start); };
    Press(Ax, Ay);
    h.Advance(100);
    Press(Ax, Ay, mbRight);
    Release(Ax, Ay, mbRight);
    // The pointer leaves the window with the left button still down, and lets it go there:
    // the release still belongs to the press and ends the repeat.
    h.Advance(100);
    h.MoveTo(900, 700);
    h.PointerLeft();
    h.Release(900, 700);
    h.Advance(1000);
    EXPECT_EQ(hits, (std::vector<std::uint64_t>{0, 150}));
    EXPECT_FALSE(hot->RepeatTimer().Enabled());
    EXPECT_EQ(std::count(log.begin(), log.end(), "HitUp:A"), 1);
}

} // namespace
} // namespace hotmap_test
