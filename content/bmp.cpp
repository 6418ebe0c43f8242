/*
 * Builds the whole bitmap in memory as one run of bytes: file header, info header, colour table,
 * then pixel rows. Sizes are worked out from the dimensions and depth first, because the headers
 * state the total length and pixel offset before any pixel exists. A bad depth or oversized
 * palette throws before output starts; an index too large for 4 bits throws midway and the partial
 * buffer is dropped.
 */
#include "bmp.h"

#include <stdexcept>

namespace mkcd {

Bytes encodeBmp(const IndexedImage& image, int bitsPerPixel) {
    if (bitsPerPixel != 8 && bitsPerPixel != 4) throw std::invalid_argument("BMP depth");
    const std::size_t colours = std::size_t{1} << bitsPerPixel;
    if (image.palette.size() > colours) throw std::invalid_argument("palette too large");

    const auto width = static_cast<std::uint32_t>(image.width);
    const auto height = static_cast<std::uint32_t>(image.height);
    // Rounds up to whole 32-bit words: 5 pixels at 4 bits are 20 bits, so 4 bytes; 9 pixels at 8
    // bits are 72, so 12.
    const std::uint32_t rowBytes = ((width * bitsPerPixel + 31) / 32) * 4;
    const std::uint32_t headers = 14 + 40 + static_cast<std::uint32_t>(colours) * 4;
    const std::uint32_t imageBytes = rowBytes * height;

    Bytes out;
    out.reserve(headers + imageBytes);
    out.push_back('B');
    out.push_back('M');
    put32(out, headers + imageBytes);
    put32(out, 0);
    put32(out, headers);

    put32(out, 40);
    put32(out, width);
    put32(out, height); // positive: bottom-up
    put16(out, 1);
    put16(out, static_cast<std::uint32_t>(bitsPerPixel));
    put32(out, 0); // BI_RGB
    put32(out, imageBytes);
    put32(out, 2835); // 72 dots per inch
    put32(out, 2835);
    put32(out, static_cast<std::uint32_t>(colours));
    put32(out, 0);

    for (std::size_t i = 0; i < colours; ++i) {
        // The table keeps its full 256 or 16 entries, as counted in headers; missing ones become
        // black.
        const QRgb c = i < image.palette.size() ? image.palette[i] : 0;
        out.push_back(static_cast<std::uint8_t>(qBlue(c)));
        out.push_back(static_cast<std::uint8_t>(qGreen(c)));
        out.push_back(static_cast<std::uint8_t>(qRed(c)));
        out.push_back(0);
    }

    for (int y = image.height - 1; y >= 0; --y) {
        const std::size_t start = out.size();
        if (bitsPerPixel == 8) {
            for (int x = 0; x < image.width; ++x) out.push_back(image.at(x, y));
        } else {
            for (int x = 0; x < image.width; x += 2) {
                const int hi = image.at(x, y);
                const int lo = x + 1 < image.width ? image.at(x + 1, y) : 0;
                if (hi > 15 || lo > 15) throw std::invalid_argument("index beyond 4 bits");
                out.push_back(static_cast<std::uint8_t>((hi << 4) | lo));
            }
        }
        out.resize(start + rowBytes, 0);
    }
    return out;
}

} // namespace mkcd
