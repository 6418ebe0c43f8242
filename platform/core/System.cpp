#include "System.h"

namespace {
ISystem* installed = nullptr;
} // namespace

ISystem& System() {
    return installed ? *installed : DefaultSystem();
}

ISystem* InstallSystem(ISystem* system) {
    ISystem* previous = installed;
    installed = system;
    return previous;
}
