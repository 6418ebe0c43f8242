/*
 * Turns the bytes of a BMP into either one colour-table index a pixel or one 32-bit colour a
 * pixel, rows from the top. ReadBmp first runs ReadBmpHeader, whose checks on sizes, depth,
 * compression and colour table are what the later loops rely on when they index without checks of
 * their own. Run-length data is first expanded whole by DecodeRle; other rows are found by stride
 * and unpacked pixel by pixel. Both outputs turn a row's place in the file into its place in the
 * picture at the moment of writing. Nothing is kept between calls.
 */
#include "BmpReader.h"

#include "Pages.h"

#include <cstdint>
#include <cstring>

namespace {

// Bytes are joined one by one, so neither the alignment of p nor the host's byte order matters.
std::uint32_t U16(const std::uint8_t* p) {
    return p[0] | (p[1] << 8);
}
std::uint32_t U32(const std::uint8_t* p) {
    // The top byte is widened to unsigned before its shift: as an int, a value of 128 or more
    // would run into the sign bit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
}

int Shift(std::uint32_t mask) {
    // Counts the zero bits below the mask's lowest set bit: 0x03E0 gives 5. A zero mask ends the
    // loop at once and gives 0.
    int s = 0;
    while (mask && !(mask & 1)) mask >>= 1, ++s;
    return s;
}

// Scales a masked channel to 8 bits.
std::uint32_t Channel(std::uint32_t value, std::uint32_t mask) {
    // A channel without a mask reads as 0; going on would divide by a max of zero.
    if (!mask) return 0;
    std::uint64_t v = (value & mask) >> Shift(mask);
    std::uint64_t max = mask >> Shift(mask);
    // A channel may be up to 32 bits wide, so the scaling needs a wider product.
    return std::uint32_t((v * 255 + max / 2) / max);
}

// The colour-table index of pixel x in a row of 1, 4 or 8 bits a pixel.
std::uint8_t IndexAt(const std::uint8_t* row, int x, unsigned bits) {
    // The leftmost pixel sits in the highest bits. At 1 bit, x = 10 is in byte 1, shifted down by
    // 5; at 4 bits, an even x takes the high half of its byte and an odd x the low half.
    switch (bits) {
    case 1:
        return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4:
        return (x & 1) ? row[x >> 1] & 0x0F : row[x >> 1] >> 4;
    default:
        return row[x];
    }
}

// Expands run-length encoded rows (4 or 8 bits) into one index a pixel, bottom row first.
bool DecodeRle(const std::uint8_t* p, std::size_t n, int bits, int width, int height,
               std::vector<std::uint8_t>& out) {
    // Pixels that the runs never reach, through a delta, an early end of line or data that stops
    // short, keep index 0.
    out.assign(std::size_t(width) * height, 0);
    int x = 0, y = 0;
    std::size_t i = 0;
    // Pixels past the right edge are dropped but still advance x; a run never wraps to the next
    // row, only an end of line or a delta changes y.
    auto put = [&](std::uint8_t index) {
        if (x < width && y < height) out[std::size_t(y) * width + x] = index;
        ++x;
    };
    while (i + 1 < n) {
        std::uint8_t count = p[i], value = p[i + 1];
        i += 2;
        if (count) {
            // In 4-bit data the two halves of the value alternate, high half first: count 3 with
            // value 0x1A gives 1, 10, 1.
            for (int k = 0; k < count; ++k)
                put(bits == 8 ? value : ((k & 1) ? value & 0x0F : value >> 4));
            continue;
        }
        if (value == 0) { // end of line
            x = 0;
            if (++y >= height) return true;
        } else if (value == 1) { // end of bitmap
            return true;
        } else if (value == 2) { // delta
            // A delta's two bytes move right and up in the picture, since y counts from the bottom
            // row.
            if (i + 1 >= n) return false;
            x += p[i];
            y += p[i + 1];
            i += 2;
            if (y >= height) return true;
        } else { // absolute run of `value` pixels, padded to a word
            // Five 4-bit pixels take 3 bytes and are followed by one of padding, so i moves on by
            // 4. Only the bytes with pixels must be present; a missing pad byte just ends the
            // loop.
            std::size_t bytes = bits == 8 ? value : (value + 1) / 2;
            if (i + bytes > n) return false;
            for (int k = 0; k < value; ++k) {
                std::uint8_t b = p[i + (bits == 8 ? k : k / 2)];
                put(bits == 8 ? b : ((k & 1) ? b & 0x0F : b >> 4));
            }
            i += (bytes + 1) & ~std::size_t(1);
        }
    }
    // Data that ends without an end-of-bitmap mark is accepted with what was drawn so far.
    return true;
}

} // namespace

