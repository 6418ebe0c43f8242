// The bullet list as the menu screen holds it: 305 x 194 pixels, rows of 16, 30 titles.
#include "Forms.h"
#include "Glist.h"
#include "testing/Harness.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Puts one list on a shown form before each test, then drives it by index changes, mouse presses
// and scrolling, and checks the selection, the top line and the pixels drawn. The geometry fixes
// many of the expected numbers: 194 / 16 gives twelve whole rows and two pixels of a thirteenth.
// Dispatch lets queued work run between steps, and a snapshot of the form supplies the pixels. The
// two constants place the list in the form, so they also turn list coordinates into snapshot
// coordinates.
constexpr int ListLeft = 168, ListTop = 108;

class GListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        form->SetBounds(50, 40, 640, 480);
        form->SetColor(clBlack);
        list->SetBounds(ListLeft, ListTop, 305, 194);
        list->Font.Color = clWhite;
        list->Font.Height = -13;
        list->Font.Style = fsBold;
        list->SetHiColor(clLime);
        Fill(30);
        form->Show();
        h.Dispatch();
    }
    // Clearing first makes the line count exact, whatever the list held before; with 0 the list is
    // left empty.
    void Fill(int lines) {
        list->Clear();
        for (int i = 0; i < lines; ++i) list->Items().Add("Line " + std::to_string(i));
    }
    // Presses at a point of the list, through the window's input routing.
    void PressAt(int x, int y) {
        const TPoint p = h.ScreenPoint(*list, x, y);
        h.Click(p.X, p.Y);
    }
    // Whether any pixel of the rectangle (list coordinates) has the colour.
    bool Shows(const TBitmap& shot, const TRect& r, TColor color) const {
        // Right and Bottom are exclusive, so {0, 16, 305, 32} is exactly row 1 over the list's
        // full width.
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x)
                if (shot.Pixel(ListLeft + x, ListTop + y) == color) return true;
        return false;
    }
    bool ShowsAnythingBut(const TBitmap& shot, const TRect& r, TColor background) const {
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x)
                if (shot.Pixel(ListLeft + x, ListTop + y) != background) return true;
        return false;
    }

    // The order matters: the list is built on the form, and destruction runs backwards, so the
    // list goes before its form and the form before the harness.
    Harness h;
    std::unique_ptr<TForm> form = std::make_unique<TForm>();
    std::unique_ptr<TGList> list = std::make_unique<TGList>(form.get());
};

TEST_F(GListTest, ThirteenRowsArePaintedTheLastOnePartly) {
    EXPECT_EQ(list->PaintedRows(), 13);
}

TEST_F(GListTest, SteppingDownScrollsOnceTheSelectionReachesTheLastPaintedRow) {
    for (int index = 1; index < 30; ++index) {
        list->SetItemIndex(list->ItemIndex() + 1);
        h.Dispatch();
        EXPECT_EQ(list->ItemIndex(), index);
        // Index 11 still fits in the last whole row, so the top stays 0. Index 12 would land in
        // the partly visible row, so the top becomes 1, and index 29 gives 18.
        EXPECT_EQ(list->TopIndex(), index < 12 ? 0 : index - 11) << index;
        EXPECT_LE(list->TopIndex(), 18);
    }
    // At the end it stays.
    list->SetItemIndex(list->ItemIndex() + 1);
    EXPECT_EQ(list->ItemIndex(), 29);
    EXPECT_EQ(list->TopIndex(), 18);
}

TEST_F(GListTest, SteppingUpScrollsOnlyWhenTheSelectionLeavesTheFirstRow) {
    for (int index = 1; index < 30; ++index) {
        list->SetItemIndex(index);
        h.Dispatch();
    }
    ASSERT_EQ(list->TopIndex(), 18);
    for (int index = 28; index >= 0; --index) {
        list->SetItemIndex(list->ItemIndex() - 1);
        h.Dispatch();
        EXPECT_EQ(list->TopIndex(), std::min(18, index)) << index;
    }
}

struct ClampCase {
    int lines, index, selected;
};

class GListClamp : public GListTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(GListClamp, SetItemIndexKeepsTheSelectionInTheList) {
    Fill(GetParam().lines);
    list->SetItemIndex(GetParam().index);
    EXPECT_EQ(list->ItemIndex(), GetParam().selected);
}

