#pragma once
// Regions as the window-shape and hit-test calls of the Windows API know them: a set of
// pixels kept as y-banded rectangles. Plain C++ with no toolkit behind it, so the
// fuzzers and the benchmarks can build it on its own.
#include "Types.h"

#include <memory>
#include <span>
#include <vector>

// Polygon fill modes.
constexpr int ALTERNATE = 1; // even-odd
constexpr int WINDING = 2;   // non-zero

// Combine modes.
constexpr int RGN_AND = 1;
constexpr int RGN_OR = 2;
constexpr int RGN_XOR = 3;
constexpr int RGN_DIFF = 4;
constexpr int RGN_COPY = 5;

// What a region call reports about its result.
constexpr int ERROR = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;

// A set of pixels. The rectangles are banded: sorted by top, rectangles of one band share
// top and bottom, sorted by left and never touching; no two vertically adjacent bands hold
// the same spans. That form is unique, so two regions are equal exactly when they hold
// the same pixels, and a lookup is a binary search over the bands.
//
// Coordinates are kept within ±kCoordLimit; anything beyond is cut off. Curves and
// slanted edges are computed row by row, and only for rows within ±kRasterLimit, so no
// coordinate in a shape's description can make building it slow or large.
class Region {
  public:
    static constexpr int kCoordLimit = 1 << 27;
    static constexpr int kRasterLimit = 1 << 15;

    Region() = default;

    // The pixels with l <= x < r and t <= y < b; the corners may come in either order.
    static Region FromRect(int l, int t, int r, int b);
    // The ellipse inscribed in the box (corners in either order). A pixel is inside when
    // its centre is; besides, every row and every column of the box keeps at least one
    // pixel, so the bounding box of a non-empty ellipse is its box.
    static Region FromEllipse(int l, int t, int r, int b);
    // Pixel centres inside the closed outline through the points; ALTERNATE is even-odd,
    // WINDING non-zero. Fewer than three points give an empty region.
    static Region FromPolygon(const TPoint* pts, int n, int fillMode);
    // The box with each corner rounded by a quarter of a w × h ellipse. Negative sizes
    // count by their magnitude; sizes beyond the box's are cut to it, so a corner size as
    // large as the box gives its ellipse.
    static Region FromRoundRect(int l, int t, int r, int b, int w, int h);
    // An unknown mode gives an empty region; CombineRgn reports it as ERROR.
    static Region Combine(const Region& a, const Region& b, int mode);

    // Inline up to the bounding box, which settles most hit tests of a screen's regions.
    bool Contains(int x, int y) const { return bounds_.Contains(x, y) && BandsContain(x, y); }
    // Smallest rectangle holding every pixel; all zero when the region is empty.
    TRect Bounds() const { return bounds_; }
    bool IsEmpty() const { return rects_.empty(); }
    void Offset(int dx, int dy);
    const std::vector<TRect>& Rects() const { return rects_; }
    // The rectangles of the bands that cross the rows top <= y < bottom: what a drawing
    // clipped to those rows needs to look at, found by a binary search.
    std::span<const TRect> RectsCrossing(int top, int bottom) const;
    // Whether every pixel of the rectangle is in the region (an empty one always is).
    bool ContainsRect(const TRect& r) const;

    // The pixels of the region that have a 4-neighbour outside it: what a frame brush
    // one pixel wide paints along the inside of the edge.
    Region Outline() const;
    // Every pixel becomes a factor × factor block (device pixel ratio); a factor below 1
    // gives an empty region.
    Region Scaled(int factor) const;

    friend bool operator==(const Region& a, const Region& b) { return a.rects_ == b.rects_; }

  private:
    friend class RegionBuilder;
    bool BandsContain(int x, int y) const;
    std::vector<TRect> rects_;
    TRect bounds_;
};

// The owning handle that the GDI-style calls hand out; whoever holds it owns the region.
using HRGN = std::unique_ptr<Region>;

HRGN CreateRectRgn(int l, int t, int r, int b);
HRGN CreateEllipticRgn(int l, int t, int r, int b);
HRGN CreatePolygonRgn(const TPoint* pts, int count, int fillMode);
HRGN CreateRoundRectRgn(int l, int t, int r, int b, int w, int h);
// dest may be a or b. An unknown mode leaves dest as it was and gives ERROR.
int CombineRgn(Region& dest, const Region& a, const Region& b, int mode);
bool PtInRegion(const Region& rgn, int x, int y);
int GetRgnBox(const Region& rgn, TRect* box);
int OffsetRgn(Region& rgn, int dx, int dy);
bool EqualRgn(const Region& a, const Region& b);
// NULLREGION, SIMPLEREGION or COMPLEXREGION.
int RegionKind(const Region& rgn);
