#pragma once
// The standard controls the dialogs are made of: picture, panel, label and push button.
#include "Forms.h"

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TBevelCut { bvNone, bvLowered, bvRaised };

// Shows a bitmap; with AutoSize it takes the bitmap's size.
class TImage : public TGraphicControl {
  public:
    explicit TImage(TWinControl* parent = nullptr);
    TBitmap Picture;
    bool AutoSize = false;
    bool Stretch = false;
    bool Center = false;
    // Reads the picture (raising the reading error) and repaints.
    void LoadFromFile(const AnsiString& fileName);
    // Call after changing Picture directly.
    void PictureChanged();
    void Paint() override;
    // A picture without see-through pixels that covers the control, stretched or at its size.
    bool Opaque() const override;
};

// A raised or lowered box holding other controls.
class TPanel : public TWinControl {
  public:
    explicit TPanel(TWinControl* parent = nullptr);
    TBevelCut BevelInner = bvNone;
    TBevelCut BevelOuter = bvRaised;
    int BevelWidth = 1;
    AnsiString Caption;
    TFont Font;
    // Takes the parent's colour when set.
    bool ParentColor = false;

  protected:
    void PaintBackground(const TRect& area) override;
    void PaintWindow(const TRect& area) override;
};

// Text on the parent's background; lines break at carriage returns and line feeds, and
// at spaces when WordWrap is set.
class TLabel : public TGraphicControl {
  public:
    explicit TLabel(TWinControl* parent = nullptr);
    AnsiString Caption;
    TFont Font;
    TAlignment Alignment = taLeftJustify;
    bool WordWrap = false;
    bool Transparent = true;
    void SetCaption(const AnsiString& caption);
    void Paint() override;
};

// A push button. Clicking it sets its form's ModalResult when it has one; the default
// button also answers Return, the cancel button Escape.
class TButton : public TWinControl {
  public:
    explicit TButton(TWinControl* parent = nullptr);
    AnsiString Caption;
    TFont Font;
    bool Default = false;
    bool Cancel = false;
    TModalResult ModalResult = mrNone;

    void Click() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    bool DialogKey(unsigned key) override;

  protected:
    void PaintWindow(const TRect& area) override;

  private:
    bool down_ = false;
    bool tracking_ = false;
};
