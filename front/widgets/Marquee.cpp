/*
 * Renders a caption or a progress bar as a matrix of pips and draws it, at once or through an
 * effect. RenderText and RenderProgress fill targetPips_, the picture wanted; ShowNow copies it to
 * framePips_, and ShowFrame normally draws just the pips that differ from shownPips_, the picture
 * last drawn. A repaint draws framePips_ anew. Character shapes come from one glyph table shared
 * by all marquees, and ShowFrame draws nothing until Loaded has filled it. UpdateLayout has to run
 * before rendering, since it settles the cell and column counts.
 */
#include "Marquee.h"

#include "CodePage.h"
#include "Random.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace {

// Shared by every marquee and kept to the end of the program; it stays blank until the
// first marquee finishes loading and says which code page it wants.
std::array<TGlyph, 256> glyphTable{};
bool glyphTableReady = false;

} // namespace

bool GlyphTableReady() {
    return glyphTableReady;
}

const TGlyph& GlyphOf(unsigned char code) {
    return glyphTable[code];
}

// After this ShowFrame draws nothing until the next marquee to run Loaded fills the table again,
// by its own code page.
void ForgetGlyphTable() {
    glyphTable = {};
    glyphTableReady = false;
}

// ---------------------------------------------------------------- construction and loading

TMarquee::TMarquee(TWinControl* owner) : TGraphicControl(owner) {
    SetColor(clBlack);
    Canvas().Pen.Width = 1;
    Canvas().Brush.Style = bsSolid;
    UpdateLayout();
}

void TMarquee::Loaded() {
    TGraphicControl::Loaded();
    if (!glyphTableReady) {
        // A code page of 0 takes the system's ANSI page. Only 1250 selects the central glyphs; any
        // other page gets the western ones, and marquees loaded later share that choice whatever
        // their own page is.
        if (codePage_ == 0) codePage_ = static_cast<int>(GetACP());
        const TGlyphHalf& upper = codePage_ == 1250 ? CentralGlyphs() : WesternGlyphs();
        std::copy(LowerGlyphs().begin(), LowerGlyphs().end(), glyphTable.begin());
        std::copy(upper.begin(), upper.end(), glyphTable.begin() + 128);
        glyphTableReady = true;
    }
    // A caption given while loading was rendered with the blank table, and perhaps laid out
    // before the pip size it was stored with. ShownText records it, so setting the same text
    // again would change nothing: lay it out and render it again now that there are glyphs.
    if (renderedBlank_) {
        renderedBlank_ = false;
        shownText_.clear();
        const AnsiString caption = caption_;
        SetCaption(caption);
    }
}

// ---------------------------------------------------------------- properties

void TMarquee::SetAlignment(TAlignment value) {
    alignment_ = value;
    AnsiString caption = caption_;
    SetCaption(caption);
}

void TMarquee::SetBrightColor(TColor value) {
    brightColor_ = value;
    // Only lit pips carry this colour, so the next frame need not clear the background.
    recolorLit_ = true;
    ShowNow();
}

void TMarquee::SetDimColor(TColor value) {
    dimColor_ = value;
    fullRedraw_ = true;
    ShowNow();
}

void TMarquee::SetCaption(const AnsiString& newValue) {
    const AnsiString value = newValue; // the caller may hand us our own caption
    UpdateLayout();
    caption_ = value.substr(0, MarqueeMaxCells);
    const int n = cellCount_;
    const int length = static_cast<int>(value.size());
    AnsiString text;
    if (alignment_ == taLeftJustify) {
        text = caption_.substr(0, static_cast<std::size_t>(n));
    } else {
        // An over-long caption shows its beginning, whichever side it is aligned to.
        int pad = alignment_ == taCenter ? (n - length) / 2 : n - length;
        // With 20 cells and a caption of 5, centring pads by 15 / 2 = 7 and right alignment by 15.
        // A caption longer than the cells gives no positive pad and is cut instead.
        if (pad > 0)
            text = AnsiString(static_cast<std::size_t>(pad), ' ') + value;
        else
            text = value.substr(0, static_cast<std::size_t>(n));
    }
    displayText_ = text.substr(0, MarqueeMaxCells);
    // Unchanged text skips both rendering and the effect unless redrawIfUnchanged_ is set.
    if (redrawIfUnchanged_ || displayText_ != shownText_) {
        RenderText(displayText_);
        Animate();
        shownText_ = displayText_;
    }
}

