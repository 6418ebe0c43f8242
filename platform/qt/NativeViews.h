#pragma once
// The program's browser and movie components, made known under their class ids.

// The browser lives in a module of its own (the web engine is large): the first browser
// made loads it. When the module or the engine is missing, making a browser fails.
void RegisterWebBrowserClass();
// The movie player, on libmpv, opened on first use; making one fails without it.
void RegisterMovieClass();
