#pragma once

#include "imagemap.h"

#include <QImage>

namespace mkcd {

// How a screen picture is drawn: the normal picture, the highlighted one (every control lit,
// pressed or pulled) and, for the cabin only, the picture of the cabin powered off.
enum class Look { Off, Normal, Lit };

struct ScreenPictures {
    QImage normal;
    QImage lit;
};

// The highlighted picture the screens load: the normal picture with each region's bounding
// box taken from the fully lit drawing, so that lighting one region never changes a pixel
// outside its box.
QImage litInBoxes(const QImage& normal, const QImage& allLit, const ImageMap& map);

QImage drawCabin(const ImageMap& map, Look look);
QImage drawMenu(const ImageMap& map, Look look);
QImage drawViewer(const ImageMap& map, Look look);
QImage drawExit(const ImageMap& map, Look look);
QImage drawFrame(int width, int height);
QImage drawLogo();
QImage drawIcon(); // 256x256, transparent round the octagon: the desktop's launcher
QImage drawBullet();
QImage drawBall(int frame);    // 40x40, transparent around the ball
QImage drawTheme(int section); // 77x51, the monitor picture of a section

// The menu's list lies on this one colour, and the bullet is drawn on it, because the list
// draws the bullet as an opaque picture.
constexpr QRgb kListBackground = 0xff0b1b2e;
// What surrounds the ball in its socket, for the ball's edge pixels.
constexpr QRgb kSocketColour = 0xff11141a;

// Where the cabin's and the menu's fixed parts are, besides the regions.
constexpr QRect kClockWindow(162, 343, 69, 29);
constexpr QRect kListArea(168, 108, 305, 194);
constexpr QRect kThemeArea(531, 164, 77, 51);
constexpr QRect kViewerBrowserLarge(47, 55, 708, 502);
constexpr QRect kViewerBrowserSmall(109, 55, 548, 382); // in picture coordinates

} // namespace mkcd
