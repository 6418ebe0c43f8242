#include "Program.h"

// Built once per deliverable; PUZZLE_DATA names the deliverable's data set.
int main(int argc, char** argv) {
    return puzzle::RunPuzzle(argc, argv, puzzle::PUZZLE_DATA());
}
