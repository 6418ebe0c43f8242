#include "kymain.h"

#include "kyrgn.h"

TMainFrm* MainFrm = nullptr;

TMainFrm::TMainFrm() {
    Name = "MainFrm";
    BorderStyle = bsNone;
    SetCursor(crArrow);
    Caption = "MainFrm";
    Scaled = false;
    Font.Name = "MS Sans Serif";
    Font.Height = -11;
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
}

void TMainFrm::FormCreate(TObject*) {
    SetBounds(0, 0, 640, 480);
    SetColor(clBlack);
}

void TMainFrm::FormShow(TObject*) {
    HRGN shape = CreateScreenRegion(640, 480);
    WindowRegion = shape.get();
    SetWindowRgn(this, std::move(shape), true);
}
