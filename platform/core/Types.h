#pragma once
// Small value types shared by every layer: points, rectangles, colours and the
// single-byte texts the front-end works in.
#include <algorithm>
#include <cstdint>
#include <string>

// A text in the Windows-1252 code page, one byte a character, as the front-end's
// units and the CD's files hold it. Converted to UTF-8 only at the host boundary.
using AnsiString = std::string;

struct TPoint {
    int X = 0;
    int Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

// Right and bottom edges are exclusive, as everywhere in this layer.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    bool Contains(int x, int y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }
    friend bool operator==(const TRect&, const TRect&) = default;
};

inline TRect Rect(int l, int t, int r, int b) {
    return TRect{l, t, r, b};
}
inline TRect Bounds(int l, int t, int w, int h) {
    return TRect{l, t, l + w, t + h};
}
// Inline: the paint and compose paths call these for every rectangle they touch.
inline TRect IntersectRect(const TRect& a, const TRect& b) {
    const TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
                  std::min(a.Bottom, b.Bottom)};
    return r.IsEmpty() ? TRect{} : r;
}
inline TRect UnionRect(const TRect& a, const TRect& b) {
    if (a.IsEmpty()) return b;
    if (b.IsEmpty()) return a;
    return TRect{std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
                 std::max(a.Bottom, b.Bottom)};
}

// 0x00BBGGRR; the top bit set names a system colour.
using TColor = std::int32_t;
constexpr TColor clBlack = 0x000000, clWhite = 0xFFFFFF, clRed = 0x0000FF, clLime = 0x00FF00,
                 clBlue = 0xFF0000, clYellow = 0x00FFFF, clGray = 0x808080, clSilver = 0xC0C0C0,
                 clMaroon = 0x000080, clGreen = 0x008000, clNavy = 0x800000, clOlive = 0x008080,
                 clPurple = 0x800080, clTeal = 0x808000, clFuchsia = 0xFF00FF, clAqua = 0xFFFF00;
constexpr TColor clBtnFace = TColor(0x8000000F), clWindow = TColor(0x80000005),
                 clWindowText = TColor(0x80000008), clNone = 0x1FFFFFFF;
// A system colour resolved to its RGB value (the classic desktop scheme).
TColor ColorToRGB(TColor c);
inline int GetRValue(TColor c) {
    return c & 0xFF;
}
inline int GetGValue(TColor c) {
    return (c >> 8) & 0xFF;
}
inline int GetBValue(TColor c) {
    return (c >> 16) & 0xFF;
}
inline TColor RGB(int r, int g, int b) {
    return TColor(r | (g << 8) | (b << 16));
}
