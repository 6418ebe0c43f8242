// The least a window that changes a 40 x 40 box ten times a second can cost through the
// toolkit on this machine: a bare window of the ready cabin's size, nothing composed, only the
// box repainted in a new colour at each tick, as the cabin's ball is. Prints the processor
// time of the whole process (all its threads) over the measured stretch, in % of one core,
// to set beside the real program's figures. A line "shown ..." marks the first frame on the
// screen, as kyrel's test build marks its own (FirstFrameShown.h), a line "measuring" the
// stretch's start.
// Usage:
//   toolkit_floor [SECONDS]    (run it in an X session; toolkit_floor.sh gives it an Xvfb)
#include "FirstFrameShown.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

class Box final : public QWidget {
  public:
    int tick = 0;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), QColor::fromHsv(tick * 37 % 360, 200, 200));
        if (!shown_) {
            shown_ = true;
            // In the next turn, when this paint has gone to the window system.
            QTimer::singleShot(0, [] { PrintFirstFrameShown(); });
        }
    }

  private:
    bool shown_ = false;
};

} // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 30;
    QApplication app(argc, argv);
    Box window;
    window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    window.setAttribute(Qt::WA_OpaquePaintEvent);
    window.resize(640, 480);
    window.show();

    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    QElapsedTimer wall;
    double startCpu = 0;
    const int warmUp = 10; // a second to settle first
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++window.tick;
        window.repaint(260, 120, 40, 40);
        if (window.tick == warmUp) {
            std::puts("measuring");
            std::fflush(stdout);
            startCpu = ProcessCpuMs();
            wall.start();
        } else if (window.tick == warmUp + seconds * 10) {
            std::printf("%.3f%% of a core over %.1f s (10 repaints of 40 x 40 a second)\n",
                        (ProcessCpuMs() - startCpu) / double(wall.elapsed()) * 100,
                        wall.elapsed() / 1000.0);
            app.quit();
        }
    });
    timer.start(100);
    return app.exec();
}
