#pragma once
// The program's one random generator: a 32-bit linear congruential generator whose seed
// is 0 at start and never taken from the clock, so the blinking repeats run after run.
#include <cstdint>

// A random integer 0..n-1 (0 when n <= 0): the seed steps, then the draw is the upper
// 32 bits of n times the seed.
int Random(int n);

// The generator's state, for tests that pin a sequence of draws.
std::uint32_t RandSeed();
void SetRandSeed(std::uint32_t seed);
