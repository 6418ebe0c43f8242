// One hover change on the cabin screen: the region lookup under the pointer and the
// redraw of the bounding boxes it lights and puts out, on a 640 × 480 hot image.
#include "HotImg.h"
#include "testing/Harness.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

TBitmap Picture(int blue) {
    TBitmap bmp(640, 480);
    TCanvas& c = bmp.Canvas();
    for (int y = 0; y < 480; y += 8) {
        for (int x = 0; x < 640; x += 8) {
            c.Brush.Color = RGB(x & 0xFF, y & 0xFF, blue);
            c.FillRect(Bounds(x, y, 8, 8));
        }
    }
    return bmp;
}

// The cabin as its screen sets it up: its picture pair, its region text, the hand cursor
// on every region, no outlines.
struct Cabin {
    Cabin() {
        form = std::make_unique<TForm>();
        form->SetBounds(192, 144, 640, 480);
        hot = std::make_unique<THotImg>(form.get());
        hot->SetShowRegions(false);
        hot->SetRepDelay(250);
        TBitmap normal = Picture(0x40), lit = Picture(0xC0);
        hot->SetImg(&normal);
        hot->SetImgH(&lit);
        std::ifstream in(std::string(KYREL_SCREENS_DIR) + "/kymain.map");
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            hot->Regions().Add(line);
        }
        hot->Loaded();
        hot->SetAllRegionCursors(crHandPoint);
        form->Show();
        h.Dispatch();
    }
    // Whether the pointer at P left the box there lit, as the figures assume.
    bool LitAt(TPoint p) { return GetBValue(form->Surface().Pixel(p.X, p.Y)) == 0xC0; }

    Harness h;
    std::unique_ptr<TForm> form;
    std::unique_ptr<THotImg> hot;
};

// Points in PALANCA (72 × 57), ONOFF (42 × 71) and on no region.
constexpr TPoint kPalanca{300, 400}, kOnOff{100, 170}, kNowhere{20, 20};

// The pointer goes from one region straight onto another: one box put out, one lit.
void BM_HoverRegionToRegion(benchmark::State& state) {
    Cabin cabin;
    if (cabin.hot->RgnList().Count() != 28) state.SkipWithError("the cabin's text did not load");
    cabin.hot->MouseMove(0, kPalanca.X, kPalanca.Y);
    if (!cabin.LitAt(kPalanca)) state.SkipWithError("the region did not light");
    bool flip = false;
    for (auto _ : state) {
        const TPoint p = flip ? kPalanca : kOnOff;
        cabin.hot->MouseMove(0, p.X, p.Y);
        flip = !flip;
    }
    if (cabin.LitAt(kPalanca) == cabin.LitAt(kOnOff)) state.SkipWithError("boxes not redrawn");
}
BENCHMARK(BM_HoverRegionToRegion);

// The pointer comes onto a region or leaves it for plain picture: one box redrawn.
void BM_HoverOntoAndOff(benchmark::State& state) {
    Cabin cabin;
    bool flip = false;
    for (auto _ : state) {
        const TPoint p = flip ? kPalanca : kNowhere;
        cabin.hot->MouseMove(0, p.X, p.Y);
        flip = !flip;
    }
}
BENCHMARK(BM_HoverOntoAndOff);

// The same hover change as the user makes it: through the application's input routing,
// message dispatch and cursor update.
void BM_HoverRegionToRegionRouted(benchmark::State& state) {
    Cabin cabin;
    bool flip = false;
    for (auto _ : state) {
        const TPoint p = cabin.hot->ClientToScreen(flip ? kPalanca : kOnOff);
        cabin.h.MoveTo(p.X, p.Y);
        flip = !flip;
    }
}
BENCHMARK(BM_HoverRegionToRegionRouted);

} // namespace

BENCHMARK_MAIN();
