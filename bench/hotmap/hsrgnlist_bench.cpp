// How long the cabin screen's regions take to read, and to hit-test every point of it.
#include "HSRgnList.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

TStringList CabinText() {
    std::ifstream in(std::string(KYREL_SCREENS_DIR) + "/kymain.map", std::ios::binary);
    if (!in) throw std::runtime_error("kymain.map not found");
    TStringList text;
    text.SetText(AnsiString(std::istreambuf_iterator<char>(in), {}));
    return text;
}

void BM_LoadCabinText(benchmark::State& state) {
    TStringList text = CabinText();
    THSRgnList list;
    for (auto _ : state) {
        list.LoadFromStrings(text);
        benchmark::DoNotOptimize(list.Count());
    }
    if (list.Count() != 28) state.SkipWithError("the cabin has 28 regions");
}
BENCHMARK(BM_LoadCabinText);

// Every pixel of the 640 x 480 cabin, as a pointer sweeping the whole screen would ask.
void BM_RegionAtWholeCabin(benchmark::State& state) {
    TStringList text = CabinText();
    THSRgnList list;
    list.LoadFromStrings(text);
    for (auto _ : state) {
        int hits = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) hits += list.RegionAt(x, y) != nullptr;
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * 640 * 480);
}
BENCHMARK(BM_RegionAtWholeCabin)->Unit(benchmark::kMillisecond);

// The background window's outline at its larger size: an eight-point polygon and a disc.
void BM_FrameOutline800x600(benchmark::State& state) {
    const int w = 800, h = 600;
    const TPoint pts[] = {{74, 0},     {w - 74, 0}, {w, 74},     {w, h - 74},
                          {w - 74, h}, {74, h},     {0, h - 74}, {0, 74}};
    for (auto _ : state) {
        HRGN poly = CreatePolygonRgn(pts, 8, ALTERNATE);
        HRGN disc = CreateEllipticRgn(0, 0, 42, 42);
        CombineRgn(*poly, *poly, *disc, RGN_OR);
        benchmark::DoNotOptimize(poly->Rects().data());
    }
}
BENCHMARK(BM_FrameOutline800x600)->Unit(benchmark::kMicrosecond);

} // namespace
