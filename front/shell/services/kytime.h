#pragma once
// Seconds since the program started, for the LED clocks; counting starts again after an hour.
#include "Types.h"

// Takes the starting tick. Runs once at program start, after the content directories
// and the browser check.
void InitElapsedClock();
// 0..3599. The first call that finds an hour or more gives 0 and counts on from there.
int ElapsedSeconds();
// The LED clocks' text for a count of 0..3599 seconds: minutes and seconds, two digits each
// ("01:05"). Made without the C library's formatting, which would bring all its machinery
// into each of the screens' ticks.
AnsiString ClockText(int seconds);
