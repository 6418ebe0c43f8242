/*
 * Gathers a record's name and folder links from its chain of System Use areas. Read scans the
 * record's own area, then follows the continuation that Scan found, until none is left or one
 * cannot be read. The partial name travels through the chain in NameParts, while budget_ refers to
 * the caller's counter and so limits all records together.
 */
#include "SystemUse.h"

#include <algorithm>

namespace disc {

namespace {

// Longer names are cut: no file system on the host takes more.
constexpr std::size_t kMaxName = 255;
// Continuation areas one record may chain; real discs use one at most.
constexpr int kMaxContinuations = 8;

constexpr std::uint8_t kNameContinues = 0x01;
constexpr std::uint8_t kNameCurrent = 0x02;
constexpr std::uint8_t kNameParent = 0x04;

std::uint32_t Le32(std::string_view bytes, std::size_t at) {
    return std::uint32_t(std::uint8_t(bytes[at])) |
           std::uint32_t(std::uint8_t(bytes[at + 1])) << 8 |
           std::uint32_t(std::uint8_t(bytes[at + 2])) << 16 |
           std::uint32_t(std::uint8_t(bytes[at + 3])) << 24;
}

bool Is(std::string_view entry, const char* signature) {
    return entry[0] == signature[0] && entry[1] == signature[1];
}

} // namespace

std::optional<std::uint8_t> SystemUse::SharingStart(std::string_view area) {
    // The size test comes first, since the others index up to byte 5.
    if (area.size() < 7 || !Is(area, "SP") || std::uint8_t(area[2]) < 7 ||
        std::uint8_t(area[4]) != 0xBE || std::uint8_t(area[5]) != 0xEF)
        return std::nullopt;
    return std::uint8_t(area[6]);
}

SystemUse::Fields SystemUse::Read(std::string_view area) {
    Fields fields;
    NameParts name;
    std::string continuation;
    for (int hops = 0;; ++hops) {
        std::optional<Continuation> next;
        Scan(area, fields, name, next);
        // Hops count from 0, so eight continuations are read and a link in the eighth is ignored.
        if (!next || hops == kMaxContinuations) break;
        std::optional<std::string> more = ReadContinuation(*next);
        // What was gathered before a failed continuation is kept.
        if (!more) break;
        continuation = std::move(*more);
        // The view points into continuation, which must outlive the next Scan.
        area = continuation;
    }
    // An empty name counts as none, which leaves the caller to use the recorded one.
    if (name.seen && !name.text.empty()) fields.name = std::move(name.text);
    return fields;
}

void SystemUse::Scan(std::string_view area, Fields& fields, NameParts& name,
                     std::optional<Continuation>& next) const {
    for (std::size_t at = 0; at + 4 <= area.size();) {
        const std::size_t length = std::uint8_t(area[at + 2]);
        // A length under 4 could not cover its own header, and 0 would loop forever.
        if (length < 4 || at + length > area.size()) break;
        const std::string_view entry = area.substr(at, length);
        at += length;
        // This ends only the current area; a CE entry already seen is still followed.
        if (Is(entry, "ST")) break;
        // Each number is stored in both byte orders, little-endian first, hence the steps of 8. A
        // later CE in the area replaces an earlier one.
        if (Is(entry, "CE") && length >= 28)
            next = Continuation{Le32(entry, 4), Le32(entry, 12), Le32(entry, 20)};
        if (Is(entry, "CL") && length >= 12) fields.child = Le32(entry, 4);
        if (Is(entry, "RE")) fields.relocated = true;
        if (!Is(entry, "NM") || length < 5 || name.done) continue;
        const std::uint8_t flags = std::uint8_t(entry[4]);
        // "FOO" with the continue flag and then "BAR" without it give "FOOBAR"; later NM entries
        // are ignored.
        name.done = (flags & (kNameCurrent | kNameParent)) || !(flags & kNameContinues);
        if (flags & (kNameCurrent | kNameParent)) continue;
        name.seen = true;
        // With 250 bytes gathered, at most 5 more are taken.
        name.text.append(entry.substr(5, kMaxName - std::min(kMaxName, name.text.size())));
    }
}

std::optional<std::string> SystemUse::ReadContinuation(const Continuation& where) {
    // An area longer than a sector is no real disc's; the budget bounds the reads in all.
    if (where.offset >= kSectorBytes || where.length > kSectorBytes || where.length > budget_)
        return std::nullopt;
    // Charged before the read, so a failed one costs too; the check above keeps the unsigned
    // budget from wrapping.
    budget_ -= where.length;
    std::string area(where.length, '\0');
    if (!track_.Read(where.lsn, where.offset, area.size(), area.data())) return std::nullopt;
    return area;
}

} // namespace disc
