// The Qt backend, offscreen: its choice of window-system backend, message boxes that leave
// the program's timers and paints running while they wait, and windows that send the window
// system only what changed on them.
#include "Compose.h"
#include "Dialogs.h"
#include "EventWait.h"
#include "Forms.h"
#include "HostSystem.h"
#include "Presenter.h"
#include "QtPlatform.h"
#include "StdCtrls.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBackingStore>
#include <QEvent>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <unistd.h>

namespace {

// The real host installed as the system's for one test, and taken away after it with the
// forms the test left.
struct InstalledQtHost {
    QtHost host;
    TSystem system;
    ISystem* previous = nullptr;
    InstalledQtHost() {
        system.UseHost(host);
        previous = InstallSystem(&system);
        ResetApplication();
    }
    ~InstalledQtHost() {
        Application->DestroyForms();
        ResetApplication();
        InstallSystem(previous);
    }
};

// A navy form with a red panel under a blue one and a lime one beside them, shown by the
// window system and painted whole once.
struct PanelsShown {
    TForm form;
    TPanel* under;
    TPanel* beside;
    explicit PanelsShown(QtHost& host) {
        form.SetBounds(0, 0, 120, 80);
        form.SetColor(clNavy);
        under = Panel(10, 10, 40, clRed);
        Panel(0, 0, 60, clBlue); // over it
        beside = Panel(70, 10, 40, clLime);
        form.Show();
        for (int i = 0; i < 5 && host.Painted().events == 0; ++i) {
            Application->ProcessMessages();
            QCoreApplication::processEvents();
        }
    }
    TPanel* Panel(int left, int top, int size, TColor colour) {
        auto* p = new TPanel(&form);
        p->BevelOuter = bvNone;
        p->SetBounds(left, top, size, size);
        p->SetColor(colour);
        return p;
    }
};

struct Sent {
    TRect area;
    std::vector<std::uint32_t> pixels;
    bool fromShared;
};
// Writes down what reaches the window system, reading the shared picture as it is sent.
struct Recorder final : IPictureSender {
    bool sharing = false;
    QImage shared;
    std::vector<Sent>* sent = nullptr;
    int* flushes = nullptr;
    QImage SharedPicture(int width, int height) override {
        if (!sharing) return {};
        if (shared.size() != QSize(width, height))
            shared = QImage(width, height, QImage::Format_RGB32);
        return QImage(shared.bits(), width, height, shared.bytesPerLine(), shared.format());
    }
    void SendShared(const TRect& area) override {
        Sent s{area, {}, true};
        for (int y = area.Top; y < area.Bottom; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(shared.constScanLine(y));
            s.pixels.insert(s.pixels.end(), row + area.Left, row + area.Right);
        }
        sent->push_back(std::move(s));
    }
    void Send(const TRect& area, const std::uint32_t* pixels) override {
        sent->push_back({area, {pixels, pixels + area.Width() * area.Height()}, false});
    }
    void Flush() override { ++*flushes; }
};

// A navy form with a red panel at (10, 10), 40 x 40.
struct RedPanelForm {
    TForm form;
    TPanel* panel = new TPanel(&form);
    RedPanelForm() {
        form.SetBounds(0, 0, 120, 80);
        form.SetColor(clNavy);
        panel->BevelOuter = bvNone;
        panel->SetBounds(10, 10, 40, 40);
        panel->SetColor(clRed);
    }
};

// The pixels sent for an area are those the form composes there.
void ExpectSentAsComposed(const Sent& s, TForm& form, const std::string& what) {
    const TBitmap composed = ComposeWindow(form, s.area);
    for (int y = 0; y < s.area.Height(); ++y)
        EXPECT_EQ(std::memcmp(s.pixels.data() + y * s.area.Width(),
                              composed.Image().constScanLine(y), std::size_t(s.area.Width()) * 4),
                  0)
            << what << ", row " << y;
}

} // namespace

