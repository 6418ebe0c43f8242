/*
 * Opens shared libraries by name, resolving their symbols at load time.
 */
#include "RuntimeLibrary.h"

void* OpenLibrary(std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (void* lib = dlopen(name, RTLD_NOW | RTLD_LOCAL)) return lib;
    return nullptr;
}
