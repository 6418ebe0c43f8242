// Damage: what a top-level window tells the screen to take after a change. Small changes far
// apart stay small rectangles; nearby ones merge; a long list gives way to its box; and a
// screen that takes only the damaged rectangles shows what a full composition shows.
#include "DamageList.h"
#include "Forms.h"
#include "testing/Harness.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

long long Area(const std::vector<TRect>& rects) {
    long long sum = 0;
    for (const TRect& r : rects) sum += static_cast<long long>(r.Width()) * r.Height();
    return sum;
}

struct ListCase {
    const char* what;
    std::vector<TRect> added;
    std::vector<TRect> expected;
};

class DamageListMerging : public testing::TestWithParam<ListCase> {};

TEST_P(DamageListMerging, KeepsFarChangesApartAndMergesNearOnes) {
    DamageList list;
    for (const TRect& r : GetParam().added) list.Add(r);
    EXPECT_EQ(list.Rects(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamageListMerging,
    testing::Values(
        ListCase{"far apart",
                 {{0, 0, 10, 10}, {200, 100, 210, 110}},
                 {{0, 0, 10, 10}, {200, 100, 210, 110}}},
        ListCase{"empty ones count for nothing", {{5, 5, 5, 20}, {0, 0, 10, 10}}, {{0, 0, 10, 10}}},
        ListCase{"inside another", {{0, 0, 100, 100}, {10, 10, 20, 20}}, {{0, 0, 100, 100}}},
        ListCase{"overlapping", {{0, 0, 40, 40}, {10, 5, 50, 45}}, {{0, 0, 50, 45}}},
        ListCase{"a few pixels apart", {{0, 0, 300, 10}, {0, 13, 300, 20}}, {{0, 0, 300, 20}}},
        // Their box would be mostly pixels that did not change.
        ListCase{"crossing strips",
                 {{0, 0, 400, 10}, {0, 0, 10, 400}},
                 {{0, 0, 400, 10}, {0, 0, 10, 400}}},
        // The third lies between the first two and takes both in.
        ListCase{"a bridge", {{0, 0, 20, 20}, {40, 0, 60, 20}, {18, 0, 42, 20}}, {{0, 0, 60, 20}}}),
    [](const auto& info) {
        std::string name = info.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST(DamageList, AListTooLongGivesWayToItsBox) {
    DamageList list;
    for (std::size_t i = 0; i < DamageList::kMaxRects; ++i)
        list.Add(Bounds(int(i) * 40, int(i % 2) * 40, 5, 5));
    EXPECT_EQ(list.Rects().size(), DamageList::kMaxRects);
    list.Add(Bounds(0, 300, 5, 5));
    EXPECT_EQ(list.Rects(), (std::vector<TRect>{{0, 0, 605, 305}}));
    std::vector<TRect> taken{{1, 2, 3, 4}, {5, 6, 7, 8}};
    list.TakeInto(taken);
    EXPECT_EQ(taken, (std::vector<TRect>{{0, 0, 605, 305}}));
    EXPECT_TRUE(list.IsEmpty());
}

// A windowless control that paints its rectangle in its colour, with a dark corner so that
// a control drawn at the wrong place shows.
class Swatch : public TGraphicControl {
  public:
    using TGraphicControl::TGraphicControl;
    void Paint() override {
        Canvas().Brush = {Color(), bsSolid};
        Canvas().FillRect(ClientRect());
        Canvas().Brush = {clBlack, bsSolid};
        Canvas().FillRect(TRect{0, 0, 3, 3});
    }
};

TEST(Damage, TwoSmallChangesFarApartDamageOnlyTheirBoxes) {
    Harness h;
    TForm form;
    form.SetBounds(0, 0, 640, 480);
    Swatch a(&form), b(&form);
    a.SetBounds(10, 10, 12, 12);
    b.SetBounds(600, 440, 12, 12);
    form.Show();
    h.KeepPresented(form);

    // Repainted at the next paint pass...
    a.SetColor(clRed);
    b.SetColor(clLime);
    h.Dispatch();
    EXPECT_EQ(h.LastPresented(form), (std::vector<TRect>{a.BoundsRect(), b.BoundsRect()}));

    // ... or drawn at once, outside a paint.
    a.Canvas().Brush = {clBlue, bsSolid};
    a.Canvas().FillRect(TRect{2, 2, 6, 6});
    b.Canvas().Brush = {clBlue, bsSolid};
    b.Canvas().FillRect(TRect{0, 0, 12, 1});
    h.Dispatch();
    EXPECT_EQ(h.LastPresented(form), (std::vector<TRect>{{12, 12, 16, 16}, {600, 440, 612, 441}}));
    EXPECT_EQ(h.Presented(form).Pixel(13, 13), clBlue);
    EXPECT_EQ(h.Presented(form).Pixel(605, 445), clLime);
}

// A window not yet painted is painted whole at its first paint pass: what a control draws
// on it before then (a screen setting its lights as it is made) is neither drawn nor sent,
// and the first picture shows the controls as they paint. Once painted, the same drawing
// lands at once.
TEST(Damage, DrawingOnAWindowNotYetPaintedWaitsForItsFirstPaint) {
    Harness h;
    TForm form;
    form.SetBounds(0, 0, 640, 480);
    Swatch a(&form);
    a.SetBounds(10, 10, 12, 12);
    a.SetColor(clRed);
    a.Canvas().Brush = {clBlue, bsSolid};
    a.Canvas().FillRect(TRect{2, 2, 6, 6});
    EXPECT_FALSE(form.SurfaceDrawn());
    EXPECT_EQ(form.Surface().Image().pixel(13, 13) & 0xFFFFFFu, 0u);
    EXPECT_EQ(form.InvalidArea(), form.ClientRect());

    form.Show();
    h.KeepPresented(form);
    EXPECT_TRUE(form.SurfaceDrawn());
    EXPECT_EQ(h.Presented(form).Pixel(13, 13), clRed);

    a.Canvas().Brush = {clBlue, bsSolid};
    a.Canvas().FillRect(TRect{2, 2, 6, 6});
    h.Dispatch();
    EXPECT_EQ(h.LastPresented(form), (std::vector<TRect>{{12, 12, 16, 16}}));
    EXPECT_EQ(h.Presented(form).Pixel(13, 13), clBlue);
}

TEST(Damage, AChildWindowMovedFarAwayDamagesWhereItWasAndWhereItIs) {
    Harness h;
    TForm form;
    form.SetBounds(0, 0, 640, 480);
    TForm child(&form);
    child.SetBounds(10, 10, 30, 20);
    child.SetColor(clRed);
    form.Show();
    child.Show();
    h.KeepPresented(form);
    child.SetBounds(500, 400, 30, 20);
    h.Dispatch();
    EXPECT_EQ(h.LastPresented(form), (std::vector<TRect>{{10, 10, 40, 30}, {500, 400, 530, 420}}));
}

// A window of graphic controls and child windows, shapes and all, changed at random; after
// every change the picture built from the damaged rectangles alone must be the window's
// full composition, and on average it must have taken a small part of the window.
TEST(Damage, ThePictureBuiltFromDamageAloneIsTheFullCompositionAfterRandomChanges) {
    Harness h;
    TForm form;
    form.SetBounds(0, 0, 320, 240);
    form.SetColor(clNavy);
    std::vector<std::unique_ptr<TForm>> windows;
    std::vector<std::unique_ptr<Swatch>> swatches;
    windows.push_back(std::make_unique<TForm>(&form));
    windows.push_back(std::make_unique<TForm>(&form));
    windows.push_back(std::make_unique<TForm>(windows[0].get())); // a window in a window
    const TColor colours[] = {clRed, clLime, clBlue, clYellow, clAqua, clFuchsia, clTeal, clGray};
    for (std::size_t i = 0; i < windows.size(); ++i) {
        windows[i]->SetBounds(20 + 60 * int(i), 30 + 20 * int(i), 120, 90);
        windows[i]->SetColor(colours[i]);
    }
    std::vector<TWinControl*> parents{&form, windows[0].get(), windows[1].get(), windows[2].get()};
    for (int i = 0; i < 10; ++i) {
        swatches.push_back(std::make_unique<Swatch>(parents[i % parents.size()]));
        swatches.back()->SetBounds(10 * i, 7 * i, 24, 16);
        swatches.back()->SetColor(colours[i % 8]);
    }
    form.Show();
    for (auto& w : windows) w->Show();
    h.KeepPresented(form);

    std::mt19937 random(11);
    auto pick = [&](int n) { return n > 0 ? int(random() % unsigned(n)) : 0; };
    auto anyRect = [&](int w, int h) {
        const int l = pick(w + 40) - 20, t = pick(h + 40) - 20;
        return Bounds(l, t, 1 + pick(w / 2), 1 + pick(h / 2));
    };
    long long presented = 0;
    constexpr int kSteps = 1500;
    for (int step = 0; step < kSteps; ++step) {
        Swatch& s = *swatches[std::size_t(pick(int(swatches.size())))];
        TForm& w = *windows[std::size_t(pick(int(windows.size())))];
        TWinControl& surface = pick(2) ? static_cast<TWinControl&>(form) : w;
        const TRect r = anyRect(surface.Width(), surface.Height());
        switch (pick(12)) {
        case 0:
            s.SetBounds(r.Left, r.Top, r.Width(), r.Height());
            break;
        case 1:
            s.SetVisible(!s.Visible());
            break;
        case 2:
            s.SetColor(colours[pick(8)]);
            break;
        case 3: // drawn at once, outside a paint
            s.Canvas().Brush = {colours[pick(8)], bsSolid};
            s.Canvas().FillRect(anyRect(s.Width(), s.Height()));
            break;
        case 4:
            s.SetParent(parents[std::size_t(pick(int(parents.size())))]);
            break;
        case 5:
            w.SetVisible(!w.Visible());
            break;
        case 6: {
            const TRect place = anyRect(w.Parent()->Width(), w.Parent()->Height());
            w.SetBounds(place.Left, place.Top, 40 + place.Width(), 30 + place.Height());
            break;
        }
        case 7:
            w.BringToFront();
            break;
        case 8: {
            const TRect shape{pick(w.Width() / 4), pick(w.Height() / 4),
                              w.Width() - pick(w.Width() / 4), w.Height() - pick(w.Height() / 4)};
            const int kind = pick(3);
            SetWindowRgn(&w,
                         kind == 0 ? HRGN{}
                         : kind == 1
                             ? CreateEllipticRgn(shape.Left, shape.Top, shape.Right, shape.Bottom)
                             : CreateRectRgn(shape.Left, shape.Top, shape.Right, shape.Bottom),
                         pick(2) == 0);
            break;
        }
        case 9:
            surface.Canvas().Brush = {colours[pick(8)], bsSolid};
            surface.Canvas().FillRect(r);
            break;
        case 10:
            surface.InvalidateRect(r);
            break;
        default:
            s.Repaint();
            break;
        }
        h.Dispatch();
        presented += Area(h.LastPresented(form));
        const TBitmap full = h.Snapshot(form);
        ASSERT_TRUE(h.Presented(form).Image() == full.Image()) << "after step " << step;
    }
    EXPECT_LT(presented / kSteps, 320 * 240 / 5);
}

} // namespace
