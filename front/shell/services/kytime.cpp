/*
 * Measures elapsed time from one start tick, which restarts after an hour.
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
    // Unsigned subtraction keeps the difference right when the tick counter wraps.
    int s = static_cast<std::int32_t>(GetTickCount() - startTick) / 1000;
    if (s <= 3599) return s;
    startTick = GetTickCount();
    return 0;
}

AnsiString ClockText(int seconds) {
    const int minutes = seconds / 60 % 100, rest = seconds % 60;
    const char text[] = {char('0' + minutes / 10), char('0' + minutes % 10), ':',
                         char('0' + rest / 10), char('0' + rest % 10)};
    // The array has no terminating null, so its length goes along.
    return AnsiString(text, sizeof text);
}
