/*
 * Keeps the state of the sliding puzzle and applies its moves. A move copies pictures toward the
 * blank box one by one and then makes the clicked box the blank; Scramble swaps pictures and
 * leaves the blank in place.
 */
#include "PuzzleBoard.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace puzzle {

std::int16_t RoundHalfEven(double value) {
    double whole = std::floor(value);
    const double fraction = value - whole;
    // 2.5 stays at 2, which is even, while 3.5 goes from 3 to 4.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
    // Written as a negated range so that NaN is refused as well.
    if (!(whole >= -32768.0 && whole <= 32767.0)) throw std::overflow_error("Overflow");
    return static_cast<std::int16_t>(whole);
}

int ScrambleDraw(double rnd) {
    return std::abs(RoundHalfEven(rnd * 24.0));
}

PuzzleBoard::PuzzleBoard() {
    for (int k = 0; k < kBoxes; ++k) picture_[Slot(k)] = k;
}

bool PuzzleBoard::MoveTile(int k) {
    const int b = BlankIndex_;
    if (k < 0 || k >= kBoxes || k == b) return false;

    bool next;
    // Neighbouring numbers may lie in different rows: boxes 4 and 5 do, so the column is checked.
    if (b == k + 1) {
        next = k % kSide < kSide - 1;
    } else if (k == b + 1) {
        next = k % kSide > 0;
    } else {
        next = b == k + kSide || k == b + kSide;
    }

    if (next) {
        Assign(b, k);
    } else if (k / kSide == b / kSide) {
        // Copies start at the empty spot, so each picture moves before it is overwritten.
        if (b < k) {
            // With the blank at 10 and a click on 13, box 10 takes from 11, 11 from 12 and 12 from
            // 13.
            for (int i = b; i <= k - 1; ++i) Assign(i, i + 1);
        } else {
            for (int i = 0; i <= b - k - 1; ++i) Assign(b - i, b - i - 1);
        }
    } else if (k % kSide == b % kSide) {
        if (b < k) {
            // With the blank at 2 and a click on 17, box 2 takes from 7, 7 from 12 and 12 from 17.
            for (int i = 0; i <= k / kSide - b / kSide - 1; ++i)
                Assign(b + kSide * i, b + kSide * (i + 1));
        } else {
            for (int i = 0; i <= b / kSide - k / kSide - 1; ++i)
                Assign(b - kSide * i, b - kSide * (i + 1));
        }
    } else {
        return false;
    }
    BlankIndex_ = static_cast<std::int16_t>(k);
    return true;
}

void PuzzleBoard::Scramble(PuzzleRandom& random) {
    random.Randomize();
    for (int pass = 0; pass < 100; ++pass) {
        const int a = ScrambleDraw(random.Rnd());
        const int b = ScrambleDraw(random.Rnd());
        // A skipped pass is not made up for, so fewer than 100 swaps may happen.
        if (a == BlankIndex_ || b == BlankIndex_ || a == b) continue;
        // The hidden box is the temporary: it ends up holding a copy of a's old picture.
        Assign(BlankIndex_, a);
        Assign(a, b);
        Assign(b, BlankIndex_);
    }
}

void PuzzleBoard::Set(const std::array<int, kBoxes>& pictures, int blank) {
    if (blank < 0 || blank >= kBoxes) throw std::out_of_range("blank box");
    picture_ = pictures;
    BlankIndex_ = static_cast<std::int16_t>(blank);
}

} // namespace puzzle
