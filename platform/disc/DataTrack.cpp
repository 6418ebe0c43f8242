#include "DataTrack.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace disc {

namespace {
// Raw sectors are read in runs of this many: large enough that a film streams in few reads,
// small enough to stay cheap for a short one.
constexpr std::uint64_t kRawRun = 32;
} // namespace

bool DataTrack::Read(std::uint32_t lsn, std::uint64_t offset, std::size_t n, void* out) const {
    // Checked first, so that the sums below cannot wrap.
    if (n > std::uint64_t(layout_.sectors) * kSectorBytes) return false;
    const std::uint64_t first = lsn + offset / kSectorBytes;
    offset %= kSectorBytes;
    const std::uint64_t end = first + (offset + n + kSectorBytes - 1) / kSectorBytes;
    if (end > layout_.sectors) return false;
    if (n == 0) return true;
    auto* bytes = static_cast<unsigned char*>(out);
    if (layout_.stride == kSectorBytes)
        return file_->ReadAt(layout_.start + first * kSectorBytes + offset, bytes, n);
    return ReadRaw(first, offset, n, bytes);
}

bool DataTrack::ReadRaw(std::uint64_t first, std::uint64_t offset, std::size_t n,
                        unsigned char* out) const {
    std::vector<unsigned char> run;
    while (n > 0) {
        const std::uint64_t wanted = (offset + n + kSectorBytes - 1) / kSectorBytes;
        const std::uint64_t count = std::min(wanted, kRawRun);
        run.resize(count * layout_.stride);
        if (!file_->ReadAt(layout_.start + first * layout_.stride, run.data(), run.size()))
            return false;
        for (std::uint64_t i = 0; i < count && n > 0; ++i) {
            const std::size_t piece = std::min<std::uint64_t>(n, kSectorBytes - offset);
            std::memcpy(out, run.data() + i * layout_.stride + layout_.payload + offset, piece);
            out += piece;
            n -= piece;
            offset = 0;
        }
        first += count;
    }
    return true;
}

} // namespace disc
