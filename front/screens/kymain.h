#pragma once
// The main cabin screen.
#include "Forms.h"

class TMainFrm : public TForm {
  public:
    TMainFrm();
    // The shape last given to the window (owned by the window), or null.
    const Region* WindowRegion = nullptr;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
};

extern TMainFrm* MainFrm;