std::optional<BmpHeader> ReadBmpHeader(const std::uint8_t* d, std::size_t size,
                                       std::string& error) {
    auto fail = [&](const char* why) -> std::optional<BmpHeader> {
        error = why;
        return std::nullopt;
    };
    // 26 bytes are the 14 of the file header and the 12 of the smallest bitmap header, so the
    // fixed fields read before the next size check are there.
    if (size < 26 || d[0] != 'B' || d[1] != 'M') return fail("not a bitmap");
    std::uint32_t offBits = U32(d + 10);
    std::uint32_t headerSize = U32(d + 14);
    // The sum is made in 64 bits, since a header size near the 32-bit limit would wrap and pass.
    if (headerSize < 12 || 14 + std::uint64_t(headerSize) > size) return fail("bad bitmap header");

    std::int64_t width, height;
    std::uint32_t bits, compression = 0, colorsUsed = 0;
    BmpHeader layout;
    std::uint32_t* masks = layout.masks;
    const std::uint8_t* h = d + 14;
    bool core = headerSize == 12;
    if (core) {
        width = U16(h + 4);
        height = static_cast<std::int16_t>(U16(h + 6));
        bits = U16(h + 10);
    } else {
        if (headerSize < 40) return fail("bad bitmap header");
        width = static_cast<std::int32_t>(U32(h + 4));
        height = static_cast<std::int32_t>(U32(h + 8));
        bits = U16(h + 14);
        compression = U32(h + 16);
        colorsUsed = U32(h + 32);
        if (compression == 3) {
            // The three masks lie inside a header of 52 bytes or more, and directly behind a
            // shorter one.
            if (headerSize >= 52) {
                for (int k = 0; k < 3; ++k) masks[k] = U32(h + 40 + 4 * k);
            } else if (14 + headerSize + 12 <= size) {
                for (int k = 0; k < 3; ++k) masks[k] = U32(h + headerSize + 4 * k);
            } else {
                return fail("bad bitmap header");
            }
        }
    }
    bool topDown = height < 0;
    // Held in 64 bits, even the lowest 32-bit height can be negated.
    if (topDown) height = -height;
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767)
        return fail("bad bitmap size");
    // A few bytes may declare a picture of a thousand million pixels; its pixels would take
    // gigabytes and seconds to fill before anything could be shown.
    if (std::uint64_t(width) * std::uint64_t(height) * 4 > kLargestBmpPictureBytes)
        return fail("bitmap too large");
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return fail("unsupported bitmap depth");
    bool rle = compression == 1 || compression == 2;
    if ((compression == 1 && bits != 8) || (compression == 2 && bits != 4) ||
        (compression == 3 && bits != 16 && bits != 32) || compression > 3)
        return fail("unsupported bitmap compression");
    if (rle && topDown) return fail("bad bitmap");

    layout.width = int(width);
    layout.height = int(height);
    layout.bits = bits;
    layout.compression = compression;
    layout.topDown = topDown;

    if (bits <= 8) {
        // A count of 0 means the full table for the depth.
        std::uint32_t entries = colorsUsed ? colorsUsed : (1u << bits);
        if (entries > 256) entries = 256;
        std::size_t entrySize = core ? 3 : 4;
        std::size_t tableAt = 14 + headerSize + (compression == 3 ? 12 : 0);
        if (tableAt + entries * entrySize > size) return fail("bad colour table");
        for (std::uint32_t k = 0; k < entries; ++k) {
            const std::uint8_t* e = d + tableAt + k * entrySize;
            layout.palette.push_back(RGB(e[2], e[1], e[0]));
        }
        // Makes the table exactly as long as the depth can index, so no pixel's index falls
        // outside it: a 4-bit file with 3 colours is filled up with black to 16, one with 20 is
        // cut to 16.
        layout.palette.resize(std::size_t(1) << bits, 0);
    }
    if (offBits >= size) return fail("no bitmap bits");
    layout.offBits = offBits;
    // Rows are padded to whole 32-bit words: 10 pixels of 24 bits are 240 bits, which take 8 words
    // or 32 bytes.
    layout.stride = ((std::size_t(layout.width) * bits + 31) / 32) * 4;
    return layout;
}

std::size_t BmpHeaderExtent(const std::uint8_t* d, std::size_t size) {
    // Too few bytes to hold the header size: the answer exceeds any buffer, so a caller comparing
    // the two sees that it has not enough.
    if (size < 18) return SIZE_MAX;
    // Room for masks and 256 four-byte entries is counted whether or not the file has them; a
    // 40-byte header gives 1090. A new read in ReadBmpHeader must stay within this.
    return 14 + std::size_t(U32(d + 14)) + 12 + 256 * 4;
}

