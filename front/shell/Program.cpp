#include "Program.h"

#include "kyabout.h"
#include "kyfondo.h"
#include "kylib.h"
#include "kymain.h"
#include "kymenu.h"
#include "kysalir.h"
#include "kytime.h"
#include "kyvisor.h"

void InitUnits() {
    InitContentDirs();
    InitElapsedClock();
}

void CreateForms() {
    Application->Title = "Kyrel";
    Application->CreateForm(FondoFrm);
    Application->CreateForm(MainFrm);
    Application->CreateForm(SalirFrm);
    Application->CreateForm(VisorFrm);
    Application->CreateForm(MenuFrm);
    Application->CreateForm(AboutDlg);
}
