#include "Volume.h"

#include "DiscNames.h"

#include <cdio/bytesex.h>
#include <cdio/iso9660.h>

#include <cstring>
#include <string_view>

namespace disc {

namespace {

// Descriptors looked at before giving up on finding the terminator; discs have a handful.
constexpr std::uint32_t kMaxDescriptors = 32;
// The root record inside a descriptor is 34 bytes: 33 and a one-byte name.
constexpr std::size_t kRootRecordBytes = 34;

static_assert(sizeof(iso9660_pvd_t) <= kSectorBytes && sizeof(iso9660_svd_t) <= kSectorBytes);

bool IsJoliet(const iso9660_svd_t& svd) {
    const auto* escape = reinterpret_cast<const unsigned char*>(svd.escape_sequences);
    return escape[0] == 0x25 && escape[1] == 0x2F &&
           (escape[2] == 0x40 || escape[2] == 0x43 || escape[2] == 0x45);
}

std::string RootRecord(const iso9660_dir_t& record) {
    return std::string(reinterpret_cast<const char*>(&record), kRootRecordBytes);
}

// Volume names are padded with blanks, in whichever width their characters have.
std::string_view Unpadded(std::string_view id, std::size_t width) {
    while (id.size() >= width && id.find_first_not_of(std::string_view(" \0", 2),
                                                      id.size() - width) == std::string_view::npos)
        id.remove_suffix(width);
    return id;
}

} // namespace

std::optional<Volume> ReadVolume(const DataTrack& track) {
    std::optional<Volume> primary;
    std::optional<Volume> joliet;
    for (std::uint32_t lsn = ISO_PVD_SECTOR; lsn < ISO_PVD_SECTOR + kMaxDescriptors; ++lsn) {
        unsigned char sector[kSectorBytes];
        if (!track.Read(lsn, 0, sizeof sector, sector)) break;
        iso9660_pvd_t pvd;
        std::memcpy(&pvd, sector, sizeof pvd);
        if (std::memcmp(pvd.id, ISO_STANDARD_ID, sizeof pvd.id) != 0) break;
        const unsigned type = from_711(pvd.type);
        if (type == ISO_VD_END) break;
        if (type == ISO_VD_PRIMARY && !primary) {
            const std::string_view id(pvd.volume_id, sizeof pvd.volume_id);
            primary = Volume{RootRecord(pvd.root_directory_record), false,
                             TextName(Unpadded(id, 1)), from_733(pvd.volume_space_size)};
        }
        iso9660_svd_t svd;
        std::memcpy(&svd, sector, sizeof svd);
        if (type == ISO_VD_SUPPLEMENTARY && !joliet && IsJoliet(svd)) {
            const std::string_view id(svd.volume_id, sizeof svd.volume_id);
            joliet = Volume{RootRecord(svd.root_directory_record), true, Utf16Name(Unpadded(id, 2)),
                            from_733(svd.volume_space_size)};
        }
    }
    // A Joliet tree stands beside the primary one, never alone.
    if (!primary) return std::nullopt;
    return joliet ? joliet : primary;
}

} // namespace disc
