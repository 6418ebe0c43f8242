#include "Region.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>

namespace {

struct Span {
    std::int64_t l;
    std::int64_t r;
};

constexpr std::int64_t kLimit = Region::kCoordLimit;
constexpr std::int64_t kRaster = Region::kRasterLimit;

std::int64_t ClampCoord(std::int64_t v) {
    return std::clamp(v, -kLimit, kLimit);
}

bool SameSpans(const std::vector<Span>& a, const std::vector<Span>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const Span& x, const Span& y) { return x.l == y.l && x.r == y.r; });
}

} // namespace

// Collects a region from top to bottom, one band at a time, and keeps it in the one
// banded form: spans merged where they touch, bands merged where they repeat.
class RegionBuilder {
  public:
    // Bands arrive in increasing y and never overlap. Spans arrive sorted by left; they
    // may touch, overlap, be empty or reach past the coordinate limit.
    void AddBand(std::int64_t top, std::int64_t bottom, const std::vector<Span>& spans) {
        top = ClampCoord(top);
        bottom = ClampCoord(bottom);
        if (top >= bottom) return;
        merged_.clear();
        for (const Span& s : spans) {
            const std::int64_t l = ClampCoord(s.l), r = ClampCoord(s.r);
            if (l >= r) continue;
            if (!merged_.empty() && l <= merged_.back().r) {
                merged_.back().r = std::max(merged_.back().r, r);
            } else {
                merged_.push_back({l, r});
            }
        }
        if (merged_.empty()) return;
        assert(rects_.empty() || rects_.back().Bottom <= top);
        if (!rects_.empty() && rects_.back().Bottom == top && SameAsLastBand()) {
            for (std::size_t i = lastBand_; i < rects_.size(); ++i) rects_[i].Bottom = int(bottom);
            return;
        }
        lastBand_ = rects_.size();
        for (const Span& s : merged_) rects_.push_back({int(s.l), int(top), int(s.r), int(bottom)});
    }

    Region Finish() {
        Region out;
        if (!rects_.empty()) {
            TRect b{rects_.front().Left, rects_.front().Top, rects_.front().Right,
                    rects_.back().Bottom};
            for (const TRect& r : rects_) {
                b.Left = std::min(b.Left, r.Left);
                b.Right = std::max(b.Right, r.Right);
            }
            out.bounds_ = b;
        }
        out.rects_ = std::move(rects_);
        rects_.clear();
        return out;
    }

  private:
    bool SameAsLastBand() const {
        if (rects_.size() - lastBand_ != merged_.size()) return false;
        for (std::size_t i = 0; i < merged_.size(); ++i) {
            const TRect& r = rects_[lastBand_ + i];
            if (r.Left != merged_[i].l || r.Right != merged_[i].r) return false;
        }
        return true;
    }

    std::vector<TRect> rects_;
    std::size_t lastBand_ = 0;
    std::vector<Span> merged_;
};

