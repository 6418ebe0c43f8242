#pragma once
// Checks a CD the way the program will read it: every picture, sound and catalog the screens
// name, and every target the catalogs name, must be there and be what the program takes it
// for. Needs neither a window nor a sound device, so it can run before either exists.
#include "Types.h"

#include <string>
#include <vector>

// One file the program would fail to read: its Windows path, what is wrong with it, and the
// catalog line that names it, in UTF-8 (empty for the screens' own files).
struct TCheckProblem {
    AnsiString file;
    std::string fault;
    std::string namedBy;
};

// Checks the CD behind the content directories (InitContentDirs must have run) and returns
// its problems, in the order the program meets the files.
std::vector<TCheckProblem> CheckContent();

// One line a problem, paths relative to the CD's root where they lie on it.
std::string DescribeProblem(const TCheckProblem& problem);
