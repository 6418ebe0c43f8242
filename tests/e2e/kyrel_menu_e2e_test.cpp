// The section menu in the real kyrel on the demo CD, offscreen on a 1024 x 768 screen: the
// lever of the ready cabin opens it, DOWN and a click move the highlight, CRUZ brings the
// cabin back; on a CD without the first section's catalog the lever shows the error that
// names the file, and the program goes on.
#include "RunKyrel.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// Screen points: the window is centred at (192, 144).
constexpr int kX = 192, kY = 144;
constexpr int kOnOffX = kX + 103, kOnOffY = kY + 175;
constexpr int kLeverX = kX + 324, kLeverY = kY + 416;
constexpr int kDownX = kX + 260, kDownY = kY + 420;
constexpr int kCruzX = kX + 431, kCruzY = kY + 421;
// The list's third line.
constexpr int kTitleX = kX + 168 + 40, kTitleY = kY + 108 + 2 * 16 + 8;

unsigned Rgb(const QImage& image, int x, int y) {
    return image.pixel(x, y) & 0xFFFFFFu;
}

std::string Click(int x, int y) {
    return "click " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

std::string Until(const QImage& picture, QPoint p) {
    char colour[8];
    std::snprintf(colour, sizeof colour, "%06X", Rgb(picture, p.x(), p.y()));
    return "until " + std::to_string(p.x()) + " " + std::to_string(p.y()) + " " + colour + "\n";
}

// A point of the monitor's frame that only the ready cabin shows lit, as the cabin's own
// test finds it.
QPoint ReadyMark(const QImage& lit, const QImage& unlit, const QImage& dark) {
    for (int y = 129; y <= 252; ++y)
        for (int x = 500; x <= 530; ++x)
            if (Rgb(lit, x, y) != Rgb(unlit, x, y) && Rgb(lit, x, y) != Rgb(dark, x, y))
                return {x, y};
    return {-1, -1};
}

// A point, away from the list, the lights, the monitor and the clock, where the menu's
// picture differs from every picture of the cabin.
QPoint MenuMark(const QImage& menu, const QImage& lit, const QImage& unlit) {
    for (int y = 320; y < 470; ++y)
        for (int x = 90; x < 500; ++x) {
            if (QRect(150, 330, 100, 50).contains(x, y)) continue; // the clock
            const unsigned m = Rgb(menu, x, y);
            if (m != Rgb(lit, x, y) && m != Rgb(unlit, x, y)) return {x, y};
        }
    return {-1, -1};
}

} // namespace

TEST(KyrelMenu, TheLeverOpensTheMenuDownAndAClickMoveTheHighlightCruzCloses) {
    const e2e::Run run;
    const QImage lit = e2e::CdPicture("CABINAH.BMP"), unlit = e2e::CdPicture("CABINAL.BMP");
    const QImage menu = e2e::CdPicture("MENUL.BMP");
    ASSERT_FALSE(menu.isNull());
    const QPoint frame = ReadyMark(lit, unlit, e2e::CdPicture("NEGRO.BMP"));
    ASSERT_GE(frame.x(), 0);
    const QPoint mark = MenuMark(menu, lit, unlit);
    ASSERT_GE(mark.x(), 0);

    const std::string steps =
        Click(kOnOffX, kOnOffY) + Until(lit, frame) + Click(kLeverX, kLeverY) + Until(menu, mark) +
        "shot " + run.File("opened.png") + "\n" + Click(kDownX, kDownY) + "wait 300\nshot " +
        run.File("down.png") + "\n" + Click(kTitleX, kTitleY) + "wait 300\nshot " +
        run.File("clicked.png") + "\n" + Click(kCruzX, kCruzY) + Until(lit, mark) + "shot " +
        run.File("back.png") + "\nquit\n";
    const e2e::Outcome r = run.Script(steps, 1024, 768);
    ASSERT_EQ(r.exitCode, 0) << r.output;

    // Which line of the list is highlighted (drawn in lime), or -1.
    const auto highlighted = [&](const char* shot) {
        const QImage image(QString::fromStdString(run.File(shot)));
        EXPECT_EQ(image.size(), QSize(640, 480)) << shot;
        for (int line = 0; line < 12; ++line)
            for (int y = 108 + line * 16; y < 108 + line * 16 + 16; ++y)
                for (int x = 168; x < 473; ++x)
                    if (Rgb(image, x, y) == 0x00FF00) return line;
        return -1;
    };
    const int first = highlighted("opened.png");
    EXPECT_GE(first, 0);
    EXPECT_GT(highlighted("down.png"), first);
    EXPECT_EQ(highlighted("clicked.png"), 2);
    const QImage back(QString::fromStdString(run.File("back.png")));
    EXPECT_EQ(Rgb(back, mark.x(), mark.y()), Rgb(lit, mark.x(), mark.y()));
}

TEST(KyrelMenu, ACdWithoutTheSectionsCatalogShowsTheErrorAndGoesOn) {
    const e2e::Run run;
    namespace fs = std::filesystem;
    const fs::path cd = run.File("cd");
    fs::copy(KYREL_CD, cd, fs::copy_options::recursive);
    for (const auto& entry : fs::directory_iterator(cd / "EMANGA"))
        if (entry.path().filename() == "EMANGA.INI") fs::remove(entry.path());
    const QImage lit = e2e::CdPicture("CABINAH.BMP"), unlit = e2e::CdPicture("CABINAL.BMP");
    const QImage menu = e2e::CdPicture("MENUL.BMP");
    const QPoint mark = MenuMark(menu, lit, unlit);
    const QPoint frame = ReadyMark(lit, unlit, e2e::CdPicture("NEGRO.BMP"));
    ASSERT_GE(mark.x(), 0);
    ASSERT_GE(frame.x(), 0);
    const std::string steps = Click(kOnOffX, kOnOffY) + Until(lit, frame) +
                              Click(kLeverX, kLeverY) + "answer\n" + Until(menu, mark) +
                              Click(kCruzX, kCruzY) + Until(lit, mark) + "quit\n";
    const e2e::Outcome r = run.Script(steps, 1024, 768, "--cd " + cd.string() + " NC");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("box: Kyrel: "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("EMANGA.INI"), std::string::npos) << r.output;
}

// While the menu shows the first chapters' section, the viewer's engines start: the web
// engine's warnings that it draws without OpenGL, the program's own choice, stay off the
// terminal.
TEST(KyrelMenu, TheViewersEnginesStartWithoutWarningsOnTheTerminal) {
    const e2e::Run run;
    const QImage lit = e2e::CdPicture("CABINAH.BMP"), unlit = e2e::CdPicture("CABINAL.BMP");
    const QPoint frame = ReadyMark(lit, unlit, e2e::CdPicture("NEGRO.BMP"));
    ASSERT_GE(frame.x(), 0);
    const QPoint mark = MenuMark(e2e::CdPicture("MENUL.BMP"), lit, unlit);
    ASSERT_GE(mark.x(), 0);
    const e2e::Outcome r =
        run.Script(Click(kOnOffX, kOnOffY) + Until(lit, frame) + Click(kLeverX, kLeverY) +
                       Until(e2e::CdPicture("MENUL.BMP"), mark) + "wait 3000\nquit\n",
                   1024, 768);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output.find("OpenGL"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("graphics backend"), std::string::npos) << r.output;
}
