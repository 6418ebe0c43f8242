#pragma once

#include "PuzzleBoard.h"

#include <cstdint>
#include <random>

namespace puzzle {

// The random numbers of play: every Scramble starts from a new seed taken from the clock,
// so no two games begin alike.
class ClockRandom final : public PuzzleRandom {
  public:
    void Randomize() override;
    double Rnd() override;

  private:
    std::mt19937_64 engine_{0};
};

} // namespace puzzle
