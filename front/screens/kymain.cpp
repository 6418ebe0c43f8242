/*
 * Runs the cabin screen as a small state machine held in PowerState: 0 is dark, 1 to 6 are the
 * start-up steps and 7 is fully on. HotHit receives the hits on the picture's regions and starts
 * or ends the sequence, while the timer moves it one step per tick through ApplyPowerState.
 * Selection, 1 to 5 or 0 for none, is the other shared state; ShowSelection turns it into the ball
 * and the monitor picture, and the lever hands it to the section menu. Waits inside HotHit
 * dispatch messages, so timer ticks can run in the middle of a hit.
 */
#include "kymain.h"

#include "Exceptions.h"
#include "Random.h"
#include "SysUtils.h"
#include "WinPath.h"
#include "kyfiles.h"
#include "kylib.h"
#include "kymaps.h"
#include "kymenu.h"
#include "kyrgn.h"
#include "kysalir.h"
#include "kyscreen.h"
#include "kytime.h"

TMainFrm* MainFrm = nullptr;

namespace {

// The section labels in selection order: Selection n lights and points at label n - 1.
const char* const kLabels[kSections] = {"EMANGA", "WEBS", "TOCALA", "ART", "JAPONES"};
constexpr int kLights = 15;
// The gap between the ball and the label it points at.
constexpr int kBallGap = 6;

// A region needs rsActive to report hits, so assigning rsLit alone or 0 also makes it deaf to
// clicks.
constexpr std::uint8_t kClickable = rsActive | rsOwnCursor;

// The animated pictures travel with the program, beside its screens' bitmaps. Without
// them the screen works all the same, only without the ball or the monitor's picture.
void LoadPicture(TRxGIFAnimator& animator, const char* file) {
    try {
        animator.Image().LoadFromFile(ExtractFilePath(ParamStr(0)) + "BMP\\" + file);
    } catch (const Exception&) {
    }
}

} // namespace

TMainFrm::TMainFrm()
    : Hot(std::make_unique<THotImg>(this)), Timer(std::make_unique<TTimer>()),
      Bola(std::make_unique<TRxGIFAnimator>(this)), Temas(std::make_unique<TRxGIFAnimator>(this)),
      Reloj(std::make_unique<TMarquee>(this)) {
    SetScreenForm(*this, "MainFrm");
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnHide = [this](TObject* s) { FormHide(s); };
    OnShow = [this](TObject* s) { FormShow(s); };

    SetScreenHot(*Hot, {0, 0, 640, 480}, kyfiles::CabinaL, kyfiles::CabinaH, MainRegionText,
                 [this](TObject* s, const AnsiString& id) { HotHit(s, id); });
    // Holding UP or DOWN therefore steps the selection about four times a second.
    Hot->SetRepDelay(250);

    Timer->SetEnabled(false);
    Timer->SetInterval(600);
    Timer->OnTimer = [this](TObject* s) { TimerTimer(s); };

    Bola->Name = "Bola";
    Bola->SetBounds(260, 120, 40, 40);
    Bola->SetAnimate(true);
    Bola->SetVisible(false);
    LoadPicture(*Bola, kyfiles::Bola.name);

    Temas->Name = "Temas";
    Temas->SetBounds(531, 164, 77, 51);
    Temas->SetTransparent(false);
    Temas->SetVisible(false);
    LoadPicture(*Temas, kyfiles::Temas.name);

    Reloj->Name = "Reloj";
    Reloj->SetBounds(162, 343, 69, 29);
    Reloj->SetColor(clBlack);
    Reloj->SetVisible(false);
    Reloj->SetCaption("12:20");
    Reloj->SetCodePage(1252);
    Reloj->SetPipSize(2);
    Reloj->SetProgress(-1);
    Reloj->SetProgressMax(0);
}

