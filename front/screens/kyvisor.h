#pragma once
// The viewer screen.
#include "Forms.h"

class TVisorFrm : public TForm {
  public:
    TVisorFrm();
    // The shape last given to the window (owned by the window), or null.
    const Region* WindowRegion = nullptr;

    // Lays the viewer out for the screen's width: the large layout on screens at least
    // 800 pixels wide, the small one otherwise.
    void ArrangeViewer();
    void FormShow(TObject* Sender);
};

extern TVisorFrm* VisorFrm;
