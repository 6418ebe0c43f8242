#pragma once
// The Rock Ridge fields of a directory record's System Use area that matter here: the
// alternate name, split over NM entries and continuation areas.
#include "DataTrack.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace disc {

class SystemUse {
  public:
    // Reads continuation areas from track, each charged to budget; one that the budget
    // cannot pay for is not read.
    SystemUse(const DataTrack& track, std::uint64_t& budget) : track_(track), budget_(budget) {}

    // Whether an area holds the entry that says Rock Ridge fields follow (the root folder's
    // "." record carries it), and how many bytes every later area starts with before them.
    static std::optional<std::uint8_t> SharingStart(std::string_view area);
    // The alternate name the area gives; nullopt when it gives none.
    std::optional<std::string> Name(std::string_view area);

  private:
    struct Continuation {
        std::uint32_t lsn = 0;
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
    };
    // Adds the area's NM entries to name; true once the name is complete.
    bool ScanNames(std::string_view area, std::string& name, bool& seen,
                   std::optional<Continuation>& next) const;
    std::optional<std::string> ReadContinuation(const Continuation& where);

    const DataTrack& track_;
    std::uint64_t& budget_;
};

} // namespace disc
