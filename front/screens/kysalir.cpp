#include "kysalir.h"

#include "Random.h"
#include "kyfiles.h"
#include "kylib.h"
#include "kymaps.h"
#include "kyscreen.h"

TSalirFrm* SalirFrm = nullptr;

namespace {
// Where the dialog sits, measured from the main screen's client origin.
constexpr int kOffsetX = 168, kOffsetY = 88;
// The screen the dialog belongs over, before the main screen says where it is.
constexpr int kHostWidth = 640, kHostHeight = 480;
} // namespace

TSalirFrm::TSalirFrm() : Hot(std::make_unique<THotImg>(this)), Timer(std::make_unique<TTimer>()) {
    SetScreenForm(*this, "SalirFrm");
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnHide = [this](TObject* s) { FormHide(s); };

    SetScreenHot(*Hot, {0, 0, 296, 234}, kyfiles::SalirL, kyfiles::SalirH, SalirRegionText,
                 [this](TObject* s, const AnsiString& id) { HotHit(s, id); });

    Timer->SetEnabled(false);
    Timer->SetInterval(50);
    Timer->OnTimer = [this](TObject* s) { TimerTimer(s); };
}

void TSalirFrm::FormCreate(TObject*) {
    HostLeft = (Screen->Width() - kHostWidth) / 2;
    HostTop = (Screen->Height() - kHostHeight) / 2;
    SetColor(clBlack);
    Hot->SetAllRegionCursors(crHandPoint);
    Hot->SetRegionState("BOCA", 0);
}

void TSalirFrm::FormShow(TObject*) {
    PlaceOverHost();
    // The mouth talks while the question waits; whatever the last showing left lit, it
    // starts dark.
    Hot->SetRegionState("BOCA", 0);
    Timer->SetEnabled(true);
}

void TSalirFrm::FormHide(TObject*) {
    Timer->SetEnabled(false);
}

void TSalirFrm::PlaceOverHost() {
    int width = Hot->Img().Width();
    int height = Hot->Img().Height();
    // Without its picture the window keeps the picture's stored size: sized to nothing it
    // could never be seen or answered, and the modal wait would hold the program forever.
    if (Hot->Img().Empty()) {
        width = Hot->Width();
        height = Hot->Height();
    }
    SetBounds(HostLeft + kOffsetX, HostTop + kOffsetY, width, height);
}

void TSalirFrm::WndProc(TMessage& message) {
    if (message.Msg == WM_DISPLAYCHANGE) {
        WMDisplayChange(message);
        return;
    }
    TForm::WndProc(message);
}

void TSalirFrm::WMDisplayChange(TMessage&) {
    PlaceOverHost();
}

void TSalirFrm::HotHit(TObject*, const AnsiString& Id) {
    if (Id == "SI") {
        // The farewell ends with the mouth dark: no flicker may light it again.
        Timer->SetEnabled(false);
        Hot->SetRegionState("BOCA", rsLit);
        Application->ProcessMessages();
        PlaySoundFile(kyfiles::Matane.name, true);
        Hot->SetRegionState("BOCA", 0);
        DelayWithMessages(1000);
        SetModalResult(mrYes);
    }
    if (Id == "NO") SetModalResult(mrNo);
}

void TSalirFrm::TimerTimer(TObject*) {
    Hot->SetRegionState("BOCA", Random(2) == 1 ? rsLit : 0);
}
