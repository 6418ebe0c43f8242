/*
 * Measures whole seconds from a stored starting tick, which is renewed when the count passes 3599.
 */
#include "kytime.h"

#include "Clock.h"

#include <cstdint>

namespace {
std::uint32_t startTick = 0;
}

void InitElapsedClock() {
    startTick = GetTickCount();
}

int ElapsedSeconds() {
    int s = static_cast<std::int32_t>(GetTickCount() - startTick) / 1000;
    if (s <= 3599) return s;
    startTick = GetTickCount();
    return 0;
}