// Past the end gives the last line and below zero the first. An empty list has no line to select,
// so both directions give -1.
INSTANTIATE_TEST_SUITE_P(Indices, GListClamp,
                         ::testing::Values(ClampCase{30, 45, 29}, ClampCase{30, -3, 0},
                                           ClampCase{5, 4, 4}, ClampCase{0, 3, -1},
                                           ClampCase{0, -1, -1}));

TEST_F(GListTest, APressOnThePartlyVisibleLastRowSelectsItAndScrollsOneRow) {
    PressAt(10, 193);
    EXPECT_EQ(list->ItemIndex(), 12);
    EXPECT_EQ(list->TopIndex(), 1);
}

TEST_F(GListTest, APressBelowTheLastLineSelectsTheFirstAndScrollsToTheTop) {
    Fill(14);
    h.Dispatch();
    // Walks down a line at a time: index 12 moves the top to 1 and index 13 moves it to 2, which
    // leaves the partial row without a line.
    for (int i = 1; i <= 13; ++i) {
        list->SetItemIndex(i);
        h.Dispatch();
    }
    ASSERT_EQ(list->TopIndex(), 2);
    // Lines 2..13 fill rows 0..11; row 12 is empty.
    PressAt(10, 12 * 16 + 1);
    EXPECT_EQ(list->ItemIndex(), 0);
    EXPECT_EQ(list->TopIndex(), 0);
}

TEST_F(GListTest, APressOnARowSelectsItsLineAndRaisesOnMouseDown) {
    int pressed = 0;
    list->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int y) {
        // The handler gets y in list coordinates, not in those of the form or the screen.
        EXPECT_EQ(y, 3 * 16 + 5);
        ++pressed;
    };
    PressAt(100, 3 * 16 + 5);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(list->ItemIndex(), 3);
}

TEST_F(GListTest, ItemAtPosFindsTheLineUnderAPoint) {
    list->SetItemIndex(12);
    h.Dispatch();
    ASSERT_EQ(list->TopIndex(), 1);
    EXPECT_EQ(list->ItemAtPos({0, 0}), 1);
    EXPECT_EQ(list->ItemAtPos({304, 16}), 2);
    EXPECT_EQ(list->ItemAtPos({305, 16}), -1);
    EXPECT_EQ(list->ItemAtPos({5, -1}), -1);
    EXPECT_EQ(list->ItemAtPos({5, 194}), -1);
}

TEST_F(GListTest, ClearThenFillingSelectsTheFirstLineInTheFirstRow) {
    // Scrolls away from the top first, so that the zeros below show that refilling resets both the
    // selection and the top line.
    list->SetItemIndex(20);
    h.Dispatch();
    Fill(10);
    h.Dispatch();
    EXPECT_EQ(list->ItemIndex(), 0);
    EXPECT_EQ(list->TopIndex(), 0);
    EXPECT_EQ(list->Items().Count(), 10);
}

TEST_F(GListTest, AnItemHeightOfZeroOrBelowIsIgnored) {
    list->SetItemHeight(0);
    EXPECT_EQ(list->ItemHeight(), 16);
    list->SetItemHeight(-4);
    EXPECT_EQ(list->ItemHeight(), 16);
    list->SetItemHeight(20);
    h.Dispatch();
    // 194 / 20 leaves nine whole rows and part of a tenth, which counts as painted.
    EXPECT_EQ(list->PaintedRows(), 10);
}

struct ScrollDrawCase {
    bool visible;
    bool drawsAtOnce;
};

class GListScrollDraw : public GListTest, public ::testing::WithParamInterface<ScrollDrawCase> {};

// A scroll draws the rows at once, before any paint; a hidden list leaves the parent alone.
TEST_P(GListScrollDraw, AScrollDrawsAtOnceOnlyWhenShown) {
    list->SetVisible(GetParam().visible);
    // Runs what is already queued before the counter is attached. Nothing is dispatched after
    // ScrollBy, so the drawing counted happens inside that call.
    h.Dispatch();
    int drawn = 0;
    list->Canvas().OnChange = [&](const TRect&) { ++drawn; };
    list->ScrollBy(1);
    EXPECT_EQ(list->TopIndex(), 1);
    EXPECT_EQ(drawn > 0, GetParam().drawsAtOnce);
}

