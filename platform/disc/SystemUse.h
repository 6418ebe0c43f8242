#pragma once
// The Rock Ridge fields of a directory record's System Use area that matter here: the
// alternate name, split over NM entries and continuation areas, and the links by which a
// folder nested too deep for plain ISO 9660 is recorded elsewhere and shown in its place.
#include "DataTrack.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace disc {

class SystemUse {
  public:
    // What an area says about its record.
    struct Fields {
        std::optional<std::string> name;    // the alternate name
        std::optional<std::uint32_t> child; // the record stands for the folder at this sector
        bool relocated = false;             // the folder here is shown where a child link is
    };

    // Reads continuation areas from track, each charged to budget; one that the budget
    // cannot pay for is not read.
    SystemUse(const DataTrack& track, std::uint64_t& budget) : track_(track), budget_(budget) {}

    // Whether an area holds the entry that says Rock Ridge fields follow (the root folder's
    // "." record carries it), and how many bytes every later area starts with before them.
    static std::optional<std::uint8_t> SharingStart(std::string_view area);
    Fields Read(std::string_view area);

  private:
    struct Continuation {
        std::uint32_t lsn = 0;
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
    };
    // A name split over NM entries, possibly in several areas.
    struct NameParts {
        std::string text;
        bool seen = false;
        bool done = false;
    };
    void Scan(std::string_view area, Fields& fields, NameParts& name,
              std::optional<Continuation>& next) const;
    std::optional<std::string> ReadContinuation(const Continuation& where);

    const DataTrack& track_;
    std::uint64_t& budget_;
};

} // namespace disc
