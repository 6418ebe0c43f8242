#pragma once
// How the program's windows are shown enlarged on a large screen: every window is drawn
// Factor times its size, pixel for pixel (each of its pixels a Factor × Factor square), and
// the program sees a desktop Factor times smaller than the screen, so that its own arithmetic
// (a window centred on the screen, a pointer at a place) stays as it was.
#include "Types.h"

#include <string>

struct TDisplayScale {
    int factor = 1;
    // Where the window's pixel (0, 0) lands in the host window's own pixels.
    TPoint origin{0, 0};

    // The host window's rectangle that shows the window's rectangle R.
    TRect ToHost(const TRect& r) const;
    // The window's pixel shown at the host window's pixel P (outside the window's rectangle
    // when P is outside the picture).
    TPoint ToWindow(TPoint p) const;
    // The smallest rectangle of the window's pixels that covers the host window's rectangle R.
    TRect CoveringWindowRect(const TRect& r) const;
};

// The largest whole factor, from 1 to Largest, at which a picture of Width × Height fits an
// area of AreaWidth × AreaHeight; 1 when even the picture itself does not fit.
int FittingFactor(int width, int height, int areaWidth, int areaHeight, int largest);

// A picture of Width × Height shown on a whole screen of ScreenWidth × ScreenHeight: the
// largest whole factor that fits, the picture centred.
TDisplayScale FullScreenScale(int width, int height, int screenWidth, int screenHeight);

// Division rounded down, for coordinates on either side of the origin.
inline int FloorDiv(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// How the windows are to be shown, as the command line asks (--fullscreen, --scale N).
struct TDisplayOptions {
    bool fullScreen = false;
    int scale = 1;
    // Set when an option is malformed: what to tell the user.
    std::string error;
};
// Takes the display options out of the command line (ARGV[0] is the program), leaving the
// rest in order for the program; ARGC and ARGV shrink accordingly.
TDisplayOptions TakeDisplayOptions(int& argc, char** argv);
