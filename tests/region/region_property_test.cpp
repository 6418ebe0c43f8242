// Random shapes against a plain pixel grid. The seed is fixed, so a failure repeats.
#include "Region.h"
#include "region_oracle.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// Tests region operations on random rectangles, ellipses, rounded rectangles, polygons and mixes
// of them against answers worked out pixel by pixel. Each test seeds its own generator, draws
// shapes round by round, applies an operation and compares the outcome with a painted grid, an
// exact crossing count or a second route to the same set. The generator's engine moves on with the
// draws, so adding, removing or reordering one changes the shapes that follow it in that test.
class Shapes {
  public:
    explicit Shapes(unsigned seed) : rng_(seed) {}

    // The range must stay well inside the window of PixelGrid, -16 to 79, because Paint fails the
    // test for a rectangle that reaches outside it.
    int Coord() { return std::uniform_int_distribution<int>(-6, 60)(rng_); }
    // Gives 0 to n - 1; n must be at least 1, since the distribution needs its lower bound not to
    // exceed its upper one.
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    std::vector<TPoint> Points() {
        std::vector<TPoint> pts(std::size_t(3 + Pick(7)));
        for (TPoint& p : pts) p = {Coord(), Coord()};
        return pts;
    }

    // Corners are drawn independently, so left may exceed right or top exceed bottom, and such
    // boxes reach the factories too.
    Region Simple() {
        switch (Pick(4)) {
        case 0:
            return Region::FromRect(Coord(), Coord(), Coord(), Coord());
        case 1:
            return Region::FromEllipse(Coord(), Coord(), Coord(), Coord());
        case 2:
            return Region::FromRoundRect(Coord(), Coord(), Coord(), Coord(), Pick(30), Pick(30));
        default: {
            const std::vector<TPoint> pts = Points();
            // The fill mode is 1 or 2, ALTERNATE or WINDING; the two differ only where a polygon
            // crosses or overlaps itself.
            return Region::FromPolygon(pts.data(), int(pts.size()), 1 + Pick(2));
        }
        }
    }

    // Sometimes a shape with holes and several pieces, made of a few simple ones.
    Region Any() {
        Region r = Simple();
        // Up to two further shapes are merged in, with modes 1 to 4, the range from RGN_AND to
        // RGN_DIFF.
        for (int i = Pick(3); i > 0; --i) r = Region::Combine(r, Simple(), 1 + Pick(4));
        return r;
    }

  private:
    std::mt19937 rng_;
};

bool Expected(int mode, bool a, bool b) {
    switch (mode) {
    case RGN_AND:
        return a && b;
    case RGN_OR:
        return a || b;
    case RGN_XOR:
        return a != b;
    default:
        // RGN_DIFF lands here, and so would any mode not listed above.
        return a && !b;
    }
}

TEST(RegionProperties, CombineMatchesThePixelSets) {
    Shapes shapes(20240601);
    for (int round = 0; round < 400; ++round) {
        const Region a = shapes.Any(), b = shapes.Any();
        // The inputs are checked first, so that a malformed operand is not mistaken for a failure
        // of Combine.
        ASSERT_TRUE(IsCanonical(a));
        ASSERT_TRUE(IsCanonical(b));
        const PixelGrid pa = Paint(a), pb = Paint(b);
        for (int mode = RGN_AND; mode <= RGN_DIFF; ++mode) {
            const Region c = Region::Combine(a, b, mode);
            ASSERT_TRUE(IsCanonical(c)) << "round " << round << " mode " << mode;
            PixelGrid expected;
            for (std::size_t i = 0; i < expected.on.size(); ++i)
                expected.on[i] = Expected(mode, pa.on[i] != 0, pb.on[i] != 0);
            const PixelGrid got = Paint(c);
            ASSERT_TRUE(got == expected) << "round " << round << " mode " << mode;
            // The rectangles already match the expected pixels here, so a failure points at
            // Contains itself.
            ASSERT_TRUE(ContainsAgrees(c, got)) << "round " << round << " mode " << mode;
        }
    }
}

