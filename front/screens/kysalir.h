#pragma once
// The exit screen: a picture with a mouth and the buttons SI and NO that asks, each time
// the cabin is switched off, whether to leave the program. Shown modally; SI answers
// mrYes after a farewell, NO answers mrNo at once.
#include "Forms.h"
#include "HotImg.h"

#include <memory>

class TSalirFrm : public TForm {
  public:
    TSalirFrm();

    std::unique_ptr<THotImg> Hot;
    // Makes the mouth flicker while the dialog waits for an answer.
    std::unique_ptr<TTimer> Timer;

    // The screen point of the main screen's client origin; the dialog sits at a fixed
    // offset from it. The main screen sets it before each showing.
    int HostLeft = 0;
    int HostTop = 0;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormHide(TObject* Sender);
    void HotHit(TObject* Sender, const AnsiString& Id);
    void TimerTimer(TObject* Sender);

    void WndProc(TMessage& message) override;

  private:
    // Sizes the window to its picture and puts it over the main screen.
    void PlaceOverHost();
    void WMDisplayChange(TMessage& message);
};

extern TSalirFrm* SalirFrm;
