/*
 * Converts between window pixels and host pixels, where a window pixel fills a block of factor by
 * factor from an origin, chooses that whole-number factor, and reads the display options from the
 * command line. CoveringWindowRect builds on ToWindow, and FullScreenScale on FittingFactor.
 */
#include "DisplayScale.h"

#include <algorithm>

TRect TDisplayScale::ToHost(const TRect& r) const {
    return Rect(origin.X + r.Left * factor, origin.Y + r.Top * factor, origin.X + r.Right * factor,
                origin.Y + r.Bottom * factor);
}

TPoint TDisplayScale::ToWindow(TPoint p) const {
    // Plain division rounds toward zero: with origin 100 and factor 2, host 99 would land on 0,
    // inside the window.
    return TPoint{FloorDiv(p.X - origin.X, factor), FloorDiv(p.Y - origin.Y, factor)};
}

TRect TDisplayScale::CoveringWindowRect(const TRect& r) const {
    const TPoint topLeft = ToWindow(TPoint{r.Left, r.Top});
    // Right and bottom are exclusive, so the last pixel inside is mapped and 1 added back: at
    // factor 3 and origin 0, host 2 to 7 gives window 0 to 3.
    const TPoint bottomRight = ToWindow(TPoint{r.Right - 1, r.Bottom - 1});
    return Rect(topLeft.X, topLeft.Y, bottomRight.X + 1, bottomRight.Y + 1);
}

int FittingFactor(int width, int height, int areaWidth, int areaHeight, int largest) {
    if (width <= 0 || height <= 0) return 1;
    // 640x480 in 1920x1080 gives min(3, 2) = 2; an area smaller than the window gives 0, raised to
    // 1.
    return std::clamp(std::min(areaWidth / width, areaHeight / height), 1, std::max(1, largest));
}

TDisplayScale FullScreenScale(int width, int height, int screenWidth, int screenHeight) {
    TDisplayScale s;
    s.factor = FittingFactor(width, height, screenWidth, screenHeight, 1 << 10);
    s.origin = TPoint{(screenWidth - width * s.factor) / 2, (screenHeight - height * s.factor) / 2};
    return s;
}

TDisplayOptions TakeDisplayOptions(int& argc, char** argv) {
    TDisplayOptions options;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--fullscreen") {
            options.fullScreen = true;
            continue;
        }
        if (a == "--scale" || a.rfind("--scale=", 0) == 0) {
            std::string value;
            if (a == "--scale") {
                if (i + 1 < argc) value = argv[++i];
            } else {
                value = a.substr(8);
            }
            if (value.size() == 1 && value[0] >= '1' && value[0] <= '4')
                options.scale = value[0] - '0';
            else if (options.error.empty())
                options.error = "--scale takes a whole number from 1 to 4";
            continue;
        }
        argv[kept++] = argv[i];
    }
    argc = kept;
    // Relies on argv having a slot past its last argument, as main's does.
    argv[argc] = nullptr;
    return options;
}