void TMainFrm::FormCreate(TObject*) {
    SetBounds(0, 0, 640, 480);
    SetColor(clBlack);
    // While Created is false, state 0 only darkens the screen; otherwise applying it here could
    // open the exit dialog at start-up.
    Created = false;
    PowerState = 0;
    ApplyPowerState();
    Created = true;
    Hot->SetAllRegionCursors(crHandPoint);
}

void TMainFrm::FormShow(TObject*) {
    // The section menu opens inside the cabin.
    if (MenuFrm) MenuFrm->SetParent(this);
    // The raw handle is copied into WindowRegion before the move, since shape gives up its region
    // to SetWindowRgn.
    HRGN shape = CreateScreenRegion(640, 480);
    WindowRegion = shape.get();
    SetWindowRgn(this, std::move(shape), true);
    Timer->SetEnabled(true);
    // Each frame's area is cleared before the next is drawn, so that the see-through parts
    // of a frame never show the frame before it.
    for (TRxGIFAnimator* animator : {Bola.get(), Temas.get()})
        for (int i = 0; i < animator->Image().Count(); ++i)
            animator->Image().Frames(i).SetDisposalMethod(dmRestoreBackground);
}

// PowerState is left alone, so a start-up cut short by hiding goes on from the same step when
// FormShow enables the timer again.
void TMainFrm::FormHide(TObject*) {
    SetCursor(crDefault);
    Timer->SetEnabled(false);
}

void TMainFrm::FormClose(TObject*, TCloseAction&) {
    Application->Terminate();
}

// Applies the entry actions of the current PowerState; callers set the number first and call once
// per change.
void TMainFrm::ApplyPowerState() {
    switch (PowerState) {
    case 0:
        Hot->SetImgName(ScreenFilePath(kyfiles::Negro));
        Hot->SetAllRegionStates(0);
        // Must follow the blanket 0, which would otherwise switch off the one region that can turn
        // the cabin on.
        Hot->SetRegionState("ONOFF", kClickable);
        Reloj->SetVisible(false);
        Selection = 0;
        ShowSelection();
        // The dialog is modal: on mrYes, Close leads to FormClose and ends the program, and with
        // another answer the cabin stays dark with ONOFF live.
        if (Created && SalirFrm) {
            const TPoint origin = ClientToScreen({0, 0});
            SalirFrm->HostLeft = origin.X;
            SalirFrm->HostTop = origin.Y;
            if (SalirFrm->ShowModal() == mrYes) Close();
        }
        break;
    case 1:
        SetCursor(crHourGlass);
        Hot->SetImgName(ScreenFilePath(kyfiles::CabinaOn));
        // Takes rsActive off ONOFF too, so the power switch cannot be hit again until state 7.
        Hot->SetAllRegionStates(0);
        Reloj->SetVisible(true);
        break;
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
        // States 2 to 6 light one label each: state 2 takes kLabels[0], EMANGA, and state 6 takes
        // kLabels[4], JAPONES.
        Hot->SetRegionState(kLabels[PowerState - 2], rsLit);
        break;
    case 7:
        SetCursor(crDefault);
        // Everything is made clickable first, then the exceptions are set. SetRegionState replaces
        // the bits, so labels and monitor end up lit but not clickable, while IncludeRegionState
        // keeps the clickable bits and adds to them.
        Hot->SetAllRegionStates(kClickable);
        for (const char* label : kLabels) Hot->SetRegionState(label, rsLit);
        Hot->SetRegionState("MONITOR", rsLit);
        Hot->IncludeRegionState("EMAIL", rsHoverLit);
        Hot->IncludeRegionState("UP", rsHoverLit | rsRepeat);
        Hot->IncludeRegionState("DOWN", rsHoverLit | rsRepeat);
        Hot->SetRegionState("CRUZ", 0);
        Selection = 1;
        ShowSelection();
        break;
    default:
        break;
    }
    if (PowerState >= 2 && PowerState <= 6) PlaySoundFile(kyfiles::Letras.name, false);
}

