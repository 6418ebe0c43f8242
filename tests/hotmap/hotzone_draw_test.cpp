// What the hot image shows on the composed window: after each hover, press and state
// change, the region's bounding box comes from the highlighted or the normal picture, and
// nothing outside the box changes; only a repaint draws the whole picture.
#include "hotzone_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace hotmap_test {
namespace {

constexpr int Ax = 20, Ay = 20, Bx = 70, By = 20, Cx = 140, Cy = 30, Nx = 200, Ny = 150;

TEST_F(HotZoneTest, RepaintShowsTheNormalPictureWithTheLitRegions) {
    hot->SetRegionState("D", rsActive | rsLit);
    hot->Invalidate();
    EXPECT_TRUE(ShowsLit(Shot(), {Box("D")}));
}

// A repaint of part of the control draws the lit regions whose boxes cross that part (in the
// control's own coordinates, not the form's), and those beside it not at all.
TEST_F(HotZoneTest, APartialRepaintDrawsTheLitRegionsThatCrossIt) {
    // Lit without being drawn: only the repaint can show them.
    for (const char* name : {"A", "D"})
        hot->RgnList().SetRgnState(hot->RgnList().FindRegion(name), rsLit);
    // The last rows of D's box: narrower than the control's place on the form.
    const TRect d = Box("D");
    const TRect rows{d.Left, d.Bottom - 4, d.Right, d.Bottom};
    form->InvalidateRect(
        TRect{rows.Left + kLeft, rows.Top + kTop, rows.Right + kLeft, rows.Bottom + kTop});
    h.Dispatch();
    EXPECT_TRUE(ShowsLit(Shot(), {rows}));
}

// One action after another; after each, the named region's box must show the given
// picture and nothing else may have changed.
struct DrawStep {
    const char* what;
    std::function<void(HotZoneTest&)> act;
    const char* region;
    bool lit;
};

struct DrawCase {
    const char* name;
    std::uint8_t stateA;
    std::vector<DrawStep> steps;
};
void PrintTo(const DrawCase& c, std::ostream* os) {
    *os << c.name;
}

class Drawing : public HotZoneTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(Drawing, RedrawsOnlyTheRegionsBox) {
    const DrawCase& c = GetParam();
    hot->SetRegionState("A", c.stateA);
    h.Dispatch();
    for (const DrawStep& s : c.steps) {
        const TBitmap before = Shot();
        const int paints = formPaints;
        s.act(*this);
        if (s.region)
            EXPECT_TRUE(OnlyBoxFrom(before, Shot(), Box(s.region), s.lit)) << s.what;
        else
            EXPECT_TRUE(OnlyBoxFrom(before, Shot(), TRect{}, false)) << s.what;
        EXPECT_EQ(formPaints, paints) << s.what << ": drawn by a repaint";
    }
}

void MoveTo(HotZoneTest& t, int x, int y) {
    t.Move(x, y);
}
void PressAt(HotZoneTest& t, int x, int y) {
    t.Press(x, y);
}
void ReleaseAt(HotZoneTest& t, int x, int y) {
    t.Release(x, y);
}

const std::vector<DrawCase> kDrawCases = {
    {"HoverLitRegionLightsUnderThePointer",
     rsActive | rsHoverLit,
     {{"onto A", [](auto& t) { MoveTo(t, Ax, Ay); }, "A", true},
      {"within A", [](auto& t) { MoveTo(t, Ax + 5, Ay + 5); }, nullptr, false},
      {"off A", [](auto& t) { MoveTo(t, Nx, Ny); }, "A", false}}},
    {"CircleLightsItsWholeBox",
     rsActive | rsHoverLit,
     {{"onto C", [](auto& t) { MoveTo(t, Cx, Cy); }, "C", true},
      {"off C", [](auto& t) { MoveTo(t, Nx, Ny); }, "C", false}}},
    {"HoverLitRegionStaysLitAfterAClick",
     rsActive | rsHoverLit,
     {{"onto A", [](auto& t) { MoveTo(t, Ax, Ay); }, "A", true},
      {"press", [](auto& t) { PressAt(t, Ax, Ay); }, nullptr, false},
      {"release", [](auto& t) { ReleaseAt(t, Ax, Ay); }, nullptr, false}}},
    // Active with its own cursor, not hover-lit: the press does not light it, coming back
    // during the press does, the release puts it out.
    {"State9LightsOnlyWhenComingBackDuringAPress",
     rsActive | rsOwnCursor,
     {{"onto A", [](auto& t) { MoveTo(t, Ax, Ay); }, nullptr, false},
      {"press", [](auto& t) { PressAt(t, Ax, Ay); }, nullptr, false},
      {"drag off", [](auto& t) { MoveTo(t, Nx, Ny); }, "A", false},
      {"drag back", [](auto& t) { MoveTo(t, Ax, Ay); }, "A", true},
      {"release", [](auto& t) { ReleaseAt(t, Ax, Ay); }, "A", false}}},
    {"NoOtherRegionLightsDuringAPress",
     rsActive | rsHoverLit,
     {{"press on A", [](auto& t) { PressAt(t, Ax, Ay); }, "A", true},
      {"drag onto B", [](auto& t) { MoveTo(t, Bx, By); }, "A", false},
      {"release on B", [](auto& t) { ReleaseAt(t, Bx, By); }, nullptr, false},
      // B was not entered: it lights only once the pointer leaves it and comes back.
      {"within B", [](auto& t) { MoveTo(t, Bx + 5, By); }, nullptr, false},
      {"off B", [](auto& t) { MoveTo(t, Nx, Ny); }, "B", false},
      {"onto B", [](auto& t) { MoveTo(t, Bx, By); }, "B", true}}},
    {"StateChangesRedrawTheBox",
     rsActive | rsHoverLit,
     {{"include lit", [](auto& t) { t.hot->IncludeRegionState("a", rsLit); }, "A", true},
      {"exclude lit", [](auto& t) { t.hot->ExcludeRegionState("A", rsLit); }, "A", false},
      {"set lit", [](auto& t) { t.hot->SetRegionState("A", rsLit); }, "A", true},
      {"unknown name", [](auto& t) { t.hot->SetRegionState("Z", 0); }, nullptr, false}}},
    // The hovered region is redrawn from rsLit alone: hover-lit, it shows unlit until the
    // pointer comes back onto it.
    {"StateChangeOfTheHoveredRegionDrawsItUnlit",
     rsActive | rsHoverLit,
     {{"onto A", [](auto& t) { MoveTo(t, Ax, Ay); }, "A", true},
      {"set state", [](auto& t) { t.hot->SetRegionState("A", rsActive | rsHoverLit); }, "A", false},
      {"within A", [](auto& t) { MoveTo(t, Ax + 5, Ay); }, nullptr, false},
      {"off A", [](auto& t) { MoveTo(t, Nx, Ny); }, "A", false},
      {"onto A again", [](auto& t) { MoveTo(t, Ax, Ay); }, "A", true}}},
    {"LitRegionStaysLitWhenThePointerLeaves",
     rsActive | rsLit,
     {{"onto A", [](auto& t) { MoveTo(t, Ax, Ay); }, "A", true},
      {"off A", [](auto& t) { MoveTo(t, Nx, Ny); }, nullptr, false}}},
    {"InactiveRegionIsNotLitByThePointer",
     rsHoverLit,
     {{"onto A", [](auto& t) { MoveTo(t, Ax, Ay); }, nullptr, false},
      {"press", [](auto& t) { PressAt(t, Ax, Ay); }, nullptr, false},
      {"release", [](auto& t) { ReleaseAt(t, Ax, Ay); }, nullptr, false}}},
};

INSTANTIATE_TEST_SUITE_P(HotZone, Drawing, ::testing::ValuesIn(kDrawCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HotZoneTest, ClickDelayFlashesTheRegionAndLeavesItUnlit) {
    hot->SetClickDelay(100);
    Move(Ax, Ay);
    const TBitmap hovered = Shot();
    EXPECT_TRUE(ShowsLit(hovered, {Box("A")}));
    bool checked = false;
    h.At(h.Now() + 50, [&] {
        EXPECT_TRUE(OnlyBoxFrom(hovered, Shot(), Box("A"), true));
        checked = true;
    });
    bool unlitAtHit = false;
    hot->OnHit = [&](TObject*, const AnsiString&) { unlitAtHit = ShowsLit(Shot(), {}); };
    Press(Ax, Ay);
    EXPECT_TRUE(checked);
    EXPECT_TRUE(unlitAtHit);
    // Not redrawn at the release: it stays unlit with the pointer on it ...
    Release(Ax, Ay);
    EXPECT_TRUE(ShowsLit(Shot(), {}));
    // ... until the pointer leaves and comes back.
    Move(Nx, Ny);
    Move(Ax, Ay);
    EXPECT_TRUE(ShowsLit(Shot(), {Box("A")}));
}

TEST_F(HotZoneTest, HiddenControlDrawsNothingAndTheNextRepaintShowsTheStates) {
    hot->SetVisible(false);
    h.Dispatch();
    const TBitmap hidden = Shot();
    hot->SetRegionState("A", rsLit);
    hot->IncludeRegionState("B", rsLit);
    EXPECT_TRUE(OnlyBoxFrom(hidden, Shot(), TRect{}, false));
    hot->SetVisible(true);
    EXPECT_TRUE(ShowsLit(Shot(), {Box("A"), Box("B")}));
}

TEST_F(HotZoneTest, RepaintLightsAnInactiveHoverLitRegionUnderThePointer) {
    hot->SetRegionState("A", rsHoverLit);
    Move(Ax, Ay);
    EXPECT_TRUE(ShowsLit(Shot(), {}));
    hot->Invalidate();
    EXPECT_TRUE(ShowsLit(Shot(), {Box("A")}));
}

TEST_F(HotZoneTest, PressDoesNotShowItselfOnARepaint) {
    hot->SetRegionState("A", rsActive | rsOwnCursor);
    Press(Ax, Ay);
    Move(Nx, Ny);
    Move(Ax, Ay); // lit by coming back
    hot->Invalidate();
    EXPECT_TRUE(ShowsLit(Shot(), {}));
    Release(Ax, Ay);
}

TEST_F(HotZoneTest, WithoutAHighlightedPictureNothingLights) {
    hot->SetImgH(nullptr);
    const TBitmap before = Shot();
    Move(Ax, Ay);
    hot->SetRegionState("B", rsLit);
    EXPECT_TRUE(OnlyBoxFrom(before, Shot(), TRect{}, false));
    hot->Invalidate();
    EXPECT_TRUE(ShowsLit(Shot(), {}));
}

TEST_F(HotZoneTest, OutlinesAreDrawnInRedWithTheNormalPicture) {
    hot->SetShowRegions(true);
    const TBitmap shot = Shot();
    const TColor red = RGB(255, 0, 0);
    // The rectangle's edge pixels are red, the ones just inside and just outside are not.
    const TRect a = Box("A");
    EXPECT_EQ(shot.Pixel(kLeft + a.Left, kTop + a.Top + 5), red);
    EXPECT_EQ(shot.Pixel(kLeft + a.Right - 1, kTop + a.Top + 5), red);
    EXPECT_EQ(shot.Pixel(kLeft + a.Left + 1, kTop + a.Top + 5), NormalPixel(a.Left + 1, a.Top + 5));
    EXPECT_EQ(shot.Pixel(kLeft + a.Right, kTop + a.Top + 5), NormalPixel(a.Right, a.Top + 5));
    // Lit, the box comes whole from the highlighted picture, outline and all; unlit
    // again, the outline is back.
    Move(Ax, Ay);
    EXPECT_EQ(h.PixelAt(*form, kLeft + a.Left, kTop + a.Top + 5), LitPixel(a.Left, a.Top + 5));
    Move(Nx, Ny);
    EXPECT_EQ(h.PixelAt(*form, kLeft + a.Left, kTop + a.Top + 5), red);
}

TEST_F(HotZoneTest, AssigningRegionsAndShowRegionsRepaint) {
    int paints = formPaints;
    hot->SetShowRegions(false);
    h.Dispatch();
    EXPECT_GT(formPaints, paints);
    paints = formPaints;
    TStringList text;
    text.Add("rect A 10,10 50,40");
    hot->SetRegions(text);
    h.Dispatch();
    EXPECT_GT(formPaints, paints);
}

} // namespace
} // namespace hotmap_test
