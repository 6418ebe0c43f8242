#include "ImageFile.h"

#include <algorithm>

namespace disc {

// With extents of 4096 and 1000 bytes, a read of 2000 at offset 4100 is cut to 996, skips the
// first extent and starts at byte 4 of the second.
long long ImageFile::Read(std::uint64_t offset, void* buffer, std::size_t n) {
    if (offset >= size_ || n == 0) return 0;
    if (interleaved_) return -1;
    n = std::size_t(std::min<std::uint64_t>(n, size_ - offset));
    auto* out = static_cast<unsigned char*>(buffer);
    std::size_t done = 0;
    for (const Extent& extent : extents_) {
        if (done == n) break;
        if (offset >= extent.bytes) {
            offset -= extent.bytes;
            continue;
        }
        const std::size_t piece =
            std::size_t(std::min<std::uint64_t>(n - done, extent.bytes - offset));
        // Pieces already read are returned; the failing one is not counted.
        if (!track_->Read(extent.lsn, offset, piece, out + done))
            return done > 0 ? (long long)done : -1;
        done += piece;
        offset = 0;
    }
    return (long long)done;
}

} // namespace disc
