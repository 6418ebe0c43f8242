#pragma once
// What a data track's volume descriptors say: which folder tree to walk, and the volume's
// name.
#include "DataTrack.h"

#include <cstdint>
#include <optional>
#include <string>

namespace disc {

struct Volume {
    std::string root;    // the root folder's directory record, as recorded
    bool joliet = false; // the root is that of the Joliet tree, with UTF-16 names
    std::string label;
    std::uint32_t sectors = 0; // how many sectors the volume says it has
};

// Nullopt when the track holds no ISO 9660 volume.
std::optional<Volume> ReadVolume(const DataTrack& track);

} // namespace disc
