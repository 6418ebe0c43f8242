#include "HotZone.h"

#include "kylib.h"

#include "Forms.h"
#include "SysUtils.h"

#include <algorithm>
#include <set>

namespace {
const TColor kOutlineColor = RGB(255, 0, 0);
const TColor kFocusColor = RGB(255, 255, 0);
// Every hot image draws the overlay, or none does.
bool overlay = false;
std::set<TCustomHotZone*>& Zones() {
    static std::set<TCustomHotZone*> zones;
    return zones;
}
// The desktop's button shadow and highlight, by their system colour numbers.
constexpr TColor clBtnShadow = TColor(0x80000010);
constexpr TColor clBtnHighlight = TColor(0x80000014);

bool Has(const THSRgn* rgn, std::uint8_t bits) {
    return (rgn->State & bits) != 0;
}
} // namespace

TCustomHotZone::TCustomHotZone(TWinControl* parent)
    : TGraphicControl(parent), repeatTimer_(std::make_unique<TTimer>()) {
    SetBounds(0, 0, 640, 480);
    repeatTimer_->SetEnabled(false);
    repeatTimer_->OnTimer = [this](TObject* sender) { RepeatTick(sender); };
    savedCursor_ = Cursor();
    Zones().insert(this);
}

TCustomHotZone::~TCustomHotZone() {
    Zones().erase(this);
}

// ---------------------------------------------------------------- properties

void TCustomHotZone::SetRegions(const TStrings& lines) {
    if (&lines != regions_.get()) regions_->Assign(lines);
    ForgetRegions();
    rgnList_->LoadFromStrings(*regions_);
    SetCursor(savedCursor_);
    // Two moves put the new regions in step with the pointer: the first from a point that
    // no screen's region holds, the second from where the pointer really is, which lights
    // and enters the region under it.
    MouseMove(0, 0, 0);
    TPoint at = ScreenToClient(Host().CursorPos());
    MouseMove(0, at.X, at.Y);
    Invalidate();
}

void TCustomHotZone::SetShowRegions(bool show) {
    showRegions_ = show;
    Invalidate();
}

void TCustomHotZone::ForgetRegions() {
    hoverRgn_ = nullptr;
    pressedRgn_ = nullptr;
    focusRgn_ = nullptr;
    pressed_ = false;
    // A repeat running on a region that is gone would tick for the next press.
    repeatTimer_->SetEnabled(false);
    ++listGeneration_;
}

void TCustomHotZone::Loaded() {
    TGraphicControl::Loaded();
    ForgetRegions();
    rgnList_->LoadFromStrings(*regions_);
}

// ---------------------------------------------------------------- region states

void TCustomHotZone::IncludeRegionState(const AnsiString& name, std::uint8_t bits) {
    ChangeRegionState(rgnList_->FindRegion(name), bits, scInclude);
}

void TCustomHotZone::ExcludeRegionState(const AnsiString& name, std::uint8_t bits) {
    ChangeRegionState(rgnList_->FindRegion(name), bits, scExclude);
}

void TCustomHotZone::SetRegionState(const AnsiString& name, std::uint8_t state) {
    ChangeRegionState(rgnList_->FindRegion(name), state, scAssign);
}

std::uint8_t TCustomHotZone::GetRegionState(const AnsiString& name) const {
    return rgnList_->GetRgnState(rgnList_->FindRegion(name));
}

void TCustomHotZone::SetAllRegionStates(std::uint8_t state) {
    for (int i = 0; i < rgnList_->Count(); ++i) {
        THSRgn* rgn = &rgnList_->Items(i);
        rgn->State = state;
        RefreshRegion(rgn);
    }
}

void TCustomHotZone::SetAllRegionCursors(TCursor cursor) {
    rgnList_->SetAllCursors(cursor);
}

TRect TCustomHotZone::GetRegionBounds(const AnsiString& name) const {
    return rgnList_->GetRegionBounds(name);
}

void TCustomHotZone::ChangeRegionState(THSRgn* rgn, std::uint8_t bits, TStateChange mode) {
    if (!rgn) return;
    switch (mode) {
    case scInclude:
        rgn->State |= bits;
        break;
    case scExclude:
        rgn->State &= static_cast<std::uint8_t>(~bits);
        break;
    case scAssign:
        rgn->State = bits;
        break;
    }
    RefreshRegion(rgn);
}

void TCustomHotZone::RefreshRegion(THSRgn* rgn) {
    if (!rgn) return;
    // Only rsLit counts here: a hover-lit region under the pointer shows unlit until the
    // pointer comes back onto it, which is what the screens' blinking lights rely on.
    DrawRegion(rgn, Has(rgn, rsLit));
    if (rgn == hoverRgn_) ApplyRegionCursor(rgn);
}

