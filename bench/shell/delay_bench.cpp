// The processor time a one-second DelayWithMessages costs in the real message loop, with a
// shown window and a timer repainting it ten times a second, as the screens have.
#include "Forms.h"
#include "HostSystem.h"
#include "Presenter.h"
#include "kylib.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

// User plus system time of the whole process, all threads together, so only the difference between
// two calls means anything.
double CpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 +
           (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
}

void DelayWithMessages1000(benchmark::State& state) {
    TForm form;
    form.SetBounds(100, 100, 640, 480);
    form.SetColor(clBlack);
    int ticks = 0;
    TTimer timer;
    timer.SetInterval(100);
    timer.OnTimer = [&](TObject*) {
        ++ticks;
        // Alternating the colour makes each tick change the pixels.
        form.Canvas().Brush.Color = ticks % 2 ? clRed : clBlue;
        form.Canvas().FillRect({0, 0, 64, 48});
    };
    form.Show();
    // Handles the messages already pending from showing the form before timing starts.
    Application->ProcessMessages();
    double cpu = 0;
    for (auto _ : state) {
        double before = CpuMs();
        DelayWithMessages(1000);
        cpu += CpuMs() - before;
    }
    // Each pass lasts about 1000 ms, so milliseconds divided by 10 give percent: 60 ms over 3
    // passes is 60 / 30 = 2%.
    state.counters["cpu_percent_of_a_core"] = cpu / (10.0 * double(state.iterations()));
    state.counters["timer_ticks"] = ticks;
}
BENCHMARK(DelayWithMessages1000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    // Must precede QApplication, whose constructor picks the platform plugin; it replaces any
    // value already set.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    InitApplication();
    QtHost host;
    TSystem system;
    system.UseHost(host);
    InstallSystem(&system);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    Application->DestroyForms();
    // Uninstalls the system before the local it points to is destroyed on return.
    InstallSystem(nullptr);
    return 0;
}
