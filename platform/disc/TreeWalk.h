#pragma once
// The one walk of an image's folder tree at open. Every folder is read once, within the
// limits, and every extent is checked against the track before anything reads it, so that
// a damaged or hostile image is refused here with the reason rather than misread later.
#include "DataTrack.h"
#include "DirectoryTree.h"
#include "SystemUse.h"
#include "Volume.h"

#include <cdio/iso9660.h>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace disc {

class TreeWalk {
  public:
    TreeWalk(const DataTrack& track, const Volume& volume, const Limits& limits)
        : track_(track), volume_(volume), limits_(limits) {}

    // The tree, or nullopt and the one-line reason the image is refused.
    std::optional<DirectoryTree> Run(std::string& error);

  private:
    bool Walk(std::uint32_t folder, const std::string& path, std::size_t depth);
    bool ReadEntries(std::uint32_t folder, const Extent& place, const std::string& path);
    bool ReadRecords(const Extent& place, const std::string& path, std::string& records);
    void DetectRockRidge(std::string_view rootRecords);
    bool AddEntries(std::string_view records, const std::string& path);
    bool AddRecord(std::string_view record, const std::string& path, std::optional<Node>& pending,
                   std::string& pendingName);
    SystemUse::Fields RockRidge(std::string_view record, std::size_t nameBytes);
    std::string NameOf(std::string_view recorded, const SystemUse::Fields& fields);
    std::optional<Extent> Place(const iso9660_dir_t& head, bool folder, const std::string& path);
    std::optional<Extent> LinkedFolder(std::uint32_t lsn, const std::string& path);
    bool CheckPlace(const Extent& place, const std::string& path, bool folder);
    bool Fail(std::string reason);

    const DataTrack& track_;
    const Volume& volume_;
    const Limits& limits_;
    std::uint64_t budget_ = limits_.walkBytes;
    SystemUse systemUse_{track_, budget_};
    // Set when the tree carries Rock Ridge names: bytes that open every System Use area.
    std::optional<std::uint8_t> rockRidgeSkip_;
    std::vector<Node> nodes_;
    std::size_t entries_ = 0;
    std::set<std::uint32_t> visited_;      // every folder's first sector read so far
    std::vector<std::uint32_t> ancestors_; // those of the folders being walked
    std::string error_;
};

} // namespace disc
