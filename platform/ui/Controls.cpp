/*
 * Keeps the tree of controls and turns changes to them into painting and screen updates. Two
 * records stay apart: invalid areas, which a window collects until PaintInvalid draws them again,
 * and damage, which climbs to the top-level window and tells the host what to compose anew.
 * Windowed controls draw on a surface of their own, graphic controls on their parent's, through a
 * canvas that shifts and clips. Changes on either canvas are passed on as damage, so painting
 * needs no further call to be recorded.
 */
#include "Controls.h"

#include "Forms.h"

#include <algorithm>

// ---------------------------------------------------------------- TControl

TControl::TControl(TWinControl* parent) {
    if (parent) TControl::SetParent(parent);
}

TControl::~TControl() {
    if (Application) Application->ControlDestroyed(this);
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        // The derived parts are gone by now, so TControl's own version runs: the parent repaints
        // the place, even where a child window stood.
        if (visible_) ExposeInParent(BoundsRect());
    }
}

// A graphic control's pixels lie in the parent's surface, so what was beneath them has to be
// painted again. TWinControl replaces this with damage alone.
void TControl::ExposeInParent(const TRect& r) {
    if (parent_) parent_->InvalidateRect(r);
}

void TControl::SetParent(TWinControl* parent) {
    if (parent == parent_) return;
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        // Must come before parent_ changes, because the exposure goes to whatever parent_ points
        // at.
        if (visible_) ExposeInParent(BoundsRect());
    }
    parent_ = parent;
    if (parent_) {
        // The list runs from back to front, so a control given a new parent starts on top of its
        // siblings.
        parent_->children_.push_back(this);
        if (visible_) Invalidate();
    }
}

void TControl::SetBounds(int left, int top, int width, int height) {
    // A negative size becomes 0: a width of -5 is stored as 0, and asking for it again changes
    // nothing.
    width = std::max(0, width);
    height = std::max(0, height);
    if (left == left_ && top == top_ && width == width_ && height == height_) return;
    TRect old = BoundsRect();
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    BoundsChanged(old);
}

// Called with the new bounds already stored. A control 20 wide moved from left 10 to 15
// invalidates 10 to 30, where it was, and 15 to 35, where it is.
void TControl::BoundsChanged(const TRect& oldBounds) {
    if (parent_ && visible_) {
        ExposeInParent(oldBounds);
        ExposeInParent(BoundsRect());
    }
}

void TControl::SetVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    // Invalidate would do nothing here after hiding, since it tests visible_; the exposure serves
    // both showing and hiding.
    if (parent_) ExposeInParent(BoundsRect());
    TellApplicationOfVisibility();
}

void TControl::TellApplicationOfVisibility() {
    if (!Application) return;
    if (!visible_) Application->ControlHidden(this);
    Application->UpdateCursor();
}

void TControl::SetCursor(TCursor cursor) {
    if (cursor == cursor_) return;
    cursor_ = cursor;
    if (Application) Application->UpdateCursor();
}

void TControl::SetColor(TColor color) {
    if (color == color_) return;
    color_ = color;
    Invalidate();
}

TWinControl* TControl::TopLevel() {
    TControl* c = this;
    while (c->parent_) c = c->parent_;
    // A graphic control without a parent is its own root and has no window, hence null.
    return c->IsWindowed() ? static_cast<TWinControl*>(c) : nullptr;
}

bool TControl::Showing() const {
    const TControl* c = this;
    while (c) {
        if (!c->visible_) return false;
        if (!c->parent_) return c->IsWindowed();
        c = c->parent_;
    }
    return false;
}

void TControl::Invalidate() {
    if (parent_ && visible_) parent_->InvalidateRect(BoundsRect());
}

void TControl::Repaint() {
    if (IsWindowed()) {
        auto* w = static_cast<TWinControl*>(this);
        w->PaintNow(ClientRect());
    } else if (parent_ && visible_) {
        // The parent paints the whole place, background and overlapping siblings included, so the
        // stacking order holds.
        parent_->PaintNow(BoundsRect());
    }
}

