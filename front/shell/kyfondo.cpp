/*
 * Runs the shaped top-level window that hosts the main and viewer screens. ShowMainScreen and
 * ShowViewerScreen set ViewerMode first, then ArrangeWindow derives size, position, outline and
 * frame picture from it, and the chosen screen is parented here and shown. A display change goes
 * through ArrangeWindow again with the mode unchanged. FormCreate needs the content directories to
 * be set, because the frame picture is read from BmpDir.
 */
#include "kyfondo.h"

#include "kyabout.h"
#include "kyfiles.h"
#include "kymain.h"
#include "kyrgn.h"
#include "kyvisor.h"

TFondoFrm* FondoFrm = nullptr;

namespace {
// The drag grip: the square of the window that holds the disc, right and bottom outside.
constexpr int kGripSize = 42;
} // namespace

TFondoFrm::TFondoFrm() : Fondo(std::make_unique<TImage>(this)) {
    Name = "FondoFrm";
    BorderStyle = bsNone;
    SetCursor(crArrow);
    Caption = "FondoFrm";
    Scaled = false;
    Font.Name = "MS Sans Serif";
    Font.Height = -11;
    Fondo->Name = "Fondo";
    Fondo->AutoSize = true;
    Fondo->SetBounds(0, 0, 640, 480);
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnKeyDown = [this](TObject* s, unsigned& k, TShiftState sh) { FormKeyDown(s, k, sh); };
    OnShow = [this](TObject* s) { FormShow(s); };
}

void TFondoFrm::FormCreate(TObject*) {
    SetColor(clBlack);
    SetBounds(Left(), Top(), 640, 480);
    SetBounds((Screen->Width() - Width()) / 2, (Screen->Height() - Height()) / 2, Width(),
              Height());
    Fondo->LoadFromFile(ScreenFilePath(kyfiles::Marco));
    SetColor(clBlack);
    WindowRegion = nullptr;
    ViewerMode = false;
    BackForm = this;
}

void TFondoFrm::FormShow(TObject*) {
    ShowMainScreen();
}

void TFondoFrm::FormKeyDown(TObject*, unsigned& Key, TShiftState) {
    if (Key == VK_F12 && AboutDlg) AboutDlg->ShowModal();
}

void TFondoFrm::ShowMainScreen() {
    ViewerMode = false;
    ArrangeWindow();
    if (!MainFrm) return;
    MainFrm->SetParent(this);
    MainFrm->Show();
}

void TFondoFrm::ShowViewerScreen() {
    ViewerMode = true;
    ArrangeWindow();
    if (!VisorFrm) return;
    VisorFrm->SetParent(this);
    VisorFrm->Show();
}

void TFondoFrm::ArrangeWindow() {
    if (ViewerMode && Screen->Width() >= 800)
        SetBounds(Left(), Top(), 800, 600);
    else
        SetBounds(Left(), Top(), 640, 480);
    // On a 1024 by 768 screen the 640 by 480 window lands at (192, 144).
    SetBounds((Screen->Width() - Width()) / 2, (Screen->Height() - Height()) / 2, Width(),
              Height());

    HRGN shape = CreateFrameRegion(Width(), Height());
    // The pointer is taken first, since the move below leaves shape empty.
    WindowRegion = shape.get();
    SetWindowRgn(this, std::move(shape), true);

    // The width of the loaded picture tells which frame is in place, so a file is read only when
    // that width does not suit the window.
    int pictureWidth = Fondo->Picture.Width();
    if (Width() > 640 && pictureWidth < 800)
        Fondo->LoadFromFile(ScreenFilePath(kyfiles::Marco2));
    else if (Width() <= 640 && pictureWidth > 640)
        Fondo->LoadFromFile(ScreenFilePath(kyfiles::Marco));

    if (ViewerMode && VisorFrm) VisorFrm->ArrangeViewer();
}

void TFondoFrm::WndProc(TMessage& message) {
    switch (message.Msg) {
    case WM_NCHITTEST:
        WMNCHitTest(message);
        return;
    case WM_DISPLAYCHANGE:
        ArrangeWindow();
        return;
    default:
        TBackForm::WndProc(message);
        return;
    }
}

void TFondoFrm::WMNCHitTest(TMessage& message) {
    // The base class answers first, and only a plain client hit becomes a caption hit, which makes
    // the system drag the window. The message carries screen coordinates, so with the window at
    // (100, 50) the grip spans x 100 to 141 and y 50 to 91.
    TBackForm::WndProc(message);
    TRect grip = Bounds(Left(), Top(), kGripSize, kGripSize);
    if (message.Result == HTCLIENT &&
        grip.Contains(PointParamX(message.LParam), PointParamY(message.LParam)))
        message.Result = HTCAPTION;
}