// ---------------------------------------------------------------- drawing

void TCustomHotZone::DrawRegion(const THSRgn* rgn, bool lit) {
    if (!rgn || !Visible()) return;
    const TRect box = rgn->Rgn->Bounds();
    if (lit) {
        if (!ImgHEmpty()) DrawImgHRect(box);
    } else {
        if (!ImgEmpty()) DrawImgRect(box);
        if (showRegions_) Canvas().FrameRgn(*rgn->Rgn, kOutlineColor);
    }
    DrawMarks(rgn);
}

bool TCustomHotZone::ShowsLit(const THSRgn* rgn) const {
    return Has(rgn, rsLit) || (rgn == hoverRgn_ && Has(rgn, rsHoverLit));
}

void TCustomHotZone::DrawMarks(const THSRgn* rgn) {
    TCanvas& canvas = Canvas();
    const TRect box = rgn->Rgn->Bounds();
    if (overlay) {
        // Its index in the image map and its name, inside its own box (a region drawn again
        // never covers another's label), under its outline.
        int index = 0;
        while (index < rgnList_->Count() && &rgnList_->Items(index) != rgn) ++index;
        canvas.Brush = {clBlack, bsSolid};
        canvas.Font.Name = "MS Sans Serif";
        canvas.Font.Height = -11;
        canvas.Font.Color = kOutlineColor;
        const AnsiString label = IntToStr(index) + " " + rgn->Name;
        const int x = box.Left + 2, y = box.Top + 1;
        canvas.TextRect(
            IntersectRect(Rect(x, y, x + canvas.TextWidth(label), y + canvas.TextHeight(label)),
                          box),
            x, y, label);
        canvas.FrameRgn(*rgn->Rgn, kOutlineColor);
    }
    if (focusShown_ && rgn == focusRgn_) {
        canvas.Brush = {kFocusColor, bsSolid};
        canvas.FrameRect(box);
        canvas.FrameRect(Rect(box.Left + 1, box.Top + 1, box.Right - 1, box.Bottom - 1));
    }
}

void TCustomHotZone::Paint() {
    if (!ImgEmpty()) DrawImgRect(ClientRect());
    TCanvas& canvas = Canvas();
    if (Designing()) {
        canvas.Brush = {clBtnShadow, bsSolid};
        canvas.FrameRect(ClientRect());
        canvas.Brush = {clBtnHighlight, bsSolid};
        canvas.FrameRect(Rect(1, 1, Width() - 1, Height() - 1));
        canvas.Brush.Style = bsClear;
        canvas.Font.Name = "MS Sans Serif";
        canvas.Font.SetSize(8);
        canvas.Font.Color = clRed;
    }
    if (showRegions_) {
        for (int i = 0; i < rgnList_->Count(); ++i) {
            const THSRgn& rgn = rgnList_->Items(i);
            canvas.FrameRgn(*rgn.Rgn, kOutlineColor);
            if (Designing()) {
                const TRect box = rgn.Rgn->Bounds();
                canvas.TextOut(box.Left + 1, box.Top + 1, rgn.Name);
            }
        }
    }
    // A region whose box lies outside the part being painted would draw nothing.
    const TRect clip = canvas.ClipRect();
    for (int i = 0; i < rgnList_->Count(); ++i) {
        const THSRgn* rgn = &rgnList_->Items(i);
        if (IntersectRect(rgn->Rgn->Bounds(), clip).IsEmpty()) continue;
        if (ShowsLit(rgn))
            DrawRegion(rgn, true);
        else
            DrawMarks(rgn);
    }
}

// ---------------------------------------------------------------- keyboard and readers

void TCustomHotZone::SetRegionLabels(std::vector<std::pair<AnsiString, AnsiString>> labels) {
    labels_ = std::move(labels);
}

std::vector<THSRgn*> TCustomHotZone::ClickableRegions() {
    std::vector<THSRgn*> regions;
    for (int i = 0; i < rgnList_->Count(); ++i)
        if (Has(&rgnList_->Items(i), rsActive)) regions.push_back(&rgnList_->Items(i));
    std::stable_sort(regions.begin(), regions.end(), [](const THSRgn* a, const THSRgn* b) {
        return a->Rgn->Bounds().Top < b->Rgn->Bounds().Top;
    });
    // Rows: a region whose middle lies within the height of a row's first region is beside
    // it, whatever its own top.
    std::vector<THSRgn*> ordered;
    for (std::size_t start = 0; start < regions.size();) {
        const TRect first = regions[start]->Rgn->Bounds();
        std::size_t end = start + 1;
        while (end < regions.size()) {
            const TRect r = regions[end]->Rgn->Bounds();
            if ((r.Top + r.Bottom) / 2 >= first.Bottom) break;
            ++end;
        }
        std::stable_sort(regions.begin() + start, regions.begin() + end,
                         [](const THSRgn* a, const THSRgn* b) {
                             return a->Rgn->Bounds().Left < b->Rgn->Bounds().Left;
                         });
        ordered.insert(ordered.end(), regions.begin() + start, regions.begin() + end);
        start = end;
    }
    return ordered;
}

