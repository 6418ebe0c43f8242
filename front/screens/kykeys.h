#pragma once
// The keyboard on the screens, for those who do not use a mouse: Tab and Shift+Tab move a
// ring through the buttons of the screen in front, in reading order; Space and Return press
// the one the ring is on; Escape presses the screen's own way back (CRUZ, labelled CERRAR on
// the cabin and VOLVER on the menu, and NO on the exit screen); Up and Down press the
// menu's SUBIR and BAJAR. A press is a click there, sounds and timing and all. F9 shows the
// outlines of every region with its index and name. Nothing shows until a key is used.
#include "Forms.h"

// For the application's key preview: true when the key was the screens'.
bool ScreenKeyDown(TForm& target, unsigned key, TShiftState shift);
// The names the screens' pictures give their buttons, for screen readers.
void LabelScreenRegions();
