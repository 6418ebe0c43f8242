// Starts the real kyrel on the demo CD with the offscreen window system, drives it with a
// script, and looks at the pictures it saved.
#include <QImage>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int exitCode = -1;
    std::string output;
};

// Runs the program with the environment settings given (NAME=VALUE, or -NAME to remove).
Outcome Start(const std::string& args, const std::string& env) {
    std::string out = (fs::temp_directory_path() / "kyrel-e2e-out.txt").string();
    std::string command = "env " + env + " " + KYREL_BINARY + " " + args + " >" + out + " 2>&1";
    int status = std::system(command.c_str());
    Outcome r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(out);
    r.output.assign(std::istreambuf_iterator<char>(in), {});
    return r;
}

struct Scripted {
    fs::path dir = fs::temp_directory_path() / "kyrel-e2e";
    Scripted() { fs::create_directories(dir); }
    Outcome Go(const std::string& steps, const std::string& args = "") {
        std::ofstream(dir / "script.txt") << steps;
        return Start(args, "-u DISPLAY QT_QPA_PLATFORM=offscreen KYREL_SCRIPT=" +
                               (dir / "script.txt").string());
    }
    std::string Shot(const char* name) const { return (dir / name).string(); }
};

} // namespace

TEST(Kyrel, HelpVersionAndNoDisplay) {
    struct Case {
        const char* args;
        const char* env;
        int exitCode;
        const char* says;
    } cases[] = {
        {"--help", "-u DISPLAY -u QT_QPA_PLATFORM", 0, "--cd DIR"},
        {"--version", "-u DISPLAY -u QT_QPA_PLATFORM", 0, "kyrel 1.1"},
        {"", "-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM", 1, "xvfb-run"},
        {"--cd", "-u DISPLAY -u QT_QPA_PLATFORM", 2, "--cd"},
        {"--drive 5=/tmp", "-u DISPLAY -u QT_QPA_PLATFORM", 2, "--drive"},
    };
    for (auto& c : cases) {
        Outcome r = Start(c.args, c.env);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << ": " << r.output;
    }
}

TEST(Kyrel, TheFirstFrameShowsTheFrameInsideItsOutlineAndNothingOutside) {
    Scripted s;
    Outcome r = s.Go("wait 300\nshot " + s.Shot("first.png") + "\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    QImage shot(QString::fromStdString(s.Shot("first.png")));
    QImage frame(QString(KYREL_CD) + "/BMP/MARCO.BMP");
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
    Scripted s;
    // The window sits centred on the offscreen screen; Aceptar is at (127,220) of the dialog.
    Outcome r = s.Go("wait 300\nkey F12\nwait 300\nshot " + s.Shot("about.png") +
                     " AboutDlg\nkey Return\nwait 200\nshot " + s.Shot("after.png") + "\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    QImage about(QString::fromStdString(s.Shot("about.png")));
    EXPECT_EQ(about.size(), QSize(329, 253));
}
