#pragma once
// The program's windows as the desktop's screen readers see them: each top-level window an
// accessible window named as its screen, holding what its controls describe of themselves
// (buttons, lists, labels) with their states, places and press actions, beside the native
// views (a page, a movie) that speak for themselves.
class QtHost;
class QWidget;

// Makes the windows of the host known to the toolkit's accessibility. After the application.
void InstallAccessibility(QtHost& host);
// After the window was presented: tells a listening screen reader where the focus went.
void AccessibilityPresented(QWidget* window);
