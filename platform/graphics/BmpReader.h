#pragma once
// Reads Windows bitmap files: 1, 4 and 8 bits a pixel with a colour table (uncompressed or
// run-length encoded), 16, 24 and 32 bits a pixel, bottom-up or top-down.
#include "Types.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct BmpPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels; // 0xFFRRGGBB, row by row from the top
    std::vector<TColor> palette;       // the colour table of a palettised file
    // Read with indexed: a palettised picture as one colour-table index a pixel, row by row
    // from the top, each row IndexRowBytes(width) long; pixels is then empty.
    std::vector<std::uint8_t> indices;
};

// The length of a row of indices: the width rounded up to whole 32-bit words.
inline std::size_t IndexRowBytes(int width) {
    return (std::size_t(width) + 3) & ~std::size_t(3);
}

// The most memory a picture's pixels may take, the limit the window system's own image
// readers keep to; the largest screen picture takes a hundredth of it.
inline constexpr std::uint64_t kLargestBmpPictureBytes = 256u << 20;

// What a BMP's header and colour table say, checked as ReadBmp checks them before it reads
// any pixel: a file without one is no readable BMP; a file with one reads, with every row
// that its size leaves room for (a cut file's missing rows are black).
struct BmpHeader {
    int width = 0;
    int height = 0;
    unsigned bits = 0;
    unsigned compression = 0;
    bool topDown = false;
    std::uint32_t masks[3] = {0, 0, 0};
    std::vector<TColor> palette; // as BmpPicture's
    std::size_t offBits = 0;     // where the first row starts in the file
    std::size_t stride = 0;      // the length of a row in the file
};
// Size is the file's length; Data holds at least its first BmpHeaderExtent bytes, or all.
std::optional<BmpHeader> ReadBmpHeader(const std::uint8_t* data, std::size_t size,
                                       std::string& error);
// How many of a file's first bytes ReadBmpHeader may look at, judged from its first 18; the
// most a header and a full colour table can take.
std::size_t BmpHeaderExtent(const std::uint8_t* data, std::size_t size);

// The picture, or nullopt with the reason in error when the bytes are no readable BMP.
// With indexed, a palettised picture whose rows are all there comes as indices, a quarter of
// the memory; a cut one, or a true-colour one, comes as pixels all the same.
std::optional<BmpPicture> ReadBmp(const std::uint8_t* data, std::size_t size, std::string& error,
                                  bool indexed = false);
