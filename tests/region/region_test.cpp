/*
 * Checks regions against results worked out by hand: combining, building from each kind of shape,
 * outlines, scaling, the GDI-style calls and the coordinate limits. Many tests compare whole
 * regions with ==, which works as a test of equal pixels because a pixel set has just one banded
 * form; IsCanonical guards that form where a result is built in a new way. Two parameterised
 * suites run one body over a table of cases, and curved shapes are checked pixel by pixel through
 * Contains.
 */
#include "Region.h"
#include "region_oracle.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

// Starts from the empty region and adds one rectangle at a time. The rectangles may overlap or
// come in any order without changing the result.
Region Rects(std::initializer_list<TRect> rs) {
    Region out;
    for (const TRect& r : rs)
        out = Region::Combine(out, Region::FromRect(r.Left, r.Top, r.Right, r.Bottom), RGN_OR);
    return out;
}

struct CombineCase {
    int mode;
    std::vector<TRect> rects; // the expected result in banded form
    // The value CombineRgn must return: SIMPLEREGION for a single rectangle, COMPLEXREGION for
    // more.
    int kind;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CombineCase; otherwise a failing case is shown as raw bytes.
void PrintTo(const CombineCase& c, std::ostream* os) {
    *os << "mode" << c.mode;
}

class CombineModes : public ::testing::TestWithParam<CombineCase> {};

TEST_P(CombineModes, OfTwoOverlappingSquares) {
    const CombineCase& c = GetParam();
    const Region a = Region::FromRect(0, 0, 10, 10), b = Region::FromRect(5, 5, 15, 15);
    // An unrelated pixel far from both squares, so anything left over from the old destination
    // would show in the rectangles.
    Region dest = Region::FromRect(100, 100, 101, 101);
    EXPECT_EQ(CombineRgn(dest, a, b, c.mode), c.kind);
    EXPECT_EQ(dest.Rects(), c.rects);
    EXPECT_TRUE(IsCanonical(dest));
}

// The squares share only rows 5 to 10, which gives up to three bands. For OR these are 0-10, then
// 0-15, then 5-15 across; for XOR the middle band splits into 0-5 and 10-15 around the common
// part. RGN_COPY ignores the second square.
INSTANTIATE_TEST_SUITE_P(
    Table, CombineModes,
    ::testing::Values(CombineCase{RGN_AND, {{5, 5, 10, 10}}, SIMPLEREGION},
                      CombineCase{
                          RGN_OR, {{0, 0, 10, 5}, {0, 5, 15, 10}, {5, 10, 15, 15}}, COMPLEXREGION},
                      CombineCase{RGN_XOR,
                                  {{0, 0, 10, 5}, {0, 5, 5, 10}, {10, 5, 15, 10}, {5, 10, 15, 15}},
                                  COMPLEXREGION},
                      CombineCase{RGN_DIFF, {{0, 0, 10, 5}, {0, 5, 5, 10}}, COMPLEXREGION},
                      CombineCase{RGN_COPY, {{0, 0, 10, 10}}, SIMPLEREGION}));

TEST(Combine, UnknownModeLeavesTheDestinationAlone) {
    Region dest = Region::FromRect(1, 2, 3, 4);
    EXPECT_EQ(CombineRgn(dest, Region::FromRect(0, 0, 5, 5), Region(), 9), ERROR);
    EXPECT_EQ(dest, Region::FromRect(1, 2, 3, 4));
}

TEST(Combine, DestinationMayBeAnOperand) {
    Region a = Region::FromRect(0, 0, 10, 10);
    const Region b = Region::FromRect(5, 0, 20, 10);
    // The region is read and written in one call, so the result has to be complete before the
    // destination changes. Both operands cover rows 0 to 10 and overlap, so they merge into one
    // rectangle.
    EXPECT_EQ(CombineRgn(a, a, b, RGN_OR), SIMPLEREGION);
    EXPECT_EQ(a, Region::FromRect(0, 0, 20, 10));
}

TEST(Combine, DisjointAndEmptyOperands) {
    const Region a = Region::FromRect(0, 0, 4, 4), b = Region::FromRect(10, 10, 14, 14);
    EXPECT_TRUE(Region::Combine(a, b, RGN_AND).IsEmpty());
    // The empty region is neutral for OR and XOR, on either side, and taking something from it
    // leaves it empty.
    EXPECT_EQ(Region::Combine(a, Region(), RGN_OR), a);
    EXPECT_EQ(Region::Combine(Region(), a, RGN_XOR), a);
    EXPECT_TRUE(Region::Combine(Region(), a, RGN_DIFF).IsEmpty());
    EXPECT_EQ(Region::Combine(a, b, RGN_OR).Rects(),
              (std::vector<TRect>{{0, 0, 4, 4}, {10, 10, 14, 14}}));
}

TEST(Region, EqualShapesCompareEqualHoweverBuilt) {
    // An L shape, once from two rectangles cut one way, once the other way, once by
    // subtracting, once as a polygon.
    const Region horizontalCut = Rects({{0, 0, 10, 5}, {0, 5, 5, 10}});
    // Here the first rectangle spans all ten rows and must be split at row 5, giving the same
    // bands as the horizontal cut: 0-10 above, 0-5 below.
    const Region verticalCut = Rects({{0, 0, 5, 10}, {5, 0, 10, 5}});
    const Region subtracted =
        Region::Combine(Region::FromRect(0, 0, 10, 10), Region::FromRect(5, 5, 10, 10), RGN_DIFF);
    const TPoint l[] = {{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, 10}, {0, 10}};
    const Region polygon = Region::FromPolygon(l, 6, WINDING);
    EXPECT_EQ(horizontalCut, verticalCut);
    EXPECT_EQ(horizontalCut, subtracted);
    EXPECT_EQ(horizontalCut, polygon);
    EXPECT_TRUE(EqualRgn(polygon, subtracted));
    EXPECT_NE(horizontalCut, Region::FromRect(0, 0, 10, 10));
}

TEST(Region, RectangleCornersInAnyOrderAndEdgesExclusive) {
    const Region r = Region::FromRect(138, 207, 98, 172);
    EXPECT_EQ(r, Region::FromRect(98, 172, 138, 207));
    // (137, 206) is the last pixel inside: right and bottom are exclusive, left and top inclusive,
    // even when the corners were given the other way round.
    EXPECT_TRUE(r.Contains(137, 206));
    EXPECT_TRUE(r.Contains(98, 172));
    EXPECT_FALSE(r.Contains(138, 206));
    EXPECT_FALSE(r.Contains(137, 207));
    EXPECT_FALSE(r.Contains(97, 180));
    EXPECT_TRUE(Region::FromRect(5, 1, 5, 9).IsEmpty());
    EXPECT_TRUE(Region::FromRect(1, 5, 9, 5).IsEmpty());
}

TEST(Polygon, WindingFillsTheCentreOfASelfCrossingStarAlternateDoesNot) {
    // Each edge skips a neighbouring tip, so the outline goes round the centre twice. Two is
    // non-zero, which WINDING fills, but even, which ALTERNATE leaves open.
    const TPoint star[] = {{50, 0}, {79, 90}, {2, 35}, {98, 35}, {21, 90}};
    const Region alternate = Region::FromPolygon(star, 5, ALTERNATE);
    const Region winding = Region::FromPolygon(star, 5, WINDING);
    EXPECT_FALSE(alternate.Contains(50, 50));
    EXPECT_TRUE(winding.Contains(50, 50));
    // Points within four of the arms, where the outline goes round once, so both modes fill them.
    for (const TPoint& tip : {TPoint{50, 10}, TPoint{15, 40}, TPoint{85, 40}, TPoint{25, 80}})
        EXPECT_TRUE(alternate.Contains(tip.X, tip.Y) && winding.Contains(tip.X, tip.Y));
    EXPECT_FALSE(winding.Contains(50, 85)); // between the two lower points
    // The difference is exactly the inner pentagon, a single convex piece.
    const Region inner = Region::Combine(winding, alternate, RGN_DIFF);
    EXPECT_TRUE(Region::Combine(alternate, winding, RGN_DIFF).IsEmpty());
    const TRect box = inner.Bounds();
    EXPECT_TRUE(box.Contains(50, 50));
    // The pentagon runs from the flat edge at y = 35 down to where the two lower edges meet, at 35
    // + 48 * 55 / 77, about 69.3, so its exclusive bottom stays below 70.
    EXPECT_GT(box.Top, 30);
    EXPECT_LT(box.Bottom, 70);
}

TEST(Polygon, FewerThanThreePointsOrDegenerateGiveNothing) {
    const TPoint pts[] = {{0, 0}, {10, 10}, {0, 10}};
    EXPECT_TRUE(Region::FromPolygon(pts, 2, ALTERNATE).IsEmpty());
    EXPECT_TRUE(Region::FromPolygon(nullptr, 3, ALTERNATE).IsEmpty());
    EXPECT_TRUE(Region::FromPolygon(pts, -4, WINDING).IsEmpty());
    // A flat polygon has no edge that crosses a row of pixel centres.
    const TPoint flat[] = {{0, 5}, {10, 5}, {20, 5}};
    EXPECT_TRUE(Region::FromPolygon(flat, 3, WINDING).IsEmpty());
    // The closing edge runs back over the other two, so each row is entered and left at the same x
    // and its span is empty.
    const TPoint line[] = {{0, 0}, {10, 10}, {20, 20}};
    EXPECT_TRUE(Region::FromPolygon(line, 3, WINDING).IsEmpty());
    // The same points with a count of three do give a shape, so the empty results above come from
    // the count and the null pointer.
    EXPECT_FALSE(Region::FromPolygon(pts, 3, WINDING).IsEmpty());
}

TEST(Polygon, AxisAlignedPolygonIsItsRectangle) {
    const TPoint pts[] = {{3, 4}, {13, 4}, {13, 9}, {3, 9}};
    EXPECT_EQ(Region::FromPolygon(pts, 4, ALTERNATE), Region::FromRect(3, 4, 13, 9));
}

// Wrapping the rectangle gives the parameter a type of this namespace, where GoogleTest can find
// the PrintTo below.
struct Box {
    TRect r;
};

void PrintTo(const Box& b, std::ostream* os) {
    *os << b.r.Left << "," << b.r.Top << "-" << b.r.Right << "," << b.r.Bottom;
}

class EllipseBoxes : public ::testing::TestWithParam<Box> {};

// Whatever its proportions, an ellipse fills its whole box as its bounding box, keeps the
// box's centre, and is symmetric about both of its axes.
TEST_P(EllipseBoxes, BoundingBoxIsTheBoxAndShapeIsSymmetric) {
    const TRect b = GetParam().r;
    const Region e = Region::FromEllipse(b.Left, b.Top, b.Right, b.Bottom);
    EXPECT_EQ(e.Bounds(), b);
    EXPECT_TRUE(IsCanonical(e));
    EXPECT_EQ(e, Region::FromEllipse(b.Right, b.Bottom, b.Left, b.Top));
    for (int y = b.Top; y < b.Bottom; ++y)
        for (int x = b.Left; x < b.Right; ++x) {
            // Right is exclusive, so the mirror of x is Left + Right - 1 - x: in the box from 204
            // to 240, column 204 pairs with 239.
            ASSERT_EQ(e.Contains(x, y), e.Contains(b.Left + b.Right - 1 - x, y)) << x << "," << y;
            ASSERT_EQ(e.Contains(x, y), e.Contains(x, b.Top + b.Bottom - 1 - y)) << x << "," << y;
        }
    EXPECT_TRUE(e.Contains((b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2));
}

// Odd and even sizes, negative corners and very thin boxes. In the 2 by 900 box the centres in row
// 0 give 0.25 + 0.998, about 1.25, outside the curve, yet the bounds must still reach that row.
INSTANTIATE_TEST_SUITE_P(Boxes, EllipseBoxes,
                         ::testing::Values(Box{Rect(204, 191, 240, 225)}, // SI of the exit screen
                                           Box{Rect(255, 193, 289, 227)}, Box{Rect(0, 0, 42, 42)},
                                           Box{Rect(177, 43, 184, 50)}, Box{Rect(0, 0, 1, 1)},
                                           Box{Rect(0, 0, 2, 2)}, Box{Rect(0, 0, 3, 1)},
                                           Box{Rect(-5, -7, 6, 8)}, Box{Rect(0, 0, 2, 900)},
                                           Box{Rect(0, 0, 900, 3)}));

TEST(Ellipse, PixelCentresDecideAwayFromTheMiddleRowsAndColumns) {
    // Box (204,191)-(240,225): centre (222,208), half-axes 18 and 17.
    const Region e = Region::FromEllipse(204, 191, 240, 225);
    for (int y = 191; y < 225; ++y)
        for (int x = 204; x < 240; ++x) {
            // Below 1 the pixel's centre is inside the curve. Centres between 0.999 and 1.001 are
            // left undecided, so rounding on the curve itself cannot fail the test.
            const double dx = (x + 0.5 - 222) / 18, dy = (y + 0.5 - 208) / 17;
            const double d = dx * dx + dy * dy;
            if (d < 0.999) {
                EXPECT_TRUE(e.Contains(x, y)) << x << "," << y;
            }
            // The two rows and two columns beside the centre are excused from the outside check,
            // since reaching every side of the box may take pixels there whose centres are
            // outside.
            const bool middle = y == 207 || y == 208 || x == 221 || x == 222;
            if (d > 1.001 && !middle) {
                EXPECT_FALSE(e.Contains(x, y)) << x << "," << y;
            }
        }
    EXPECT_FALSE(e.Contains(204, 191));
    EXPECT_TRUE(e.Contains(230, 210));
}

TEST(Ellipse, EmptyBoxGivesNothing) {
    EXPECT_TRUE(Region::FromEllipse(10, 10, 10, 40).IsEmpty());
    EXPECT_TRUE(Region::FromEllipse(10, 10, 40, 10).IsEmpty());
}

TEST(RoundRect, CornersFollowTheirSizes) {
    // The corner sizes are whole widths and heights, not radii: 10 by 6 curves over 5 columns and
    // 3 rows.
    const Region r = Region::FromRoundRect(0, 0, 40, 20, 10, 6);
    EXPECT_EQ(r.Bounds(), Rect(0, 0, 40, 20));
    EXPECT_FALSE(r.Contains(0, 0));
    EXPECT_FALSE(r.Contains(39, 19));
    EXPECT_TRUE(r.Contains(5, 0));   // where the top corner's curve has ended
    EXPECT_TRUE(r.Contains(0, 3));   // where the left corner's curve has ended
    EXPECT_TRUE(r.Contains(20, 10)); // the middle
    // Zero corners give the rectangle, corners the size of the box give the ellipse, and
    // oversized or negative corner sizes count as that.
    EXPECT_EQ(Region::FromRoundRect(0, 0, 40, 20, 0, 0), Region::FromRect(0, 0, 40, 20));
    // Corners of 40 by 20 have radii of 20 and 10, so they meet and no straight side is left.
    EXPECT_EQ(Region::FromRoundRect(0, 0, 40, 20, 40, 20), Region::FromEllipse(0, 0, 40, 20));
    EXPECT_EQ(Region::FromRoundRect(0, 0, 40, 20, 400, -20), Region::FromEllipse(0, 0, 40, 20));
}

TEST(Outline, OfARectangleIsItsOnePixelFrame) {
    const Region r = Region::FromRect(0, 0, 10, 8);
    const Region expected = Region::Combine(r, Region::FromRect(1, 1, 9, 7), RGN_DIFF);
    EXPECT_EQ(r.Outline(), expected);
    // Two full rows of 10 and two side columns of 6, so that no corner is counted twice: 32
    // pixels.
    EXPECT_EQ(PixelCount(r.Outline()), 2 * 10 + 2 * 6);
    // Too thin to have an inside: the frame is the whole shape.
    EXPECT_EQ(Region::FromRect(0, 0, 10, 2).Outline(), Region::FromRect(0, 0, 10, 2));
    EXPECT_TRUE(Region().Outline().IsEmpty());
}

TEST(Outline, OfADiscIsThePixelsWithAFourNeighbourOutside) {
    const Region disc = Region::FromEllipse(2, 3, 40, 37);
    const Region outline = disc.Outline();
    EXPECT_TRUE(IsCanonical(outline));
    int n = 0;
    // The loops reach past the box on all sides, so stray outline pixels outside the disc are
    // caught too.
    for (int y = 0; y < 42; ++y)
        for (int x = 0; x < 44; ++x) {
            const bool edge =
                disc.Contains(x, y) && (!disc.Contains(x - 1, y) || !disc.Contains(x + 1, y) ||
                                        !disc.Contains(x, y - 1) || !disc.Contains(x, y + 1));
            ASSERT_EQ(outline.Contains(x, y), edge) << x << "," << y;
            n += edge;
        }
    // Without this, an empty disc with an empty outline would pass the loop.
    EXPECT_GT(n, 0);
    EXPECT_FALSE(outline.Contains(21, 20));
    EXPECT_EQ(outline.Bounds(), disc.Bounds());
}

TEST(Scaled, EveryPixelBecomesABlock) {
    EXPECT_EQ(Region::FromRect(1, 2, 3, 5).Scaled(2), Region::FromRect(2, 4, 6, 10));
    const Region disc = Region::FromEllipse(0, 0, 15, 11);
    const Region big = disc.Scaled(3);
    EXPECT_TRUE(IsCanonical(big));
    // The loops go one pixel or more beyond the scaled box of 45 by 33. Division rounds towards
    // zero, so -1 / 3 would ask for pixel 0; negative coordinates are sent to -1 instead.
    for (int y = -1; y < 36; ++y)
        for (int x = -1; x < 48; ++x)
            ASSERT_EQ(big.Contains(x, y), disc.Contains(x < 0 ? -1 : x / 3, y < 0 ? -1 : y / 3))
                << x << "," << y;
    EXPECT_EQ(disc.Scaled(1), disc);
    // A factor below one gives the empty region, not a mirrored one.
    EXPECT_TRUE(disc.Scaled(0).IsEmpty());
    EXPECT_TRUE(disc.Scaled(-2).IsEmpty());
}

TEST(Handles, KindsBoxesAndOffsets) {
    // Filled beforehand, so the next check shows that an empty region also writes its box, as all
    // zeros.
    TRect box{1, 1, 1, 1};
    HRGN empty = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetRgnBox(*empty, &box), NULLREGION);
    EXPECT_EQ(box, Rect(0, 0, 0, 0));
    HRGN rect = CreateRectRgn(10, 20, 30, 40);
    EXPECT_EQ(GetRgnBox(*rect, &box), SIMPLEREGION);
    EXPECT_EQ(box, Rect(10, 20, 30, 40));
    HRGN disc = CreateEllipticRgn(0, 0, 20, 20);
    EXPECT_EQ(GetRgnBox(*disc, &box), COMPLEXREGION);
    EXPECT_EQ(OffsetRgn(*disc, 5, -3), COMPLEXREGION);
    EXPECT_EQ(disc->Bounds(), Rect(5, -3, 25, 17));
    EXPECT_TRUE(PtInRegion(*disc, 15, 7));
    EXPECT_FALSE(PtInRegion(*disc, 5, -3));
    // Corners as large as the box make this the same disc, and after the same move the two must be
    // equal.
    HRGN round = CreateRoundRectRgn(0, 0, 20, 20, 20, 20);
    OffsetRgn(*round, 5, -3);
    EXPECT_TRUE(EqualRgn(*round, *disc));
    EXPECT_FALSE(EqualRgn(*round, *rect));
}

// Absurd coordinates are cut to the coordinate range instead of overflowing, and curved
// or slanted shapes are only worked out near the origin, so they stay small and quick.
TEST(Limits, HugeAndInvertedCoordinatesStayBounded) {
    const int L = Region::kCoordLimit, R = Region::kRasterLimit;
    // Both axes are inverted and extreme: the corners are put in order and cut to the limit on
    // each side.
    EXPECT_EQ(Region::FromRect(INT_MIN, INT_MAX, INT_MAX, INT_MIN).Bounds(), Rect(-L, -L, L, L));
    const Region e = Region::FromEllipse(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    EXPECT_TRUE(e.Contains(0, 0));
    // An ellipse has one span in a row, so the rows from -R to R allow at most 2 * R rectangles.
    EXPECT_LE(e.Rects().size(), std::size_t(2 * R));
    EXPECT_TRUE(IsCanonical(e));
    // Differences between these corners do not fit in an int, so edge arithmetic must be done in a
    // wider type.
    const TPoint wide[] = {{INT_MIN, INT_MIN}, {INT_MAX, INT_MIN + 1}, {0, INT_MAX}};
    const Region p = Region::FromPolygon(wide, 3, WINDING);
    EXPECT_TRUE(p.Contains(0, 0));
    EXPECT_LE(p.Rects().size(), std::size_t(2 * R));
    EXPECT_TRUE(IsCanonical(p));
    Region moved = Region::FromRect(0, 0, 10, 10);
    moved.Offset(INT_MAX, INT_MAX);
    EXPECT_TRUE(moved.IsEmpty());
    // Columns L - 5 to L move to L - 2 to L + 3; what passes L is cut, leaving two of the five
    // columns.
    moved = Region::FromRect(L - 5, 0, L, 10);
    moved.Offset(3, 0);
    EXPECT_EQ(moved, Region::FromRect(L - 2, 0, L, 10));
    // 10 * INT_MAX overflows an int, so the product has to be cut to L before it is stored as a
    // coordinate.
    EXPECT_EQ(Region::FromRect(0, 0, 10, 10).Scaled(INT_MAX).Bounds(), Rect(0, 0, L, L));
    EXPECT_FALSE(Region::FromRect(0, 0, 10, 10).Contains(INT_MIN, INT_MAX));
}

} // namespace
