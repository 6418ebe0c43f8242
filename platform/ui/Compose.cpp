/*
 * Flattens a window tree into one image. ComposeWindow makes a black bitmap and passes it to
 * ComposeInto, which limits the request to the window, gives its surface the window's size and
 * starts ComposeTree. That copies one window's pixels row by row, then recurses into its visible
 * child windows in list order, so that later ones overwrite earlier ones. Graphic controls are
 * skipped there, because they draw on their parent's surface and come along with it.
 */
#include "Compose.h"

#include "Controls.h"

#include <QImage>

#include <cstring>

namespace {

// Copies the window's pixels inside clip (top-level coordinates), then its children's.
void ComposeTree(const TWinControl& w, TPoint origin, const TRect& clip, const TRect& area,
                 QImage& out) {
    const QImage& src = w.Surface().Image();
    auto copy = [&](TRect r) { // r in top-level coordinates
        r = IntersectRect(r, clip);
        if (r.IsEmpty() || src.isNull()) return;
        // Bounds the copy by the surface as well, so the row and column offsets below stay inside
        // the image.
        r = IntersectRect(
            r, TRect{origin.X, origin.Y, origin.X + src.width(), origin.Y + src.height()});
        for (int y = r.Top; y < r.Bottom; ++y) {
            // Source and target count from different corners: with origin.Y 20 and area.Top 15,
            // top-level row 25 is read from surface row 5 and written to output row 10.
            const auto* in = reinterpret_cast<const QRgb*>(src.constScanLine(y - origin.Y)) +
                             (r.Left - origin.X);
            auto* o = reinterpret_cast<QRgb*>(out.scanLine(y - area.Top)) + (r.Left - area.Left);
            std::memcpy(o, in, std::size_t(r.Width()) * sizeof(QRgb));
        }
    };
    if (const Region* shape = w.WindowRgn()) {
        for (const TRect& r : shape->Rects())
            copy(TRect{r.Left + origin.X, r.Top + origin.Y, r.Right + origin.X,
                       r.Bottom + origin.Y});
    } else {
        copy(TRect{origin.X, origin.Y, origin.X + w.Width(), origin.Y + w.Height()});
    }
    for (const TControl* c : w.Controls()) {
        if (!c->IsWindowed() || !c->Visible()) continue;
        auto* child = static_cast<const TWinControl*>(c);
        TPoint o{origin.X + child->Left(), origin.Y + child->Top()};
        TRect childClip = IntersectRect(clip, Bounds(o.X, o.Y, child->Width(), child->Height()));
        if (childClip.IsEmpty()) continue;
        if (const Region* shape = child->WindowRgn()) {
            // Clip by the shape's bounding box here; the copies clip by its rectangles.
            TRect b = shape->Bounds();
            childClip = IntersectRect(
                childClip, TRect{b.Left + o.X, b.Top + o.Y, b.Right + o.X, b.Bottom + o.Y});
            if (childClip.IsEmpty()) continue;
        }
        ComposeTree(*child, o, childClip, area, out);
    }
}

} // namespace

void ComposeInto(TWinControl& top, const TRect& area, QImage& out) {
    // Parts of the area outside the window are not written; they keep what the image held before.
    TRect clip = IntersectRect(area, top.ClientRect());
    if (top.Surface().Width() != top.Width() || top.Surface().Height() != top.Height())
        top.Surface().Reset(top.Width(), top.Height());
    ComposeTree(top, {0, 0}, clip, area, out);
}

TBitmap ComposeWindow(TWinControl& top, const TRect& area) {
    TBitmap result(area.Width(), area.Height());
    result.Image().fill(Qt::black);
    ComposeInto(top, area, result.Image());
    return result;
}