// One pixel set has one form: results reached by different roads are equal.
TEST(RegionProperties, EqualSetsAreEqualRegions) {
    Shapes shapes(7);
    for (int round = 0; round < 300; ++round) {
        const Region a = shapes.Any(), b = shapes.Any();
        const Region aMinusB = Region::Combine(a, b, RGN_DIFF);
        const Region bMinusA = Region::Combine(b, a, RGN_DIFF);
        // Equality compares regions, not pixels, so these identities hold only if both routes end
        // in the same banded form.
        ASSERT_EQ(Region::Combine(a, b, RGN_XOR), Region::Combine(aMinusB, bMinusA, RGN_OR));
        ASSERT_EQ(Region::Combine(a, b, RGN_OR), Region::Combine(b, a, RGN_OR));
        ASSERT_EQ(Region::Combine(a, b, RGN_AND),
                  Region::Combine(a, Region::Combine(a, b, RGN_XOR), RGN_DIFF));
        Region moved = a;
        moved.Offset(3, -2);
        moved.Offset(-3, 2);
        ASSERT_EQ(moved, a);
        ASSERT_EQ(a.Outline(), Region::Combine(a.Outline(), a, RGN_AND));
    }
}

// Exact crossing count from a pixel centre to the right, in whole numbers (everything
// doubled so the centre has integer coordinates).
int CrossingsRight(const std::vector<TPoint>& pts, int x, int y, int fillMode) {
    // Pixel 3 has its centre at 3.5, doubled to 7. Centres become odd and vertices even, so no
    // vertex ever lies on the scan line.
    const long long cx = 2LL * x + 1, cy = 2LL * y + 1;
    int winding = 0, parity = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const TPoint& p = pts[i];
        const TPoint& q = pts[(i + 1) % pts.size()];
        const long long py = 2LL * p.Y, qy = 2LL * q.Y, px = 2LL * p.X, qx = 2LL * q.X;
        // Skips edges with both ends on the same side of the scan line, which includes horizontal
        // ones, so qy - py is not zero below.
        if ((py < cy) == (qy < cy)) continue;
        // Crossing x = px + (cy - py) * (qx - px) / (qy - py); is it right of cx, or on it?
        // A centre on an edge counts as left of that edge's crossing, matching [from, to).
        long long num = (px - cx) * (qy - py) + (cy - py) * (qx - px);
        // Multiplying by a negative height flips the sign. For pixel (0, 0) and the edge (4, 4) to
        // (4, 0), num is 7 * -8 = -56, turned to 56: the crossing is to the right. Zero, as for
        // the edge (0, 0) to (1, 1), means the centre lies on the edge, and it is not counted.
        if (qy < py) num = -num;
        if (num > 0) {
            parity ^= 1;
            winding += qy > py ? 1 : -1;
        }
    }
    return fillMode == WINDING ? (winding != 0) : parity;
}

TEST(RegionProperties, PolygonsMatchAnExactPixelCentreTest) {
    Shapes shapes(99);
    for (int round = 0; round < 400; ++round) {
        const std::vector<TPoint> pts = shapes.Points();
        for (int mode : {ALTERNATE, WINDING}) {
            const Region r = Region::FromPolygon(pts.data(), int(pts.size()), mode);
            ASSERT_TRUE(IsCanonical(r));
            const PixelGrid g = Paint(r);
            for (int y = -8; y < 64; ++y)
                for (int x = -8; x < 64; ++x)
                    ASSERT_EQ(g.At(x, y), CrossingsRight(pts, x, y, mode) != 0)
                        << "round " << round << " mode " << mode << " at " << x << "," << y;
        }
    }
}

