/*
 * Holds the texts and picture path of the other puzzle in a constant record with the same fields,
 * which the shared window code reads.
 */
#include "PuzzleData.h"

namespace puzzle {

// Returns the same object on each call. Designated initialisers must follow the order of the
// struct's declaration, so a new field goes in at its declared place.
const PuzzleData& QuomelData() {
    static const PuzzleData data{
        .internalName = "Quomel",
        .fileName = "quomel",
        .formCaption = "MORV Picture Puzzle #1 : Quomel",
        .aboutCaption = "About MORV Picture Puzzle #1 : Quomel",
        .label2 = "Quomel is a cloud-puff dragon who hatched in a spring storm and never "
                  "learned to roar. She guards the club's biscuit tin and naps on the sunniest "
                  "spot of the hill.",
        .label4 = "Program written by Odile Farrant of Port Wren (write to "
                  "odile@farrant.example). It has no tie to MORV, nor to the Pellwick Drawing "
                  "Rooms, who own Quomel; it was made only to thank the club for many happy "
                  "Friday nights.",
        .picture = ":/puzzle/quomel.png",
    };
    return data;
}

} // namespace puzzle
