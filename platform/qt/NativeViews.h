#pragma once
// The program's browser and movie components, made known under their class ids.
#include <string>
#include <vector>

// The browser lives in a module of its own (the web engine is large), opened when a browser
// first gets a page or a window. Making a browser only checks that the module and the
// engine's helper program are there, and fails when they are not.
void RegisterWebBrowserClass();
// At the program's start, before the application is made and before any thread: the web
// engine's variables (Environment.h), and what a browser drawn through OpenGL
// (QT_QUICK_BACKEND other than "software") needs of the application.
void PrepareApplicationForPages();
// The same, with the module looked for in these files, the first that loads taken.
void RegisterWebBrowserClass(std::vector<std::string> moduleFiles);
// Where the program looks for its browser module: beside itself (the build tree), then in
// the installed tree's library folder for it, then in any lib*/kyrel or lib*/*/kyrel beside
// the program's folder (an installed tree moved as a whole).
std::vector<std::string> WebModuleFiles(const std::string& programFolder);
// The movie player, on libmpv, loaded when the first movie is opened; without libmpv the
// control is made all the same and shows nothing.
void RegisterMovieClass();
