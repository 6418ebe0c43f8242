#include "kyvisor.h"

#include "kylib.h"
#include "kyrgn.h"

TVisorFrm* VisorFrm = nullptr;

TVisorFrm::TVisorFrm() {
    Name = "VisorFrm";
    BorderStyle = bsNone;
    Caption = "VisorFrm";
    Scaled = false;
    SetColor(clBlack);
    OnShow = [this](TObject* s) { FormShow(s); };
    OnPaint = [this](TObject* s) { FormPaint(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
}

void TVisorFrm::ArrangeViewer() {
    if (Screen->Width() >= 800)
        SetBounds(0, 0, 800, 600);
    else
        SetBounds(0, 0, 640, 480);
    HRGN shape = CreateScreenRegion(Width(), Height());
    WindowRegion = shape.get();
    SetWindowRgn(this, std::move(shape), true);
}

void TVisorFrm::FormShow(TObject*) {
    ArrangeViewer();
}

void TVisorFrm::FormPaint(TObject*) {
    // Nothing can be shown yet: asked for a file or a folder, the viewer closes at once, as
    // it does on a folder without files. Asked for nothing it stays, as the viewer does
    // with its one empty file.
    if (ViewFile.empty() && ViewFolder.empty()) return;
    if (Parent()) Parent()->Invalidate();
    Close();
}

void TVisorFrm::FormClose(TObject*, TCloseAction& Action) {
    if (Action == caHide && BackForm) BackForm->ShowMainScreen();
}
