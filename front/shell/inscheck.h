#pragma once
// At start, before any window: whether the web browser control can be made. When it cannot,
// the user is asked whether to install the browser from the CD; on Yes the installer starts
// and the program closes as soon as its message loop runs. "NC" in the first or second
// argument (any case, anywhere in it) skips the check.

// The check, made once as the program's units start.
void CheckBrowser();
// Whether a web browser control can be made (one is made and freed at once).
bool BrowserControlAvailable();

// The question's caption and text, in Windows-1252, lines broken by a lone CR.
extern const char* const BrowserQuestionCaption;
extern const char* const BrowserQuestionText;
