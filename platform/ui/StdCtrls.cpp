/*
 * Draws pictures, panels, labels and push buttons, and keeps a button's pressed look in step with
 * the mouse. Painting reads the public fields afresh each time, so changing one shows only at the
 * next repaint. The 3D look comes from nested one-pixel edges, each drawn in the rectangle the
 * previous one returned. Painters share the canvas's font and brush: the font is set before text
 * is measured, and a brush cleared for text is made solid again afterwards.
 */
#include "StdCtrls.h"

#include <sstream>

namespace {

constexpr TColor kHighlight = clWhite;
constexpr TColor kLight = 0xE3DFE0 & 0xFFFFFF;
constexpr TColor kShadow = clGray;
constexpr TColor kDarkShadow = 0x404040;

// Draws a one-pixel 3D edge inside r and returns the rectangle within it.
TRect Edge(TCanvas& c, TRect r, TColor topLeft, TColor bottomRight) {
    // The top and left strips stop a pixel short, so the bottom-right colour owns the top-right
    // and bottom-left corners. For {0, 0, 10, 10} the top strip covers x 0 to 8, the right strip
    // covers x 9, and {1, 1, 9, 9} is returned.
    c.Brush = {topLeft, bsSolid};
    c.FillRect({r.Left, r.Top, r.Right - 1, r.Top + 1});
    c.FillRect({r.Left, r.Top, r.Left + 1, r.Bottom - 1});
    c.Brush = {bottomRight, bsSolid};
    c.FillRect({r.Left, r.Bottom - 1, r.Right, r.Bottom});
    c.FillRect({r.Right - 1, r.Top, r.Right, r.Bottom});
    return {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
}

TRect Bevel(TCanvas& c, TRect r, TBevelCut cut, int width) {
    if (cut == bvNone) return r;
    for (int k = 0; k < width; ++k)
        r = cut == bvRaised ? Edge(c, r, kHighlight, kShadow) : Edge(c, r, kShadow, kHighlight);
    return r;
}

// Starts with one empty line, so empty text still gives a line and a trailing break adds an empty
// one: "a\r\n\nb" becomes "a", "", "b".
std::vector<AnsiString> Lines(const AnsiString& text) {
    std::vector<AnsiString> lines(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char ch = text[i];
        if (ch == '\r' || ch == '\n') {
            if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            lines.emplace_back();
        } else {
            lines.back() += ch;
        }
    }
    return lines;
}

// Fills each line greedily, measuring with the canvas's current font. Splitting at whitespace
// drops leading spaces and turns runs of them into one.
std::vector<AnsiString> Wrap(TCanvas& c, const AnsiString& line, int width) {
    std::vector<AnsiString> out;
    std::istringstream words(line);
    AnsiString word, current;
    while (words >> word) {
        AnsiString candidate = current.empty() ? word : current + " " + word;
        // A word wider than the limit gets a line to itself and sticks out; it is never split.
        if (!current.empty() && c.TextWidth(candidate) > width) {
            out.push_back(current);
            current = word;
        } else {
            current = candidate;
        }
    }
    // Also runs when there were no words, so a blank line keeps its place in the label.
    out.push_back(current);
    return out;
}

} // namespace

// ---------------------------------------------------------------- TImage

TImage::TImage(TWinControl* parent) : TGraphicControl(parent) {
    SetBounds(0, 0, 105, 105);
}

void TImage::LoadFromFile(const AnsiString& fileName) {
    Picture.LoadFromFile(fileName);
    PictureChanged();
}

void TImage::PictureChanged() {
    // An empty picture leaves the control at its present size instead of shrinking it to nothing.
    if (AutoSize && !Picture.Empty()) SetBounds(Left(), Top(), Picture.Width(), Picture.Height());
    Invalidate();
}

void TImage::Paint() {
    if (Picture.Empty()) return;
    if (Stretch) {
        Canvas().StretchDraw(ClientRect(), Picture);
    } else if (Center) {
        // A picture larger than the control gets a negative offset and loses both sides alike: 125
        // wide in 105 starts at -10.
        Canvas().Draw((Width() - Picture.Width()) / 2, (Height() - Picture.Height()) / 2, Picture);
    } else {
        Canvas().Draw(0, 0, Picture);
    }
}

bool TImage::Opaque() const {
    if (Picture.Empty() || Picture.SeeThrough()) return false;
    // Center needs no case of its own: a picture at least as large as the control covers it from
    // either position.
    return Stretch || (Picture.Width() >= Width() && Picture.Height() >= Height());
}

// ---------------------------------------------------------------- TPanel

TPanel::TPanel(TWinControl* parent) : TWinControl(parent) {
    SetBounds(0, 0, 185, 41);
}

void TPanel::PaintBackground(const TRect& area) {
    // Copied at every background paint, so a change of the parent's colour is picked up then, and
    // a colour set on the panel itself is overwritten.
    if (ParentColor && Parent()) color_ = Parent()->Color();
    TWinControl::PaintBackground(area);
}

void TPanel::PaintWindow(const TRect& area) {
    (void)area;
    TCanvas& c = Canvas();
    TRect r = Bevel(c, ClientRect(), BevelOuter, BevelWidth);
    Bevel(c, r, BevelInner, BevelWidth);
    if (!Caption.empty()) {
        c.Font = Font;
        c.Brush.Style = bsClear;
        c.TextOut((Width() - c.TextWidth(Caption)) / 2, (Height() - c.TextHeight(Caption)) / 2,
                  Caption);
        c.Brush.Style = bsSolid;
    }
}

// ---------------------------------------------------------------- TLabel

TLabel::TLabel(TWinControl* parent) : TGraphicControl(parent) {
    SetBounds(0, 0, 65, 17);
}

void TLabel::SetCaption(const AnsiString& caption) {
    if (caption == Caption) return;
    Caption = caption;
    Invalidate();
}

void TLabel::Paint() {
    TCanvas& c = Canvas();
    c.Font = Font;
    if (!Transparent) {
        c.Brush = {Color(), bsSolid};
        c.FillRect(ClientRect());
    }
    c.Brush.Style = bsClear;
    std::vector<AnsiString> lines;
    for (const AnsiString& line : Lines(Caption)) {
        if (WordWrap) {
            // Each hard line is wrapped separately, so the caption's own breaks survive.
            for (auto& part : Wrap(c, line, Width())) lines.push_back(part);
        } else {
            lines.push_back(line);
        }
    }
    int y = 0;
    // One height for all lines, taken from a capital and a descender, keeps the spacing even and
    // gives blank lines their room.
    int h = c.TextHeight("Wg");
    for (const AnsiString& line : lines) {
        int w = c.TextWidth(line);
        int x = Alignment == taCenter         ? (Width() - w) / 2
                : Alignment == taRightJustify ? Width() - w
                                              : 0;
        c.TextOut(x, y, line);
        y += h;
    }
    c.Brush.Style = bsSolid;
}

// ---------------------------------------------------------------- TButton

TButton::TButton(TWinControl* parent) : TWinControl(parent) {
    SetBounds(0, 0, 75, 25);
}

void TButton::Click() {
    if (ModalResult != mrNone) {
        // Only the nearest enclosing form gets the result, and it has it before the inherited
        // click handling runs.
        for (TControl* p = Parent(); p; p = p->Parent())
            if (auto* form = dynamic_cast<TForm*>(p)) {
                form->SetModalResult(ModalResult);
                break;
            }
    }
    TWinControl::Click();
}

void TButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbLeft) {
        tracking_ = true;
        down_ = true;
        Invalidate();
    }
    TWinControl::MouseDown(button, shift, x, y);
}