namespace {

struct Band {
    int top;
    int bottom;
    const TRect* begin;
    const TRect* end;
};

std::vector<Band> BandsOf(const std::vector<TRect>& rects) {
    std::vector<Band> bands;
    const TRect* p = rects.data();
    const TRect* end = p + rects.size();
    while (p != end) {
        const TRect* q = p;
        while (q != end && q->Top == p->Top) ++q;
        bands.push_back({p->Top, p->Bottom, p, q});
        p = q;
    }
    return bands;
}

bool Keeps(int mode, bool inA, bool inB) {
    switch (mode) {
    case RGN_AND:
        return inA && inB;
    case RGN_OR:
        return inA || inB;
    case RGN_XOR:
        return inA != inB;
    case RGN_DIFF:
        return inA && !inB;
    default:
        return false;
    }
}

// One row's worth of a combine: walks the edges of both span lists from left to right.
void CombineSpans(const TRect* a, const TRect* ae, const TRect* b, const TRect* be, int mode,
                  std::vector<Span>& out) {
    constexpr std::int64_t kNone = std::numeric_limits<std::int64_t>::max();
    out.clear();
    bool inA = false, inB = false;
    std::int64_t prev = 0;
    for (;;) {
        const std::int64_t nextA = a == ae ? kNone : (inA ? a->Right : a->Left);
        const std::int64_t nextB = b == be ? kNone : (inB ? b->Right : b->Left);
        const std::int64_t x = std::min(nextA, nextB);
        if (x == kNone) break;
        if (Keeps(mode, inA, inB) && prev < x) out.push_back({prev, x});
        if (nextA == x) {
            inA = !inA;
            if (!inA) ++a;
        }
        if (nextB == x) {
            inB = !inB;
            if (!inB) ++b;
        }
        prev = x;
    }
}

// How many pixel centres, counted outward from the middle of a run of `width` pixels, lie
// within `half` of that middle. A run of even width always keeps its two middle pixels and
// one of odd width its middle pixel, so no row or column of a box is left empty.
std::int64_t PixelsEachSide(std::int64_t width, double half) {
    const bool even = width % 2 == 0;
    double n = even ? std::floor(half + 0.5) : std::floor(half);
    const double most = double(even ? width / 2 : (width - 1) / 2);
    if (!(n >= (even ? 1.0 : 0.0))) n = even ? 1.0 : 0.0; // also catches NaN
    return static_cast<std::int64_t>(std::min(n, most));
}

// The rounded rectangle and, with corners as large as the box, the ellipse. Every row is
// symmetric about the box's centre by construction, so a shape never leans to one side.
Region RoundRect(std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b, std::int64_t w,
                 std::int64_t h) {
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    const std::int64_t width = r - l, height = b - t;
    RegionBuilder out;
    if (width == 0 || height == 0) return out.Finish();
    const double rx = double(std::min(w < 0 ? -w : w, width)) / 2;
    const double ry = double(std::min(h < 0 ? -h : h, height)) / 2;
    const double flatHalfW = double(width) / 2 - rx;
    const double flatHalfH = double(height) / 2 - ry;

    const std::int64_t first = std::max(t, -kRaster), last = std::min(b, kRaster);
    std::vector<Span> row(1), pending;
    std::int64_t pendingTop = first;
    for (std::int64_t y = first; y < last; ++y) {
        // Distance of the row's centre from the middle of the box, exact in a double.
        const double off = std::fabs(double(y - t) + 0.5 - double(height) / 2);
        double half;
        if (off <= flatHalfH || off <= 0.5) {
            half = double(width) / 2;
        } else {
            const double dy = (off - flatHalfH) / ry;
            half = flatHalfW + rx * std::sqrt(std::max(0.0, 1.0 - dy * dy));
        }
        const std::int64_t n = PixelsEachSide(width, half);
        const std::int64_t mid = l + width / 2; // first pixel right of the middle
        if (width % 2 == 0) {
            row[0] = {mid - n, mid + n};
        } else {
            row[0] = {mid - n, mid + n + 1};
        }
        if (!SameSpans(row, pending)) {
            out.AddBand(pendingTop, y, pending);
            pending = row;
            pendingTop = y;
        }
    }
    out.AddBand(pendingTop, last, pending);
    return out.Finish();
}

} // namespace

Region Region::FromRect(int l, int t, int r, int b) {
    RegionBuilder out;
    out.AddBand(std::min(t, b), std::max(t, b), {{std::min(l, r), std::max(l, r)}});
    return out.Finish();
}

Region Region::FromEllipse(int l, int t, int r, int b) {
    const std::int64_t w = std::int64_t(r) - l, h = std::int64_t(b) - t;
    return RoundRect(l, t, r, b, w, h);
}

Region Region::FromRoundRect(int l, int t, int r, int b, int w, int h) {
    return RoundRect(l, t, r, b, w, h);
}

