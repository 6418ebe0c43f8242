#pragma once
// libsndfile, opened at run time: it brings the codecs of every container it reads (FLAC,
// Vorbis, Opus, MPEG), and a program's first frame should not wait for them.
#include <sndfile.h>

struct SndFileApi {
    decltype(&sf_open_virtual) open_virtual;
    decltype(&sf_readf_short) readf_short;
    decltype(&sf_close) close;
};

// The library's entry points, or null when it cannot be loaded (then no file decodes). The
// first caller loads it; another that calls meanwhile waits for that load.
const SndFileApi* SndFile();
