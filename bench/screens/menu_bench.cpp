// The section menu on the demo CD in the headless harness. LeverToComposedMenu: from the press
// on the ready cabin's lever to the composed pixels of the window's changed area with the
// menu in it, its catalog read and its list filled (the lever's 150 ms pause passes on the
// virtual clock and is not counted). ReadCatalog: LoadCatalog on a catalog of 10,000 lines.
#include "Compose.h"
#include "Program.h"
#include "Random.h"
#include "WinPath.h"
#include "kyfondo.h"
#include "kylib.h"
#include "kymain.h"
#include "kymenu.h"
#include "testing/Fixtures.h"
#include "testing/Harness.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

struct ReadyCabin {
    Harness h;
    ReadyCabin() {
        BackForm = nullptr;
        SetRandSeed(0);
        DriveMap().Map('D', KYREL_CD);
        SetCommandLine("D:\\KYREL.EXE", {"D", "NC"});
        InitUnits();
        CreateForms();
        Application->MainForm()->Show();
        h.Dispatch();
        const TPoint onoff = Point(*MainFrm, "ONOFF");
        h.Click(onoff.X, onoff.Y);
        for (int i = 0; i < 10 && MainFrm->PowerState != 7; ++i) h.Advance(600);
        FondoFrm->TakeDamage();
    }
    template <class Screen> TPoint Point(Screen& screen, const char* region) const {
        const TRect r = screen.Hot->GetRegionBounds(region);
        return screen.ClientToScreen({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    }
};

void BM_LeverToComposedMenu(benchmark::State& state) {
    ReadyCabin cabin;
    if (MainFrm->PowerState != 7) {
        state.SkipWithError("the cabin did not get ready");
        return;
    }
    const TPoint lever = cabin.Point(*MainFrm, "PALANCA");
    const TPoint cruz = cabin.Point(*MenuFrm, "CRUZ");
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        cabin.h.Press(lever.X, lever.Y);
        TRect damage;
        for (const TRect& r : FondoFrm->TakeDamage()) {
            TBitmap frame = ComposeWindow(*FondoFrm, r);
            benchmark::DoNotOptimize(frame);
            damage = UnionRect(damage, r);
        }
        const auto end = std::chrono::steady_clock::now();
        if (!MenuFrm->Visible() || MenuFrm->GList->Items().Count() < 2 ||
            IntersectRect(damage, MenuFrm->BoundsRect()) != MenuFrm->BoundsRect()) {
            state.SkipWithError("the menu did not open whole");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        cabin.h.Release(lever.X, lever.Y);
        cabin.h.Click(cruz.X, cruz.Y);
        FondoFrm->TakeDamage();
    }
}
BENCHMARK(BM_LeverToComposedMenu)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_ReadCatalog(benchmark::State& state) {
    const int lines = int(state.range(0));
    TempFolder cd;
    std::string text;
    for (int i = 0; i < lines; ++i) {
        // Entries of the demo CD's kinds: headings now and then, titles with a target.
        if (i % 10 == 0)
            text += "\x97 Apartado " + std::to_string(i / 10) + " \x97\r\n";
        else
            text += "Cap\xedtulo " + std::to_string(i) +
                    ": un t\xedtulo de longitud media=CAPITULO\\CAP" + std::to_string(i) +
                    ".HTM\r\n";
    }
    cd.Write("EMANGA/EMANGA.INI", text);
    ReadyCabin cabin;
    DriveMap().Map('E', cd.Root());
    EmangaDir = "E:\\EMANGA\\";
    MenuFrm->Section = 0;
    for (auto _ : state) {
        MenuFrm->LoadCatalog();
        benchmark::DoNotOptimize(MenuFrm->Titles->Count());
    }
    if (MenuFrm->Titles->Count() != lines) state.SkipWithError("the catalog was not read whole");
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(BM_ReadCatalog)->Arg(10'000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
