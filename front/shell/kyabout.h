#pragma once
// The About dialog: the logo, the version and the credits.
#include "StdCtrls.h"

class TAboutDlg : public TForm {
  public:
    TAboutDlg();
    std::unique_ptr<TPanel> Panel1;
    std::unique_ptr<TImage> ProgramIcon;
    std::unique_ptr<TLabel> Label1;
    std::unique_ptr<TLabel> Label2;
    std::unique_ptr<TLabel> Copyright;
    std::unique_ptr<TButton> OKButton;
};

extern TAboutDlg* AboutDlg;
