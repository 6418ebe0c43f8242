#pragma once

#include "wav.h"

namespace mkcd {

// The cabin's effects.
Sound leverClunk();
Sound buttonClick();
Sound letterTone();
Sound errorBuzz();
Sound farewellJingle();

// A cheerful tune for the sample items: melody, bass and a light beat.
Sound cabinTune(double seconds);

} // namespace mkcd
