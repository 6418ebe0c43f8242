// Any bytes as a GIF file: decoding them must neither crash nor read out of bounds, and a
// picture that comes out must have frames whose pixels fill their bounds, within the size
// the animated picture control will compose.
#include "FuzzCheck.h"
#include "GifDecoder.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    std::optional<GifPicture> picture = DecodeGif(data, size, error);
    if (!picture) {
        Check(!error.empty());
        return 0;
    }
    Check(picture->width > 0 && picture->height > 0);
    Check(std::uint64_t(picture->width) * std::uint64_t(picture->height) * 4 <=
          kLargestGifPictureBytes);
    Check(!picture->frames.empty());
    for (const GifFrameData& frame : picture->frames) {
        const TRect& b = frame.bounds;
        Check(b.Width() > 0 && b.Height() > 0);
        Check(frame.indices.size() == std::size_t(b.Width()) * std::size_t(b.Height()));
        Check(frame.colors.size() <= 256);
        Check(frame.disposal >= 0 && frame.disposal <= 3);
        Check(frame.transparentIndex >= -1 && frame.transparentIndex <= 255);
        for (std::uint32_t c : frame.colors) Check((c >> 24) == 0xFF);
    }
    return 0;
}
