#pragma once
// TGList: a light list of text lines drawn straight onto the parent's surface, with no
// background and no scroll bar of its own. One line a row; the selected line is written in
// HiColor with the bullet picture at its left, and the list scrolls a row at a time so that
// the selection stays in view.
#include "Forms.h"
#include "Strings.h"

#include <vector>

class TGList : public TGraphicControl {
  public:
    // The system's highlight colour, the list's HiColor until told otherwise.
    static constexpr TColor DefaultHiColor = TColor(0x8000000D);

    explicit TGList(TWinControl* parent = nullptr);

    // Published, in the order a form stores and loads them.
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle value);
    int ItemHeight() const { return itemHeight_; }
    // Heights of 0 or below are ignored.
    void SetItemHeight(int value);
    // The lines. Adding lines directly neither repaints nor moves the selection.
    TStrings& Items() { return items_; }
    const TStrings& Items() const { return items_; }
    void SetItems(const TStrings& value);
    const TBitmap& Bullet() const { return bullet_; }
    void SetBullet(const TBitmap& value);
    TColor HiColor() const { return hiColor_; }
    void SetHiColor(TColor value);
    TFont Font;

    // The selected line: 0 when new or cleared, -1 after SetItemIndex on an empty list.
    int ItemIndex() const { return itemIndex_; }
    // The line shown in the first row.
    int TopIndex() const { return topIndex_; }
    // Rows drawn by the last paint, a partly visible last row included; 0 before any.
    int PaintedRows() const { return paintedRows_; }

    // Back to no lines, the first line selected and shown first.
    void Clear();
    // Selects a line, clamped to the list, scrolling so that it stays in view.
    void SetItemIndex(int index);
    // Moves the first row by Delta lines when that stays in range, and draws at once.
    void ScrollBy(int delta);
    // The line under a point of the control, or -1.
    int ItemAtPos(TPoint point) const;

    // Draws the frame and every row on the canvas.
    void DrawList(TCanvas& canvas);
    // One row: the line's text, indented by the bullet's width, and the bullet when selected.
    virtual void DrawItem(TCanvas& canvas, int index, bool selected, const TRect& rect);

    // The bullet's colours; empty when it has none.
    const std::vector<TColor>& Palette() const { return bullet_.Palette(); }

    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    // A list of its lines to a screen reader, the selected one marked; lines out of view
    // lie where they would be drawn.
    void DescribeAccessible(std::vector<TAccessible>& nodes) const override;

  private:
    TStringList items_;
    TBorderStyle borderStyle_ = bsNone;
    int itemHeight_ = 16;
    int itemIndex_ = 0;
    int topIndex_ = 0;
    int paintedRows_ = 0;
    TBitmap bullet_;
    TColor hiColor_ = DefaultHiColor;
};
