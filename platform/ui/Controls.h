#pragma once
// The window tree. A TWinControl is a window with its own surface and, optionally, its own
// shape; a TGraphicControl is windowless and draws on its parent's surface. Top-level
// windows are the windows without a parent; the host (a Qt presenter, or the headless
// harness in tests) shows each one as the composition of its surface and its children.
#include "Accessible.h"
#include "DamageList.h"
#include "Graphics.h"
#include "Messages.h"
#include "Region.h"
#include "Types.h"

#include <functional>
#include <memory>
#include <vector>

class TObject {
  public:
    virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TKeyEvent = std::function<void(TObject* Sender, unsigned& Key, TShiftState Shift)>;

class TWinControl;

class TControl : public TObject {
  public:
    explicit TControl(TWinControl* parent = nullptr);
    ~TControl() override;
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    AnsiString Name;
    // What a screen reader calls the control, in the screens' words; its Name when empty.
    AnsiString AccessibleName;
    const AnsiString& SpokenName() const { return AccessibleName.empty() ? Name : AccessibleName; }

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
    void SetTop(int v) { SetBounds(left_, v, width_, height_); }
    void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
    void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
    virtual void SetBounds(int left, int top, int width, int height);
    TRect BoundsRect() const { return Bounds(left_, top_, width_, height_); }
    TRect ClientRect() const { return TRect{0, 0, width_, height_}; }

    bool Visible() const { return visible_; }
    virtual void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor cursor);
    TColor Color() const { return color_; }
    void SetColor(TColor color);

    TWinControl* Parent() const { return parent_; }
    virtual void SetParent(TWinControl* parent);
    // The top-level window this control is shown in, or null.
    TWinControl* TopLevel();
    // Visible itself and through every parent up to a shown top-level window.
    bool Showing() const;

    // True while the control's stored settings are being read (before Loaded).
    bool Loading() const { return loading_; }
    // The control is never edited in a form designer here.
    bool Designing() const { return false; }
    // The end-of-loading step: runs once the owner has set the stored settings.
    virtual void Loaded() { loading_ = false; }

    // Asks for a repaint of the whole control at the next paint pass.
    virtual void Invalidate();
    // Repaints now.
    void Repaint();

    TPoint ClientToScreen(TPoint p) const;
    TPoint ScreenToClient(TPoint p) const;
    // This control's origin in the coordinates of its top-level window.
    TPoint OriginInTopLevel() const;

    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;

    // Input, as the host routes it: coordinates are client coordinates of this control.
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void Click();
    virtual void DblClick();
    virtual void MouseEnter() {}
    // The pointer left the control.
    virtual void MouseLeave() {}
    virtual bool IsWindowed() const { return false; }
    // A key the dialog around the control may act on (Return for the default button);
    // true when the control took it.
    virtual bool DialogKey(unsigned key) {
        (void)key;
        return false;
    }
    // Adds what a screen reader is told of the control (Accessible.h); nothing by default.
    virtual void DescribeAccessible(std::vector<TAccessible>& nodes) const { (void)nodes; }

  protected:
    // After a change of Visible: a hidden control ends any hold on it, the cursor follows.
    void TellApplicationOfVisibility();
    friend class TWinControl;
    // Bounds changed; windows move their surfaces and mark the damage.
    virtual void BoundsChanged(const TRect& oldBounds);
    // The parent's area r shows something else now: a graphic control's parent repaints
    // it, a child window's parent only composes it again.
    virtual void ExposeInParent(const TRect& r);

    TWinControl* parent_ = nullptr;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
    bool loading_ = true;
    TCursor cursor_ = crDefault;
    TColor color_ = clBtnFace;
};

// A windowless control: it draws on its parent's surface, clipped to its own rectangle.
class TGraphicControl : public TControl {
  public:
    explicit TGraphicControl(TWinControl* parent = nullptr);
    ~TGraphicControl() override;
    TCanvas& Canvas();
    // Draws the control; the canvas is clipped to the area being painted.
    virtual void Paint() {}
    // Whether Paint draws every pixel of the control's rectangle with a pixel of its own, so
    // that nothing beneath it shows: the parent then does not paint its background there.
    virtual bool Opaque() const { return false; }
    // Paints the part of the control that lies in the parent's rectangle.
    void PaintArea(const TRect& parentArea);

