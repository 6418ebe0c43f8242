#pragma once

#include "PuzzleData.h"

#include <iosfwd>
#include <optional>

namespace puzzle {

// --help and --version, answered before Qt starts so that they work without a display.
// Returns the exit status when the program should stop there.
std::optional<int> AnswerHelpOrVersion(int argc, char** argv, const PuzzleData& data,
                                       std::ostream& out);

// The program takes no arguments: whatever Qt has not taken as its own is an error
// (exit status 2).
std::optional<int> RejectArguments(int argc, char** argv, const PuzzleData& data,
                                   std::ostream& err);

// The whole program: the main window, until it is closed.
int RunPuzzle(int argc, char** argv, const PuzzleData& data);

} // namespace puzzle
