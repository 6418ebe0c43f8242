#pragma once

#include <QImage>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace mkcd {

struct MoviePlan {
    int width = 320; // multiples of four, as Cinepak wants
    int height = 240;
    int fps = 10;
    int frames = 60;
    int keyInterval = 10;
    std::function<QImage(int frame)> picture;
    std::vector<std::int16_t> sound; // mono PCM at kSampleRate
};

// An AVI of the CD-ROM era: Cinepak video and 16-bit PCM sound, written bit-exact so that
// two builds give the same file.
void writeAvi(const std::filesystem::path& path, const MoviePlan& plan);

} // namespace mkcd