void TMarquee::SetMaxChars(int value) {
    // The matrices hold 40 cells; a wider request gets all of them.
    value = std::clamp(value, 0, MarqueeMaxCells);
    cellCount_ = value;
    // Kept besides cellCount_ because 0 has a meaning of its own: UpdateLayout then works out the
    // cells from the width.
    maxChars_ = value;
    if (pipSize_ < 2) {
        pipSize_ = 2;
        dotSize_ = 1;
    }
    UpdateLayout();
    targetPips_ = {};
    framePips_ = {};
    shownPips_ = {};
    fullRedraw_ = true;
    ShowNow();
}

void TMarquee::SetPipSize(int value) {
    pipSize_ = value;
    dotSize_ = value - 1;
    Canvas().Pen.Width = 1;
    UpdateLayout();
    Animate();
}

void TMarquee::SetProgress(int value) {
    if (value == progress_) return;
    RenderProgress(value);
    Animate();
    progress_ = value;
}

void TMarquee::SetProgressMax(int value) {
    progressMax_ = value;
    // Whatever Progress comes next differs from this, so it always draws.
    progress_ = -1;
}

// ---------------------------------------------------------------- layout and rendering

void TMarquee::UpdateLayout() {
    if (maxChars_ == 0) {
        // Below 2 there would be no room for a dot and its gap, and 0 would make the division
        // below fail.
        if (pipSize_ < 2) {
            pipSize_ = 2;
            dotSize_ = 1;
        }
        // A cell is 6 columns, 5 for the glyph and 1 blank. At a width of 200 and a pip size of 3
        // a cell takes 18 pixels, so 11 fit, giving 66 columns and a left margin of (200 - 198) /
        // 2 + 1 = 2.
        cellCount_ = std::clamp(Width() / (6 * pipSize_), 0, MarqueeMaxCells);
    }
    leftMargin_ = std::max(0, (Width() - 6 * pipSize_ * cellCount_) / 2 + 1);
    columnCount_ = 6 * cellCount_;
    topMargin_ = std::max(0, (Height() - MarqueeRows * pipSize_) / 2 + 1);
}

void TMarquee::RenderText(const AnsiString& text) {
    // Tells Loaded that this text was rendered from the blank table and has to be rendered again.
    renderedBlank_ = !glyphTableReady && !text.empty();
    targetPips_ = {};
    const std::size_t cells = std::min<std::size_t>(text.size(), MarqueeMaxCells);
    for (std::size_t p = 0; p < cells; ++p) {
        // The cast keeps characters above 127 from becoming negative indexes. Bit 4 of a glyph row
        // is its leftmost column, so the character at p = 2 fills columns 12 to 16 and leaves 17
        // dark.
        const TGlyph& glyph = glyphTable[static_cast<unsigned char>(text[p])];
        for (int r = 0; r < MarqueeRows; ++r)
            for (int i = 0; i < 5; ++i) targetPips_[r][6 * p + i] = (glyph[r] >> (4 - i)) & 1;
    }
}

void TMarquee::RenderProgress(int value) {
    // Without a positive maximum there is nothing to divide by, so the target picture stays as it
    // was.
    if (progressMax_ < 1) return;
    const int w = columnCount_;
    // Wide enough that no value overflows on the way to its percentage.
    const std::int64_t lit = std::int64_t{w} * value / progressMax_;
    const std::int64_t percent =
        std::clamp<std::int64_t>(std::int64_t{value} * 100 / progressMax_, 0, 100);
    for (int i = 0; i < w; ++i)
        for (int r = 0; r < MarqueeRows; ++r) targetPips_[r][i] = i <= lit ? 1 : 0;
    if (!showProgressPercent_) return;
    char s[8];
    std::snprintf(s, sizeof s, "%2.2d%%", static_cast<int>(percent));
    const int length = static_cast<int>(std::char_traits<char>::length(s));
    const int start = (w - 6 * length) / 2;
    for (int k = 1; k <= length; ++k) {
        const TGlyph& glyph = glyphTable[static_cast<unsigned char>(s[k - 1])];
        for (int r = 0; r < MarqueeRows; ++r)
            for (int i = 0; i <= 4; ++i) {
                // Bit 0 is the rightmost column, so i counts leftwards. With 66 columns and the
                // text 05%, start is (66 - 18) / 2 = 24 and the first glyph covers columns 26 to
                // 30.
                const int column = start + 6 * k - i;
                // Glyph pips are inverted, which keeps the digits readable over both the lit and
                // the dark part of the bar. Columns off the matrix are skipped when it is narrower
                // than the text.
                if ((glyph[r] >> i) & 1 && column >= 0 && column < w)
                    targetPips_[r][column] = targetPips_[r][column] ? 0 : 1;
            }
    }
}

