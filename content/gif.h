#pragma once

#include "cdtree.h"
#include "palette.h"

#include <span>

namespace mkcd {

struct GifFrame {
    std::vector<std::uint8_t> pixels; // width * height indices into the global table
    int delayCs = 0;                  // hundredths of a second
    int disposal = 2;                 // GIF disposal method; 2 restores the background
};

// A GIF89a with one global colour table (padded to a power of two), every frame covering the
// whole picture, and a looping block when there is more than one frame.
Bytes encodeGif(int width, int height, const std::vector<QRgb>& palette,
                std::span<const GifFrame> frames, int transparentIndex = -1);

// A still picture: the indexed image as a one-frame GIF.
Bytes encodeGif(const IndexedImage& image);

} // namespace mkcd
