#pragma once
// What the widget tests share: a shown form on the harness's virtual clock holding the
// screens' clock (69 x 29 pixels, pips of 2, code page 1252, black), and ways to look at it.
#include "Forms.h"
#include "Marquee.h"
#include "testing/Harness.h"

#include <gtest/gtest.h>

#include <memory>

// The marquee with its inner steps in reach.
class TestMarquee : public TMarquee {
  public:
    using TMarquee::RenderText;
    using TMarquee::ShowFrame;
    using TMarquee::ShowNow;
    using TMarquee::TMarquee;
    using TMarquee::UpdateLayout;
    TPipMatrix& Frame() { return framePips_; }
};

inline constexpr int FormLeft = 100, FormTop = 80, ClockLeft = 10, ClockTop = 10;

// Counts what a control's canvas draws, one call a drawing operation.
struct DrawCounter {
    explicit DrawCounter(TGraphicControl& c) : canvas(c.Canvas()), previous(canvas.OnChange) {
        canvas.OnChange = [this](const TRect& r) {
            ++count;
            if (previous) previous(r);
        };
    }
    ~DrawCounter() { canvas.OnChange = previous; }
    TCanvas& canvas;
    std::function<void(const TRect&)> previous;
    int count = 0;
};

class MarqueeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ForgetGlyphTable();
        form->SetBounds(FormLeft, FormTop, 200, 120);
        form->SetColor(clGray);
        clock->SetBounds(ClockLeft, ClockTop, 69, 29);
        clock->SetCodePage(1252);
        clock->SetPipSize(2);
        clock->Loaded();
        form->Show();
        h.Dispatch();
    }
    void TearDown() override { ForgetGlyphTable(); }

    // Runs Fn and answers how much virtual time it took.
    template <class Fn> std::uint64_t Took(Fn fn) {
        const std::uint64_t start = h.Now();
        fn();
        return h.Now() - start;
    }
    // The pixel of pip (column, row) on the composed window.
    TColor PipPixel(const TBitmap& shot, int column, int row) const {
        return shot.Pixel(ClockLeft + clock->LeftMargin() + column * clock->PipSize(),
                          ClockTop + clock->TopMargin() + row * clock->PipSize());
    }
    // The glyph's pips of one cell as the target holds them.
    bool CellIs(const TPipMatrix& pips, int cell, unsigned char code) const {
        for (int r = 0; r < MarqueeRows; ++r)
            for (int i = 0; i < 6; ++i) {
                const int want = i < 5 ? (GlyphOf(code)[r] >> (4 - i)) & 1 : 0;
                if ((pips[r][6 * cell + i] != 0) != (want != 0)) return false;
            }
        return true;
    }
    bool SameOnDisplay(const TPipMatrix& a, const TPipMatrix& b) const {
        for (int r = 0; r < MarqueeRows; ++r)
            for (int x = 0; x < clock->ColumnCount(); ++x)
                if ((a[r][x] != 0) != (b[r][x] != 0)) return false;
        return true;
    }

    Harness h;
    std::unique_ptr<TForm> form = std::make_unique<TForm>();
    std::unique_ptr<TestMarquee> clock = std::make_unique<TestMarquee>(form.get());
};