void TCustomHotZone::MoveFocus(bool backwards) {
    const std::vector<THSRgn*> order = ClickableRegions();
    THSRgn* old = FocusedRgn();
    auto at = std::find(order.begin(), order.end(), old);
    THSRgn* next = nullptr;
    if (!order.empty()) {
        if (at == order.end())
            next = backwards ? order.back() : order.front();
        else if (backwards)
            next = at == order.begin() ? order.back() : *(at - 1);
        else
            next = at + 1 == order.end() ? order.front() : *(at + 1);
    }
    focusRgn_ = next;
    focusShown_ = true;
    if (old) DrawRegion(old, ShowsLit(old));
    if (next) DrawMarks(next);
}

std::optional<TPoint> TCustomHotZone::PointIn(const THSRgn& rgn) const {
    for (const TRect& r : rgn.Rgn->Rects()) {
        const TPoint p{(r.Left + r.Right - 1) / 2, (r.Top + r.Bottom - 1) / 2};
        if (rgnList_->RegionAt(p.X, p.Y) == &rgn) return p;
    }
    return std::nullopt;
}

bool TCustomHotZone::ClickRegion(const AnsiString& name) {
    const THSRgn* rgn = rgnList_->FindRegion(name);
    TWinControl* top = TopLevel();
    if (!rgn || !top || !Showing()) return false;
    const auto p = PointIn(*rgn);
    if (!p) return false;
    const TPoint at = ClientToScreen(*p);
    for (auto kind : {TInputEvent::MouseMove, TInputEvent::MouseDown, TInputEvent::MouseUp}) {
        TInputEvent e{kind};
        e.x = at.X;
        e.y = at.Y;
        e.pointer = at;
        e.button = mbLeft;
        e.shift = kind == TInputEvent::MouseDown ? TShiftState(ssLeft) : TShiftState(0);
        e.window = top;
        Application->PostInput(e);
    }
    return true;
}

void TCustomHotZone::SetRegionOverlay(bool on) {
    overlay = on;
    for (TCustomHotZone* zone : Zones()) zone->Invalidate();
}

bool TCustomHotZone::RegionOverlay() {
    return overlay;
}

void TCustomHotZone::DescribeAccessible(std::vector<TAccessible>& nodes) const {
    auto* self = const_cast<TCustomHotZone*>(this);
    const TPoint origin = OriginInTopLevel();
    for (THSRgn* rgn : self->ClickableRegions()) {
        TAccessible button;
        button.role = TAccessible::Button;
        button.name = rgn->Name;
        for (const auto& [region, label] : labels_)
            if (AnsiSameText(region, rgn->Name)) button.name = label;
        const TRect box = rgn->Rgn->Bounds();
        button.bounds = Bounds(origin.X + box.Left, origin.Y + box.Top, box.Width(), box.Height());
        button.focused = rgn == FocusedRgn();
        button.pressed = Has(rgn, rsLit) || rgn == pressedRgn_;
        button.press = [self, name = rgn->Name] { self->ClickRegion(name); };
        nodes.push_back(std::move(button));
    }
}

// ---------------------------------------------------------------- pointer

void TCustomHotZone::ApplyRegionCursor(const THSRgn* rgn) {
    if (Has(rgn, rsOwnCursor)) {
        if (Cursor() != rgn->Cursor) {
            savedCursor_ = Cursor();
            SetCursor(rgn->Cursor);
        }
    } else if (Cursor() != savedCursor_) {
        SetCursor(savedCursor_);
    }
}

void TCustomHotZone::SetRegionHover(THSRgn* rgn, bool over) {
    if (!rgn || !Has(rgn, rsActive)) return;
    // Enabling starts the count again, so a repeat resumes a full RepDelay after the
    // pointer comes back.
    if (rgn == pressedRgn_ && Has(rgn, rsRepeat)) repeatTimer_->SetEnabled(over);
    if (over) {
        if (Has(rgn, rsHoverLit | rsLit) || pressed_) DrawRegion(rgn, true);
        ApplyRegionCursor(rgn);
    } else {
        if (!Has(rgn, rsLit)) DrawRegion(rgn, false);
        if (Cursor() != savedCursor_ && !pressed_) SetCursor(savedCursor_);
    }
}

