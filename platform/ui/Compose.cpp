#include "Compose.h"

#include "Controls.h"

#include <QImage>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

constexpr std::uint32_t kBlack = 0xFF000000u;

// Rows of pixels whose (0, 0) is the point origin of top-level coordinates.
struct Pixels {
    std::uint32_t* first;
    std::ptrdiff_t stride;
    TPoint origin;
    std::uint32_t* At(int x, int y) const {
        return first + (y - origin.Y) * stride + (x - origin.X);
    }
};

// A window's surface, placed in top-level coordinates: its own pixels, or the palettised
// picture that it shows whole (TBitmap::ShareWhole), whose colours are looked up as it is
// copied.
struct Surface {
    const std::uint32_t* first = nullptr;
    const uchar* indices = nullptr; // the picture's, where first is null
    QList<QRgb> colours;            // 256 of them, for the indices
    std::ptrdiff_t stride = 0;      // pixels from one row to the next
    TRect bounds;                   // top-level coordinates
    const std::uint32_t* At(int x, int y) const {
        return first + (y - bounds.Top) * stride + (x - bounds.Left);
    }
};

Surface SurfaceOf(const TWinControl& w, TPoint origin) {
    const QImage& image = w.Surface().Image();
    if (image.isNull()) return {};
    Surface s;
    s.bounds = Bounds(origin.X, origin.Y, image.width(), image.height());
    if (image.format() == QImage::Format_Indexed8) {
        s.indices = image.constBits();
        s.colours = image.colorTable();
        if (s.colours.size() < 256) s.colours.resize(256, kBlack);
        s.stride = image.bytesPerLine();
    } else {
        s.first = reinterpret_cast<const std::uint32_t*>(image.constBits());
        s.stride = image.bytesPerLine() / 4;
    }
    return s;
}

void Copy(const Surface& from, const Pixels& to, TRect r) {
    r = IntersectRect(r, from.bounds);
    if (from.first) {
        for (int y = r.Top; y < r.Bottom; ++y)
            std::memcpy(to.At(r.Left, y), from.At(r.Left, y), std::size_t(r.Width()) * 4);
        return;
    }
    const QRgb* colours = from.colours.constData();
    for (int y = r.Top; y < r.Bottom; ++y) {
        const uchar* in =
            from.indices + (y - from.bounds.Top) * from.stride + (r.Left - from.bounds.Left);
        std::uint32_t* out = to.At(r.Left, y);
        for (int x = 0; x < r.Width(); ++x) out[x] = colours[in[x]];
    }
}

void Fill(const Pixels& to, const TRect& r) {
    for (int y = r.Top; y < r.Bottom; ++y) std::fill_n(to.At(r.Left, y), r.Width(), kBlack);
}

// Copies the surface inside the shape (placed at origin) and clip. Only the shape's bands
// that cross the clip's rows are looked at: a screen's shape has hundreds of rectangles and
// a change touches a few rows. With black, the rest of the clip is made black, so that every
// pixel of the clip is written once.
void CopyShape(const Surface& from, const Region& shape, TPoint origin, const TRect& clip,
               const Pixels& to, bool black) {
    const std::span<const TRect> rects =
        shape.RectsCrossing(clip.Top - origin.Y, clip.Bottom - origin.Y);
    int y = clip.Top; // the rows above are written
    for (auto band = rects.begin(); band != rects.end();) {
        auto end = band;
        while (end != rects.end() && end->Top == band->Top) ++end;
        const int top = std::max(band->Top + origin.Y, clip.Top);
        const int bottom = std::min(band->Bottom + origin.Y, clip.Bottom);
        if (black && y < top) Fill(to, TRect{clip.Left, y, clip.Right, top});
        int x = clip.Left; // the columns to the left are written
        for (; band != end; ++band) {
            const int left = std::max(band->Left + origin.X, clip.Left);
            const int right = std::min(band->Right + origin.X, clip.Right);
            if (left >= right) continue;
            if (black && x < left) Fill(to, TRect{x, top, left, bottom});
            Copy(from, to, TRect{left, top, right, bottom});
            x = right;
        }
        if (black && x < clip.Right) Fill(to, TRect{x, top, clip.Right, bottom});
        y = bottom;
    }
    if (black && y < clip.Bottom) Fill(to, TRect{clip.Left, y, clip.Right, clip.Bottom});
}

// Whether the child window (placed at o) shows pixels of its own over all of clip.
bool Covers(const TWinControl& child, TPoint o, const TRect& clip) {
    const TRect own =
        IntersectRect(Bounds(o.X, o.Y, child.Width(), child.Height()), SurfaceOf(child, o).bounds);
    if (IntersectRect(clip, own) != clip) return false;
    const Region* shape = child.WindowRgn();
    return !shape || shape->ContainsRect(TRect{clip.Left - o.X, clip.Top - o.Y, clip.Right - o.X,
                                               clip.Bottom - o.Y});
}

// Whether a visible child window of w (placed at origin) covers all of clip with pixels of its
// own: what w itself shows there is laid over whole, and need not be copied first.
bool CoveredByChild(const TWinControl& w, TPoint origin, const TRect& clip) {
    return std::any_of(w.Controls().begin(), w.Controls().end(), [&](const TControl* c) {
        if (!c->IsWindowed() || !c->Visible()) return false;
        return Covers(static_cast<const TWinControl&>(*c),
                      TPoint{origin.X + c->Left(), origin.Y + c->Top()}, clip);
    });
}

