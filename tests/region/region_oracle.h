#pragma once
// Brute-force references for the region tests: a plain pixel grid, and checks of the one
// banded form a region must always be in.
#include "Region.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// The pixels of a square window, one flag each.
struct PixelGrid {
    static constexpr int kOrigin = -16;
    static constexpr int kSize = 96;
    std::vector<std::uint8_t> on = std::vector<std::uint8_t>(kSize * kSize, 0);

    static bool InWindow(int x, int y) {
        return x >= kOrigin && x < kOrigin + kSize && y >= kOrigin && y < kOrigin + kSize;
    }
    std::uint8_t& At(int x, int y) { return on[(y - kOrigin) * kSize + (x - kOrigin)]; }
    bool At(int x, int y) const { return on[(y - kOrigin) * kSize + (x - kOrigin)] != 0; }
    friend bool operator==(const PixelGrid&, const PixelGrid&) = default;
};

// Paints the region's rectangles into a grid; fails the test if any reaches outside it.
inline PixelGrid Paint(const Region& rgn) {
    PixelGrid g;
    for (const TRect& r : rgn.Rects()) {
        EXPECT_TRUE(PixelGrid::InWindow(r.Left, r.Top) &&
                    PixelGrid::InWindow(r.Right - 1, r.Bottom - 1))
            << "rectangle outside the test window";
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x)
                if (PixelGrid::InWindow(x, y)) g.At(x, y) = 1;
    }
    return g;
}

// The banded form: rectangles non-empty, sorted by top; one band shares top and bottom,
// is sorted by left with gaps between; bands do not overlap, and two bands that touch
// differ in their spans. Also the bounding box must be the tight one.
inline ::testing::AssertionResult IsCanonical(const Region& rgn) {
    const std::vector<TRect>& rs = rgn.Rects();
    TRect box;
    for (std::size_t i = 0; i < rs.size(); ++i) {
        const TRect& r = rs[i];
        if (r.IsEmpty()) return ::testing::AssertionFailure() << "empty rectangle " << i;
        box = i == 0 ? r
                     : TRect{std::min(box.Left, r.Left), std::min(box.Top, r.Top),
                             std::max(box.Right, r.Right), std::max(box.Bottom, r.Bottom)};
        if (i == 0) continue;
        const TRect& p = rs[i - 1];
        if (p.Top == r.Top) {
            if (p.Bottom != r.Bottom) return ::testing::AssertionFailure() << "ragged band " << i;
            if (p.Right >= r.Left) return ::testing::AssertionFailure() << "spans touch " << i;
        } else if (p.Bottom > r.Top) {
            return ::testing::AssertionFailure() << "bands overlap or unsorted at " << i;
        }
    }
    // Touching bands with equal spans should have been one band.
    std::size_t prevStart = 0, start = 0;
    bool havePrev = false;
    while (start < rs.size()) {
        std::size_t end = start;
        while (end < rs.size() && rs[end].Top == rs[start].Top) ++end;
        if (havePrev && rs[prevStart].Bottom == rs[start].Top && end - start == start - prevStart) {
            bool same = true;
            for (std::size_t k = 0; k < end - start; ++k)
                same = same && rs[prevStart + k].Left == rs[start + k].Left &&
                       rs[prevStart + k].Right == rs[start + k].Right;
            if (same) return ::testing::AssertionFailure() << "uncoalesced bands at " << start;
        }
        prevStart = start;
        havePrev = true;
        start = end;
    }
    if (!(rgn.Bounds() == box)) return ::testing::AssertionFailure() << "bounds not tight";
    return ::testing::AssertionSuccess();
}

// Contains() must agree with the rectangles at every pixel of the window.
inline ::testing::AssertionResult ContainsAgrees(const Region& rgn, const PixelGrid& g) {
    for (int y = PixelGrid::kOrigin; y < PixelGrid::kOrigin + PixelGrid::kSize; ++y)
        for (int x = PixelGrid::kOrigin; x < PixelGrid::kOrigin + PixelGrid::kSize; ++x)
            if (rgn.Contains(x, y) != g.At(x, y))
                return ::testing::AssertionFailure() << "Contains differs at " << x << "," << y;
    return ::testing::AssertionSuccess();
}

inline int PixelCount(const Region& rgn) {
    long long n = 0;
    for (const TRect& r : rgn.Rects()) n += 1LL * r.Width() * r.Height();
    return int(n);
}