// Stops short of the top-level window's own position, which ClientToScreen adds. With a window at
// (100, 50), a child at (20, 10) and a control in it at (5, 5), this gives (25, 15), while the
// control's corner on the screen is (125, 65).
TPoint TControl::OriginInTopLevel() const {
    TPoint p{0, 0};
    for (const TControl* c = this; c->parent_; c = c->parent_) {
        p.X += c->left_;
        p.Y += c->top_;
    }
    return p;
}

TPoint TControl::ClientToScreen(TPoint p) const {
    TPoint o{0, 0};
    const TControl* c = this;
    for (; c; c = c->parent_) {
        o.X += c->left_;
        o.Y += c->top_;
    }
    return {p.X + o.X, p.Y + o.Y};
}

TPoint TControl::ScreenToClient(TPoint p) const {
    TPoint o = ClientToScreen({0, 0});
    return {p.X - o.X, p.Y - o.Y};
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
    if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

void TControl::Click() {
    if (OnClick) OnClick(this);
}

void TControl::DblClick() {
    if (OnDblClick) OnDblClick(this);
}

// ---------------------------------------------------------------- TGraphicControl

// Draws on the parent's surface at the control's place, clipped to the control and, while
// painting, to the area being painted.
class TGraphicControl::ControlCanvas final : public TCanvas {
  public:
    explicit ControlCanvas(TGraphicControl& owner) : owner_(owner) {
        // Changes arrive in the control's coordinates: one at (2, 3) in a control placed at (40,
        // 10) damages the parent at (42, 13).
        OnChange = [this](const TRect& r) {
            if (TWinControl* p = owner_.Parent())
                p->Damage(TRect{r.Left + owner_.Left(), r.Top + owner_.Top(),
                                r.Right + owner_.Left(), r.Bottom + owner_.Top()});
        };
    }
    TRect paintClip; // parent coordinates; empty outside a paint

  protected:
    TCanvasTarget Target() override {
        TWinControl* p = owner_.Parent();
        // Before the parent's first paint there is no picture to add to, so drawing gets no
        // target; that paint calls the control's Paint in its turn.
        if (!p || !p->SurfaceDrawn()) return {};
        TRect clip = IntersectRect(owner_.BoundsRect(), p->ClientRect());
        if (!paintClip.IsEmpty()) clip = IntersectRect(clip, paintClip);
        if (clip.IsEmpty()) return {};
        return {&p->Surface(), {owner_.Left(), owner_.Top()}, clip};
    }

  private:
    TGraphicControl& owner_;
};

TGraphicControl::TGraphicControl(TWinControl* parent)
    : TControl(parent), canvas_(std::make_unique<ControlCanvas>(*this)) {}

// Defaulted here, where ControlCanvas is a complete type, as the owning pointer needs that to
// delete it.
TGraphicControl::~TGraphicControl() = default;

TCanvas& TGraphicControl::Canvas() {
    return *canvas_;
}

void TGraphicControl::PaintArea(const TRect& parentArea) {
    TRect area = IntersectRect(parentArea, BoundsRect());
    if (area.IsEmpty()) return;
    // Has to be emptied again on both ways out: a clip left behind would cut off what the control
    // draws later, outside a paint.
    canvas_->paintClip = area;
    try {
        Paint();
    } catch (...) {
        canvas_->paintClip = TRect{};
        throw;
    }
    canvas_->paintClip = TRect{};
}

// ---------------------------------------------------------------- TWinControl

namespace {
// Unlike the graphic controls' canvas, this one is not narrowed to the area being painted, so what
// PaintWindow draws beyond its area lands on the surface too.
class WindowCanvas final : public TCanvas {
  public:
    explicit WindowCanvas(TWinControl& owner) : owner_(owner) {
        OnChange = [this](const TRect& r) { owner_.Damage(r); };
    }

  protected:
    TCanvasTarget Target() override {
        if (!owner_.SurfaceDrawn()) return {};
        return {&owner_.Surface(), {0, 0}, owner_.ClientRect()};
    }

  private:
    TWinControl& owner_;
};
} // namespace

// The base is given no parent, so that the link is made only once the window's own members exist.
// SetParent then finds parent_ null and calls UnregisterTopLevel for a window that was not
// registered, which that call has to put up with.
TWinControl::TWinControl(TWinControl* parent)
    : TControl(nullptr), canvas_(std::make_unique<WindowCanvas>(*this)) {
    if (parent) {
        TWinControl::SetParent(parent);
    } else if (Application) {
        Application->RegisterTopLevel(this);
    }
}

TWinControl::~TWinControl() {
    // Children are let go, not deleted. Their link is cut so that a child destroyed later does not
    // reach into this window.
    for (TControl* child : children_) child->parent_ = nullptr;
    children_.clear();
    if (!parent_ && Application) Application->UnregisterTopLevel(this);
}

// Having no parent is what makes a window top-level, so the registration with Application follows
// each change of the link.
void TWinControl::SetParent(TWinControl* parent) {
    if (parent == parent_) return;
    bool wasTop = parent_ == nullptr;
    if (wasTop && Application) Application->UnregisterTopLevel(this);
    TControl::SetParent(parent);
    if (!parent_ && Application) Application->RegisterTopLevel(this);
}

void TWinControl::SetVisible(bool visible) {
    if (visible == visible_) return;
    // DoShow and DoHide run while visible_ still holds the old state; if one throws, the flag
    // stays as it was.
    if (visible)
        DoShow();
    else
        DoHide();
    visible_ = visible;
    if (parent_) ExposeInParent(BoundsRect());
    if (visible) Invalidate();
    if (!parent_) Host().WindowChanged(*this);
    TellApplicationOfVisibility();
}

void TWinControl::BringToFront() {
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        siblings.push_back(this);
        // Damage is enough: the surfaces keep their pixels and only the order in which they are
        // composed changes.
        if (visible_) parent_->Damage(BoundsRect());
    } else if (Application) {
        Application->RaiseTopLevel(this);
    }
}

