// How large the screens show on today's displays, and which options ask for it.
#include "DisplayScale.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Checks the whole-number enlargement of a window on a larger display, from the choice of factor
// to the options that ask for it. FullScreenScale yields a factor and an origin, and a
// TDisplayScale made of such a pair converts between window pixels and display pixels in both
// directions. TakeDisplayOptions is tested separately, on argument lists built like those main
// receives.
TEST(DisplayScale, TheWholeScreenTakesTheLargestWholeFactorThatFitsCentred) {
    struct Case {
        int width, height;             // the window: the cabin, the viewer
        int screenWidth, screenHeight; // the display
        int factor;
        TPoint origin;
    };
    // The factor is the smaller of the two whole quotients, and the origin is half of what
    // remains. For 640x480 on 1920x1080 these are 3 and 2, so 2; the picture is 1280x960 and
    // starts at 320,60. The factor never drops below 1, which makes the origin negative when the
    // display is too low.
    const Case cases[] = {
        {640, 480, 640, 480, 1, {0, 0}},       {640, 480, 1024, 768, 1, {192, 144}},
        {640, 480, 1366, 768, 1, {363, 144}},  {640, 480, 1280, 960, 2, {0, 0}},
        {640, 480, 1920, 1080, 2, {320, 60}},  {800, 600, 1920, 1080, 1, {560, 240}},
        {640, 480, 2560, 1440, 3, {320, 0}},   {800, 600, 2560, 1440, 2, {480, 120}},
        {640, 480, 3840, 2160, 4, {640, 120}}, {800, 600, 3840, 2160, 3, {720, 180}},
        {640, 480, 800, 400, 1, {80, -40}}, // too small even for the window: as it is, centred
    };
    for (const Case& c : cases) {
        const TDisplayScale s = FullScreenScale(c.width, c.height, c.screenWidth, c.screenHeight);
        EXPECT_EQ(s.factor, c.factor)
            << c.width << "x" << c.height << " on " << c.screenWidth << "x" << c.screenHeight;
        EXPECT_EQ(s.origin, c.origin)
            << c.width << "x" << c.height << " on " << c.screenWidth << "x" << c.screenHeight;
    }
    // In a window, never more than asked.
    EXPECT_EQ(FittingFactor(640, 480, 3840, 2100, 2), 2);
    EXPECT_EQ(FittingFactor(640, 480, 1920, 1040, 4), 2);
    EXPECT_EQ(FittingFactor(640, 480, 1024, 740, 3), 1);
}

TEST(DisplayScale, EveryPointOfAPixelsSquareIsThatPixelAtEveryFactor) {
    for (int factor = 1; factor <= 8; ++factor) {
        // An origin off zero, negative in y, shows up any conversion that forgets to add or
        // subtract it.
        const TDisplayScale s{factor, TPoint{13, -7}};
        // Negative pixels check that ToWindow rounds down and not towards zero: at factor 2,
        // display x = 12 lies one left of the origin 13 and belongs to pixel -1, not 0.
        for (int y = -2; y < 5; ++y) {
            for (int x = -2; x < 5; ++x) {
                const TRect square = s.ToHost(Bounds(x, y, 1, 1));
                ASSERT_EQ(square.Width(), factor);
                for (int dy = 0; dy < factor; ++dy)
                    for (int dx = 0; dx < factor; ++dx)
                        ASSERT_EQ(s.ToWindow(TPoint{square.Left + dx, square.Top + dy}),
                                  (TPoint{x, y}))
                            << "factor " << factor << " at " << dx << "," << dy;
                // The covering rectangle of a part of the square is the pixel.
                EXPECT_EQ(s.CoveringWindowRect(Bounds(square.Left + factor / 2, square.Top, 1, 1)),
                          Bounds(x, y, 1, 1));
            }
        }
    }
}

TEST(DisplayScale, TheOptionsAreTakenOutOfTheCommandLine) {
    struct Case {
        std::vector<std::string> args;
        bool full;
        int scale;
        bool error;
        std::vector<std::string> left;
    };
    // A refused scale falls back to 1 and sets the error, yet the option and its value are still
    // removed. Other arguments stay in their order.
    const Case cases[] = {
        {{"--cd", "x.iso"}, false, 1, false, {"--cd", "x.iso"}},
        {{"--fullscreen", "E"}, true, 1, false, {"E"}},
        {{"E", "--scale", "3", "NC"}, false, 3, false, {"E", "NC"}},
        {{"--scale=2"}, false, 2, false, {}},
        {{"--scale", "5"}, false, 1, true, {}},
        {{"--scale", "0"}, false, 1, true, {}},
        {{"--scale=x"}, false, 1, true, {}},
        {{"--scale"}, false, 1, true, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> storage{"kyrel"};
        storage.insert(storage.end(), c.args.begin(), c.args.end());
        std::vector<char*> argv;
        // The pointers lead into storage, which must not grow from here on.
        for (std::string& a : storage) argv.push_back(a.data());
        argv.push_back(nullptr);
        int argc = static_cast<int>(storage.size());
        const TDisplayOptions o = TakeDisplayOptions(argc, argv.data());
        const std::string line = ::testing::PrintToString(c.args);
        EXPECT_EQ(o.fullScreen, c.full) << line;
        EXPECT_EQ(o.scale, c.scale) << line;
        EXPECT_EQ(!o.error.empty(), c.error) << line;
        // The call has lowered argc to the arguments that remain; the program's name in front is
        // skipped.
        std::vector<std::string> left(argv.begin() + 1, argv.begin() + argc);
        EXPECT_EQ(left, c.left) << line;
        // The closing null must move down with the shortened list.
        EXPECT_EQ(argv[std::size_t(argc)], nullptr) << line;
    }
}