void TCustomHotZone::Fire(const THotNotifyEvent& event, const THSRgn* rgn) {
    // The handler gets its own copy of the name: it may rebuild the regions.
    if (event && Has(rgn, rsActive)) event(this, AnsiString(rgn->Name));
}

void TCustomHotZone::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TGraphicControl::MouseDown(button, shift, x, y);
    if (button == mbRight) return;
    THSRgn* rgn = rgnList_->RegionAt(x, y);
    hoverRgn_ = rgn;
    pressedRgn_ = rgn;
    // Off every region the control is in hover mode, even when another button still holds
    // a press: no release would end that press any more.
    pressed_ = rgn != nullptr;
    if (!rgn) return;
    if (!Has(rgn, rsActive)) return;
    if (Has(rgn, rsRepeat)) {
        repeatTimer_->SetInterval(repDelay_);
        repeatTimer_->SetEnabled(true);
    }
    // The wait dispatches messages: a release, a repeat tick, even a new region text may
    // come before OnHit, so the name is taken now.
    const AnsiString name = rgn->Name;
    if (clickDelay_ > 0) {
        const unsigned generation = listGeneration_;
        DrawRegion(rgn, true);
        DelayWithMessages(clickDelay_);
        if (generation == listGeneration_) DrawRegion(rgn, false);
    }
    if (OnHit) OnHit(this, name);
}

void TCustomHotZone::MouseMove(TShiftState shift, int x, int y) {
    TGraphicControl::MouseMove(shift, x, y);
    if (rgnList_->Count() == 0) return;
    THSRgn* rgn = rgnList_->RegionAt(x, y);
    if (pressed_) {
        // Only the pressed region answers during a press, and silently.
        if (rgn == pressedRgn_ && hoverRgn_ != pressedRgn_)
            SetRegionHover(pressedRgn_, true);
        else if (rgn != pressedRgn_ && hoverRgn_ == pressedRgn_)
            SetRegionHover(pressedRgn_, false);
        hoverRgn_ = rgn;
        return;
    }
    const unsigned generation = listGeneration_;
    if (rgn) {
        if (rgn != hoverRgn_) {
            if (THSRgn* old = hoverRgn_) {
                SetRegionHover(old, false);
                Fire(OnLeave, old);
                if (generation != listGeneration_) return;
            }
            SetRegionHover(rgn, true);
            hoverRgn_ = rgn;
            Fire(OnEnter, rgn);
            if (generation != listGeneration_) return;
        }
        Fire(OnOver, rgn);
    } else if (THSRgn* old = hoverRgn_) {
        SetRegionHover(old, false);
        Fire(OnLeave, old);
        if (generation == listGeneration_) hoverRgn_ = nullptr;
    }
}

void TCustomHotZone::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (button != mbRight && pressedRgn_) {
        THSRgn* rgn = pressedRgn_;
        // Stopped whatever the region's bits say now: a handler may have taken rsRepeat off
        // during the press, and a timer left running would tick for the next press.
        repeatTimer_->SetEnabled(false);
        pressed_ = rgn == hoverRgn_;
        if (Has(rgn, rsActive)) {
            if (!Has(rgn, rsHoverLit))
                SetRegionHover(rgn, false);
            else if (!pressed_ && Cursor() != savedCursor_)
                SetCursor(savedCursor_);
        }
        if (OnHitUp) OnHitUp(this, AnsiString(rgn->Name));
        pressed_ = false;
        pressedRgn_ = nullptr;
    }
    TGraphicControl::MouseUp(button, shift, x, y);
}

void TCustomHotZone::DblClick() {
    TGraphicControl::DblClick();
    if (OnDblHit && hoverRgn_) OnDblHit(this, AnsiString(hoverRgn_->Name));
}

void TCustomHotZone::MouseLeave() {
    TGraphicControl::MouseLeave();
    // A press ends only at its release, wherever the pointer goes meanwhile.
    if (pressedRgn_ || !hoverRgn_) return;
    THSRgn* old = hoverRgn_;
    SetRegionHover(old, false);
    const unsigned generation = listGeneration_;
    Fire(OnLeave, old);
    if (generation == listGeneration_) hoverRgn_ = nullptr;
}

void TCustomHotZone::RepeatTick(TObject*) {
    if (pressedRgn_ && OnHit) OnHit(this, AnsiString(pressedRgn_->Name));
}
