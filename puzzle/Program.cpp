/*
 * Runs the program from its command line to the end of the event loop. RunPuzzle first answers
 * help and version requests, then lets Qt remove its own options, rejects what is left, and
 * finally opens the main window. The two argument checks return an exit status to stop with, or
 * nothing to go on.
 */
#include "Program.h"

#include "ClockRandom.h"
#include "Forms.h"
#include "PictureForm.h"

#include <QApplication>
#include <iostream>
#include <string>

namespace puzzle {

namespace {

void PrintVersion(const PuzzleData& data, std::ostream& out) {
    out << data.internalName.toStdString() << ' ' << kVersion << '\n'
        << "Internal name: " << data.internalName.toStdString() << '\n'
        << "File name: " << data.fileName.toStdString() << '\n';
}

void PrintHelp(const PuzzleData& data, std::ostream& out) {
    out << "Usage: " << data.fileName.toStdString() << " [--help] [--version]\n"
        << data.formCaption.toStdString() << ": a sliding picture puzzle of 5 x 5 tiles.\n"
        << "Click \"Scramble!\" to shuffle the tiles, then click a tile in the row or column\n"
        << "of the empty spot to slide it, and the tiles between, toward the empty spot.\n"
        << "\n"
        << "  -h, --help     show this help and exit\n"
        << "  -v, --version  show the version and exit\n";
}

} // namespace

std::optional<int> AnswerHelpOrVersion(int argc, char** argv, const PuzzleData& data,
                                       std::ostream& out) {
    // The first help or version option decides, and unknown arguments before it are passed over:
    // "-x --help" prints the help and returns 0.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            PrintHelp(data, out);
            return 0;
        }
        if (arg == "--version" || arg == "-v") {
            PrintVersion(data, out);
            return 0;
        }
    }
    return std::nullopt;
}

std::optional<int> RejectArguments(int argc, char** argv, const PuzzleData& data,
                                   std::ostream& err) {
    // argv[0] is the program itself, so a count of 1 means nothing is left over; of several
    // leftovers the first is named.
    if (argc > 1) {
        err << data.fileName.toStdString() << ": unknown argument '" << argv[1]
            << "' (try --help)\n";
        return 2;
    }
    return std::nullopt;
}

int RunPuzzle(int argc, char** argv, const PuzzleData& data) {
    if (auto status = AnswerHelpOrVersion(argc, argv, data, std::cout)) return *status;
    // Qt takes its own options (-platform, -display, ...) out of argv.
    QApplication app(argc, argv);
    // QApplication takes argc by reference and lowers it, so this check has to follow its
    // construction; earlier it would refuse Qt's options too.
    if (auto status = RejectArguments(argc, argv, data, std::cerr)) return *status;
    QApplication::setApplicationName(data.internalName);
    QApplication::setApplicationVersion(kVersion);
    QApplication::setDesktopFileName(data.fileName);
    QApplication::setWindowIcon(PuzzleIcon());

    // Declared after app, the form is destroyed before it, as Qt requires of widgets.
    PictureForm form(data, std::make_unique<ClockRandom>());
    form.show();
    return QApplication::exec();
}

} // namespace puzzle