Region Region::FromPolygon(const TPoint* pts, int n, int fillMode) {
    RegionBuilder out;
    if (pts == nullptr || n < 3) return out.Finish();

    // Row y samples the line y + 0.5, which no vertex lies on, so an edge either crosses it
    // once or not at all. Pixel x lies right of a crossing at c when x + 0.5 >= c, that is
    // x >= ceil(c - 0.5). That first pixel is kept as an exact fraction q + r / den and
    // stepped from row to row, so a pixel centre lying exactly on an edge is decided the
    // same way every time, however long or steep the edge.
    struct Edge {
        std::int64_t top, bottom; // rows [top, bottom) whose centre line the edge crosses
        std::int64_t q, r, den;   // first pixel right of the crossing: ceil(q + r / den)
        std::int64_t stepQ, stepR;
        int dir; // +1 where the outline runs down, -1 where it runs up

        std::int64_t Pixel() const { return q + (r != 0); }
        void Step() {
            q += stepQ;
            r += stepR;
            if (r >= den) {
                r -= den;
                ++q;
            }
        }
    };
    std::vector<Edge> edges;
    edges.reserve(std::size_t(n));
    std::int64_t ymin = pts[0].Y, ymax = pts[0].Y;
    for (int i = 0; i < n; ++i) {
        const TPoint& p = pts[i];
        const TPoint& q = pts[(i + 1) % n];
        ymin = std::min<std::int64_t>(ymin, p.Y);
        ymax = std::max<std::int64_t>(ymax, p.Y);
        if (p.Y == q.Y) continue; // a level edge crosses no row's centre line
        const TPoint& a = p.Y < q.Y ? p : q;
        const TPoint& b = p.Y < q.Y ? q : p;
        const std::int64_t top = std::max<std::int64_t>(a.Y, -kRaster);
        const std::int64_t bottom = std::min<std::int64_t>(b.Y, kRaster);
        if (top >= bottom) continue;
        const std::int64_t dx = std::int64_t(b.X) - a.X, dy = std::int64_t(b.Y) - a.Y;
        // At row y: (c - 0.5) = ((2 x0 - 1) dy + (2 (y - y0) + 1) dx) / (2 dy).
        const __int128 num =
            __int128(2 * std::int64_t(a.X) - 1) * dy + __int128(2 * (top - a.Y) + 1) * dx;
        const std::int64_t den = 2 * dy;
        __int128 q0 = num / den, r0 = num % den;
        if (r0 < 0) {
            r0 += den;
            --q0;
        }
        std::int64_t stepQ = (2 * dx) / den, stepR = (2 * dx) % den;
        if (stepR < 0) {
            stepR += den;
            --stepQ;
        }
        edges.push_back({top, bottom, std::int64_t(q0), std::int64_t(r0), den, stepQ, stepR,
                         q.Y > p.Y ? 1 : -1});
    }
    std::sort(edges.begin(), edges.end(),
              [](const Edge& a, const Edge& b) { return a.top < b.top; });

    // The edges crossing the current row, kept in order of their crossings; from one row to
    // the next that order changes little, so an insertion sort restores it cheaply.
    std::vector<Edge> active;
    std::vector<Span> row, pending;
    std::size_t next = 0;
    const std::int64_t first = std::max(ymin, -kRaster), last = std::min(ymax, kRaster);
    std::int64_t pendingTop = first;
    for (std::int64_t y = first; y < last; ++y) {
        std::erase_if(active, [y](const Edge& e) { return e.bottom <= y; });
        while (next < edges.size() && edges[next].top <= y) active.push_back(edges[next++]);
        for (std::size_t i = 1; i < active.size(); ++i)
            for (std::size_t j = i; j > 0 && active[j].Pixel() < active[j - 1].Pixel(); --j)
                std::swap(active[j], active[j - 1]);

        row.clear();
        int winding = 0;
        for (std::size_t i = 0; i + 1 < active.size(); ++i) {
            winding += active[i].dir;
            const bool inside = fillMode == WINDING ? winding != 0 : (i % 2) == 0;
            const std::int64_t from = ClampCoord(active[i].Pixel());
            const std::int64_t to = ClampCoord(active[i + 1].Pixel());
            if (inside && from < to) row.push_back({from, to});
        }
        for (Edge& e : active) e.Step();

        if (!SameSpans(row, pending)) {
            out.AddBand(pendingTop, y, pending);
            pending.swap(row);
            pendingTop = y;
        }
    }
    out.AddBand(pendingTop, last, pending);
    return out.Finish();
}

