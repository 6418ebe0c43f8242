/*
 * Launches the browser installer by a path built from ParamStr(0), whatever the current directory.
 */
#include "inslib.h"

#include "Shell.h"
#include "SysUtils.h"
#include "WinPath.h"
#include "kylib.h"

void RunBrowserInstaller() {
    const AnsiString folder = AddPathDelimiter(ExtractFilePath(ParamStr(0)));
    WinExec((folder + "IE401\\IE4SETUP.EXE").c_str(), SW_SHOWNORMAL);
}