std::optional<BmpPicture> ReadBmp(const std::uint8_t* d, std::size_t size, std::string& error,
                                  bool indexed) {
    auto fail = [&](const char* why) -> std::optional<BmpPicture> {
        error = why;
        return std::nullopt;
    };
    std::optional<BmpHeader> layout = ReadBmpHeader(d, size, error);
    if (!layout) return std::nullopt;
    const std::uint32_t bits = layout->bits, compression = layout->compression;
    const bool topDown = layout->topDown;
    const bool rle = compression == 1 || compression == 2;
    std::uint32_t* masks = layout->masks;
    const std::size_t offBits = layout->offBits;

    BmpPicture pic;
    pic.width = layout->width;
    pic.height = layout->height;
    pic.palette = std::move(layout->palette);

    const std::uint8_t* bitsData = d + offBits;
    // At least 1, as ReadBmpHeader refuses an offset at or past the end.
    std::size_t available = size - offBits;
    const std::size_t stride = layout->stride;
    // A truncated file keeps the rows it has; the rest stay black.
    int rows = int(std::min<std::size_t>(pic.height, available / stride));

    // A palettised picture kept as indices, when all its rows are there (the missing rows of
    // a cut file are black, which the colour table need not hold).
    if (indexed && bits <= 8 && (rle || rows == pic.height)) {
        const std::size_t rowBytes = IndexRowBytes(pic.width);
        AssignMapped(pic.indices, rowBytes * std::size_t(pic.height), std::uint8_t{0});
        auto rowAt = [&](int row) { // row counted as stored in the file
            return pic.indices.data() +
                   rowBytes * std::size_t(topDown ? row : pic.height - 1 - row);
        };
        if (rle) {
            std::vector<std::uint8_t> runs;
            if (!DecodeRle(bitsData, available, int(bits), pic.width, pic.height, runs))
                return fail("bad run-length data");
            // The runs are packed at exactly the width, while the picture's rows are padded to
            // whole words, so they are copied row by row.
            for (int row = 0; row < pic.height; ++row)
                std::memcpy(rowAt(row), runs.data() + std::size_t(row) * pic.width,
                            std::size_t(pic.width));
            return pic;
        }
        for (int row = 0; row < rows; ++row) {
            const std::uint8_t* p = bitsData + std::size_t(row) * stride;
            std::uint8_t* out = rowAt(row);
            if (bits == 8) {
                std::memcpy(out, p, std::size_t(pic.width));
                continue;
            }
            for (int x = 0; x < pic.width; ++x) out[x] = IndexAt(p, x, bits);
        }
        return pic;
    }

    AssignMapped(pic.pixels, std::size_t(pic.width) * pic.height, 0xFF000000u);
    auto store = [&](int x, int row, std::uint32_t rgb) {
        // In a bottom-up picture of 4 rows, the file's row 0 lands in row 3.
        int y = topDown ? row : pic.height - 1 - row;
        pic.pixels[std::size_t(y) * pic.width + x] = 0xFF000000u | rgb;
    };
    auto paletteRgb = [&](unsigned index) {
        TColor c = pic.palette[index];
        return std::uint32_t(GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c));
    };

    if (rle) {
        std::vector<std::uint8_t> indices;
        if (!DecodeRle(bitsData, available, int(bits), pic.width, pic.height, indices))
            return fail("bad run-length data");
        for (int row = 0; row < pic.height; ++row)
            for (int x = 0; x < pic.width; ++x)
                store(x, row, paletteRgb(indices[std::size_t(row) * pic.width + x]));
        return pic;
    }

    // Uncompressed 16-bit pixels have five bits a channel; with compression 3 the file's own masks
    // stay. Channel then stretches them to 8 bits: a green of 16 out of 31 becomes 132.
    if (compression == 0 && bits == 16) masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
    for (int row = 0; row < rows; ++row) {
        const std::uint8_t* p = bitsData + std::size_t(row) * stride;
        for (int x = 0; x < pic.width; ++x) {
            switch (bits) {
            case 1:
            case 4:
            case 8:
                store(x, row, paletteRgb(IndexAt(p, x, bits)));
                break;
            case 16: {
                std::uint32_t v = U16(p + 2 * x);
                store(x, row,
                      Channel(v, masks[0]) << 16 | Channel(v, masks[1]) << 8 |
                          Channel(v, masks[2]));
                break;
            }
            case 24:
                // The file stores blue, green, red.
                store(x, row, std::uint32_t(p[3 * x + 2]) << 16 | p[3 * x + 1] << 8 | p[3 * x]);
                break;
            case 32: {
                std::uint32_t v = U32(p + 4 * x);
                // Without masks the fourth byte is dropped, and store makes the pixel opaque.
                if (compression == 3)
                    store(x, row,
                          Channel(v, masks[0]) << 16 | Channel(v, masks[1]) << 8 |
                              Channel(v, masks[2]));
                else
                    store(x, row, v & 0xFFFFFF);
                break;
            }
            }
        }
    }
    return pic;
}
