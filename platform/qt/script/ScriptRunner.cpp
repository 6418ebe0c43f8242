/*
 * Plays a list of text steps against the live program, using the event loop instead of blocking
 * it. Step takes lines from steps_ in a loop until one has to wait; that one returns, and a timer
 * or the first-frame callback later calls Step again to go on after it. The waiting steps look
 * once, then either hand over to Step or arm a timer for the next look, up to a deadline. A step
 * that fails sets failed_ and the script still goes on, so the verdict is read at the end. The
 * callbacks hold a bare this: the runner must outlive them.
 */
#include "ScriptRunner.h"

#include "Compose.h"
#include "FirstFrameShown.h"
#include "Forms.h"
#include "Presenter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QImage>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Letters and digits have their upper-case ASCII code as key code, so "a" gives 65. A lone "F" is
// taken here as the letter, before the function keys are tried. 0 means the name is not known.
unsigned KeyCode(const std::string& name) {
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
        return unsigned(std::toupper(static_cast<unsigned char>(name[0])));
    if (name.size() >= 2 && (name[0] == 'F' || name[0] == 'f')) {
        // "F5" gives n = 5 and so VK_F1 + 4. For a word such as "Foo" atoi gives 0, which the
        // range check turns away.
        int n = std::atoi(name.c_str() + 1);
        if (n >= 1 && n <= 24) return VK_F1 + unsigned(n - 1);
    }
    if (name == "Return") return VK_RETURN;
    if (name == "Escape") return VK_ESCAPE;
    if (name == "Space") return VK_SPACE;
    return 0;
}

// The named top-level form, or the main form when no name is given.
TWinControl* TopLevel(const std::string& formName) {
    if (formName.empty()) return Application->MainForm();
    for (TWinControl* w : Application->TopLevels())
        if (w->Name == formName) return w;
    // Null is an ordinary answer: until and screen keep looking, since the form may come later,
    // hidden takes it as hidden, and shot fails.
    return nullptr;
}

// Also the period of answer-all's timer, and the pause after a box is answered.
constexpr int kUntilPollMs = 10;
// The screen is read more often: screen's wait is a measurement.
constexpr int kScreenPollMs = 2;
// Added to the current time once, as a step starts; the looks that follow pass the same deadline
// on.
constexpr long long kUntilLimitMs = 60000;

} // namespace

ScriptRunner::ScriptRunner(QtHost& host) : host_(host) {}

// Defined here, where QTimer is a complete type: the header only declares it, and the unique_ptr
// needs the whole type to delete it.
ScriptRunner::~ScriptRunner() = default;

void ScriptRunner::Watch() {
    using Clock = std::chrono::steady_clock;
    // A second watch replaces the timer and starts the figures afresh.
    watch_ = std::make_unique<QTimer>();
    // Qt's default coarse timer may shift its ticks, which would show up as waits the program did
    // not cause.
    watch_->setTimerType(Qt::PreciseTimer);
    watch_->setInterval(1);
    watchStart_ = lastTick_ = Clock::now();
    longestWaitMs_ = longestWaitAtMs_ = 0;
    QObject::connect(watch_.get(), &QTimer::timeout, [this] {
        const Clock::time_point now = Clock::now();
        // The time since the last tick less the 1 ms that was due: a tick that comes 16.4 ms after
        // the one before was 15.4 ms late.
        const double late = std::chrono::duration<double, std::milli>(now - lastTick_).count() - 1;
        if (late > longestWaitMs_) {
            longestWaitMs_ = late;
            longestWaitAtMs_ = std::chrono::duration<double, std::milli>(now - watchStart_).count();
        }
        lastTick_ = now;
    });
    watch_->start();
}

void ScriptRunner::PrintWatched() {
    // The timer goes first, so no tick changes the figures any more. They stay until the next
    // watch.
    watch_.reset();
    std::printf("longest_wait_ms=%.1f at_ms=%.0f\n", longestWaitMs_, longestWaitAtMs_);
    std::fflush(stdout);
}

