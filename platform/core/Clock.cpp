/*
 * Both lookups ask System() at each call; no clock is kept here.
 */
#include "Clock.h"

#include "System.h"

IClock& Clock() {
    return System().Clock();
}

VirtualClock* VirtualTime() {
    return dynamic_cast<VirtualClock*>(&System().Clock());
}
