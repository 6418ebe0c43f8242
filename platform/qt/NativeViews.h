#pragma once
// The program's browser and movie components, made known under their class ids.
#include <string>
#include <vector>

// The browser lives in a module of its own (the web engine is large): the first browser
// made loads it. When the module or the engine is missing, making a browser fails.
void RegisterWebBrowserClass();
// The same, with the module looked for in these files, the first that loads taken.
void RegisterWebBrowserClass(std::vector<std::string> moduleFiles);
// Where the program looks for its browser module: beside itself (the build tree), then in
// the installed tree's library folder for it, then in any lib*/kyrel or lib*/*/kyrel beside
// the program's folder (an installed tree moved as a whole).
std::vector<std::string> WebModuleFiles(const std::string& programFolder);
// The movie player, on libmpv, opened on first use; making one fails without it.
void RegisterMovieClass();
