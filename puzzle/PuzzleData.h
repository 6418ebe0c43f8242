#pragma once

#include <QString>

namespace puzzle {

// What makes one deliverable of the puzzle different from the other.
struct PuzzleData {
    QString internalName; // the program's name in its version information
    QString fileName;     // the installed program file
    QString formCaption;  // the main window
    QString aboutCaption; // the About window
    QString label2;       // who the pictured character is
    QString label4;       // who wrote the program, and whose character it is
    QString picture;      // resource path of the 300 x 300 picture
};

// Shared by both deliverables.
inline constexpr char kVersion[] = "1.00";
extern const char* const kLabel1; // what the club's letters stand for, and where to find it
extern const char* const kLabel3; // how to play

const PuzzleData& QuomelData();
const PuzzleData& BrevilaData();

} // namespace puzzle
