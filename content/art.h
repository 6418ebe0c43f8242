#pragma once

#include <QImage>

// The sample pictures of the CD, all drawn by code.
namespace mkcd::art {

// Gallery pictures, 480x360 unless said otherwise.
QImage sunsetGrid();
QImage aurora();
QImage desertMoons();
QImage oceanLighthouse();
QImage phyllotaxis();
QImage truchetMosaic();
QImage bauhausCircles();
QImage robotPortrait(int variant);
QImage sunrise();
QImage sketch(int variant);
QImage orbitWallpaper(); // 800x600

// The comic's world.
QImage kiraPortrait();
QImage tobiPicture();
QImage cityNight();
QImage poster();
QImage comicStrip(int chapter); // 1 to 3, three panels
QImage eyesLesson();
QImage banner(const QString& title);                          // 520x80, for the web pages
QImage avatar(int who);                                       // 120x120: 0 Kira, 1 Tobi
QImage tobiDance(int frame, int fps, int frames, QSize size); // the movie's pictures

} // namespace mkcd::art
