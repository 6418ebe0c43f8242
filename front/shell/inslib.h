#pragma once
// The browser's installer, which lies below the program's own folder on the CD.

// Starts IE401\IE4SETUP.EXE from the program's folder, without waiting and without looking
// at the outcome.
void RunBrowserInstaller();