TEST(QtPlatform, AWaylandSessionGoesThroughItsXServerUnlessTheUserChose) {
    struct Case {
        const char *chosen, *display, *wayland;
        std::optional<std::string> asked;
    };
    const Case cases[] = {
        {nullptr, ":0", "wayland-0", "xcb"},           // Wayland with XWayland beside it
        {"", ":0", "wayland-0", "xcb"},                // an empty choice is no choice
        {"wayland", ":0", "wayland-0", std::nullopt},  // the user's choice stays
        {"offscreen", nullptr, nullptr, std::nullopt}, // tests
        {nullptr, ":0", nullptr, std::nullopt},        // plain X11: the default is right
        {nullptr, nullptr, "wayland-0", std::nullopt}, // no X server to go through
        {nullptr, "", "wayland-0", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DefaultQtPlatform(c.chosen, c.display, c.wayland), c.asked)
            << (c.chosen ? c.chosen : "-") << " " << (c.display ? c.display : "-") << " "
            << (c.wayland ? c.wayland : "-");
}

// A wait for work sleeps until the toolkit has something, then dispatches it: an event posted
// before, a timer of the toolkit's that is due or falls due before the program's deadline, an
// event posted from another thread while it sleeps, a descriptor it watches that has something
// to read, an event posted after a turn that ended at the program's deadline with nothing to
// do; with nothing to do and the deadline now, it returns.
// A pipe with a watch of the toolkit's on its reading end.
struct Pipe {
    int fds[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier;
    Pipe() {
        EXPECT_EQ(::pipe(fds), 0);
        notifier = std::make_unique<QSocketNotifier>(fds[0], QSocketNotifier::Read);
    }
    ~Pipe() {
        notifier.reset();
        ::close(fds[0]);
        ::close(fds[1]);
    }
    void Write() { EXPECT_EQ(::write(fds[1], "x", 1), 1); }
};

TEST(QtEventWait, ATurnDispatchesWhatComesToTheToolkit) {
    EventWait wait;
    std::unique_ptr<Pipe> watched;
    struct Case {
        const char* what;
        std::function<void(bool& ran)> arrange;
    };
    std::thread poster;
    const Case cases[] = {
        {"a posted event",
         [](bool& ran) {
             QMetaObject::invokeMethod(
                 qApp, [&ran] { ran = true; }, Qt::QueuedConnection);
         }},
        {"a timer", [](bool& ran) { QTimer::singleShot(0, [&ran] { ran = true; }); }},
        {"a timer due before the deadline",
         [](bool& ran) { QTimer::singleShot(5, [&ran] { ran = true; }); }},
        {"after a turn that ended at the deadline",
         [&wait](bool& ran) {
             wait.Turn(1);
             QMetaObject::invokeMethod(
                 qApp, [&ran] { ran = true; }, Qt::QueuedConnection);
         }},
        {"from another thread",
         [&poster](bool& ran) {
             poster = std::thread([&ran] {
                 QMetaObject::invokeMethod(
                     qApp, [&ran] { ran = true; }, Qt::QueuedConnection);
             });
         }},
        {"a descriptor the toolkit watches",
         [&watched](bool& ran) {
             watched = std::make_unique<Pipe>();
             QObject::connect(watched->notifier.get(), &QSocketNotifier::activated,
                              [&ran] { ran = true; });
             watched->Write();
         }},
    };
    for (const Case& c : cases) {
        bool ran = false;
        c.arrange(ran);
        // A turn may also wake for something of the toolkit's own.
        for (int turn = 0; turn < 20 && !ran; ++turn) wait.Turn(60000);
        if (poster.joinable()) poster.join();
        // The pipe, still readable, would tell a case that has ended.
        watched.reset();
        EXPECT_TRUE(ran) << c.what;
    }
    wait.Turn(0);
}

TEST(QtDialogs, TimersAndPaintsGoOnWhileABoxWaits) {
    InstalledQtHost installed;
    installed.system.UseDialogs(std::make_unique<QtDialogs>());
    {
        TForm form;
        form.SetBounds(0, 0, 100, 100);
        int paints = 0;
        form.OnPaint = [&](TObject*) { ++paints; };
        form.Show();
        Application->ProcessMessages();

        // The program's own timer answers the box once it has ticked five times while the box
        // was up: under the toolkit's loop it would never tick, and the box would wait for
        // the fallback below.
        int ticks = 0;
        bool answeredByTimer = false;
        TTimer timer;
        timer.SetInterval(5);
        timer.OnTimer = [&](TObject*) {
            form.Invalidate();
            if (++ticks < 5) return;
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                for (QAbstractButton* b : box->buttons())
                    if (b->text() == "No") {
                        answeredByTimer = true;
                        b->click();
                    }
            }
        };
        QTimer fallback;
        fallback.setSingleShot(true);
        QObject::connect(&fallback, &QTimer::timeout, [] {
            if (QWidget* box = QApplication::activeModalWidget()) box->close();
        });
        fallback.start(20000);
        const int paintsBefore = paints;
        const int answer = Application->MessageBox("¿Seguro?", "Kyrel", MB_YESNO | MB_ICONQUESTION);
        EXPECT_TRUE(answeredByTimer);
        EXPECT_EQ(answer, IDNO);
        EXPECT_GE(ticks, 5);
        EXPECT_GT(paints, paintsBefore);
    }
}

// A control that changes beneath another of the program's controls changes nothing on the
// screen, and nothing is sent; a change in sight is sent as its own rectangle; a change made
// while the window was hidden shows when it shows again.
TEST(QtPresenter, OnlyRectanglesWhosePixelsChangedAreSent) {
    InstalledQtHost installed;
    QtHost& host = installed.host;
    {
        PanelsShown panels(host);
        TForm& form = panels.form;
        TPanel* const under = panels.under;
        TPanel* const beside = panels.beside;
        QWidget* window = host.WidgetOf(form);
        ASSERT_NE(window, nullptr);
        auto shown = [&](int x, int y) { return window->grab().toImage().pixel(x, y) & 0xFFFFFF; };
        ASSERT_EQ(shown(90, 30), 0x00FF00u);

        // (A look at the window paints it whole, so the counts are read before each look.)
        long long rects = host.Painted().rects;
        under->SetColor(clYellow);
        Application->ProcessMessages();
        host.Present();
        EXPECT_EQ(host.Painted().rects, rects) << "a covered change was sent";
        EXPECT_EQ(shown(30, 30), 0x0000FFu);

        rects = host.Painted().rects;
        const long long pixels = host.Painted().pixels;
        beside->SetColor(clYellow);
        Application->ProcessMessages();
        host.Present();
        EXPECT_EQ(host.Painted().rects, rects + 1);
        EXPECT_EQ(host.Painted().pixels, pixels + 40 * 40);
        EXPECT_EQ(shown(90, 30), 0xFFFF00u);

        form.Hide();
        Application->ProcessMessages();
        host.Present();
        beside->SetColor(clFuchsia);
        Application->ProcessMessages();
        host.Present();
        form.Show();
        Application->ProcessMessages();
        host.Present();
        EXPECT_EQ(shown(90, 30), 0xFF00FFu);
    }
}

// On a window system that takes the program's pixels as they are, the changes go straight to
// it: each changed rectangle, cut to the rows that changed, with the pixels the window
// composes there, and no repaint of the toolkit's; from memory shared with it where it has
// some. While a view of the toolkit's own shows on the window they go through the toolkit's
// repaint.
TEST(QtPresenter, ChangesGoStraightToTheWindowSystemAsComposed) {
    for (const bool sharing : {false, true}) {
        InstalledQtHost installed;
        QtHost& host = installed.host;
        std::vector<Sent> sent;
        int flushes = 0, made = 0;
        host.SetPictureSenders([&](QWidget&) {
            ++made;
            auto r = std::make_unique<Recorder>();
            r->sharing = sharing;
            r->sent = &sent;
            r->flushes = &flushes;
            return r;
        });
        {
            PanelsShown panels(host);
            TForm& form = panels.form;
            TPanel* const under = panels.under;
            TPanel* const beside = panels.beside;
            // The first frame goes the toolkit's way, without waiting for a sender's
            // questions to the window system.
            EXPECT_EQ(made, 0);
            QWidget* window = host.WidgetOf(form);
            ASSERT_NE(window, nullptr);
            QWidget view(window); // a view of the toolkit's, as a browser is
            view.setGeometry(0, 70, 10, 10);
            view.hide();

            struct Case {
                const char* what;
                std::function<void()> change;
                bool viewShows;
                std::vector<TRect> expected;
            };
            const Case cases[] = {
                {"in sight", [&] { beside->SetColor(clYellow); }, false, {Bounds(70, 10, 40, 40)}},
                {"covered", [&] { under->SetColor(clYellow); }, false, {}},
                // Half as high: its upper half shows what it showed.
                {"rows", [&] { beside->SetHeight(20); }, false, {Bounds(70, 30, 40, 20)}},
                {"under a view", [&] { beside->SetColor(clFuchsia); }, true, {}},
                {"the view gone",
                 [&] { beside->SetColor(clAqua); },
                 false,
                 {Bounds(70, 10, 40, 20)}},
            };
            for (const Case& c : cases) {
                view.setVisible(c.viewShows);
                // What the toolkit has to do (a place given by its window manager, a paint) is
                // done first.
                for (int i = 0; i < 2; ++i) {
                    QCoreApplication::processEvents();
                    Application->ProcessMessages();
                }
                sent.clear();
                const int flushesBefore = flushes;
                const long long paintedBefore = host.Painted().rects;
                c.change();
                Application->ProcessMessages();
                std::vector<TRect> areas;
                for (const Sent& s : sent) {
                    areas.push_back(s.area);
                    EXPECT_EQ(s.fromShared, sharing) << c.what;
                    ExpectSentAsComposed(s, form,
                                         std::string(c.what) + (sharing ? ", shared" : ""));
                }
                EXPECT_EQ(areas, c.expected) << c.what << (sharing ? ", shared" : "");
                EXPECT_EQ(flushes, flushesBefore + (c.expected.empty() ? 0 : 1)) << c.what;
                if (!c.viewShows) {
                    EXPECT_EQ(host.Painted().rects, paintedBefore + long(c.expected.size()))
                        << c.what << ": a repaint of the toolkit's";
                }
                // A look at the window paints it from what it shows.
                EXPECT_EQ(window->grab().toImage().pixel(90, 45) & 0xFFFFFF,
                          ComposeWindow(form, Bounds(90, 45, 1, 1)).Image().pixel(0, 0) & 0xFFFFFF)
                    << c.what;
            }
        }
    }
}

// The first frame goes out through the toolkit; the first change after it is sent against
// that frame: only the rows whose pixels changed, none for a change that changes no pixel.
TEST(QtPresenter, TheFirstChangeAfterTheFirstFrameIsSentAgainstThatFrame) {
    for (const bool sharing : {false, true}) {
        InstalledQtHost installed;
        QtHost& host = installed.host;
        std::vector<Sent> sent;
        int flushes = 0;
        host.SetPictureSenders([&](QWidget&) {
            auto r = std::make_unique<Recorder>();
            r->sharing = sharing;
            r->sent = &sent;
            r->flushes = &flushes;
            return r;
        });
        RedPanelForm shown;
        TForm& form = shown.form;
        TPanel* const panel = shown.panel;
        form.Show();
        for (int i = 0; i < 10 && host.FirstFrameBootMs() == 0; ++i) {
            QCoreApplication::processEvents();
            Application->ProcessMessages();
        }
        ASSERT_GT(host.FirstFrameBootMs(), 0) << "never painted";
        const char* what = sharing ? "shared" : "sent";
        // Painted again as it is: nothing to send.
        panel->Invalidate();
        Application->ProcessMessages();
        EXPECT_TRUE(sent.empty()) << what;
        // Its lower half another colour: those rows only, as composed.
        panel->SetHeight(20);
        Application->ProcessMessages();
        ASSERT_EQ(sent.size(), 1u) << what;
        EXPECT_EQ(sent[0].area, Bounds(10, 30, 40, 20)) << what;
        ExpectSentAsComposed(sent[0], form, what);
    }
}

// The window system's first look at a window finds its controls drawn: the window is shown
// only after the paint pass, never between its showing and the pass. Each paint event is
// caught as it comes, with what the window would compose then.
TEST(QtPresenter, AWindowIsFirstPaintedWithItsControlsDrawn) {
    InstalledQtHost installed;
    QtHost& host = installed.host;
    {
        RedPanelForm shown;
        TForm& form = shown.form;

        struct PaintSpy : QObject {
            TForm* form = nullptr;
            std::vector<std::pair<TColor, TColor>> seen; // the form's pixel, the panel's
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == QEvent::Paint) {
                    const TBitmap composed = ComposeWindow(*form, form->ClientRect());
                    seen.emplace_back(composed.Pixel(100, 60), composed.Pixel(30, 30));
                }
                return false;
            }
        } spy;
        spy.form = &form;
        form.Show();
        QWidget* window = host.WidgetOf(form);
        ASSERT_NE(window, nullptr);
        window->installEventFilter(&spy);
        for (int i = 0; i < 5 && spy.seen.empty(); ++i) {
            QCoreApplication::processEvents();
            Application->ProcessMessages();
        }
        ASSERT_FALSE(spy.seen.empty()) << "never painted";
        for (const auto& [formPixel, panelPixel] : spy.seen) {
            EXPECT_EQ(formPixel, clNavy);
            EXPECT_EQ(panelPixel, clRed);
        }
        // What the toolkit sends to the window system for that first frame.
        QPaintDevice* copy =
            window->backingStore() ? window->backingStore()->paintDevice() : nullptr;
        ASSERT_TRUE(copy && copy->devType() == QInternal::Image);
        const QImage& first = *static_cast<QImage*>(copy);
        EXPECT_EQ(first.pixel(100, 60) & 0xFFFFFF, 0x000080u); // navy
        EXPECT_EQ(first.pixel(30, 30) & 0xFFFFFF, 0xFF0000u);  // red
    }
}

