// The elapsed clock and the two window outlines.
#include "kyrgn.h"
#include "kytime.h"
#include "region_oracle.h"
#include "testing/Harness.h"

#include <gtest/gtest.h>

#include <string>

// Checks the elapsed-seconds counter and its text on a virtual clock, and the two window regions
// by asking them about single points. The clock tests build a Harness first, start the counter,
// then advance the time by hand, so an hour passes without waiting. The outline tests need no
// clock: they create a region for a given width and height and probe pixels just inside and just
// outside its edges. Some points are repeated as parameterised cases, which report separately.
TEST(ElapsedSeconds, CountsToAnHourAndStartsAgain) {
    Harness h;
    InitElapsedClock();
    // Advances add up: 59,900 + 3,540,000 = 3,599,900 ms reads 3599, the fraction being dropped,
    // not rounded.
    struct Step {
        std::uint64_t advanceMs;
        int expected;
    } steps[] = {
        {59'900, 59},      // 59.9 s
        {3'540'000, 3599}, // 3599.9 s
        {100, 0},          // 3600.0 s: the clock starts again here
        {1'000, 1},
    };
    for (auto s : steps) {
        h.Time().Advance(s.advanceMs);
        EXPECT_EQ(ElapsedSeconds(), s.expected);
    }
}

TEST(ElapsedSeconds, AfterAnHourWithoutACallCountsFromThatCall) {
    Harness h;
    InitElapsedClock();
    // 5,000 s is past the hour, yet the answer is 0 and not 1,400: the late call itself becomes
    // the new start, as the 65 below confirms.
    h.Time().Advance(5'000'000);
    EXPECT_EQ(ElapsedSeconds(), 0);
    h.Time().Advance(65'000);
    EXPECT_EQ(ElapsedSeconds(), 65);
}

TEST(ElapsedSeconds, SurvivesTheTickCountWrapping) {
    // Starts 1,000 ms short of the largest 32-bit tick. After 5,000 ms the low 32 bits read only
    // 3,999, so the difference must be taken modulo 2^32 to give 5 s.
    Harness h(0xFFFFFFFFull - 1000);
    InitElapsedClock();
    h.Time().Advance(5'000);
    EXPECT_EQ(ElapsedSeconds(), 5);
}

TEST(ClockText, IsMinutesAndSecondsTwoDigitsEach) {
    const struct {
        int seconds;
        const char* text;
    } cases[] = {{0, "00:00"},   {9, "00:09"},   {60, "01:00"},  {65, "01:05"},
                 {599, "09:59"}, {600, "10:00"}, {3599, "59:59"}};
    for (const auto& c : cases) EXPECT_EQ(ClockText(c.seconds), c.text) << c.seconds;
}

TEST(FrameRegion, IsTheCutRectangleWithTheGripDisc) {
    HRGN r = CreateFrameRegion(640, 480);
    for (TPoint p :
         {TPoint{10, 10}, TPoint{100, 2}, TPoint{320, 240}, TPoint{639, 240}, TPoint{320, 479}})
        EXPECT_TRUE(r->Contains(p.X, p.Y)) << p.X << "," << p.Y;
    // Right and bottom edges are exclusive: x = 639 is the last column inside, 640 is out. The
    // point (41,2) lies beyond the disc but still in the cut corner.
    for (TPoint p :
         {TPoint{2, 60}, TPoint{639, 2}, TPoint{640, 240}, TPoint{2, 477}, TPoint{41, 2}})
        EXPECT_FALSE(r->Contains(p.X, p.Y)) << p.X << "," << p.Y;
    EXPECT_EQ(r->Bounds(), (TRect{0, 0, 640, 480}));
}

TEST(ScreenRegion, IsTheCutRectangleSixPixelsInside) {
    struct Case {
        int w, h;
    } cases[] = {{640, 480}, {800, 600}};
    for (auto c : cases) {
        HRGN r = CreateScreenRegion(c.w, c.h);
        EXPECT_EQ(r->Bounds(), (TRect{6, 6, c.w - 6, c.h - 6}));
        // The straight edges run between the vertices (80,6)..(W-80,6), (W-6,80)..(W-6,H-80)
        // and so on; the cut corners leave the corners out.
        EXPECT_TRUE(r->Contains(81, 6));
        // With W = 640 the top edge ends at x = 560, so 558 is inside and 562 below is out.
        EXPECT_TRUE(r->Contains(c.w - 82, 6));
        EXPECT_FALSE(r->Contains(78, 6));
        EXPECT_FALSE(r->Contains(c.w - 78, 6));
        EXPECT_TRUE(r->Contains(c.w - 7, 81));
        EXPECT_TRUE(r->Contains(c.w - 7, c.h - 82));
        EXPECT_TRUE(r->Contains(6, c.h - 82));
        EXPECT_TRUE(r->Contains(81, c.h - 7));
        EXPECT_TRUE(r->Contains(c.w / 2, c.h / 2));
        EXPECT_FALSE(r->Contains(3, c.h / 2));
        // Within the bounding box but cut away: the corner runs along x + y = 86, and this point
        // sums to 20. The frame holds the same point, thanks to its disc.
        EXPECT_FALSE(r->Contains(10, 10));
        EXPECT_FALSE(r->Contains(c.w - 10, c.h - 10));
    }
}

namespace {

struct PointCase {
    const char* outline;
    int w, h, x, y;
    bool inside;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in PointCase's namespace.
// The first case prints as frame640x480@10,10.
void PrintTo(const PointCase& c, std::ostream* os) {
    *os << c.outline << c.w << "x" << c.h << "@" << c.x << "," << c.y;
}

class WindowOutlines : public ::testing::TestWithParam<PointCase> {};

TEST_P(WindowOutlines, HoldExactlyTheExpectedPoints) {
    const PointCase& c = GetParam();
    // The std::string makes this compare text, not pointers. Any name other than "frame" selects
    // the screen outline.
    const Region rgn = std::string(c.outline) == "frame" ? *CreateFrameRegion(c.w, c.h)
                                                         : *CreateScreenRegion(c.w, c.h);
    EXPECT_EQ(rgn.Contains(c.x, c.y), c.inside) << c.outline << " " << c.x << "," << c.y;
}

INSTANTIATE_TEST_SUITE_P(
    Shell, WindowOutlines,
    ::testing::Values(
        PointCase{"frame", 640, 480, 10, 10, true},   // in the disc
        PointCase{"frame", 640, 480, 100, 2, true},   //
        PointCase{"frame", 640, 480, 320, 240, true}, //
        PointCase{"frame", 640, 480, 2, 60, false},   // cut corner
        PointCase{"frame", 640, 480, 639, 2, false},  //
        PointCase{"frame", 640, 480, 639, 240, true},
        PointCase{"frame", 640, 480, 640, 240, false}, // right edge excluded
        PointCase{"frame", 800, 600, 790, 300, true}, PointCase{"screen", 640, 480, 320, 240, true},
        PointCase{"screen", 640, 480, 3, 240, false}, PointCase{"screen", 640, 480, 10, 10, false},
        PointCase{"screen", 640, 480, 6, 240, true}, PointCase{"screen", 640, 480, 633, 240, true},
        PointCase{"screen", 640, 480, 634, 240, false},
        PointCase{"screen", 800, 600, 793, 300, true},
        PointCase{"screen", 800, 600, 794, 300, false},
        PointCase{"screen", 800, 600, 400, 593, true},
        PointCase{"screen", 800, 600, 400, 594, false},
        // Two pixels either side of the middle of each cut corner.
        PointCase{"screen", 800, 600, 45, 45, true}, PointCase{"screen", 800, 600, 41, 41, false},
        PointCase{"screen", 800, 600, 755, 45, true}, PointCase{"screen", 800, 600, 759, 41, false},
        PointCase{"screen", 800, 600, 755, 555, true},
        PointCase{"screen", 800, 600, 759, 559, false},
        PointCase{"screen", 800, 600, 45, 555, true},
        PointCase{"screen", 800, 600, 41, 559, false}));

// The parameterised suite registers as Shell/WindowOutlines, so this plain test can share the name
// without sharing its fixture.
TEST(WindowOutlines, BoundingBoxes) {
    const Region frame = *CreateFrameRegion(640, 480);
    EXPECT_EQ(frame.Bounds(), (TRect{0, 0, 640, 480}));
    EXPECT_TRUE(IsCanonical(frame));
    const Region screen = *CreateScreenRegion(800, 600);
    EXPECT_EQ(screen.Bounds(), (TRect{6, 6, 794, 594}));
}

} // namespace
