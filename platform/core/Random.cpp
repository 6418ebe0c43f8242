/*
 * Every draw steps the one file-wide seed before the range check, so Random(0) also advances the
 * sequence.
 */
#include "Random.h"

namespace {
std::uint32_t seed = 0;
}

int Random(int n) {
    seed = seed * 134775813u + 1u;
    if (n <= 0) return 0;
    return static_cast<int>((static_cast<std::uint64_t>(static_cast<std::uint32_t>(n)) * seed) >>
                            32);
}

std::uint32_t RandSeed() {
    return seed;
}
void SetRandSeed(std::uint32_t s) {
    seed = s;
}
