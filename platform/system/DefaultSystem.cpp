// The system a process uses while none is installed: the host's, made on first use.
#include "HostSystem.h"

ISystem& DefaultSystem() {
    static TSystem fallback;
    return fallback;
}
