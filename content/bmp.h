#pragma once

#include "cdtree.h"
#include "palette.h"

namespace mkcd {

// A Windows bitmap with a BITMAPINFOHEADER, rows bottom-up and padded to four bytes.
// bitsPerPixel is 8 (up to 256 colours) or 4 (up to 16).
Bytes encodeBmp(const IndexedImage& image, int bitsPerPixel);

} // namespace mkcd
