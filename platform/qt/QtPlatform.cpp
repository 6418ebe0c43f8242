/*
 * Weighs three environment values, counting an empty one as unset, and names a platform or none.
 */
#include "QtPlatform.h"

std::optional<std::string> DefaultQtPlatform(const char* chosen, const char* display,
                                             const char* waylandDisplay) {
    auto set = [](const char* v) { return v && *v; };
    if (set(chosen) || !set(waylandDisplay) || !set(display)) return std::nullopt;
    return "xcb";
}
