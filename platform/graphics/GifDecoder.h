#pragma once
// Reads GIF files into their frames as the file stores them: palette indices, colour tables,
// delays and disposal methods. Plain C++ over giflib, so that the decoding can be checked on
// any bytes without a window or a picture library.
#include "Types.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct GifFrameData {
    TRect bounds;    // where the frame lies in the picture; it may reach outside it
    int delayCs = 0; // hundredths of a second before the next frame
    int transparentIndex = -1;
    int disposal = 0;                  // the file's disposal method, 0 to 3 (anything else as 0)
    std::vector<std::uint8_t> indices; // bounds.Width() * bounds.Height(), row by row
    std::vector<std::uint32_t> colors; // the frame's colour table as 0xFFRRGGBB
};

struct GifPicture {
    int width = 0;
    int height = 0;
    TColor background = clBlack; // the screen's background colour, black without one
    std::vector<GifFrameData> frames;
};

// The most memory a picture's composed frame may take, the limit the window system's own
// image readers keep to: a small file may declare a picture of four thousand million pixels.
inline constexpr std::uint64_t kLargestGifPictureBytes = 256u << 20;

// The picture, or nullopt with the reason in error when the bytes hold no readable GIF of at
// least one frame, or one larger than kLargestGifPictureBytes once composed.
std::optional<GifPicture> DecodeGif(const std::uint8_t* data, std::size_t size, std::string& error);