TEST(QtPresenter, WorkForAfterTheFirstFrameRunsOnceItIsPaintedAndOnlyOnce) {
    InstalledQtHost installed;
    QtHost& host = installed.host;
    const auto turn = [] {
        QCoreApplication::processEvents();
        Application->ProcessMessages();
    };
    std::vector<bool> ranAfterAFrame;
    const auto work = [&] { ranAfterAFrame.push_back(host.FirstFrameBootMs() > 0); };
    host.AfterFirstFrame(work);
    turn();
    EXPECT_TRUE(ranAfterAFrame.empty()) << "no window, no frame";
    TForm form;
    form.SetBounds(0, 0, 60, 40);
    form.Show();
    for (int i = 0; i < 10 && ranAfterAFrame.empty(); ++i) turn();
    EXPECT_EQ(ranAfterAFrame, std::vector<bool>{true});
    // Later work runs in the next turn, not inside the call.
    host.AfterFirstFrame(work);
    EXPECT_EQ(ranAfterAFrame.size(), 1u);
    for (int i = 0; i < 3; ++i) turn();
    EXPECT_EQ(ranAfterAFrame, (std::vector<bool>{true, true}));
}

// A window shown enlarged, in a window (--scale) and on the whole screen (F11): each of its
// pixels a square of the factor's side, the pointer landing on the pixel it points at, and the
// program told of a desktop that many times smaller.
TEST(QtPresenter, EnlargedEachPixelIsASquareAndThePointerFindsIt) {
    InstalledQtHost installed;
    QtHost& host = installed.host;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    TForm* form = nullptr;
    Application->CreateForm(form);
    form->SetBounds(10, 20, 100, 80);
    form->SetColor(clNavy);
    auto* dot = new TPanel(form);
    dot->BevelOuter = bvNone;
    dot->SetBounds(37, 41, 1, 1);
    dot->SetColor(clRed);
    std::vector<std::string> downs;
    const auto on = [&](const char* control) {
        return [&downs, control](TObject*, TMouseButton, TShiftState, int x, int y) {
            downs.push_back(std::string(control) + " " + std::to_string(x) + "," +
                            std::to_string(y));
        };
    };
    form->OnMouseDown = on("form");
    dot->OnMouseDown = on("dot");
    const auto turn = [] {
        for (int i = 0; i < 4; ++i) {
            QCoreApplication::processEvents();
            Application->ProcessMessages();
        }
    };
    form->Show();
    turn();

    const int whole = std::min(screen.width() / 100, screen.height() / 80);
    struct Case {
        bool full;
        int scale;
        int factor;   // as the window shows
        TPoint place; // of the picture's pixel (0, 0) in the widget
    };
    const Case cases[] = {
        {false, 1, 1, {0, 0}},
        {false, 2, 2, {0, 0}},
        {false, 4, 4, {0, 0}},
        {true, 1, whole, {(screen.width() - 100 * whole) / 2, (screen.height() - 80 * whole) / 2}},
        {false, 3, 3, {0, 0}}, // back from the whole screen
    };
    for (const Case& c : cases) {
        host.SetFullScreen(c.full);
        host.SetWindowScale(c.scale);
        turn();
        const std::string what = (c.full ? "full screen" : "scale ") + std::to_string(c.scale);
        const int f = c.factor;
        EXPECT_EQ(host.Factor(), f) << what;
        EXPECT_EQ(Screen->Width(), screen.width() / f) << what;
        EXPECT_EQ(Screen->Height(), screen.height() / f) << what;
        QWidget* window = host.WidgetOf(*form);
        ASSERT_NE(window, nullptr);
        if (!c.full) {
            EXPECT_EQ(window->size(), QSize(100 * f, 80 * f)) << what;
        }
        const QImage shown = window->grab().toImage();
        const auto at = [&](int x, int y) { return shown.pixel(x, y) & 0xFFFFFF; };
        // The red pixel is the whole square, and nothing beside it.
        const int x0 = c.place.X + 37 * f, y0 = c.place.Y + 41 * f;
        EXPECT_EQ(at(x0, y0), 0xFF0000u) << what;
        EXPECT_EQ(at(x0 + f - 1, y0 + f - 1), 0xFF0000u) << what;
        EXPECT_EQ(at(x0 + f, y0), 0x000080u) << what;
        EXPECT_EQ(at(x0 - 1, y0 + f - 1), 0x000080u) << what;
        if (c.place.Y > 0) {
            EXPECT_EQ(at(c.place.X, c.place.Y - 1), 0x000000u) << "black around";
        }
        // Every point of the square is the pixel's for the pointer; the next one is not.
        const auto click = [&](QPoint p) {
            downs.clear();
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(p), QPointF(window->mapToGlobal(p)),
                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(window, &press);
            QMouseEvent release(QEvent::MouseButtonRelease, QPointF(p),
                                QPointF(window->mapToGlobal(p)), Qt::LeftButton, Qt::NoButton,
                                Qt::NoModifier);
            QCoreApplication::sendEvent(window, &release);
            turn();
            return downs;
        };
        using Downs = std::vector<std::string>;
        EXPECT_EQ(click(QPoint(x0, y0)), Downs{"dot 0,0"}) << what;
        EXPECT_EQ(click(QPoint(x0 + f - 1, y0 + f - 1)), Downs{"dot 0,0"}) << what;
        EXPECT_EQ(click(QPoint(x0 + f, y0 + f - 1)), Downs{"form 38,41"}) << what;
    }
}

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
