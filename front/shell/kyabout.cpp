/*
 * Builds the whole About dialog in its constructor: a panel with the logo and three labels, and a
 * button below it. It attaches no handlers, since the button's ModalResult is enough to end a
 * modal showing.
 */
#include "kyabout.h"

#include "Exceptions.h"
#include "SysUtils.h"
#include "WinPath.h"
#include "kyfiles.h"
#include "kylib.h"

TAboutDlg* AboutDlg = nullptr;

namespace {
TFont DialogFont() {
    TFont f;
    f.Name = "MS Sans Serif";
    f.Height = -11;
    return f;
}
} // namespace

TAboutDlg::TAboutDlg()
    : Panel1(std::make_unique<TPanel>(this)), ProgramIcon(std::make_unique<TImage>(Panel1.get())),
      Label1(std::make_unique<TLabel>(Panel1.get())),
      Label2(std::make_unique<TLabel>(Panel1.get())),
      Copyright(std::make_unique<TLabel>(Panel1.get())), OKButton(std::make_unique<TButton>(this)) {
    Name = "AboutDlg";
    BorderStyle = bsDialog;
    Position = poScreenCenter;
    Caption = "Acerca de Kyrel";
    Scaled = false;
    Font = DialogFont();
    SetBounds(0, 0, 329, 253);

    Panel1->Name = "Panel1";
    Panel1->SetBounds(8, 8, 309, 201);
    Panel1->BevelInner = bvRaised;
    Panel1->BevelOuter = bvLowered;
    Panel1->ParentColor = true;

    ProgramIcon->Name = "ProgramIcon";
    ProgramIcon->SetBounds(64, 8, 180, 44);
    ProgramIcon->AutoSize = true;
    // The logo travels with the program, in its own folder's pictures.
    try {
        ProgramIcon->LoadFromFile(ScreenFilePath(kyfiles::Logo));
    } catch (const Exception&) {
    }

    Label1->Name = "Label1";
    Label1->SetBounds(250, 36, 22, 19);
    Label1->Caption = "1.1";
    Label1->Alignment = taCenter;
    Label1->Font.Name = "Arial";
    Label1->Font.Height = -16;
    Label1->Font.Style = fsBold;

    Label2->Name = "Label2";
    Label2->SetBounds(107, 64, 80, 78);
    Label2->Alignment = taCenter;
    Label2->Font = DialogFont();
    Label2->Caption = "Programa y\rcontenido:\rlos autores\rde kyrel\r\r2026";

    Copyright->Name = "Copyright";
    Copyright->SetBounds(48, 160, 213, 13);
    Copyright->Font = DialogFont();
    Copyright->Font.Style = fsBold;
    Copyright->Caption = "\xA9 2026 Los autores de kyrel";

    OKButton->Name = "OKButton";
    // The left edge centres the button: (329 - 75) / 2 = 127.
    OKButton->SetBounds(127, 220, 75, 25);
    OKButton->Caption = "Aceptar";
    OKButton->Font = DialogFont();
    OKButton->Default = true;
    OKButton->ModalResult = mrOk;
}
