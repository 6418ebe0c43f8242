#pragma once

#include <array>
#include <cstdint>

namespace puzzle {

// The random numbers Scramble draws. Play reseeds from the clock on every Scramble; tests
// script the values.
class PuzzleRandom {
  public:
    virtual ~PuzzleRandom() = default;
    virtual void Randomize() = 0; // reseed from the clock
    virtual double Rnd() = 0;     // next value in [0, 1)
};

// Conversion of a floating-point value to a 16-bit integer: the closest integer, halves
// to even, whatever the floating-point unit's rounding mode happens to be.
std::int16_t RoundHalfEven(double value);

// One of Scramble's draws: 0 ... 24, the ends half as likely as the rest.
int ScrambleDraw(double rnd);

// The 5 x 5 board: which cell of the picture each box holds, and which box is hidden.
// Box k sits at row k / 5, column k % 5; at start box k holds cell k and box 24 is hidden.
class PuzzleBoard {
  public:
    static constexpr int kSide = 5;
    static constexpr int kBoxes = kSide * kSide;

    PuzzleBoard();

    // The cell of the picture that box k holds. The hidden box keeps the picture last
    // given to it, which is never shown.
    int Picture(int k) const { return picture_.at(static_cast<std::size_t>(k)); }
    bool Visible(int k) const { return k != BlankIndex_; }
    std::int16_t BlankIndex() const { return BlankIndex_; }

    // A click on box k. Returns whether anything moved.
    bool MoveTile(int k);

    // Exchanges pairs of tiles in 100 passes; the empty spot stays where it is.
    void Scramble(PuzzleRandom& random);

    // Puts the pictures back as given and hides box blank (for tests and screenshots).
    void Set(const std::array<int, kBoxes>& pictures, int blank);

  private:
    void Assign(int to, int from) { picture_[Slot(to)] = picture_[Slot(from)]; }
    static std::size_t Slot(int k) { return static_cast<std::size_t>(k); }

    std::array<int, kBoxes> picture_{};
    std::int16_t BlankIndex_ = kBoxes - 1;
};

} // namespace puzzle