bool TWinControl::HitsWindow(int x, int y) const {
    // The right and bottom edges are outside: a window 100 wide takes x from 0 to 99. A shape, if
    // set, narrows this further.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
    return !windowRgn_ || windowRgn_->Contains(x, y);
}

void TWinControl::WndProc(TMessage& message) {
    switch (message.Msg) {
    case WM_NCHITTEST:
        // Unless a derived class answers otherwise, the whole window counts as client area. Other
        // messages keep the 0 that Perform starts with.
        message.Result = HTCLIENT;
        break;
    default:
        break;
    }
}

std::intptr_t TWinControl::Perform(unsigned msg, std::intptr_t wparam, std::intptr_t lparam) {
    TMessage m{msg, wparam, lparam, 0};
    WndProc(m);
    return m.Result;
}

void TWinControl::KeyDown(unsigned& key, TShiftState shift) {
    if (OnKeyDown) OnKeyDown(this, key, shift);
}

// Searches from the front and compares bounds only; a shape set on the child is not considered.
const TWinControl* TWinControl::CoveringChild() const {
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        const TControl* c = *it;
        if (c->Visible() && c->IsWindowed() &&
            IntersectRect(c->BoundsRect(), ClientRect()) == ClientRect())
            return static_cast<const TWinControl*>(c);
    }
    return nullptr;
}

void TWinControl::DescribeAccessible(std::vector<TAccessible>& nodes) const {
    // A child window that fills the client area is described alone, in place of its siblings;
    // otherwise the visible children follow from front to back.
    if (const TWinControl* front = CoveringChild()) return front->DescribeAccessible(nodes);
    for (auto it = children_.rbegin(); it != children_.rend(); ++it)
        if ((*it)->Visible()) (*it)->DescribeAccessible(nodes);
}

void TWinControl::Invalidate() {
    InvalidateRect(ClientRect());
}

// Only records the area and asks for a paint later, so several changes can be drawn in one pass.
void TWinControl::InvalidateRect(const TRect& r) {
    TRect area = IntersectRect(r, ClientRect());
    if (area.IsEmpty()) return;
    invalid_.Add(area);
    if (Application) Application->NeedsPaint();
}

void TWinControl::PaintInvalid() {
    // Painting may ask for more; that waits for the next pass. A paint that runs a pass of
    // its own (a wait with messages) finds the room taken and makes another.
    std::vector<TRect> rects = std::move(painting_);
    invalid_.TakeInto(rects);
    for (const TRect& r : rects) PaintNow(r);
    painting_ = std::move(rects);
}

