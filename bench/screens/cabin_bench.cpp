// The cabin on the demo CD in the headless harness. PressUpToComposedFrame: from the press on
// UP to the composed pixels of the window's changed area, as the presenter composes them for
// the screen, with the ball at its new place. ReadyCabinSecond: one second of the ready
// cabin's life (the ball's ten frames, the lights' and the clock's ticks), the program's own
// share of the processor time the cabin costs while it sits ready. TwoFarRepaints: two
// controls far apart repainted in one paint pass.
#include "Compose.h"
#include "Program.h"
#include "Random.h"
#include "Region.h"
#include "WinPath.h"
#include "kyfondo.h"
#include "kylib.h"
#include "kymain.h"
#include "testing/Harness.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

struct ReadyCabin {
    Harness h;
    ReadyCabin() {
        DriveMap().Map('D', KYREL_CD);
        SetCommandLine("D:\\KYREL.EXE", {"D", "NC"});
        StartProgram();
        Application->MainForm()->Show();
        h.Dispatch();
        const TPoint onoff = Point("ONOFF");
        h.Click(onoff.X, onoff.Y);
        for (int i = 0; i < 10 && MainFrm->PowerState != 7; ++i) h.Advance(600);
        FondoFrm->TakeDamage();
    }
    TPoint Point(const char* region) const {
        const TRect r = MainFrm->Hot->GetRegionBounds(region);
        return MainFrm->ClientToScreen({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    }
};

// Whether the rectangles together cover the box.
bool Covers(const std::vector<TRect>& rects, const TRect& box) {
    Region covered;
    for (const TRect& r : rects)
        covered =
            Region::Combine(covered, Region::FromRect(r.Left, r.Top, r.Right, r.Bottom), RGN_OR);
    const Region missed = Region::Combine(
        Region::FromRect(box.Left, box.Top, box.Right, box.Bottom), covered, RGN_DIFF);
    return missed.IsEmpty();
}

void BM_PressUpToComposedFrame(benchmark::State& state) {
    ReadyCabin cabin;
    if (MainFrm->PowerState != 7) {
        state.SkipWithError("the cabin did not get ready");
        return;
    }
    const TPoint up = cabin.Point("UP");
    cabin.h.MoveTo(up.X, up.Y);
    FondoFrm->TakeDamage();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        cabin.h.Press(up.X, up.Y);
        const std::vector<TRect> damage = FondoFrm->TakeDamage();
        for (const TRect& r : damage) {
            TBitmap frame = ComposeWindow(*FondoFrm, r);
            benchmark::DoNotOptimize(frame);
        }
        const auto end = std::chrono::steady_clock::now();
        if (!Covers(damage, MainFrm->Bola->BoundsRect())) {
            state.SkipWithError("the composed area misses the ball's new place");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        cabin.h.Release(up.X, up.Y);
        FondoFrm->TakeDamage();
    }
}
BENCHMARK(BM_PressUpToComposedFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_ReadyCabinSecond(benchmark::State& state) {
    ReadyCabin cabin;
    long long rects = 0, pixels = 0, boxPixels = 0;
    for (auto _ : state) {
        // The loop as the program runs it, composing what changed after each dispatch as
        // the presenter does for the screen.
        const std::uint64_t end = cabin.h.Now() + 1000;
        while (cabin.h.Now() < end) {
            Application->WaitForWork(end);
            Application->ProcessMessages();
            const std::vector<TRect> damage = FondoFrm->TakeDamage();
            TRect box;
            for (const TRect& r : damage) box = UnionRect(box, r);
            boxPixels += box.Width() * box.Height();
            for (const TRect& r : damage) {
                TBitmap frame = ComposeWindow(*FondoFrm, r);
                benchmark::DoNotOptimize(frame);
                ++rects;
                pixels += r.Width() * r.Height();
            }
        }
    }
    // What a second of the cabin sends to the screen.
    state.counters["rects"] = benchmark::Counter(double(rects) / double(state.iterations()));
    state.counters["pixels"] = benchmark::Counter(double(pixels) / double(state.iterations()));
    // What it would send as one box around each pass's changes.
    state.counters["box_pixels"] =
        benchmark::Counter(double(boxPixels) / double(state.iterations()));
}
BENCHMARK(BM_ReadyCabinSecond)->Unit(benchmark::kMicrosecond);

// Two controls far apart asking for a repaint in one pass (the ball and the clock): the
// paint pass and the composition of what it damaged.
void BM_TwoFarRepaints(benchmark::State& state) {
    ReadyCabin cabin;
    long long pixels = 0;
    for (auto _ : state) {
        MainFrm->Bola->Invalidate();
        MainFrm->Reloj->Invalidate();
        Application->ProcessMessages();
        for (const TRect& r : FondoFrm->TakeDamage()) {
            TBitmap frame = ComposeWindow(*FondoFrm, r);
            benchmark::DoNotOptimize(frame);
            pixels += r.Width() * r.Height();
        }
    }
    state.counters["pixels"] = benchmark::Counter(double(pixels) / double(state.iterations()));
}
BENCHMARK(BM_TwoFarRepaints)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
