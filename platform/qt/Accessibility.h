#pragma once
// The program's windows as the desktop's screen readers see them: each top-level window an
// accessible window named as its screen, holding what its controls describe of themselves
// (buttons, lists, labels) with their states, places and press actions, beside the native
// views (a page, a movie) that speak for themselves.
class QtHost;
class QWidget;

// Makes the windows of the host known to the toolkit's accessibility. After the application.
void InstallAccessibility(QtHost& host);
// Asks the toolkit whether a screen reader listens; later changes come by themselves. The
// asking makes the toolkit's bridge to screen readers, which waits for the session bus: asked
// once the windows are made and before the first shows, the bus connects meanwhile, and no
// window shows before the bridge answers.
void AskForScreenReaders();
// After the window was presented: tells a listening screen reader where the focus went.
void AccessibilityPresented(QWidget* window);
