#pragma once
// The background window: the shaped, framed top-level window in which the screens are
// shown, dragged by the disc at its top-left corner.
#include "StdCtrls.h"
#include "kylib.h"

class TFondoFrm : public TBackForm {
  public:
    TFondoFrm();

    std::unique_ptr<TImage> Fondo;
    // The shape last given to the window (owned by the window), or null.
    const Region* WindowRegion = nullptr;
    // True while the viewer screen is the one shown.
    bool ViewerMode = false;

    void FormCreate(TObject* Sender);
    void FormKeyDown(TObject* Sender, unsigned& Key, TShiftState Shift);
    void FormShow(TObject* Sender);

    void ShowMainScreen() override;
    void ShowViewerScreen() override;

    void WndProc(TMessage& message) override;

  private:
    // Sizes, centres and shapes the window for the current mode.
    void ArrangeWindow();
    void WMNCHitTest(TMessage& message);
};

extern TFondoFrm* FondoFrm;
