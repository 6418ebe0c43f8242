#include "ClockRandom.h"

#include <chrono>

namespace puzzle {

void ClockRandom::Randomize() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    engine_.seed(static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
}

double ClockRandom::Rnd() {
    // 53 random bits scaled by 2^-53: evenly spread and never 1.
    return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

} // namespace puzzle
