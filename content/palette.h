#pragma once

#include <QImage>

#include <cstdint>
#include <span>
#include <vector>

namespace mkcd {

// A picture of at most 256 colours, one byte per pixel, rows top to bottom.
struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<QRgb> palette;
    std::vector<std::uint8_t> pixels;

    std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    QImage toImage() const;
};

enum class Dither {
    None,    // each pixel alone: two pictures that differ in a box map differently only there
    Ordered, // a fixed 8x8 pattern, still a function of each pixel and its place
    Diffuse, // Floyd-Steinberg, for content pictures that are never compared
};

// A palette of at most `count` colours for a group of pictures that are shown together, by
// median cut over their colours. `fixed` colours come first and are kept exactly, so that a
// colour another picture must match (a background behind a bullet, the GIF's transparent
// slot) survives the cut.
std::vector<QRgb> buildPalette(std::span<const QImage> pictures, int count,
                               std::span<const QRgb> fixed = {});

// `exactOnly`, when not -1, is an entry that only its exact colour maps to: a GIF's
// transparent slot must not swallow pixels that merely come close to it.
IndexedImage quantize(const QImage& picture, const std::vector<QRgb>& palette,
                      Dither dither = Dither::None, int strength = 12, int exactOnly = -1);

} // namespace mkcd
