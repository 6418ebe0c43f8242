#include "kyvisor.h"

#include "kyrgn.h"

TVisorFrm* VisorFrm = nullptr;

TVisorFrm::TVisorFrm() {
    Name = "VisorFrm";
    BorderStyle = bsNone;
    Caption = "VisorFrm";
    Scaled = false;
    SetColor(clBlack);
    OnShow = [this](TObject* s) { FormShow(s); };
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
