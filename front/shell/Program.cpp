/*
 * Brings the front-end from cleared globals to created forms, then attaches the keyboard handler
 * and the region labels and overlay.
 */
#include "Program.h"

#include "kyabout.h"
#include "inscheck.h"
#include "HotZone.h"
#include "kyfondo.h"
#include "kykeys.h"
#include "kylib.h"
#include "kymain.h"
#include "kymenu.h"
#include "kysalir.h"
#include "kytime.h"
#include "kyvisor.h"

#include "Random.h"

bool ShowRegionOverlay = false;

void ResetProgram() {
    // Only the pointers are cleared; no form is freed here.
    FondoFrm = nullptr;
    MainFrm = nullptr;
    SalirFrm = nullptr;
    VisorFrm = nullptr;
    MenuFrm = nullptr;
    AboutDlg = nullptr;
    BackForm = nullptr;
    SetRandSeed(0);
}

void InitUnits() {
    InitContentDirs();
    // A Yes to the installer question merely posts WM_CLOSE, so the clock and the forms are still
    // set up before the program closes.
    CheckBrowser();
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

void StartProgram() {
    ResetProgram();
    InitUnits();
    CreateForms();
    // For the keyboard and for screen readers, beside the mouse.
    Application->OnKeyPreview = ScreenKeyDown;
    LabelScreenRegions();
    TCustomHotZone::SetRegionOverlay(ShowRegionOverlay);
}
