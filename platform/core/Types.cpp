#include "Types.h"

#include <algorithm>

TColor ColorToRGB(TColor c) {
    if (c >= 0) return c;
    // The classic desktop scheme, indexed by the low byte of the system colour.
    static constexpr TColor scheme[] = {
        0xC8D0D4, 0x6E5A3A, 0x6A240A, 0x808080, 0xC8D0D4, 0xFFFFFF, 0x000000, 0x000000, 0x000000,
        0xFFFFFF, 0xC8D0D4, 0xC8D0D4, 0x808080, 0x6A240A, 0xFFFFFF, 0xC8D0D4, 0x808080, 0x808080,
        0x000000, 0xC8D0D4, 0xFFFFFF, 0x404040, 0xC8D0D4, 0x000000, 0xE1FFFF};
    // clBtnFace, 0x8000000F, picks entry 15, which is 0xC8D0D4; an index past the table gives
    // black.
    unsigned index = static_cast<unsigned>(c) & 0xFF;
    return index < std::size(scheme) ? scheme[index] : 0;
}
