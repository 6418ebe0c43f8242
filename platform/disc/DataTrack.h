#pragma once
// The 2048-byte sectors of a disc's data track as they lie in a host file: one after another
// in an ISO image, or as the user data inside raw 2352-byte sectors.
#include "HostFile.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace disc {

constexpr std::uint32_t kSectorBytes = 2048;

struct TrackLayout {
    std::uint64_t start = 0;             // byte offset of sector 0 in the host file
    std::uint32_t stride = kSectorBytes; // bytes from one sector to the next
    std::uint32_t payload = 0;           // offset of the user data inside a sector
    std::uint32_t sectors = 0;           // how many sectors the track has
};

class DataTrack {
  public:
    DataTrack(std::shared_ptr<const HostFile> file, TrackLayout layout)
        : file_(std::move(file)), layout_(layout) {}

    std::uint32_t Sectors() const { return layout_.sectors; }
    // n bytes of user data that begin offset bytes into sector lsn, running on into the
    // sectors after it; false when they do not all lie inside the track or the host file
    // fails.
    bool Read(std::uint32_t lsn, std::uint64_t offset, std::size_t n, void* out) const;

  private:
    bool ReadRaw(std::uint64_t first, std::uint64_t offset, std::size_t n,
                 unsigned char* out) const;

    std::shared_ptr<const HostFile> file_;
    TrackLayout layout_;
};

} // namespace disc
