#pragma once
// TMarquee: a short text shown as a dot-matrix LED display. Ten rows of square pips; each
// character cell is five pips wide plus a blank column. A new text replaces the old one at
// once or arrives through an animated effect; the same display can show a progress bar with
// its percentage.
#include "Controls.h"
#include "MarqueeGlyphs.h"
#include "StdCtrls.h"

#include <array>
#include <cstdint>
#include <vector>

enum TAnimationSpeed { anSlow, anMedium, anFast };
enum TPixelAppearance { paFlat, paInset, paRaised };
enum TDrawMode {
    dmRandom,
    dmNormal,
    dmSlide,
    dmVerticalSlide,
    dmSlideChase,
    dmWipe,
    dmNewWhite,
    dmRunLeft,
    dmRunRight,
    dmChaseLeft,
    dmChaseRight,
    dmPopUp,
    dmPaintRandom,
    dmPopUpNew,
    dmPopDownNew,
    dmPopDown
};

// Pip rows of the whole matrix width, [row][column]; a byte is lit when not zero.
constexpr int MarqueeRows = 10;
constexpr int MarqueeMaxCells = 40;
constexpr int MarqueeMaxColumns = 6 * MarqueeMaxCells;
using TPipMatrix = std::array<std::array<std::uint8_t, MarqueeMaxColumns>, MarqueeRows>;

// The unit-wide glyph table: codes 0..255, filled by the first marquee to finish loading.
bool GlyphTableReady();
const TGlyph& GlyphOf(unsigned char code);
// Forgets the table, so that the next marquee to finish loading fills it again (tests).
void ForgetGlyphTable();

// True while one marquee's effect pauses between two frames; a nested effect then runs
// without pauses.
bool DelayBusy();

// Permutes the list in place: all but the last count div 50 values go to slots drawn at
// random until an empty one comes up; those last few fill the lowest empty slots, in order.
void RandomPermutation(std::vector<int>& list);

class TMarquee : public TGraphicControl {
  public:
    explicit TMarquee(TWinControl* owner = nullptr);

    // Published, in the order a form stores and loads them.
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment value);
    TAnimationSpeed AnimationSpeed() const { return animationSpeed_; }
    void SetAnimationSpeed(TAnimationSpeed value) { animationSpeed_ = value; }
    TDrawMode AnimationStyle() const { return animationStyle_; }
    void SetAnimationStyle(TDrawMode value) { animationStyle_ = value; }
    TColor BrightColor() const { return brightColor_; }
    void SetBrightColor(TColor value);
    const AnsiString& Caption() const { return caption_; }
    void SetCaption(const AnsiString& value);
    int CodePage() const { return codePage_; }
    void SetCodePage(int value) { codePage_ = value; }
    TColor DimColor() const { return dimColor_; }
    void SetDimColor(TColor value);
    // The display's own switch, apart from the platform control's enabled state.
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value) { enabled_ = value; }
    int MaxChars() const { return maxChars_; }
    void SetMaxChars(int value);
    int PipSize() const { return pipSize_; }
    void SetPipSize(int value);
    bool ShowProgressPercent() const { return showProgressPercent_; }
    void SetShowProgressPercent(bool value) { showProgressPercent_ = value; }
    TPixelAppearance Pixel3D() const { return pixel3D_; }
    void SetPixel3D(TPixelAppearance value) { pixel3D_ = value; }
    int Progress() const { return progress_; }
    void SetProgress(int value);
    int ProgressMax() const { return progressMax_; }
    void SetProgressMax(int value);
    bool RedrawIfUnchanged() const { return redrawIfUnchanged_; }
    void SetRedrawIfUnchanged(bool value) { redrawIfUnchanged_ = value; }
    bool MechanicalEffect() const { return mechanicalEffect_; }
    void SetMechanicalEffect(bool value) { mechanicalEffect_ = value; }

    // Raised by each full repaint before the pips are drawn.
    TNotifyEvent OnPaint;

    // Shows TargetPips through the effect that AnimationStyle names, to its end.
    void Animate();

    void Loaded() override;
    void Paint() override;
    // A label to a screen reader, saying what the display shows.
    void DescribeAccessible(std::vector<TAccessible>& nodes) const override;

    // What the display is made of, for its owner and for tests.
    int CellCount() const { return cellCount_; }
    int ColumnCount() const { return columnCount_; }
    int DotSize() const { return dotSize_; }
    int LeftMargin() const { return leftMargin_; }
    int TopMargin() const { return topMargin_; }
    const AnsiString& DisplayText() const { return displayText_; }
    const AnsiString& ShownText() const { return shownText_; }
    const TPipMatrix& TargetPips() const { return targetPips_; }
    const TPipMatrix& FramePips() const { return framePips_; }
    const TPipMatrix& ShownPips() const { return shownPips_; }

  protected:
    void UpdateLayout();
    void RenderText(const AnsiString& text);
    void RenderProgress(int value);
    void ShowNow();
    void ShowFrame();
    void PaintPips();
    void ClearBackground();
    void DrawPip(int x, int y, bool lit);

    // The effects, each run to its end; MarqueeEffects.cpp.
    void StepDelay();
    void Step();
    void Slide();
    void VerticalSlide();
    void SlideChase();
    void Wipe();
    void NewWhite();
    void RunLeft();
    void RunRight();
    void ChaseLeft();
    void ChaseRight();
    void PopUp();
    void PaintRandom();
    void PopUpNew();
    void PopDownNew();
    void PopDown();

    // Matrix moves shared by the effects; columns are pip columns of the display.
    void ShiftCellsRight(int row, int fromTargetCell);
    void ShiftCellsLeft(int row, int fromTargetCell);
    void ShiftColumnUp(int column, int fromTargetRow);
    void ShiftColumnDown(int column, int fromTargetRow);
    void CopyTargetCell(int cell);
    std::vector<bool> ChangedCells() const;

    bool enabled_ = true;
    bool showProgressPercent_ = true;
    bool recolorLit_ = false;
    bool fullRedraw_ = true;
    TColor brightColor_ = clAqua;
    TColor dimColor_ = clNavy;
    int progress_ = 0;
    int progressMax_ = 0;
    TPixelAppearance pixel3D_ = paFlat;
    TAnimationSpeed animationSpeed_ = anFast;
    int codePage_ = 0;
    int pipSize_ = 3;
    int dotSize_ = 2;
    int leftMargin_ = 0;
    int topMargin_ = 0;
    int columnCount_ = 0;
    int maxChars_ = 0;
    int cellCount_ = 0;
    TAlignment alignment_ = taRightJustify;
    AnsiString caption_;
    AnsiString displayText_;
    AnsiString shownText_;
    TPipMatrix targetPips_{};
    TPipMatrix framePips_{};
    TPipMatrix shownPips_{};
    bool redrawIfUnchanged_ = false;
    bool mechanicalEffect_ = false;
    TDrawMode animationStyle_ = dmNormal;
    // TargetPips holds a text rendered before the glyph table was filled.
    bool renderedBlank_ = false;
};
