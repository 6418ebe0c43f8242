// The elapsed clock and the two window outlines.
#include "kyrgn.h"
#include "kytime.h"
#include "testing/Harness.h"

#include <gtest/gtest.h>

TEST(ElapsedSeconds, CountsToAnHourAndStartsAgain) {
    Harness h;
    InitElapsedClock();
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
    h.Time().Advance(5'000'000);
    EXPECT_EQ(ElapsedSeconds(), 0);
    h.Time().Advance(65'000);
    EXPECT_EQ(ElapsedSeconds(), 65);
}

TEST(ElapsedSeconds, SurvivesTheTickCountWrapping) {
    Harness h(0xFFFFFFFFull - 1000);
    InitElapsedClock();
    h.Time().Advance(5'000);
    EXPECT_EQ(ElapsedSeconds(), 5);
}

TEST(FrameRegion, IsTheCutRectangleWithTheGripDisc) {
    HRGN r = CreateFrameRegion(640, 480);
    for (TPoint p :
         {TPoint{10, 10}, TPoint{100, 2}, TPoint{320, 240}, TPoint{639, 240}, TPoint{320, 479}})
        EXPECT_TRUE(r->Contains(p.X, p.Y)) << p.X << "," << p.Y;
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
        EXPECT_TRUE(r->Contains(c.w - 82, 6));
        EXPECT_FALSE(r->Contains(78, 6));
        EXPECT_FALSE(r->Contains(c.w - 78, 6));
        EXPECT_TRUE(r->Contains(c.w - 7, 81));
        EXPECT_TRUE(r->Contains(c.w - 7, c.h - 82));
        EXPECT_TRUE(r->Contains(6, c.h - 82));
        EXPECT_TRUE(r->Contains(81, c.h - 7));
        EXPECT_TRUE(r->Contains(c.w / 2, c.h / 2));
        EXPECT_FALSE(r->Contains(3, c.h / 2));
        EXPECT_FALSE(r->Contains(10, 10));
        EXPECT_FALSE(r->Contains(c.w - 10, c.h - 10));
    }
}
