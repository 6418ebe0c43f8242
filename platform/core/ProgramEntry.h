#pragma once
// What a program gives the backend that runs it: its name, its command line and its start.
// The backend owns the process's entry: it installs the system, reads the command line,
// brings up the window system and runs the message loop.
#include <functional>
#include <optional>

struct TProgramEntry {
    // The executable's and its desktop entry's name; the window class.
    const char* name = "";
    // Reads the command line before any window exists: nullopt to go on, else the status to
    // exit with (after --help, --version or a bad option).
    std::function<std::optional<int>(int argc, char** argv)> readCommandLine;
    // Starts the program's units and creates its forms on the installed system, before the
    // message loop runs.
    std::function<void()> start;
};

// Defined by the program.
const TProgramEntry& ProgramEntry();