  private:
    class ControlCanvas;
    std::unique_ptr<ControlCanvas> canvas_;
};

class TWinControl : public TControl {
  public:
    explicit TWinControl(TWinControl* parent = nullptr);
    ~TWinControl() override;

    bool IsWindowed() const override { return true; }
    void SetParent(TWinControl* parent) override;
    void SetVisible(bool visible) override;

    // Children in z-order, the bottom one first. Observing pointers.
    const std::vector<TControl*>& Controls() const { return children_; }
    void BringToFront();

    // The window's own pixels, client-sized.
    TBitmap& Surface() { return surface_; }
    const TBitmap& Surface() const { return surface_; }
    // A canvas on the whole surface (a form's Canvas).
    TCanvas& Canvas() { return *canvas_; }
    // Whether the surface has been painted since it was made anew. Until then all of it
    // waits for the paint pass, which draws it whole: drawing on it before is lost work,
    // and the canvases of the window and its graphic controls skip it.
    bool SurfaceDrawn() const { return surfaceDrawn_; }

    // The window's shape, in its own coordinates; null when it is the whole rectangle.
    const Region* WindowRgn() const { return windowRgn_.get(); }
    // Whether the point (client coordinates) lies in the window's rectangle and shape.
    bool HitsWindow(int x, int y) const;

    // Message handling. Perform sends a message straight to the window.
    virtual void WndProc(TMessage& message);
    std::intptr_t Perform(unsigned msg, std::intptr_t wparam = 0, std::intptr_t lparam = 0);

    TKeyEvent OnKeyDown;
    virtual void KeyDown(unsigned& key, TShiftState shift);

    // The shown children, top first; a child window that covers this window whole hides
    // everything beneath it, as it does from the eye.
    void DescribeAccessible(std::vector<TAccessible>& nodes) const override;
    // The topmost shown child window that covers this window whole, or null.
    const TWinControl* CoveringChild() const;

    void Invalidate() override;
    void InvalidateRect(const TRect& r);
    // The box around what waits for the paint pass; empty when none.
    TRect InvalidArea() const { return invalid_.Bounds(); }
    // Paints what waits for the paint pass, rectangle by rectangle: repainting the box
    // around two far controls would repaint everything between them.
    void PaintInvalid();
    // Paints the area now: background, OnPaint of forms, then the graphic children.
    void PaintNow(const TRect& area);
    // Tells the top-level window which rectangle (this window's coordinates) changed.
    void Damage(const TRect& r);

    // The rectangles of a top-level window that changed since the host last took them.
    const DamageList& PendingDamage() const { return damage_; }
    // Hands the damage over. Handed into `into`, the room that vector had is kept for the
    // next damage (DamageList::TakeInto).
    std::vector<TRect> TakeDamage() {
        std::vector<TRect> damage;
        damage_.TakeInto(damage);
        return damage;
    }
    void TakeDamage(std::vector<TRect>& into) { damage_.TakeInto(into); }

    // Called before the window is shown or hidden (forms fire OnShow and OnHide).
    virtual void DoShow() {}
    virtual void DoHide() {}

  protected:
    friend class TControl;
    friend class TApplication;
    friend int SetWindowRgn(TWinControl* window, HRGN region, bool redraw);
    virtual void PaintBackground(const TRect& area);
    virtual void PaintWindow(const TRect& area) { (void)area; }
    void BoundsChanged(const TRect& oldBounds) override;
    void ExposeInParent(const TRect& r) override;
    // Makes the surface anew at the window's size, black and not yet painted.
    void RenewSurface();

    std::vector<TControl*> children_;
    TBitmap surface_;
    bool surfaceDrawn_ = false; // since it was last made anew
    std::unique_ptr<TCanvas> canvas_;
    HRGN windowRgn_;
    DamageList invalid_;
    std::vector<TRect> painting_; // the room of the rectangles a paint takes from invalid_
    DamageList damage_;
};

// Gives the window its shape; the window owns the region from then on. A null region
// makes the window rectangular again. Returns nonzero on success.
int SetWindowRgn(TWinControl* window, HRGN region, bool redraw);
