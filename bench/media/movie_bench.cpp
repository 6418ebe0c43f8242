// The demo CD's movie in the real message loop, on a shown window: from Open to the reported
// size, the processor time of the whole process while it plays, and the memory that loading
// libmpv and playing add to a program that had shown its window already.
//   KYREL_AO=null movie_bench   (QT_QPA_PLATFORM=xcb to see it; offscreen by default)
#include "ActiveMovie.h"
#include "Clock.h"
#include "Forms.h"
#include "HostSystem.h"
#include "NativeViews.h"
#include "Presenter.h"
#include "WinPath.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <fstream>
#include <functional>
#include <string>

namespace {

const char* const kMovie = "D:\\EMANGA\\VIDEO\\TOBIBAIL.AVI";
long g_pssBeforeKiB = 0;

double CpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 +
           (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
}

long PssKiB() {
    std::ifstream in("/proc/self/smaps_rollup");
    std::string key;
    long value = 0;
    while (in >> key)
        if (key == "Pss:" && in >> value) return value;
    return 0;
}

// Runs the program's loop, as the program does, until the condition holds or ms pass.
template <class F> void RunLoop(std::uint64_t ms, F done) {
    const std::uint64_t end = System().Clock().NowMs() + ms;
    while (!done() && System().Clock().NowMs() < end) {
        Application->WaitForWork(end);
        Application->ProcessMessages();
    }
}

// Each iteration makes the control, opens the movie and waits for its size.
void OpenToOpenComplete(benchmark::State& state, TForm& form) {
    for (auto _ : state) {
        TActiveMovie movie(&form);
        bool opened = false;
        movie.OnOpenComplete = [&](TObject*) { opened = true; };
        const std::uint64_t start = System().Clock().NowMs();
        movie.SetFileName(kMovie);
        RunLoop(10000, [&] { return opened; });
        state.SetIterationTime((System().Clock().NowMs() - start) / 1000.0);
        if (!opened) state.SkipWithError("the movie never opened");
    }
}

// Plays four seconds of the movie in the window, or over the whole screen: the whole
// process's processor time.
void Playing(benchmark::State& state, TForm& form, bool fullScreen) {
    for (auto _ : state) {
        TActiveMovie movie(&form);
        bool opened = false;
        movie.OnOpenComplete = [&](TObject*) { opened = true; };
        movie.SetFileName(kMovie);
        RunLoop(10000, [&] { return opened; });
        if (fullScreen) {
            movie.SetFullScreenMode(true);
            movie.Run();
        }
        RunLoop(500, [] { return false; });
        const double before = CpuMs();
        RunLoop(4000, [] { return false; });
        state.counters["cpu_percent_of_a_core"] = (CpuMs() - before) / 40.0;
        state.counters["extra_pss_kib"] = double(PssKiB() - g_pssBeforeKiB);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    InitApplication();
    QtHost host;
    TSystem system;
    system.UseHost(host);
    InstallSystem(&system);
    RegisterMovieClass();
    DriveMap().Map('D', KYREL_CD);
    {
        TForm form;
        form.SetBounds(100, 100, 400, 300);
        form.Show();
        RunLoop(300, [] { return false; });
        g_pssBeforeKiB = PssKiB();
        benchmark::RegisterBenchmark("Playing", Playing, std::ref(form), false)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("PlayingFullScreen", Playing, std::ref(form), true)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("OpenToOpenComplete", OpenToOpenComplete, std::ref(form))
            ->Iterations(5)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
    }
    Application->DestroyForms();
    InstallSystem(nullptr);
    return 0;
}
