#pragma once
// Libraries opened while the program runs rather than linked to it: a program that has not
// yet needed one does not pay at start for loading it and all it brings. Each is described
// by a struct of its entry points, typed as its header declares them, filled once.
#include <dlfcn.h>

#include <initializer_list>

// The first of Names that the dynamic linker finds and loads, tried in order; null when
// none does.
void* OpenLibrary(std::initializer_list<const char*> names);

// Points Fn at the entry point Name of Lib; false when Lib has none.
template <class F> bool Resolve(void* lib, const char* name, F& fn) {
    fn = reinterpret_cast<F>(dlsym(lib, name));
    return fn != nullptr;
}

// A library's entry points, loaded by the first call: it opens the first of Names that loads
// and fills an Api with ResolveAll(lib, api), which says whether the library has them all.
// Later calls give the same; one that comes while the load is on its way waits for it. Null
// when no name loads or an entry point is missing.
template <class Api, class ResolveAll>
const Api* LoadOnce(std::initializer_list<const char*> names, ResolveAll resolveAll) {
    static const Api* const api = [&]() -> const Api* {
        void* lib = OpenLibrary(names);
        if (!lib) return nullptr;
        static Api entries;
        return resolveAll(lib, entries) ? &entries : nullptr;
    }();
    return api;
}