Region Region::Combine(const Region& a, const Region& b, int mode) {
    if (mode == RGN_COPY) return a;
    if (mode < RGN_AND || mode > RGN_DIFF) return Region();
    const std::vector<Band> A = BandsOf(a.rects_), B = BandsOf(b.rects_);
    RegionBuilder out;
    std::vector<Span> spans;
    std::size_t ia = 0, ib = 0;
    std::int64_t y = std::numeric_limits<std::int64_t>::max();
    if (!A.empty()) y = std::min<std::int64_t>(y, A[0].top);
    if (!B.empty()) y = std::min<std::int64_t>(y, B[0].top);
    for (;;) {
        while (ia < A.size() && A[ia].bottom <= y) ++ia;
        while (ib < B.size() && B[ib].bottom <= y) ++ib;
        if (ia == A.size() && ib == B.size()) break;
        const bool inA = ia < A.size() && A[ia].top <= y;
        const bool inB = ib < B.size() && B[ib].top <= y;
        std::int64_t next = std::numeric_limits<std::int64_t>::max();
        if (ia < A.size()) next = std::min<std::int64_t>(next, inA ? A[ia].bottom : A[ia].top);
        if (ib < B.size()) next = std::min<std::int64_t>(next, inB ? B[ib].bottom : B[ib].top);
        if (inA || inB) {
            const TRect* ab = inA ? A[ia].begin : nullptr;
            const TRect* ae = inA ? A[ia].end : nullptr;
            const TRect* bb = inB ? B[ib].begin : nullptr;
            const TRect* be = inB ? B[ib].end : nullptr;
            CombineSpans(ab, ae, bb, be, mode, spans);
            out.AddBand(y, next, spans);
        }
        y = next;
    }
    return out.Finish();
}

bool Region::BandsContain(int x, int y) const {
    const auto end = rects_.end();
    const auto band =
        std::partition_point(rects_.begin(), end, [y](const TRect& r) { return r.Bottom <= y; });
    if (band == end || band->Top > y) return false;
    const int top = band->Top;
    const auto bandEnd =
        std::partition_point(band, end, [top](const TRect& r) { return r.Top == top; });
    const auto hit =
        std::partition_point(band, bandEnd, [x](const TRect& r) { return r.Right <= x; });
    return hit != bandEnd && hit->Left <= x;
}

std::span<const TRect> Region::RectsCrossing(int top, int bottom) const {
    // Both edges grow from one rectangle to the next: the bands are sorted and never overlap.
    const auto first = std::partition_point(rects_.begin(), rects_.end(),
                                            [top](const TRect& r) { return r.Bottom <= top; });
    const auto end = std::partition_point(first, rects_.end(),
                                          [bottom](const TRect& r) { return r.Top < bottom; });
    return {first, end};
}

bool Region::ContainsRect(const TRect& r) const {
    if (r.IsEmpty()) return true;
    // The bands crossing its rows follow each other without a gap, each with one rectangle
    // spanning its columns: the rectangles of a band never touch.
    const std::span<const TRect> rects = RectsCrossing(r.Top, r.Bottom);
    int y = r.Top; // the rows above are inside
    for (auto band = rects.begin(); band != rects.end() && y < r.Bottom;) {
        if (band->Top > y) return false;
        const int top = band->Top;
        bool spans = false;
        for (; band != rects.end() && band->Top == top; ++band)
            spans = spans || (band->Left <= r.Left && band->Right >= r.Right);
        if (!spans) return false;
        y = std::prev(band)->Bottom;
    }
    return y >= r.Bottom;
}