// ---------------------------------------------------------------- drawing

void TMarquee::Animate() {
    if (!enabled_ || !Visible()) return;
    TDrawMode style = animationStyle_;
    // dmPopDown is left out of the random choice.
    if (style == dmRandom) style = static_cast<TDrawMode>(1 + Random(14));
    switch (style) {
    case dmRandom:
    case dmNormal:
        ShowNow();
        break;
    case dmSlide:
        Slide();
        break;
    case dmVerticalSlide:
        VerticalSlide();
        break;
    case dmSlideChase:
        SlideChase();
        break;
    case dmWipe:
        Wipe();
        break;
    case dmNewWhite:
        NewWhite();
        break;
    case dmRunLeft:
        RunLeft();
        break;
    case dmRunRight:
        RunRight();
        break;
    case dmChaseLeft:
        ChaseLeft();
        break;
    case dmChaseRight:
        ChaseRight();
        break;
    case dmPopUp:
        PopUp();
        break;
    case dmPaintRandom:
        PaintRandom();
        break;
    case dmPopUpNew:
        PopUpNew();
        break;
    case dmPopDownNew:
        PopDownNew();
        break;
    case dmPopDown:
        PopDown();
        break;
    }
}

void TMarquee::ShowNow() {
    for (int r = 0; r < MarqueeRows; ++r)
        std::copy_n(targetPips_[r].begin(), columnCount_, framePips_[r].begin());
    ShowFrame();
}

void TMarquee::ShowFrame() {
    // Returning here leaves recolorLit_ and fullRedraw_ as they are, so a redraw they ask for
    // stays pending for a later frame.
    if (!enabled_ || !Visible() || !glyphTableReady) return;
    const int w = columnCount_;
    auto draw = [this](int x, int y, bool lit) {
        DrawPip(leftMargin_ + x * pipSize_, topMargin_ + y * pipSize_, lit);
    };
    if (recolorLit_) {
        recolorLit_ = false;
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < MarqueeRows; ++y) {
                shownPips_[y][x] = framePips_[y][x];
                if (framePips_[y][x]) draw(x, y, true);
            }
    } else if (fullRedraw_) {
        ClearBackground();
        fullRedraw_ = false;
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < MarqueeRows; ++y) {
                shownPips_[y][x] = framePips_[y][x];
                draw(x, y, framePips_[y][x] != 0);
            }
    } else {
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < MarqueeRows; ++y)
                if (framePips_[y][x] != shownPips_[y][x]) {
                    shownPips_[y][x] = framePips_[y][x];
                    draw(x, y, framePips_[y][x] != 0);
                }
    }
}

void TMarquee::PaintPips() {
    if (!enabled_ || !Visible()) return;
    // Width and Height may have changed since the last layout, and the pip positions depend on
    // both.
    UpdateLayout();
    ClearBackground();
    for (int x = 0; x < columnCount_; ++x)
        for (int y = 0; y < MarqueeRows; ++y)
            DrawPip(leftMargin_ + x * pipSize_, topMargin_ + y * pipSize_, framePips_[y][x] != 0);
}

void TMarquee::ClearBackground() {
    Canvas().Brush.Color = Color();
    Canvas().FillRect(TRect{0, 0, Width(), Height()});
}

void TMarquee::DrawPip(int x, int y, bool lit) {
    const TColor color = lit ? brightColor_ : dimColor_;
    TCanvas& canvas = Canvas();
    // At a pip size of 2 the dot is a single pixel. Otherwise Rectangle leaves out its right and
    // bottom edges, so a pip size of 4 gives 3-pixel dots with a gap of 1.
    if (pipSize_ == 2) {
        canvas.SetPixel(x, y, color);
        return;
    }
    canvas.Brush.Color = color;
    canvas.Pen.Color = color;
    canvas.Rectangle(x, y, x + dotSize_, y + dotSize_);
}

void TMarquee::Paint() {
    if (OnPaint) OnPaint(this);
    PaintPips();
}

void TMarquee::DescribeAccessible(std::vector<TAccessible>& nodes) const {
    const TPoint origin = OriginInTopLevel();
    TAccessible label;
    label.role = TAccessible::Label;
    label.name = SpokenName();
    // The caption is handed over as text, since the drawn pips mean nothing to a screen reader.
    label.value = Caption();
    label.bounds = Bounds(origin.X, origin.Y, Width(), Height());
    nodes.push_back(std::move(label));
}
