#pragma once
// Seconds since the program started, for the LED clocks; counting starts again after an hour.

// Takes the starting tick. Runs once at program start, after the content directories
// and the browser check.
void InitElapsedClock();
// 0..3599. The first call that finds an hour or more gives 0 and counts on from there.
int ElapsedSeconds();