// What the benchmarks read: the time from the process's start to its first painted frame
// (both on the kernel's boot clock), the resident memory, the processor time and the page
// faults so far, and what the windows have painted for the window system so far.
void ScriptRunner::PrintStats() {
    double startBootMs = 0;
    if (std::ifstream stat("/proc/self/stat"); stat) {
        std::string all((std::istreambuf_iterator<char>(stat)), {});
        // The second field is the program's name in parentheses and may itself hold spaces or a
        // parenthesis, so counting starts after the last one: the text then begins at field 3.
        std::istringstream fields(all.substr(all.rfind(')') + 2));
        std::string field;
        // Field 22 is the start time in clock ticks since boot: with 100 ticks a second, 12345
        // becomes 123450 ms.
        for (int i = 3; i <= 22 && fields >> field; ++i)
            if (i == 22) startBootMs = std::stod(field) * 1000.0 / double(sysconf(_SC_CLK_TCK));
    }
    const long rssKb = ResidentKb();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // User and system time together, each from seconds and microseconds: 1 s and 250000 µs make
    // 1250 ms.
    double cpuMs = usage.ru_utime.tv_sec * 1000.0 + usage.ru_utime.tv_usec / 1000.0 +
                   usage.ru_stime.tv_sec * 1000.0 + usage.ru_stime.tv_usec / 1000.0;
    const QtHost::PaintCounts& painted = host_.Painted();
    std::printf("first_frame_ms=%.0f rss_kb=%ld cpu_ms=%.1f page_faults=%ld paint_events=%lld "
                "paint_rects=%lld paint_px=%lld\n",
                host_.FirstFrameBootMs() - startBootMs, rssKb, cpuMs,
                usage.ru_minflt + usage.ru_majflt, painted.events, painted.rects, painted.pixels);
    std::fflush(stdout);
}

void ScriptRunner::StartFromEnvironment() {
    const char* path = std::getenv("KYREL_SCRIPT");
    // No script is no failure: the program then runs as usual.
    if (!path || !*path) return;
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "kyrel: cannot read the script %s\n", path);
        failed_ = true;
        return;
    }
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') steps_.push_back(line);
    // Taken before the program makes its windows, so that the mark comes first after the
    // first paint, before the program's own work for after it.
    if (std::find(steps_.begin(), steps_.end(), "shown") != steps_.end())
        host_.AfterFirstFrame([this] {
            PrintFirstFrameShown();
            shown_ = true;
            // The script reached its shown step before the frame came and stopped there; this is
            // its only way on. If the frame comes first, shown_ lets that step pass at once.
            if (waitingForShown_) {
                waitingForShown_ = false;
                Step();
            }
        });
    // The first step runs from the event loop, not inside this call.
    QTimer::singleShot(0, [this] { Step(); });
}

void ScriptRunner::Until(const std::string& formName, int x, int y, unsigned rgb,
                         long long deadlineMs) {
    TWinControl* form = TopLevel(formName);
    // The form is looked up anew at each look, so one made or shown after the step began is found
    // too.
    if (form && form->Visible() && x >= 0 && y >= 0 && x < form->Width() && y < form->Height()) {
        QImage pixel(1, 1, QImage::Format_RGB32);
        ComposeInto(*form, TRect(x, y, x + 1, y + 1), pixel);
        // The pixel comes with its alpha byte, as in FFFF8000; the mask leaves FF8000 to compare
        // with the script's colour.
        if ((pixel.pixel(0, 0) & 0xFFFFFFu) == rgb) return Step();
    }
    // Checked only after the look, so the colour gets at least one chance however late the timer
    // fires.
    if (QDateTime::currentMSecsSinceEpoch() >= deadlineMs) {
        std::fprintf(stderr, "kyrel: %s never showed %06X at (%d, %d)\n",
                     formName.empty() ? "the main form" : formName.c_str(), rgb, x, y);
        failed_ = true;
        return Step();
    }
    // formName is captured by value: the string behind the reference is gone by the time the timer
    // fires.
    QTimer::singleShot(kUntilPollMs, [this, formName, x, y, rgb, deadlineMs] {
        Until(formName, x, y, rgb, deadlineMs);
    });
}

