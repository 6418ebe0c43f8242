// The Qt backend, offscreen: its choice of window-system backend, and message boxes that
// leave the program's timers and paints running while they wait.
#include "Dialogs.h"
#include "Forms.h"
#include "Presenter.h"
#include "QtPlatform.h"
#include "System.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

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

TEST(QtDialogs, TimersAndPaintsGoOnWhileABoxWaits) {
    QtHost host;
    TSystem system;
    system.UseHost(host);
    system.UseDialogs(std::make_unique<QtDialogs>());
    ISystem* previous = InstallSystem(&system);
    ResetApplication();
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
    Application->DestroyForms();
    ResetApplication();
    InstallSystem(previous);
}

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