INSTANTIATE_TEST_SUITE_P(Visibility, GListScrollDraw,
                         ::testing::Values(ScrollDrawCase{true, true},
                                           ScrollDrawCase{false, false}));

// ---------------------------------------------------------------- drawing

TEST_F(GListTest, TheSelectedLineIsInHiColorAndTheOthersInTheFontColor) {
    list->SetItemIndex(1);
    const TBitmap shot = h.Snapshot(*form);
    EXPECT_TRUE(Shows(shot, {0, 16, 305, 32}, clLime));
    EXPECT_FALSE(Shows(shot, {0, 16, 305, 32}, clWhite));
    EXPECT_TRUE(Shows(shot, {0, 0, 305, 16}, clWhite));
    EXPECT_FALSE(Shows(shot, {0, 0, 305, 16}, clLime));
}

TEST_F(GListTest, WithoutABulletTheTextStartsOnePixelFromTheEdge) {
    const TBitmap shot = h.Snapshot(*form);
    EXPECT_FALSE(ShowsAnythingBut(shot, {0, 0, 1, 194}, clBlack));
    EXPECT_TRUE(ShowsAnythingBut(shot, {1, 0, 4, 16}, clBlack));
}

TEST_F(GListTest, TheBulletMarksOnlyTheSelectedLineAndIndentsEveryLine) {
    TBitmap bullet(8, 8);
    bullet.Canvas().Brush.Color = clRed;
    bullet.Canvas().FillRect({0, 0, 8, 8});
    list->SetBullet(bullet);
    list->SetItemIndex(2);
    const TBitmap shot = h.Snapshot(*form);
    // Drawn one pixel above the row's top.
    EXPECT_EQ(shot.Pixel(ListLeft, ListTop + 2 * 16 - 1), clRed);
    EXPECT_EQ(shot.Pixel(ListLeft + 7, ListTop + 2 * 16 + 6), clRed);
    EXPECT_NE(shot.Pixel(ListLeft + 7, ListTop + 2 * 16 + 7), clRed);
    EXPECT_FALSE(Shows(shot, {0, 0, 305, 2 * 16 - 1}, clRed));
    EXPECT_FALSE(Shows(shot, {0, 3 * 16, 305, 194}, clRed));
    // Every line's text starts after the bullet's width and one pixel.
    EXPECT_FALSE(ShowsAnythingBut(shot, {0, 0, 9, 2 * 16 - 1}, clBlack));
    EXPECT_TRUE(ShowsAnythingBut(shot, {9, 0, 13, 16}, clBlack));
}

TEST_F(GListTest, ASingleBorderDrawsABlackFrame) {
    // The black form from SetUp would hide a black frame; on gray, the pixel just right of the
    // list also shows that the frame stays inside its bounds.
    form->SetColor(clGray);
    list->SetBorderStyle(bsSingle);
    const TBitmap shot = h.Snapshot(*form);
    EXPECT_EQ(shot.Pixel(ListLeft, ListTop), clBlack);
    EXPECT_EQ(shot.Pixel(ListLeft + 304, ListTop + 193), clBlack);
    EXPECT_EQ(shot.Pixel(ListLeft + 305, ListTop + 193), clGray);
}

TEST_F(GListTest, StartsWithTheDefaultsOfAFreshList) {
    TGList fresh(form.get());
    EXPECT_EQ(fresh.Width(), 121);
    EXPECT_EQ(fresh.Height(), 97);
    EXPECT_EQ(fresh.ItemHeight(), 16);
    EXPECT_EQ(fresh.ItemIndex(), 0);
    EXPECT_EQ(fresh.TopIndex(), 0);
    // This list has not been through a dispatch, so it has no painted rows yet.
    EXPECT_EQ(fresh.PaintedRows(), 0);
    EXPECT_EQ(fresh.BorderStyle(), bsNone);
    EXPECT_EQ(fresh.HiColor(), TGList::DefaultHiColor);
    EXPECT_TRUE(fresh.Bullet().Empty());
    EXPECT_TRUE(fresh.Palette().empty());
}

} // namespace