// The surface of w (placed at origin), or of the window within it, that alone shows in clip,
// whose own pixels w is known to show there whole (its shape holds the clip); none where a
// child window shows over part of the clip only.
std::optional<TSurfaceRows> SoleSurface(const TWinControl& w, TPoint origin, const TRect& clip) {
    // The topmost child window that reaches into the clip hides those beneath it there.
    const TControl* over = nullptr;
    for (const TControl* c : w.Controls())
        if (c->IsWindowed() && c->Visible() &&
            !IntersectRect(
                 clip, Bounds(origin.X + c->Left(), origin.Y + c->Top(), c->Width(), c->Height()))
                 .IsEmpty())
            over = c;
    if (over) {
        const auto& child = static_cast<const TWinControl&>(*over);
        const TPoint o{origin.X + child.Left(), origin.Y + child.Top()};
        if (!Covers(child, o, clip)) return std::nullopt;
        return SoleSurface(child, o, clip);
    }
    const Surface from = SurfaceOf(w, origin);
    // A picture shown whole has no rows of true colour to give.
    if (!from.first || IntersectRect(clip, from.bounds) != clip) return std::nullopt;
    return TSurfaceRows{from.At(clip.Left, clip.Top), from.stride};
}

// Lays the visible child windows of w (placed at origin) over what is composed, inside clip.
void ComposeChildren(const TWinControl& w, TPoint origin, const TRect& clip, const Pixels& to) {
    for (const TControl* c : w.Controls()) {
        if (!c->IsWindowed() || !c->Visible()) continue;
        auto* child = static_cast<const TWinControl*>(c);
        const TPoint o{origin.X + child->Left(), origin.Y + child->Top()};
        TRect childClip = IntersectRect(clip, Bounds(o.X, o.Y, child->Width(), child->Height()));
        if (childClip.IsEmpty()) continue;
        const Surface from = SurfaceOf(*child, o);
        if (const Region* shape = child->WindowRgn()) {
            // Its own children are clipped by the shape's bounding box.
            const TRect b = shape->Bounds();
            childClip = IntersectRect(
                childClip, TRect{b.Left + o.X, b.Top + o.Y, b.Right + o.X, b.Bottom + o.Y});
            if (childClip.IsEmpty()) continue;
            if (!CoveredByChild(*child, o, childClip))
                CopyShape(from, *shape, o, childClip, to, false);
        } else if (!CoveredByChild(*child, o, childClip)) {
            Copy(from, to, childClip);
        }
        ComposeChildren(*child, o, childClip, to);
    }
}

// The shown windows' surfaces that show a picture whole take true-colour pixels of their own,
// as drawing on them would: once the parts of a window that change are composed, the
// colours of a frame seen around a screen would otherwise be looked up at every change.
void TakeOwnPixels(TWinControl& w) {
    // Taken to be drawn on, the pixels of a shared picture are made the surface's own.
    if (std::as_const(w.Surface()).Image().format() == QImage::Format_Indexed8) w.Surface().Image();
    for (TControl* c : w.Controls())
        if (c->IsWindowed() && c->Visible()) TakeOwnPixels(static_cast<TWinControl&>(*c));
}

} // namespace

void ComposeInto(TWinControl& top, const TRect& area, std::uint32_t* pixels,
                 std::ptrdiff_t stride) {
    if (area.IsEmpty()) return;
    if (top.Surface().Width() != top.Width() || top.Surface().Height() != top.Height())
        top.Surface().Reset(top.Width(), top.Height());
    if (area != top.ClientRect()) TakeOwnPixels(top);
    const Pixels to{pixels, stride, {area.Left, area.Top}};
    const TRect clip = IntersectRect(area, top.ClientRect());
    if (clip != area) Fill(to, area);
    if (clip.IsEmpty()) return;
    // A screen set in the background window hides it: only the screen's pixels are copied.
    if (!CoveredByChild(top, {0, 0}, clip)) {
        const Surface from = SurfaceOf(top, {0, 0});
        if (const Region* shape = top.WindowRgn())
            CopyShape(from, *shape, {0, 0}, clip, to, true);
        else
            Copy(from, to, clip);
    }
    ComposeChildren(top, {0, 0}, clip, to);
}

std::optional<TSurfaceRows> SoleSurfaceRows(const TWinControl& top, const TRect& area) {
    if (area.IsEmpty() || IntersectRect(area, top.ClientRect()) != area) return std::nullopt;
    if (top.Surface().Width() != top.Width() || top.Surface().Height() != top.Height())
        return std::nullopt;
    if (const Region* shape = top.WindowRgn(); shape && !shape->ContainsRect(area))
        return std::nullopt;
    return SoleSurface(top, {0, 0}, area);
}

void ComposeInto(TWinControl& top, const TRect& area, QImage& out) {
    ComposeInto(top, area, reinterpret_cast<std::uint32_t*>(out.bits()), out.bytesPerLine() / 4);
}

TBitmap ComposeWindow(TWinControl& top, const TRect& area) {
    TBitmap result(area.Width(), area.Height());
    ComposeInto(top, area, result.Image());
    return result;
}
