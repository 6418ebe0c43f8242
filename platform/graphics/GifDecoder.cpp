/*
 * Decodes a GIF held in memory by letting giflib read the whole file, then copying out what the
 * caller needs. giflib pulls its input through ReadBytes, which moves a position along a
 * ByteSource. DecodeGif then checks the screen size and turns each saved image into a frame with
 * its own indices and colours, so the result does not depend on giflib's memory. Frames are not
 * composed here.
 */
#include "GifDecoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// Hands giflib the bytes of a file already read into memory.
struct ByteSource {
    const std::uint8_t* bytes;
    std::size_t size;
    std::size_t at = 0;
};

int ReadBytes(GifFileType* gif, GifByteType* out, int wanted) {
    auto* source = static_cast<ByteSource*>(gif->UserData);
    // at stays within size, so the subtraction cannot wrap. Near the end fewer bytes are returned
    // than wanted, which is how giflib learns that the data ran out.
    std::size_t n =
        std::min<std::size_t>(std::size_t(std::max(wanted, 0)), source->size - source->at);
    if (n) std::memcpy(out, source->bytes + source->at, n);
    source->at += n;
    return static_cast<int>(n);
}

struct GifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

std::vector<std::uint32_t> ColorsOf(const ColorMapObject* map) {
    std::vector<std::uint32_t> colors;
    // A missing table gives an empty list, so a frame with neither its own nor a global table has
    // no colours.
    if (!map || !map->Colors) return colors;
    for (int i = 0; i < map->ColorCount; ++i) {
        const GifColorType& c = map->Colors[i];
        colors.push_back(0xFF000000u | (std::uint32_t(c.Red) << 16) |
                         (std::uint32_t(c.Green) << 8) | std::uint32_t(c.Blue));
    }
    return colors;
}

} // namespace

std::optional<GifPicture> DecodeGif(const std::uint8_t* data, std::size_t size,
                                    std::string& error) {
    auto fail = [&](const char* why) -> std::optional<GifPicture> {
        error = why;
        return std::nullopt;
    };
    // Declared before gif, so that it outlives the decoder that points at it.
    ByteSource source{data, size};
    int openError = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&source, ReadBytes, &openError));
    if (!gif || DGifSlurp(gif.get()) != GIF_OK || gif->ImageCount < 1 || gif->SWidth < 1 ||
        gif->SHeight < 1)
        return fail("GIF image is not valid");
    // Counted in 64 bits: 65535 by 65535 pixels of four bytes would overflow 32.
    if (std::uint64_t(gif->SWidth) * std::uint64_t(gif->SHeight) * 4 > kLargestGifPictureBytes)
        return fail("GIF image is too large");

    GifPicture picture;
    const std::vector<std::uint32_t> global = ColorsOf(gif->SColorMap);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& saved = gif->SavedImages[i];
        const GifImageDesc& d = saved.ImageDesc;
        if (d.Width < 1 || d.Height < 1 || !saved.RasterBits) return fail("GIF image is not valid");
        GifFrameData frame;
        frame.bounds = Bounds(d.Left, d.Top, d.Width, d.Height);
        // Copied because giflib frees its raster when gif closes.
        frame.indices.assign(saved.RasterBits,
                             saved.RasterBits + std::size_t(d.Width) * std::size_t(d.Height));
        frame.colors = d.ColorMap ? ColorsOf(d.ColorMap) : global;
        GraphicsControlBlock gcb{};
        // A frame without a control block keeps its defaults: no delay, no transparent index,
        // disposal 0.
        if (DGifSavedExtensionToGCB(gif.get(), i, &gcb) == GIF_OK) {
            frame.delayCs = gcb.DelayTime;
            frame.transparentIndex = gcb.TransparentColor;
            frame.disposal =
                gcb.DisposalMode >= DISPOSE_DO_NOT && gcb.DisposalMode <= DISPOSE_PREVIOUS
                    ? gcb.DisposalMode
                    : 0;
        }
        picture.frames.push_back(std::move(frame));
    }

    picture.width = gif->SWidth;
    picture.height = gif->SHeight;
    // The background is an index into the global table; one outside it leaves the default black.
    if (gif->SBackGroundColor >= 0 && std::size_t(gif->SBackGroundColor) < global.size()) {
        const std::uint32_t c = global[std::size_t(gif->SBackGroundColor)];
        picture.background = RGB(int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF));
    }
    return picture;
}
