// A library in the browser module's place that is not a usable one: built without the entry
// function, or with one that answers for another version of the interface.
#include "WebModuleInterface.h"

#ifdef WITH_ENTRY
extern "C" __attribute__((visibility("default"))) kyweb::IWebModule*
kyrel_web_module(int, kyweb::IWebProgram*) {
    return nullptr;
}
#else
extern "C" __attribute__((visibility("default"))) int kyrel_something_else() {
    return 0;
}
#endif