// Paints at once, in a fixed order: background, the window's own drawing, then graphic children
// from back to front. Child windows are left out, since they have surfaces of their own that are
// laid over this one.
void TWinControl::PaintNow(const TRect& r) {
    TRect area = IntersectRect(r, ClientRect());
    if (area.IsEmpty()) return;
    if (surface_.Width() != width_ || surface_.Height() != height_) RenewSurface();
    // A fresh surface painted whole takes its memory in one go rather than page by page.
    if (!surfaceDrawn_ && area == ClientRect()) surface_.MapPages();
    // Set before anything is drawn, because both canvases give no target while it is false and the
    // painting would be lost.
    surfaceDrawn_ = true;
    // The background where no opaque control covers the area whole: under the screens' one
    // picture it would only be painted over.
    const bool covered = std::any_of(children_.begin(), children_.end(), [&](TControl* child) {
        // One control must cover the area by itself. For an area from 0 to 100, two opaque
        // controls at 0 to 50 and 50 to 100 still get the background painted beneath them.
        return !child->IsWindowed() && child->Visible() &&
               static_cast<TGraphicControl*>(child)->Opaque() &&
               IntersectRect(area, child->BoundsRect()) == area;
    });
    if (!covered) PaintBackground(area);
    PaintWindow(area);
    for (TControl* child : children_)
        if (!child->IsWindowed() && child->Visible())
            static_cast<TGraphicControl*>(child)->PaintArea(area);
}

void TWinControl::RenewSurface() {
    surface_.Reset(width_, height_);
    // From here until the next PaintNow, drawing through the canvases has no effect.
    surfaceDrawn_ = false;
}

void TWinControl::PaintBackground(const TRect& area) {
    TCanvas& c = Canvas();
    // PaintWindow and callers share this canvas, so the brush they set is put back.
    TBrush saved = c.Brush;
    c.Brush = {color_, bsSolid};
    c.FillRect(area);
    c.Brush = saved;
}

void TWinControl::Damage(const TRect& r) {
    // Only the top-level window keeps a record; the host composes from it.
    TRect area = IntersectRect(r, ClientRect());
    TWinControl* w = this;
    // Each step shifts the area into the parent's coordinates and clips it there: {0, 0, 10, 10}
    // in a child at left 95 of a parent 100 wide becomes {95, 0, 100, 10}. A hidden child window
    // on the way ends the climb; the top-level window's own visibility is not tested.
    while (w->parent_ && !area.IsEmpty()) {
        if (!w->visible_) return;
        area = TRect{area.Left + w->left_, area.Top + w->top_, area.Right + w->left_,
                     area.Bottom + w->top_};
        w = w->parent_;
        area = IntersectRect(area, w->ClientRect());
    }
    if (area.IsEmpty()) return;
    w->damage_.Add(area);
}

void TWinControl::ExposeInParent(const TRect& r) {
    // The parent's surface is still whole beneath a child window, so it needs composing again but
    // no painting.
    if (parent_) parent_->Damage(r);
}

void TWinControl::BoundsChanged(const TRect& oldBounds) {
    // Only a new size costs a new surface and a full paint; a move keeps the pixels.
    if (surface_.Width() != width_ || surface_.Height() != height_) {
        RenewSurface();
        Invalidate();
    }
    if (parent_) {
        if (visible_) {
            parent_->Damage(oldBounds);
            parent_->Damage(BoundsRect());
        }
    } else {
        // One rectangle for the whole window stands in for the earlier ones, which may lie outside
        // the new size.
        damage_.Clear();
        damage_.Add(ClientRect());
        Host().WindowChanged(*this);
    }
}

int SetWindowRgn(TWinControl* window, HRGN region, bool redraw) {
    if (!window) return 0;
    // An empty handle lifts the shape, and HitsWindow then goes by the bounds alone.
    window->windowRgn_ = std::move(region);
    // The surfaces keep their pixels, so there is nothing to redraw; what the composition
    // shows changes at once all the same, and the screen must take it.
    (void)redraw;
    if (window->parent_) {
        // The old and the new shape both show only within the bounds, so damaging these covers
        // what either one uncovers.
        if (window->visible_) window->parent_->Damage(window->BoundsRect());
    } else {
        window->damage_.Clear();
        window->damage_.Add(window->ClientRect());
        Host().WindowChanged(*window);
    }
    return 1;
}
