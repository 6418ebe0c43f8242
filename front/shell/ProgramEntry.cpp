// kyrel: the CD front-end. Its command line sets up the Windows namespace; its start is the
// units' and the forms'. The backend runs the rest.
#include "ProgramEntry.h"
#include "Program.h"
#include "WinPath.h"
#include "kycheck.h"
#include "kylib.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#ifndef KYREL_VERSION
#define KYREL_VERSION "0"
#endif

namespace {

const char* kUsage =
    "Usage: kyrel [--cd CD] [--drive L=CD]... [--fullscreen] [--scale N] [--show-regions]\n"
    "             [ARGUMENT]...\n"
    "       kyrel --check [CD]\n"
    "Runs the CD front-end. Without --cd it runs the demo CD installed with it.\n"
    "A CD is a folder that holds its files, or a CD image: an ISO 9660 image (.iso,\n"
    "with Joliet or Rock Ridge names) or a raw image with its cue sheet (.cue/.bin),\n"
    "read in place.\n"
    "\n"
    "  --cd CD         run the CD (it becomes drive D:)\n"
    "  --drive L=CD    make CD drive L: (repeatable)\n"
    "  --fullscreen    start on the whole screen, enlarged by the largest whole\n"
    "                  factor that fits (F11 switches while running)\n"
    "  --scale N       show the windows N times their size (1 to 4; less when the\n"
    "                  screen is too small for N)\n"
    "  --show-regions  outline every region of the screens with its index and name\n"
    "                  (F9 shows and hides them while running)\n"
    "  --check [CD]    check the CD (without one, the demo CD) without running it:\n"
    "                  list each file that the screens and catalogs name and that\n"
    "                  is missing, unreadable or not of its type; exit status 0 when\n"
    "                  there is none, else 1\n"
    "  --help          show this help and exit\n"
    "  --version       show the version and exit\n"
    "\n"
    "Other arguments go to the front-end as the CD gives them: the first character of\n"
    "the first names the drive of the content (kyrel E), and NC in the first or second\n"
    "skips the browser check (kyrel E NC).\n"
    "\n"
    "Keys: Tab and Shift+Tab move through the screen's buttons, Space or Return press\n"
    "the one ringed, Escape goes back, Up and Down scroll the menu, F11 switches the\n"
    "whole screen, F9 the outlines of the regions.\n";

// The demo CD beside the program: in the build tree, or where the install put it.
std::string BundledCd() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path dir = HostProgramFolder();
    for (const fs::path& candidate : {dir / "cd", dir.parent_path() / "share" / "kyrel" / "cd"})
        if (fs::is_directory(candidate, ec)) return candidate.string();
    return (dir / "cd").string();
}

// Checks the CD in Dir (null: the CD the program would run) as the program would read it and
// lists what it would fail to read. The exit status is 1 when anything is listed.
int CheckCd(const char* dir) {
    char program[] = "kyrel";
    char cdOption[] = "--cd";
    char* args[] = {program, cdOption, const_cast<char*>(dir), nullptr};
    if (const TCommandLineError error = ParseCommandLine(dir ? 3 : 1, args, BundledCd())) {
        std::fprintf(stderr, "kyrel: %s\n", error.text.c_str());
        return error.status;
    }
    InitContentDirs();
    const std::vector<TCheckProblem> problems = CheckContent();
    for (const TCheckProblem& problem : problems)
        std::printf("%s\n", DescribeProblem(problem).c_str());
    return problems.empty() ? 0 : 1;
}

// The command line, read before any window exists.
std::optional<int> ReadCommandLine(int argc, char** argv) {
    // The overlay of the regions is the program's own option, never the CD's argument.
    std::vector<char*> kept(argv, argv + argc);
    const auto overlay = std::remove_if(kept.begin() + 1, kept.end(), [](const char* a) {
        return !std::strcmp(a, "--show-regions");
    });
    ShowRegionOverlay = overlay != kept.end();
    kept.erase(overlay, kept.end());
    argc = static_cast<int>(kept.size());
    kept.push_back(nullptr);
    argv = kept.data();
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--check")) {
            if (argc > 3 || i != 1) {
                std::fputs("kyrel: --check takes one folder at most and nothing else\n"
                           "Try 'kyrel --help'.\n",
                           stderr);
                return 2;
            }
            return CheckCd(argc == 3 ? argv[2] : nullptr);
        }
        if (!std::strcmp(argv[i], "--help")) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (!std::strcmp(argv[i], "--version")) {
            std::printf("kyrel %s\n", KYREL_VERSION);
            return 0;
        }
    }
    if (const TCommandLineError error = ParseCommandLine(argc, argv, BundledCd())) {
        // A bad option asks for the help; a CD image that cannot be read is said as it is.
        std::fprintf(stderr, "kyrel: %s\n%s", error.text.c_str(),
                     error.status == 2 ? "Try 'kyrel --help'.\n" : "");
        return error.status;
    }
    // The first argument names the drive of the content. A letter given no folder of its
    // own stands for the CD the program runs from, as it did when both were one drive.
    AnsiString first = ParamStr(1);
    if (!first.empty() && std::isalpha(static_cast<unsigned char>(first[0])) &&
        !DriveMap().Drive(first[0]))
        DriveMap().Map(first[0], *DriveMap().Drive('D'));
    return std::nullopt;
}

} // namespace

const TProgramEntry& ProgramEntry() {
    static const TProgramEntry entry{"kyrel", ReadCommandLine, StartProgram};
    return entry;
}
