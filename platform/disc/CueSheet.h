#pragma once
// A cue sheet: which files hold a disc's tracks, and where each track begins.
#include "DataTrack.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace disc {

struct CueTrack {
    std::size_t file = 0;               // into CueSheet::files
    std::string mode;                   // "AUDIO", "MODE1/2352", ... in upper case
    std::optional<std::uint32_t> gap;   // INDEX 00, in sectors from the file's start
    std::optional<std::uint32_t> start; // INDEX 01
};

struct CueSheet {
    // The files' names without any folder part: a cue sheet may name only files beside it.
    std::vector<std::string> files;
    std::vector<CueTrack> tracks; // in the sheet's order
};

// Nullopt and a reason ("not a cue sheet: line 3: ...") when the text is no cue sheet.
std::optional<CueSheet> ParseCueSheet(std::string_view text, std::string& error);

// Where the first track's sectors lie in its file, given the file's size; nullopt and a
// reason when that track holds no data this reader takes.
std::optional<TrackLayout> FirstTrackLayout(const CueSheet& sheet, std::uint64_t fileBytes,
                                            std::string& error);

} // namespace disc