void TButton::MouseMove(TShiftState shift, int x, int y) {
    if (tracking_) {
        // While the press lasts, sliding off the button lifts it and sliding back pushes it down
        // again; it repaints only when that changes.
        bool inside = ClientRect().Contains(x, y);
        if (inside != down_) {
            down_ = inside;
            Invalidate();
        }
    }
    TWinControl::MouseMove(shift, x, y);
}

void TButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbLeft && tracking_) {
        tracking_ = false;
        down_ = false;
        Invalidate();
    }
    TWinControl::MouseUp(button, shift, x, y);
}

bool TButton::DialogKey(unsigned key) {
    // Calling Click means the key sets the form's ModalResult too. A button with both flags
    // answers both keys.
    if ((key == VK_RETURN && Default) || (key == VK_ESCAPE && Cancel)) {
        Click();
        return true;
    }
    return false;
}

void TButton::PaintWindow(const TRect& area) {
    (void)area;
    TCanvas& c = Canvas();
    TRect r = ClientRect();
    if (Default) {
        c.Brush = {kDarkShadow, bsSolid};
        c.FrameRect(r);
        r = {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
    }
    if (down_) {
        c.Brush = {kShadow, bsSolid};
        c.FrameRect(r);
    } else {
        // The second edge nests in the first: a default button of 75 by 25 has its frame at the
        // rim, then edges in {1, 1, 74, 24} and {2, 2, 73, 23}.
        r = Edge(c, r, kHighlight, kDarkShadow);
        Edge(c, r, kLight, kShadow);
    }
    c.Font = Font;
    c.Brush.Style = bsClear;
    int shift = down_ ? 1 : 0;
    c.TextOut((Width() - c.TextWidth(Caption)) / 2 + shift,
              (Height() - c.TextHeight(Caption)) / 2 + shift, Caption);
    c.Brush.Style = bsSolid;
}