void ScriptRunner::UntilOnScreen(const std::string& formName, int x, int y, unsigned rgb,
                                 bool differs, long long deadlineMs) {
    TWinControl* form = TopLevel(formName);
    QWidget* window = form ? host_.WidgetOf(*form) : nullptr;
    if (window && window->isVisible() && window->rect().contains(x, y)) {
        const QPoint at = window->mapToGlobal(QPoint(x, y));
        // Window 0 means the screen itself, so whatever lies over the form at that point is what
        // gets read.
        const QImage pixel = window->screen()->grabWindow(0, at.x(), at.y(), 1, 1).toImage();
        // Without "!" the colours must match, with it they must not: for !FFFFFF a white pixel
        // gives true != true and the wait goes on, a black one gives false != true and ends it. An
        // empty grab decides nothing.
        if (!pixel.isNull() && ((pixel.pixel(0, 0) & 0xFFFFFFu) == rgb) != differs) {
            const auto since = std::chrono::steady_clock::now() - lastInput_;
            std::printf("screen_ms=%.1f\n",
                        std::chrono::duration<double, std::milli>(since).count());
            std::fflush(stdout);
            return Step();
        }
    }
    if (QDateTime::currentMSecsSinceEpoch() >= deadlineMs) {
        std::fprintf(stderr, "kyrel: the screen never showed %s%06X at (%d, %d) of %s\n",
                     differs ? "other than " : "", rgb, x, y,
                     formName.empty() ? "the main form" : formName.c_str());
        failed_ = true;
        return Step();
    }
    QTimer::singleShot(kScreenPollMs, [this, formName, x, y, rgb, differs, deadlineMs] {
        UntilOnScreen(formName, x, y, rgb, differs, deadlineMs);
    });
}

void ScriptRunner::UntilHidden(const std::string& formName, long long deadlineMs) {
    TWinControl* form = TopLevel(formName);
    // A name that no top-level form bears passes at once.
    if (!form || !form->Visible()) return Step();
    if (QDateTime::currentMSecsSinceEpoch() >= deadlineMs) {
        std::fprintf(stderr, "kyrel: %s was never hidden\n", formName.c_str());
        failed_ = true;
        return Step();
    }
    QTimer::singleShot(kUntilPollMs,
                       [this, formName, deadlineMs] { UntilHidden(formName, deadlineMs); });
}

bool ScriptRunner::AnswerBox() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // Another kind of modal window is left alone.
    if (!box) return false;
    std::printf("box: %s: %s\n", box->windowTitle().toUtf8().constData(),
                box->text().toUtf8().constData());
    std::fflush(stdout);
    const auto buttons = box->buttons();
    if (!buttons.isEmpty()) buttons.front()->click();
    return true;
}

void ScriptRunner::Answer(long long deadlineMs) {
    if (AnswerBox()) {
        // The box's own loop takes the answer before the next step.
        QTimer::singleShot(kUntilPollMs, [this] { Step(); });
        return;
    }
    if (QDateTime::currentMSecsSinceEpoch() >= deadlineMs) {
        std::fprintf(stderr, "kyrel: no message box came\n");
        failed_ = true;
        return Step();
    }
    QTimer::singleShot(kUntilPollMs, [this, deadlineMs] { Answer(deadlineMs); });
}

