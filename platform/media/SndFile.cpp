/*
 * Loads the three libsndfile calls used for decoding: open over caller-supplied I/O, read frames
 * as 16-bit samples, close.
 */
#include "SndFile.h"

#include "RuntimeLibrary.h"

const SndFileApi* SndFile() {
    return LoadOnce<SndFileApi>({"libsndfile.so.1", "libsndfile.so"},
                                [](void* lib, SndFileApi& api) {
                                    // One missing entry point makes the whole table null.
                                    return Resolve(lib, "sf_open_virtual", api.open_virtual) &&
                                           Resolve(lib, "sf_readf_short", api.readf_short) &&
                                           Resolve(lib, "sf_close", api.close);
                                });
}
