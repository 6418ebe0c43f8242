#pragma once
// The program's start, shared by the real entry and the tests that start it headless.

// The units' start-up steps, in order: the content directories from the command line,
// then the elapsed clock.
void InitUnits();
// Sets the title and creates the program's forms in their order; the first is the
// background window, the application's main form.
void CreateForms();
