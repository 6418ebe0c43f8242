#pragma once
// The picture of a top-level window as the screen shows it: its surface with its visible
// child windows laid over it in z-order, each clipped by its parent and by its own shape.
#include "Graphics.h"

#include <cstddef>
#include <cstdint>
#include <optional>

class TWinControl;

// Composes the area (window coordinates) of the top-level window into a bitmap of the
// area's size.
TBitmap ComposeWindow(TWinControl& top, const TRect& area);
// The same into rows of 32-bit pixels, stride pixels apart, the first pixel the area's top
// left corner. Every pixel of the area is written: black where no window shows (outside the
// window's shape, or beyond the window).
void ComposeInto(TWinControl& top, const TRect& area, std::uint32_t* pixels, std::ptrdiff_t stride);
// The same into the image at (0, 0) = the area's top left corner; the image must be at
// least the area's size.
void ComposeInto(TWinControl& top, const TRect& area, QImage& out);

// Rows of a window's surface: the first pixel, and how many pixels lie from a row to the next.
struct TSurfaceRows {
    const std::uint32_t* first;
    std::ptrdiff_t stride;
};
// Where the area (window coordinates) of the top-level window shows the surface of one of its
// windows as it is, with no other window over part of it and no edge of a shape inside it:
// that surface's rows there, the first pixel the area's top left corner, which are what
// ComposeInto would write. None otherwise. They hold until a window changes.
std::optional<TSurfaceRows> SoleSurfaceRows(const TWinControl& top, const TRect& area);
