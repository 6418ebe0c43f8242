/*
 * Keeps one unowned pointer, which takes precedence over the weakly linked default; with neither
 * present, System() throws std::logic_error.
 */
#include "System.h"

#include <stdexcept>

namespace {
ISystem* installed = nullptr;
} // namespace

ISystem& System() {
    if (installed) return *installed;
    if (!DefaultSystem) throw std::logic_error("no system is installed");
    return DefaultSystem();
}

ISystem* InstallSystem(ISystem* system) {
    ISystem* previous = installed;
    installed = system;
    return previous;
}
