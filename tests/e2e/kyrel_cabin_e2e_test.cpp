// The cabin in the real kyrel on the demo CD, offscreen on a 1024 x 768 screen: switched on,
// it gets ready with its labels lit and the ball beside the first; switched off, it asks on
// the exit screen; NO keeps it dark; on and off again, SI ends the program with exit code 0.
#include "RunKyrel.h"

#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Screen points: the window is centred at (192, 144); the exit screen at (360, 232).
constexpr int kOnOffX = 192 + 103, kOnOffY = 144 + 175;
constexpr int kSiX = 360 + 222, kSiY = 232 + 208;
constexpr int kNoX = 360 + 272, kNoY = 232 + 210;

unsigned Rgb(const QImage& image, int x, int y) {
    return image.pixel(x, y) & 0xFFFFFFu;
}

} // namespace

TEST(KyrelCabin, SwitchesOnAsksOnSwitchingOffAndEndsOnSi) {
    const e2e::Run run;
    const auto shot = [&](const char* name) { return run.File(name); };
    const auto click = [](int x, int y) {
        return "click " + std::to_string(x) + " " + std::to_string(y) + "\n";
    };
    const QImage lit = e2e::CdPicture("CABINAH.BMP"), dark = e2e::CdPicture("NEGRO.BMP"),
                 cabin = e2e::CdPicture("CABINAL.BMP");
    const QImage salirPicture = e2e::CdPicture("SALIRL.BMP");
    ASSERT_FALSE(lit.isNull());
    ASSERT_FALSE(salirPicture.isNull());
    // The script waits for what the cabin shows, not for a time, so a busy machine only makes
    // it slower: the monitor's frame lit (ready), the dark cabin (off), the exit screen.
    QPoint frame(-1, -1);
    for (int y = 129; y <= 252 && frame.x() < 0; ++y)
        for (int x = 500; x <= 530 && frame.x() < 0; ++x)
            if (Rgb(lit, x, y) != Rgb(cabin, x, y) && Rgb(lit, x, y) != Rgb(dark, x, y))
                frame = QPoint(x, y);
    ASSERT_GE(frame.x(), 0);
    const auto until = [&](const QImage& picture, QPoint p, const char* form = "") {
        char colour[8];
        std::snprintf(colour, sizeof colour, "%06X", Rgb(picture, p.x(), p.y()));
        return "until " + std::to_string(p.x()) + " " + std::to_string(p.y()) + " " + colour + " " +
               form + "\n";
    };
    const std::string untilReady = until(lit, frame), untilOff = until(dark, frame),
                      untilAsking = until(salirPicture, QPoint(40, 40), "SalirFrm");
    const std::string onOff = click(kOnOffX, kOnOffY);
    const std::string steps = untilOff + // dark at start
                              onOff + untilReady + "shot " + shot("ready.png") + "\n" + // on
                              onOff + untilAsking + "shot " + shot("salir.png") + " SalirFrm\n" +
                              click(kNoX, kNoY) + "hidden SalirFrm\n" + untilOff + "shot " +
                              shot("off.png") + "\n" + onOff + untilReady + // on again
                              onOff + untilAsking + click(kSiX, kSiY) +     // off, SI
                              // Only a program that SI did not end gets this far.
                              "wait 60000\nstats\nquit\n";
    const e2e::Outcome r = run.Script(steps, 1024, 768);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output.find("cpu_ms"), std::string::npos) << "SI did not end the program";

    const QImage ready(QString::fromStdString(shot("ready.png")));
    ASSERT_EQ(ready.size(), QSize(640, 480));
    // The five labels and the monitor's frame are lit: wherever the lit picture differs from
    // the unlit one in their boxes, the window shows the lit picture.
    const QRect themes(531, 164, 77, 51);
    for (QRect box :
         {QRect(QPoint(359, 83), QPoint(476, 129)), QRect(QPoint(371, 134), QPoint(476, 172)),
          QRect(QPoint(361, 174), QPoint(478, 226)), QRect(QPoint(392, 231), QPoint(477, 274)),
          QRect(QPoint(361, 276), QPoint(477, 323)), QRect(QPoint(500, 129), QPoint(627, 252))}) {
        int differing = 0, shownLit = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) {
                if (themes.contains(x, y) || Rgb(lit, x, y) == Rgb(cabin, x, y)) continue;
                ++differing;
                shownLit += Rgb(ready, x, y) == Rgb(lit, x, y);
            }
        EXPECT_GT(differing, 100) << box.x() << "," << box.y();
        EXPECT_EQ(shownLit, differing) << box.x() << "," << box.y();
    }
    // The ball beside EMANGA, at (313, 83), in one of its frames.
    QImageReader ball(QString(KYREL_CD) + "/BMP/BOLA.GIF");
    std::vector<unsigned> centres;
    for (QImage frame = ball.read(); !frame.isNull(); frame = ball.read())
        centres.push_back(Rgb(frame.convertToFormat(QImage::Format_RGB32), 20, 20));
    ASSERT_EQ(centres.size(), 4u);
    const unsigned centre = Rgb(ready, 333, 103);
    EXPECT_NE(std::find(centres.begin(), centres.end(), centre), centres.end());
    EXPECT_NE(centre, Rgb(cabin, 333, 103));

    const QImage salir(QString::fromStdString(shot("salir.png")));
    ASSERT_EQ(salir.size(), salirPicture.size());
    EXPECT_EQ(Rgb(salir, 40, 40), Rgb(salirPicture, 40, 40));

    const QImage off(QString::fromStdString(shot("off.png")));
    for (QPoint p : {QPoint(418, 106), QPoint(333, 103), QPoint(20, 200)})
        EXPECT_EQ(Rgb(off, p.x(), p.y()), Rgb(dark, p.x(), p.y())) << p.x() << "," << p.y();
}
