/*
 * Draws a scrolling list of text lines and tracks which one is selected. DrawList counts the rows
 * that fit the control's height into paintedRows_, and SetItemIndex and ScrollBy use that count to
 * decide when and how far the list may move, so they work from the last paint. A mouse press goes
 * through ItemAtPos to SetItemIndex.
 */
#include "Glist.h"

TGList::TGList(TWinControl* parent) : TGraphicControl(parent) {
    SetBounds(Left(), Top(), 121, 97);
}

void TGList::SetBorderStyle(TBorderStyle value) {
    if (value == borderStyle_) return;
    borderStyle_ = value;
    Invalidate();
}

void TGList::SetItemHeight(int value) {
    // A height of 0 would keep the row loop in DrawList from ever ending.
    if (value == itemHeight_ || value <= 0) return;
    itemHeight_ = value;
    Invalidate();
}

void TGList::SetItems(const TStrings& value) {
    items_.Assign(value);
    Invalidate();
}

void TGList::SetBullet(const TBitmap& value) {
    bullet_.Assign(&value);
    Invalidate();
}

void TGList::SetHiColor(TColor value) {
    if (value == hiColor_) return;
    hiColor_ = value;
    Invalidate();
}

void TGList::Clear() {
    topIndex_ = 0;
    itemIndex_ = 0;
    items_.Clear();
    Invalidate();
}

void TGList::SetItemIndex(int index) {
    if (index < 0) index = 0;
    if (index > items_.Count() - 1) index = items_.Count() - 1;
    if (index == itemIndex_) return;
    // Stored before any scrolling, because ScrollBy paints at once and must mark the new line.
    itemIndex_ = index;
    // Going down, the selection stops on the second-to-last painted row; going up, on the
    // first row.
    if (itemIndex_ > topIndex_ + paintedRows_ - 2) ScrollBy(1);
    if (itemIndex_ < topIndex_) ScrollBy(itemIndex_ - topIndex_);
    Invalidate();
}

void TGList::ScrollBy(int delta) {
    const int t = topIndex_ + delta;
    // The last line may rise to the second-to-last painted row and no further.
    if (t < 0 || t > items_.Count() - paintedRows_ + 1 || t == topIndex_) return;
    topIndex_ = t;
    // Drawn over what is there; the invalidation that follows has the parent clear it. A
    // hidden list leaves the parent's surface alone.
    if (Visible()) Paint();
}

int TGList::ItemAtPos(TPoint point) const {
    if (!ClientRect().Contains(point.X, point.Y)) return -1;
    TRect r{0, 0, Width(), itemHeight_};
    for (int i = topIndex_; i < items_.Count(); ++i) {
        if (r.Contains(point.X, point.Y)) return i;
        r.Top += itemHeight_;
        r.Bottom += itemHeight_;
    }
    return -1;
}

void TGList::DrawList(TCanvas& canvas) {
    canvas.Brush.Style = bsClear;
    canvas.Pen.Color = clBlack;
    canvas.Pen.Style = psSolid;
    canvas.Font = Font;
    // (The dashed outline a designer would show has no use here: the list is never designed.)
    if (borderStyle_ == bsSingle) canvas.Rectangle(0, 0, Width(), Height());
    // Rows past the last line count too, so the number depends on the heights alone: 97 pixels in
    // rows of 16 give 7, the last one pixel high.
    paintedRows_ = 0;
    for (int y = 0, k = 0; y < Height(); y += itemHeight_, ++k) {
        const int index = topIndex_ + k;
        DrawItem(canvas, index, index == itemIndex_, TRect{0, y, Width(), y + itemHeight_});
        ++paintedRows_;
    }
}

void TGList::DrawItem(TCanvas& canvas, int index, bool selected, const TRect& rect) {
    if (index >= items_.Count()) return;
    if (selected) {
        canvas.Font.Color = hiColor_;
        if (!bullet_.Empty()) canvas.Draw(rect.Left, rect.Top - 1, bullet_);
    } else {
        canvas.Font.Color = Font.Color;
    }
    // The indent applies whether or not the line is selected, so text does not shift when the
    // bullet moves.
    canvas.TextOut(rect.Left + bullet_.Width() + 1, rect.Top, items_[index]);
}

void TGList::Paint() {
    DrawList(Canvas());
}

void TGList::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TGraphicControl::MouseDown(button, shift, x, y);
    SetItemIndex(ItemAtPos({x, y}));
    Invalidate();
}

void TGList::DescribeAccessible(std::vector<TAccessible>& nodes) const {
    const TPoint origin = OriginInTopLevel();
    TAccessible list;
    list.role = TAccessible::List;
    list.name = SpokenName();
    list.bounds = Bounds(origin.X, origin.Y, Width(), Height());
    for (int i = 0; i < items_.Count(); ++i) {
        TAccessible line;
        line.role = TAccessible::ListItem;
        line.name = items_[i];
        line.selected = i == itemIndex_;
        line.bounds =
            Bounds(origin.X, origin.Y + (i - topIndex_) * itemHeight_, Width(), itemHeight_);
        // The name is copied to the list before the line is moved away below.
        if (line.selected) list.value = line.name;
        list.children.push_back(std::move(line));
    }
    nodes.push_back(std::move(list));
}