// Brings ball and monitor picture in line with Selection; a value outside 1 to kSections is reset
// to 0, which hides both.
void TMainFrm::ShowSelection() {
    TRect label;
    if (Selection >= 1 && Selection <= kSections)
        label = Hot->GetRegionBounds(kLabels[Selection - 1]);
    else
        Selection = 0;
    if (Selection != 0) {
        // The ball's right edge ends kBallGap before the label: with a ball 40 wide and a label
        // starting at 300, its left is 300 - 40 - 6 = 254.
        Bola->SetBounds(label.Left - Bola->Width() - kBallGap, label.Top, Bola->Width(),
                        Bola->Height());
        Bola->Show();
        Temas->Show();
        Temas->SetFrameIndex(Selection - 1);
    } else {
        Bola->SetVisible(false);
        Temas->SetVisible(false);
    }
}

// Does nothing while the cabin is dark. Otherwise it advances the start-up, so state 1 reaches 7
// after six ticks, and then refreshes the lights and the clock on every tick, even once state 7 is
// reached.
void TMainFrm::TimerTimer(TObject*) {
    if (PowerState == 0) return;
    if (PowerState < 7) {
        ++PowerState;
        ApplyPowerState();
    }
    // One chance in five, drawn afresh for the eye and for every light. Most come out as they
    // were, and are left as drawn: none of them looks otherwise under the pointer.
    Blink("OJO", Random(5) == 1 ? rsLit : kClickable);
    // State 0 also takes back the clickable bits that state 7 has just given these lights in the
    // same tick.
    for (int i = 1; i <= kLights; ++i) Blink("G" + IntToStr(i), Random(5) == 1 ? rsLit : 0);
    const int s = ElapsedSeconds();
    Reloj->SetCaption(ClockText(s));
    Reloj->Animate();
}

// SetRegionState redraws even when the bits are unchanged, hence the comparison first.
void TMainFrm::Blink(const AnsiString& light, std::uint8_t state) {
    if (Hot->GetRegionState(light) != state) Hot->SetRegionState(light, state);
}

void TMainFrm::HotHit(TObject*, const AnsiString& Id) {
    if (Id == "ONOFF") {
        PlaySoundFile("PALANCA", false);
        if (PowerState != 0) {
            PowerState = 0;
            ApplyPowerState();
        } else {
            // PowerState stays 0 during this wait, so a timer tick arriving meanwhile returns at
            // once and cannot advance the start-up early.
            DelayWithMessages(100);
            PowerState = 1;
            ApplyPowerState();
        }
    }
    if (Id == "OJO") {
        // Without rsActive the eye ignores further clicks until the wait of 50 to 249 ms is over.
        Hot->SetRegionState("OJO", rsLit);
        DelayWithMessages(50 + Random(200));
        Hot->SetRegionState("OJO", kClickable);
    }
    if (Id == "UP") {
        // Wraps at the top: 3 becomes 2, and 1 becomes 5.
        Selection = Selection <= 1 ? kSections : Selection - 1;
        PlaySoundFile(kyfiles::Boton.name, false);
        ShowSelection();
    }
    if (Id == "DOWN") {
        Selection = Selection >= kSections ? 1 : Selection + 1;
        ShowSelection();
        PlaySoundFile(kyfiles::Boton.name, false);
    }
    if (Id == "PALANCA") {
        // Adds the lit bit and later removes only that, so the lever keeps its clickable bits
        // throughout.
        Hot->IncludeRegionState("PALANCA", rsLit);
        PlaySoundFile(kyfiles::Palanca.name, false);
        DelayWithMessages(150);
        if (Selection > 0 && MenuFrm) {
            // The menu counts sections from 0, so Selection 3 opens Section 2; the check above
            // keeps 0 from wrapping to 255 in the cast.
            MenuFrm->Section = static_cast<std::uint8_t>(Selection - 1);
            MenuFrm->Show();
        }
        Hot->ExcludeRegionState("PALANCA", rsLit);
    }
}