// Edges from far outside the rows a region is worked out for still cross those rows exactly.
TEST(RegionProperties, PolygonsWithFarVerticesMatchNearTheOrigin) {
    Shapes shapes(1234);
    for (int round = 0; round < 40; ++round) {
        std::vector<TPoint> pts = shapes.Points();
        const int scale = 1 + shapes.Pick(30000);
        // Offsets of -33 to 33 grow to as much as 990000 either way, so Contains is probed
        // directly instead of painting rectangles that would leave the grid.
        for (TPoint& p : pts) p = {(p.X - 27) * scale + shapes.Pick(5), (p.Y - 27) * scale};
        for (int mode : {ALTERNATE, WINDING}) {
            const Region r = Region::FromPolygon(pts.data(), int(pts.size()), mode);
            ASSERT_TRUE(IsCanonical(r));
            for (int y = -8; y < 64; y += 3)
                for (int x = -8; x < 64; x += 3)
                    ASSERT_EQ(r.Contains(x, y), CrossingsRight(pts, x, y, mode) != 0)
                        << "round " << round << " mode " << mode << " at " << x << "," << y;
        }
    }
}

TEST(RegionProperties, ScaledAndOutlineMatchThePixelSets) {
    Shapes shapes(4242);
    for (int round = 0; round < 200; ++round) {
        // Cropping to -8 ... 39 lets the loops below cover the whole shape, with a margin around
        // it for the outline.
        const Region a = Region::Combine(shapes.Any(), Region::FromRect(-8, -8, 40, 40), RGN_AND);
        const PixelGrid g = Paint(a);
        const PixelGrid outline = Paint(a.Outline());
        for (int y = -10; y < 42; ++y)
            for (int x = -10; x < 42; ++x) {
                const bool in = a.Contains(x, y);
                // An outline pixel belongs to the shape and has at least one of its four side
                // neighbours outside; diagonal neighbours do not count.
                const bool edge = in && !(a.Contains(x - 1, y) && a.Contains(x + 1, y) &&
                                          a.Contains(x, y - 1) && a.Contains(x, y + 1));
                ASSERT_EQ(in, PixelGrid::InWindow(x, y) && g.At(x, y));
                ASSERT_EQ(outline.At(x, y), edge) << "round " << round << " " << x << "," << y;
            }
        const Region twice = a.Scaled(2);
        ASSERT_TRUE(IsCanonical(twice));
        for (int y = -8; y < 40; ++y)
            for (int x = -8; x < 40; ++x)
                ASSERT_EQ(twice.Contains(2 * x + (round & 1), 2 * y + 1), a.Contains(x, y));
    }
}

TEST(RegionProperties, ContainsRectMatchesThePixelSets) {
    Shapes shapes(777);
    int inside = 0;
    for (int round = 0; round < 300; ++round) {
        const Region a = shapes.Any();
        for (int k = 0; k < 40; ++k) {
            // Rectangles around the shape's bounds, often inside it.
            const TRect b = a.Bounds();
            // Starts from one before the left bound to one past the right; the + 3 also keeps
            // Pick's argument positive when the width is 0.
            const int l = b.Left + shapes.Pick(b.Width() + 3) - 1;
            const int t = b.Top + shapes.Pick(b.Height() + 3) - 1;
            const TRect r{l, t, l + 1 + shapes.Pick(12), t + 1 + shapes.Pick(12)};
            bool all = true;
            for (int y = r.Top; y < r.Bottom && all; ++y)
                for (int x = r.Left; x < r.Right && all; ++x) all = a.Contains(x, y);
            inside += all;
            ASSERT_EQ(a.ContainsRect(r), all) << "round " << round << " " << r.Left << "," << r.Top
                                              << "," << r.Right << "," << r.Bottom;
        }
    }
    // Guards against a run where nearly all of the 12000 rectangles fall outside and the true
    // answer goes almost untested; a new seed or draw order shifts this count.
    EXPECT_GT(inside, 500); // the cases inside are many, not a few
    // A rectangle of zero width has no pixel to miss, so even the empty region contains it.
    EXPECT_TRUE(Region().ContainsRect(TRect{3, 3, 3, 9}));
    EXPECT_FALSE(Region().ContainsRect(TRect{3, 3, 4, 4}));
}

} // namespace
