/*
 * Defines the two texts that are the same whichever puzzle is shown.
 */
#include "PuzzleData.h"

namespace puzzle {

// A const at namespace scope stays private to its file unless an earlier declaration says extern,
// so the include above matters for linking.
const char* const kLabel1 =
    "MORV is the Midnight Order of Rerun Viewers, a club of cartoon lovers old and young. We "
    "meet every second Friday at the Rook & Lantern Hall, 14 Alder Lane, Port Wren, and any "
    "night on the MORV bulletin board.";

const char* const kLabel3 =
    "The game is played by clicking \"Scramble!\" in order to shuffle the tiles in the "
    "picture, and then clicking tiles adjacent to the \"empty\" spot in order to shift the "
    "tiles around.  While the objective is to reconstruct the original picture, the game does "
    "not stop you from continuing to move the tiles thereafter, and you can shuffle them at "
    "any time.";

} // namespace puzzle
