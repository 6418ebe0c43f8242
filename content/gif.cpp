/*
 * Encodes indexed frames into GIF bytes held in memory, with giflib doing the compression. The
 * library hands its output to a callback that appends to a byte vector, so no file is involved.
 * Blocks go out in the order the format demands: screen and colour table, the loop block for
 * animations, then for each frame its control block, descriptor and rows. The still-picture
 * overload wraps its image in one frame and takes the same path.
 */
#include "gif.h"

#include <gif_lib.h>

#include <stdexcept>
#include <string>

namespace mkcd {

namespace {

// giflib calls this for each piece of output. It compares the returned count with what it asked
// for, so returning the full size reports success.
int appendBytes(GifFileType* gif, const GifByteType* data, int size) {
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), data, data + size);
    return size;
}

void check(int result, const char* what) {
    if (result != GIF_OK) throw std::runtime_error(std::string("GIF encoding failed: ") + what);
}

} // namespace

Bytes encodeGif(int width, int height, const std::vector<QRgb>& palette,
                std::span<const GifFrame> frames, int transparentIndex) {
    Bytes out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, appendBytes, &error);
    if (!gif) throw std::runtime_error("GIF encoder could not start");
    EGifSetGifVersion(gif, true);

    // GIF colour tables hold a power of two entries, two at least: 5 colours give a table of 8,
    // and the 3 spare entries stay black.
    int size = 2;
    while (size < static_cast<int>(palette.size())) size *= 2;
    std::vector<GifColorType> colours(static_cast<std::size_t>(size), GifColorType{0, 0, 0});
    for (std::size_t i = 0; i < palette.size(); ++i)
        colours[i] = GifColorType{static_cast<GifByteType>(qRed(palette[i])),
                                  static_cast<GifByteType>(qGreen(palette[i])),
                                  static_cast<GifByteType>(qBlue(palette[i]))};
    ColorMapObject* map = GifMakeMapObject(size, colours.data());
    const int screen = EGifPutScreenDesc(gif, width, height, 8, 0, map);
    // The screen descriptor keeps its own copy of the map, so this one is released before the
    // result is checked and does not leak if check throws.
    GifFreeMapObject(map);
    check(screen, "screen");

    if (frames.size() > 1) {
        static const GifByteType kApp[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
        // Sub-block 1 followed by a 16-bit repeat count, low byte first; a count of 0 means repeat
        // forever.
        static const GifByteType kLoop[] = {1, 0, 0};
        check(EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE), "loop");
        check(EGifPutExtensionBlock(gif, sizeof kApp, kApp), "loop");
        check(EGifPutExtensionBlock(gif, sizeof kLoop, kLoop), "loop");
        check(EGifPutExtensionTrailer(gif), "loop");
    }

    for (const GifFrame& frame : frames) {
        if (frame.pixels.size() != static_cast<std::size_t>(width) * height)
            throw std::invalid_argument("GIF frame size");
        GraphicsControlBlock gcb{};
        gcb.DisposalMode = frame.disposal;
        gcb.UserInputFlag = false;
        gcb.DelayTime = frame.delayCs;
        gcb.TransparentColor = transparentIndex;
        GifByteType ext[4];
        // The control block applies to the next image descriptor, so it has to be written before
        // it.
        const auto extLen = EGifGCBToExtension(&gcb, ext);
        check(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(extLen), ext), "gcb");
        check(EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr), "image");
        // EGifPutLine wants a writable row, while the frame is const, hence the copy.
        std::vector<GifPixelType> line(static_cast<std::size_t>(width));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                line[static_cast<std::size_t>(x)] =
                    frame.pixels[static_cast<std::size_t>(y) * width + x];
            check(EGifPutLine(gif, line.data(), width), "line");
        }
    }
    // Closing writes the trailer byte through appendBytes, so `out` is a complete GIF only after
    // this call.
    if (EGifCloseFile(gif, &error) != GIF_OK) throw std::runtime_error("GIF close failed");
    return out;
}

Bytes encodeGif(const IndexedImage& image) {
    const GifFrame frame{image.pixels, 0, 0};
    return encodeGif(image.width, image.height, image.palette, std::span(&frame, 1));
}

} // namespace mkcd
