#pragma once
// The main cabin screen: a cabin the user switches on and off. Switching it on plays a
// start-up in which the five section labels light one by one; then UP and DOWN move a
// ball beside one of the sections, a lever opens it, an eye and fifteen lights blink at
// random and an LED clock shows the time since the program started. Switching it off
// darkens it and asks, on the exit screen, whether to leave.
#include "Forms.h"
#include "GifAnimator.h"
#include "HotImg.h"
#include "Marquee.h"

#include <cstdint>
#include <memory>

class TMainFrm : public TForm {
  public:
    TMainFrm();

    std::unique_ptr<THotImg> Hot;
    // The heartbeat: the start-up steps, the blinking and the clock.
    std::unique_ptr<TTimer> Timer;
    // The ball beside the selected section label.
    std::unique_ptr<TRxGIFAnimator> Bola;
    // The selected section's picture on the monitor, one frame a section.
    std::unique_ptr<TRxGIFAnimator> Temas;
    std::unique_ptr<TMarquee> Reloj;
    // The shape last given to the window (owned by the window), or null.
    const Region* WindowRegion = nullptr;
    // 0 off, 1 to 6 starting up, 7 ready.
    std::uint8_t PowerState = 0;
    // 0 nothing selected, 1 to 5 the section label beside the ball.
    int Selection = 0;
    // False while creation applies the first, silent, power-off.
    bool Created = false;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormHide(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void HotHit(TObject* Sender, const AnsiString& Id);
    void TimerTimer(TObject* Sender);

  private:
    void ApplyPowerState();
    // Places the ball and sets the monitor's picture for the selection.
    void ShowSelection();
    // Gives a light of the tick its state, drawing it only where that changes.
    void Blink(const AnsiString& light, std::uint8_t state);
};

extern TMainFrm* MainFrm;
