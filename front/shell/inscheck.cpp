/*
 * Tests for the browser control by constructing one and, if that fails, asks whether to run the
 * installer; No and Cancel both continue without it.
 */
#include "inscheck.h"

#include "Dialogs.h"
#include "Forms.h"
#include "SysUtils.h"
#include "WebBrowser.h"
#include "WinPath.h"
#include "inslib.h"

const char* const BrowserQuestionCaption = "Instalaci\xF3n de Kyrel";
const char* const BrowserQuestionText =
    "Es necesario instalar Microsoft Internet Explorer 3.02 o superior.\r"
    "Es suficiente con instalar el explorador y las extensiones multimedia.\r"
    "\r"
    "\xBFQuiere instalar Microsoft Internet Explorer 4.01 en su ordenador?";

namespace {
bool AsksToSkip(int argument) {
    // Any match inside the argument counts, so "/nc" and "SYNC" both skip the check.
    return UpperCase(ParamStr(argument)).find("NC") != AnsiString::npos;
}
} // namespace

bool BrowserControlAvailable() {
    try {
        TWebBrowser1 probe(nullptr);
        return true;
    } catch (...) {
        // Whatever the constructor throws is taken to mean that there is no control.
        return false;
    }
}

void CheckBrowser() {
    if (AsksToSkip(1) || AsksToSkip(2)) return;
    if (BrowserControlAvailable()) return;
    const int answer = Application->MessageBox(BrowserQuestionText, BrowserQuestionCaption,
                                               MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer != IDYES) return;
    RunBrowserInstaller();
    Application->PostMessage(nullptr, WM_CLOSE, 0, 0);
}
