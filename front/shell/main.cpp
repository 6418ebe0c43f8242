// kyrel: the CD front-end. Sets up the Windows namespace from the command line, puts the
// Qt presenter in place of the window system and runs the program's forms.
#include "Forms.h"
#include "Graphics.h"
#include "Presenter.h"
#include "Program.h"
#include "ScriptRunner.h"
#include "Sound.h"
#include "WinPath.h"

#include <QApplication>
#include <QIcon>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#ifndef KYREL_VERSION
#define KYREL_VERSION "0"
#endif

namespace {

const char* kUsage =
    "Usage: kyrel [--cd DIR] [--drive L=DIR]... [ARGUMENT]...\n"
    "Runs the CD front-end. Without --cd it runs the demo CD installed with it.\n"
    "\n"
    "  --cd DIR        run the CD whose files are in DIR (it becomes drive D:)\n"
    "  --drive L=DIR   make DIR drive L: (repeatable)\n"
    "  --help          show this help and exit\n"
    "  --version       show the version and exit\n"
    "\n"
    "Other arguments go to the front-end as the CD gives them: the first character of\n"
    "the first names the drive of the content (kyrel E), and NC in the first or second\n"
    "skips the browser check (kyrel E NC).\n";

std::filesystem::path ProgramDir() {
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
}

// The demo CD beside the program: in the build tree, or where the install put it.
std::string BundledCd() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path dir = ProgramDir();
    for (const fs::path& candidate : {dir / "cd", dir.parent_path() / "share" / "kyrel" / "cd"})
        if (fs::is_directory(candidate, ec)) return candidate.string();
    return (dir / "cd").string();
}

// The launcher's icon for the window: the one drawn beside the program in the build tree,
// else the installed one from the icon theme. Only the small sizes a task bar shows: decoding
// the large ones would delay the first frame by some 15 ms.
QIcon WindowIcon() {
    const std::filesystem::path dir = ProgramDir() / "icons";
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return QIcon::fromTheme("kyrel");
    QIcon icon;
    for (int size : {16, 32, 48})
        icon.addFile(
            QString::fromStdString((dir / ("kyrel-" + std::to_string(size) + ".png")).string()),
            QSize(size, size));
    return icon;
}

bool HaveDisplay() {
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* v = std::getenv(name);
        if (v && *v) return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--help")) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (!std::strcmp(argv[i], "--version")) {
            std::printf("kyrel %s\n", KYREL_VERSION);
            return 0;
        }
    }
    std::string error = ParseCommandLine(argc, argv, BundledCd());
    if (!error.empty()) {
        std::fprintf(stderr, "kyrel: %s\nTry 'kyrel --help'.\n", error.c_str());
        return 2;
    }
    // The first argument names the drive of the content. A letter given no folder of its
    // own stands for the CD the program runs from, as it did when both were one drive.
    AnsiString first = ParamStr(1);
    if (!first.empty() && std::isalpha(static_cast<unsigned char>(first[0])) &&
        !DriveMap().Folder(first[0]))
        DriveMap().Map(first[0], *DriveMap().Folder('D'));

    if (!HaveDisplay()) {
        std::fputs("kyrel: no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY "
                   "is set).\nTo try it without a screen: xvfb-run -a kyrel\n",
                   stderr);
        return 1;
    }

    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QApplication qt(qtArgc, qtArgv);
    QApplication::setWindowIcon(WindowIcon());
    RegisterFonts();

    InitApplication();
    QtHost host;
    SetHost(&host);
    SetDialogsService(std::make_unique<QtDialogs>());
    // Made now, so that its connection to the sound server is ready, on a thread of its
    // own, long before the first sound.
    SoundService();

    InitUnits();
    CreateForms();
    ScriptRunner script(host);
    script.StartFromEnvironment();
    Application->Run();
    Application->DestroyForms();
    SetHost(nullptr);
    return script.Failed() ? 3 : 0;
}
