// Any bytes as a bitmap file: reading them must neither crash nor read out of bounds, and a
// picture that comes out must be as large as it says, opaque, with a colour table that
// covers every index its depth can hold; read as indices, the same picture, every index
// within its colour table.
#include "BmpReader.h"
#include "FuzzCheck.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    std::optional<BmpPicture> picture = ReadBmp(data, size, error);
    if (!picture) {
        Check(!error.empty());
        return 0;
    }
    Check(picture->width > 0 && picture->height > 0);
    Check(picture->pixels.size() == std::size_t(picture->width) * std::size_t(picture->height));
    for (std::uint32_t pixel : picture->pixels) Check((pixel >> 24) == 0xFF);
    const std::size_t entries = picture->palette.size();
    Check(entries == 0 || entries == 2 || entries == 16 || entries == 256);
    Check(picture->indices.empty());

    // Read as indices: the same size, and every index within the colour table.
    std::optional<BmpPicture> indexed = ReadBmp(data, size, error, true);
    Check(indexed.has_value() && indexed->width == picture->width &&
          indexed->height == picture->height && indexed->palette == picture->palette);
    if (indexed->indices.empty()) {
        Check(indexed->pixels == picture->pixels);
        return 0;
    }
    Check(entries > 0 && indexed->pixels.empty());
    Check(indexed->indices.size() == IndexRowBytes(indexed->width) * std::size_t(indexed->height));
    for (std::uint8_t index : indexed->indices) Check(index < entries);
    return 0;
}