void Region::Offset(int dx, int dy) {
    if (rects_.empty()) return;
    const std::int64_t l = std::int64_t(bounds_.Left) + dx, r = std::int64_t(bounds_.Right) + dx;
    const std::int64_t t = std::int64_t(bounds_.Top) + dy, b = std::int64_t(bounds_.Bottom) + dy;
    if (l >= -kLimit && r <= kLimit && t >= -kLimit && b <= kLimit) {
        for (TRect& rc : rects_) {
            rc.Left += dx;
            rc.Right += dx;
            rc.Top += dy;
            rc.Bottom += dy;
        }
        bounds_ = {int(l), int(t), int(r), int(b)};
        return;
    }
    // Part of it leaves the coordinate range and is cut off; what stays is rebuilt, since
    // cutting can make two bands alike.
    RegionBuilder out;
    std::vector<Span> spans;
    for (const Band& band : BandsOf(rects_)) {
        spans.clear();
        for (const TRect* p = band.begin; p != band.end; ++p)
            spans.push_back({std::int64_t(p->Left) + dx, std::int64_t(p->Right) + dx});
        out.AddBand(std::int64_t(band.top) + dy, std::int64_t(band.bottom) + dy, spans);
    }
    *this = out.Finish();
}

Region Region::Outline() const {
    Region inner = *this;
    constexpr int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& s : steps) {
        Region moved = *this;
        moved.Offset(s[0], s[1]);
        inner = Combine(inner, moved, RGN_AND);
    }
    return Combine(*this, inner, RGN_DIFF);
}

Region Region::Scaled(int factor) const {
    if (factor == 1) return *this;
    RegionBuilder out;
    if (factor < 1) return out.Finish();
    std::vector<Span> spans;
    for (const Band& band : BandsOf(rects_)) {
        spans.clear();
        for (const TRect* p = band.begin; p != band.end; ++p)
            spans.push_back({std::int64_t(p->Left) * factor, std::int64_t(p->Right) * factor});
        out.AddBand(std::int64_t(band.top) * factor, std::int64_t(band.bottom) * factor, spans);
    }
    return out.Finish();
}

int RegionKind(const Region& rgn) {
    switch (rgn.Rects().size()) {
    case 0:
        return NULLREGION;
    case 1:
        return SIMPLEREGION;
    default:
        return COMPLEXREGION;
    }
}

HRGN CreateRectRgn(int l, int t, int r, int b) {
    return std::make_unique<Region>(Region::FromRect(l, t, r, b));
}

HRGN CreateEllipticRgn(int l, int t, int r, int b) {
    return std::make_unique<Region>(Region::FromEllipse(l, t, r, b));
}

HRGN CreatePolygonRgn(const TPoint* pts, int count, int fillMode) {
    return std::make_unique<Region>(Region::FromPolygon(pts, count, fillMode));
}

HRGN CreateRoundRectRgn(int l, int t, int r, int b, int w, int h) {
    return std::make_unique<Region>(Region::FromRoundRect(l, t, r, b, w, h));
}

int CombineRgn(Region& dest, const Region& a, const Region& b, int mode) {
    if (mode < RGN_AND || mode > RGN_COPY) return ERROR;
    dest = Region::Combine(a, b, mode);
    return RegionKind(dest);
}

bool PtInRegion(const Region& rgn, int x, int y) {
    return rgn.Contains(x, y);
}

int GetRgnBox(const Region& rgn, TRect* box) {
    if (box != nullptr) *box = rgn.Bounds();
    return RegionKind(rgn);
}

int OffsetRgn(Region& rgn, int dx, int dy) {
    rgn.Offset(dx, dy);
    return RegionKind(rgn);
}

bool EqualRgn(const Region& a, const Region& b) {
    return a == b;
}
