// What the marquee costs where it matters: the screens' clock changing one character each
// second, and a full repaint of a 40-cell display.
#include "Forms.h"
#include "Marquee.h"
#include "testing/Harness.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

class BenchMarquee : public TMarquee {
public:
    using TMarquee::PaintPips;
    using TMarquee::RenderText;
    using TMarquee::ShowFrame;
    TPipMatrix& Frame() { return framePips_; }
};

struct Scene {
    explicit Scene(int width, int height) {
        ForgetGlyphTable();
        form->SetBounds(0, 0, width + 20, height + 20);
        form->Show();
        marquee->SetParent(form.get());
        marquee->SetBounds(10, 10, width, height);
        marquee->SetCodePage(1252);
        marquee->SetPipSize(2);
        marquee->Loaded();
        h.Dispatch();
    }
    Harness h;
    std::unique_ptr<TForm> form = std::make_unique<TForm>();
    std::unique_ptr<BenchMarquee> marquee = std::make_unique<BenchMarquee>();
};

// The frame of "12:34" against "12:35" on the screens' clock: one pass over the 300 pips,
// drawing the dozen that differ.
void BM_ShowFrameClockOneCharacter(benchmark::State& state) {
    Scene scene(69, 29);
    BenchMarquee& m = *scene.marquee;
    m.SetCaption("12:34");
    const TPipMatrix a = m.FramePips();
    m.SetCaption("12:35");
    const TPipMatrix b = m.FramePips();
    bool flip = false;
    for (auto _ : state) {
        m.Frame() = flip ? b : a;
        flip = !flip;
        m.ShowFrame();
    }
}
BENCHMARK(BM_ShowFrameClockOneCharacter);

// The whole tick as the screens make it: set the caption (layout, alignment, rendering)
// and show it.
void BM_ClockCaptionTick(benchmark::State& state) {
    Scene scene(69, 29);
    BenchMarquee& m = *scene.marquee;
    bool flip = false;
    for (auto _ : state) {
        m.SetCaption(flip ? "12:34" : "12:35");
        flip = !flip;
    }
}
BENCHMARK(BM_ClockCaptionTick);

// A full repaint of 40 cells (2,400 pips) at the given pip pitch: background, then every
// pip, as a paint of the control does.
void BM_FullRepaint40Cells(benchmark::State& state) {
    const int pip = static_cast<int>(state.range(0));
    Scene scene(6 * 40 * pip + 9, 10 * pip + 9);
    BenchMarquee& m = *scene.marquee;
    m.SetCaption("0123456789:%ABCDEFGHIJKLMNOPQRSTUVWXYZg");
    for (auto _ : state) m.PaintPips();
    state.counters["cells"] = m.CellCount();
}
BENCHMARK(BM_FullRepaint40Cells)->Arg(2)->Arg(3);

} // namespace

BENCHMARK_MAIN();
