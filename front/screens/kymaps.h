#pragma once
// The screens' image-map texts, built into the program from the .map file beside each
// screen's unit. Each screen's hot image reads its text when the screen finishes loading.

extern const char* const MainRegionText;
extern const char* const MenuRegionText;
extern const char* const SalirRegionText;
extern const char* const VisorRegionText;
