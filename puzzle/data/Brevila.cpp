/*
 * Holds one puzzle's names, window captions, About texts and picture path in a single constant
 * record that callers share by reference.
 */
#include "PuzzleData.h"

namespace puzzle {

// The record is built on the first call and lives until the program ends, so a caller may keep its
// address, as the screenshot program does.
const PuzzleData& BrevilaData() {
    static const PuzzleData data{
        .internalName = "Brevila",
        .fileName = "brevila",
        .formCaption = "MORV Picture Puzzle #2 : Brevila",
        .aboutCaption = "About MORV Picture Puzzle #2 : Brevila",
        .label2 = "Brevila is a little moon owl who stays up long after everyone's bedtime. "
                  "She lights the way home with her lantern and knows every star by its first "
                  "name.",
        .label4 = "Program written by Odile Farrant of Port Wren (write to "
                  "odile@farrant.example). It has no tie to MORV, nor to Lantern Row Pictures, "
                  "who own Brevila; it was made only to thank the club for many happy Friday "
                  "nights.",
        .picture = ":/puzzle/brevila.png",
    };
    return data;
}

} // namespace puzzle
