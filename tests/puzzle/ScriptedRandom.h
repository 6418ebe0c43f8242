#pragma once

#include "PuzzleBoard.h"

#include <cstddef>
#include <utility>
#include <vector>

// Hands out the values a test wrote down, in order, and counts what was asked of it.
class ScriptedRandom final : public puzzle::PuzzleRandom {
  public:
    explicit ScriptedRandom(std::vector<double> values) : values_(std::move(values)) {}

    void Randomize() override { ++reseeds; }
    double Rnd() override {
        ++draws;
        if (values_.empty()) return 0.0;
        const double v = values_[next_ % values_.size()];
        ++next_;
        return v;
    }

    int reseeds = 0;
    int draws = 0;

  private:
    std::vector<double> values_;
    std::size_t next_ = 0;
};

// The random value whose draw is n (0 ... 24), away from any rounding tie.
inline double DrawOf(int n) {
    return n / 24.0 + (n == 24 ? -0.1 / 24.0 : 0.1 / 24.0);
}

// Scramble values: the given pairs of draws first, then passes that draw the same box twice.
inline std::vector<double> Passes(const std::vector<std::pair<int, int>>& pairs) {
    std::vector<double> values;
    for (auto [a, b] : pairs) {
        values.push_back(DrawOf(a));
        values.push_back(DrawOf(b));
    }
    while (values.size() < 200) values.push_back(DrawOf(3));
    return values;
}
