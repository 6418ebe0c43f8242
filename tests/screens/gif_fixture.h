/*
 * Builds GIF files in memory. A test describes its frames as TestGifFrame values, by hand or
 * through SolidFrame, and passes them with a palette to MakeGif. That writes the screen and colour
 * table first, then for each frame its control block, descriptor and rows, an order the format
 * requires. The encoder hands its bytes to a callback that appends them to the returned vector. A
 * failure to start or to write the screen throws std::runtime_error.
 */
#pragma once
// Small GIF files for tests, written with giflib: a picture with one colour table and
// frames that each cover a rectangle of it.
#include "Types.h"

#include <gif_lib.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

struct TestGifFrame {
    TRect bounds;                      // where the frame lies in the picture
    std::vector<std::uint8_t> indices; // bounds.Width() * bounds.Height() palette indices
    int delayCs = 10;
    int disposal = 0;
    int transparentIndex = -1;
    bool interlaced = false;
};

// A frame covering (x, y, w, h) in one palette index.
inline TestGifFrame SolidFrame(const TRect& bounds, std::uint8_t index) {
    TestGifFrame f;
    f.bounds = bounds;
    f.indices.assign(std::size_t(bounds.Width()) * std::size_t(bounds.Height()), index);
    return f;
}

inline std::vector<std::uint8_t> MakeGif(int width, int height, const std::vector<TColor>& palette,
                                         const std::vector<TestGifFrame>& frames,
                                         int backgroundIndex = 0) {
    std::vector<std::uint8_t> out;
    // The lambda captures nothing so that it converts to the plain function pointer giflib takes;
    // the vector reaches it through UserData. Returning the full size reports that everything was
    // written.
    auto write = [](GifFileType* gif, const GifByteType* data, int size) {
        auto* bytes = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
        bytes->insert(bytes->end(), data, data + size);
        return size;
    };
    int error = 0;
    GifFileType* gif = EGifOpen(&out, write, &error);
    if (!gif) throw std::runtime_error("giflib cannot start");
    EGifSetGifVersion(gif, true);
    // A GIF colour table holds a power of two of entries, so the size doubles until the palette
    // fits: five colours give 8, and the last three stay black.
    int size = 2;
    while (size < int(palette.size())) size *= 2;
    std::vector<GifColorType> colors(std::size_t(size), GifColorType{0, 0, 0});
    for (std::size_t i = 0; i < palette.size(); ++i)
        colors[i] =
            GifColorType{GifByteType(GetRValue(palette[i])), GifByteType(GetGValue(palette[i])),
                         GifByteType(GetBValue(palette[i]))};
    ColorMapObject* map = GifMakeMapObject(size, colors.data());
    if (EGifPutScreenDesc(gif, width, height, 8, backgroundIndex, map) != GIF_OK)
        throw std::runtime_error("GIF screen");
    // giflib keeps its own copy of the table, so this one is released here.
    GifFreeMapObject(map);
    for (const TestGifFrame& f : frames) {
        GraphicsControlBlock gcb{};
        gcb.DisposalMode = f.disposal;
        gcb.DelayTime = f.delayCs;
        gcb.TransparentColor = f.transparentIndex;
        GifByteType ext[4];
        const auto length = EGifGCBToExtension(&gcb, ext);
        // A control block applies to the image that follows it, so it goes out before the
        // descriptor.
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), ext);
        const TRect& b = f.bounds;
        // No colour table of its own: the frame uses the picture's.
        EGifPutImageDesc(gif, b.Left, b.Top, b.Width(), b.Height(), f.interlaced, nullptr);
        std::vector<GifPixelType> line(std::size_t(b.Width()));
        // An interlaced image is written in the format's four passes.
        std::vector<int> rows;
        if (f.interlaced) {
            // For ten rows the passes give 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9.
            for (int y = 0; y < b.Height(); y += 8) rows.push_back(y);
            for (int y = 4; y < b.Height(); y += 8) rows.push_back(y);
            for (int y = 2; y < b.Height(); y += 4) rows.push_back(y);
            for (int y = 1; y < b.Height(); y += 2) rows.push_back(y);
        } else {
            for (int y = 0; y < b.Height(); ++y) rows.push_back(y);
        }
        for (int y : rows) {
            for (int x = 0; x < b.Width(); ++x)
                line[std::size_t(x)] =
                    f.indices[std::size_t(y) * std::size_t(b.Width()) + std::size_t(x)];
            EGifPutLine(gif, line.data(), b.Width());
        }
    }
    EGifCloseFile(gif, &error);
    return out;
}
