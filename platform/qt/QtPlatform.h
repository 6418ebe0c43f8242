#pragma once
// Which of the toolkit's window-system backends the program asks for.
#include <optional>
#include <string>

// The platform to ask for, given QT_QPA_PLATFORM, DISPLAY and WAYLAND_DISPLAY (null when
// unset): under a Wayland session with an X server beside it, that X server ("xcb"), since
// the program places its own windows (centring, the drag grip) and Wayland lets no client
// do that; nullopt to leave the choice alone (the user made one, or there is no X server).
std::optional<std::string> DefaultQtPlatform(const char* chosen, const char* display,
                                             const char* waylandDisplay);
