// Starts the real kyrel on the demo CD with the offscreen window system, drives it with a
// script, and looks at the pictures it saved.
#include "RunKyrel.h"

#include <QImage>

#include <gtest/gtest.h>

TEST(Kyrel, HelpVersionAndNoDisplay) {
    struct Case {
        const char* args;
        const char* env;
        int exitCode;
        const char* says;
    } cases[] = {
        {"--help", "-u DISPLAY -u QT_QPA_PLATFORM", 0, "--cd CD"},
        {"--version", "-u DISPLAY -u QT_QPA_PLATFORM", 0, "kyrel 1.1"},
        {"", "-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM", 1, "xvfb-run"},
        {"--cd", "-u DISPLAY -u QT_QPA_PLATFORM", 2, "--cd"},
        {"--drive 5=/tmp", "-u DISPLAY -u QT_QPA_PLATFORM", 2, "--drive"},
        // A file that is no CD image: named, with why, and never a window.
        {"--cd /proc/version", "-u DISPLAY -u QT_QPA_PLATFORM", 1,
         "kyrel: /proc/version: not a CD image"},
        {"--check /proc/version", "-u DISPLAY -u QT_QPA_PLATFORM", 1,
         "kyrel: /proc/version: not a CD image"},
    };
    for (auto& c : cases) {
        e2e::Run run;
        e2e::Outcome r = run.Start(c.args, c.env);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << ": " << r.output;
    }
}

TEST(Kyrel, TheFirstFrameShowsTheFrameInsideItsOutlineAndNothingOutside) {
    e2e::Run s;
    e2e::Outcome r = s.Script("wait 300\nshot " + s.File("first.png") + "\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    QImage shot(QString::fromStdString(s.File("first.png")));
    QImage frame = e2e::CdPicture("MARCO.BMP");
    ASSERT_EQ(shot.size(), QSize(640, 480));
    ASSERT_EQ(frame.size(), QSize(640, 480));
    // In the band around the screen and in the grip disc: the frame picture.
    for (QPoint p : {QPoint(3, 240), QPoint(320, 2), QPoint(636, 240), QPoint(320, 477),
                     QPoint(20, 20), QPoint(18, 60)})
        EXPECT_EQ(shot.pixel(p) | 0xFF000000u, frame.pixel(p) | 0xFF000000u)
            << p.x() << "," << p.y();
    // Outside the window's outline: nothing.
    for (QPoint p :
         {QPoint(2, 60), QPoint(639, 2), QPoint(637, 477), QPoint(1, 478), QPoint(45, 3)})
        EXPECT_EQ(qAlpha(shot.pixel(p)), 0) << p.x() << "," << p.y();
    EXPECT_EQ(qAlpha(shot.pixel(320, 240)), 255);
}

TEST(Kyrel, F12OpensTheAboutDialogAndAceptarClosesIt) {
    e2e::Run s;
    // Return presses Aceptar, the default button; a dialog left open fails the script.
    e2e::Outcome r = s.Script("wait 300\nkey F12\nwait 300\nshot " + s.File("about.png") +
                              " AboutDlg\nkey Return\nhidden AboutDlg\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    QImage about(QString::fromStdString(s.File("about.png")));
    EXPECT_EQ(about.size(), QSize(329, 253));
}