void ScriptRunner::Step() {
    // Steps that only post input or print go straight on to the next line. A branch that waits
    // must return and leave exactly one way back here, or steps would be lost or run interleaved.
    while (next_ < steps_.size()) {
        // next_ moves on before the step runs, so a later call resumes with the following line.
        std::istringstream words(steps_[next_++]);
        std::string verb;
        words >> verb;
        auto mouse = [&](TInputEvent::Kind kind) {
            TInputEvent e{kind};
            words >> e.x >> e.y;
            e.shift = kind == TInputEvent::MouseDown ? TShiftState(ssLeft) : TShiftState(0);
            Application->PostInput(e);
            lastInput_ = std::chrono::steady_clock::now();
        };
        if (verb == "wait") {
            int ms = 0;
            words >> ms;
            QTimer::singleShot(ms, [this] { Step(); });
            return;
        } else if (verb == "move") {
            mouse(TInputEvent::MouseMove);
        } else if (verb == "press") {
            mouse(TInputEvent::MouseDown);
        } else if (verb == "release") {
            mouse(TInputEvent::MouseUp);
        } else if (verb == "click") {
            // The mouse helper reads its point from the stream, so the coordinates are written
            // twice: "click 10 20" leaves "10 20 10 20", one pair for the press and one for the
            // release. clear() drops the end-of-line state the first reading may have left.
            std::string rest = words.str().substr(std::size_t(words.tellg()));
            words.str(rest + " " + rest);
            words.clear();
            mouse(TInputEvent::MouseDown);
            mouse(TInputEvent::MouseUp);
        } else if (verb == "key") {
            std::string name;
            words >> name;
            TInputEvent e{TInputEvent::KeyDown};
            // Takes the modifiers off from the left: "ctrl+shift+F5" sets ssCtrl, then ssShift,
            // and leaves "F5" for KeyCode.
            for (;;) {
                auto plus = name.find('+');
                if (plus == std::string::npos) break;
                std::string mod = name.substr(0, plus);
                if (mod == "shift") e.shift |= ssShift;
                if (mod == "ctrl") e.shift |= ssCtrl;
                if (mod == "alt") e.shift |= ssAlt;
                name = name.substr(plus + 1);
            }
            e.key = KeyCode(name);
            Application->PostInput(e);
            lastInput_ = std::chrono::steady_clock::now();
        } else if (verb == "until") {
            // If the line ends before the coordinates, -1 stays, no look can match and the step
            // fails at its deadline.
            int x = -1, y = -1;
            std::string colour, formName;
            words >> x >> y >> colour >> formName;
            const unsigned rgb = unsigned(std::strtoul(colour.c_str(), nullptr, 16));
            Until(formName, x, y, rgb, QDateTime::currentMSecsSinceEpoch() + kUntilLimitMs);
            return;
        } else if (verb == "screen") {
            int x = -1, y = -1;
            std::string colour, formName;
            words >> x >> y >> colour >> formName;
            const bool differs = !colour.empty() && colour[0] == '!';
            const unsigned rgb =
                unsigned(std::strtoul(colour.c_str() + (differs ? 1 : 0), nullptr, 16));
            UntilOnScreen(formName, x, y, rgb, differs,
                          QDateTime::currentMSecsSinceEpoch() + kUntilLimitMs);
            return;
        } else if (verb == "hidden") {
            std::string formName;
            words >> formName;
            UntilHidden(formName, QDateTime::currentMSecsSinceEpoch() + kUntilLimitMs);
            return;
        } else if (verb == "answer-all") {
            // One timer is enough for the whole run; repeating the step adds no second one. Unlike
            // answer, it does not hold the script up.
            if (!answerAll_) {
                answerAll_ = true;
                auto* watch = new QTimer(QCoreApplication::instance());
                QObject::connect(watch, &QTimer::timeout, [this] { AnswerBox(); });
                watch->start(kUntilPollMs);
            }
        } else if (verb == "answer") {
            Answer(QDateTime::currentMSecsSinceEpoch() + kUntilLimitMs);
            return;
        } else if (verb == "shot") {
            std::string file, formName;
            words >> file >> formName;
            TWinControl* target = TopLevel(formName);
            // What is pending is drawn first, as the screen would show it.
            QTimer::singleShot(0, [this, target, file] {
                Application->ProcessMessages();
                if (!target || !host_.SaveSnapshot(*target, file)) {
                    std::fprintf(stderr, "kyrel: cannot save the picture %s\n", file.c_str());
                    failed_ = true;
                }
                Step();
            });
            return;
        } else if (verb == "shown") {
            if (!shown_) {
                waitingForShown_ = true;
                return;
            }
        } else if (verb == "stats") {
            PrintStats();
        } else if (verb == "watch") {
            Watch();
        } else if (verb == "watched") {
            PrintWatched();
        } else if (verb == "quit") {
            Application->Terminate();
            // Nothing is left to call Step again, so lines after quit do not run.
            return;
        } else {
            std::fprintf(stderr, "kyrel: unknown script step '%s'\n", verb.c_str());
            failed_ = true;
        }
    }
}
