#pragma once
// The program's start, written once: the real entry, the tests that start it headless and
// the benchmarks all go through it.

// Puts the front-end's globals back as they are before a start: no forms, no background
// window, the random generator at its seed.
void ResetProgram();
// The units' start-up steps, in order: the content directories from the command line,
// then the elapsed clock.
void InitUnits();
// Sets the title and creates the program's forms in their order; the first is the
// background window, the application's main form.
void CreateForms();
// ResetProgram, InitUnits and CreateForms: the start on the installed system and command
// line. The message loop then shows the main form.
void StartProgram();

// Whether the program starts with the outlines of every region shown (--show-regions).
extern bool ShowRegionOverlay;
