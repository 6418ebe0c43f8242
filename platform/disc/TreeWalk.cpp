#include "TreeWalk.h"

#include "DiscNames.h"

#include <cdio/bytesex.h>
#include <cdio/iso9660.h>

#include <algorithm>
#include <cstring>

namespace disc {

namespace {

// A record is 33 bytes and its name, at least one byte long.
constexpr std::size_t kRecordHead = 33;

std::string JoinPath(const std::string& folder, std::string_view name) {
    return (folder == "/" ? std::string() : folder) + "/" + std::string(name);
}

iso9660_dir_t Head(std::string_view record) {
    iso9660_dir_t head;
    std::memcpy(&head, record.data(), std::min(sizeof head, record.size()));
    return head;
}

std::uint64_t SectorsFor(std::uint64_t bytes) {
    return (bytes + kSectorBytes - 1) / kSectorBytes;
}

// Where a record's data lies; past 32 bits when an extended attribute record pushes it there.
std::uint64_t DataStart(const iso9660_dir_t& head) {
    return std::uint64_t(from_733(head.extent)) + from_711(head.xa_length);
}

// Self and parent are recorded as names of one byte, 0 and 1.
bool IsSelfOrParent(std::string_view recorded) {
    return recorded.size() == 1 && (recorded[0] == 0 || recorded[0] == 1);
}

// Where the System Use area starts: after the name and the byte that pads it to even.
std::size_t SystemUseStart(std::size_t nameBytes) {
    return kRecordHead + nameBytes + (nameBytes % 2 == 0 ? 1 : 0);
}

} // namespace

std::optional<DirectoryTree> TreeWalk::Run(std::string& error) {
    const std::optional<Extent> place = Place(Head(volume_.root), true, "/");
    if (!place || !CheckPlace(*place, "/", true)) {
        error = error_;
        return std::nullopt;
    }
    Node root;
    root.entry.folder = true;
    root.extents.push_back(*place);
    nodes_.push_back(root);
    if (!Walk(0, "/", 0)) {
        error = error_;
        return std::nullopt;
    }
    return DirectoryTree(std::move(nodes_));
}

bool TreeWalk::Walk(std::uint32_t folder, const std::string& path, std::size_t depth) {
    // A folder's own records lie in its single extent while the tree is walked.
    const Extent place = nodes_[folder].extents.front();
    nodes_[folder].extents.clear();
    if (place.bytes == 0) return true;
    if (std::find(ancestors_.begin(), ancestors_.end(), place.lsn) != ancestors_.end())
        return Fail("a folder contains itself: " + path);
    if (!visited_.insert(place.lsn).second) return Fail("a folder appears twice: " + path);

    const std::uint32_t first = std::uint32_t(nodes_.size());
    if (!ReadEntries(folder, place, path)) return false;
    const std::uint32_t end = std::uint32_t(nodes_.size());
    nodes_[folder].firstChild = first;
    nodes_[folder].children = end - first;

    ancestors_.push_back(place.lsn);
    for (std::uint32_t child = first; child < end; ++child) {
        if (!nodes_[child].entry.folder) continue;
        const std::string childPath = JoinPath(path, nodes_[child].entry.name);
        if (depth + 1 > limits_.depth) return Fail("folders nested too deep: " + childPath);
        if (!Walk(child, childPath, depth + 1)) return false;
    }
    ancestors_.pop_back();
    return true;
}

bool TreeWalk::ReadEntries(std::uint32_t folder, const Extent& place, const std::string& path) {
    // The records are let go before the walk goes down into the folders they name.
    std::string records;
    if (!ReadRecords(place, path, records)) return false;
    if (folder == 0 && !volume_.joliet) DetectRockRidge(records);
    return AddEntries(records, path);
}

bool TreeWalk::ReadRecords(const Extent& place, const std::string& path, std::string& records) {
    if (place.bytes > budget_)
        return Fail("the folders are too large to read (over " + std::to_string(limits_.walkBytes) +
                    " bytes in all)");
    budget_ -= place.bytes;
    records.resize(place.bytes);
    if (!track_.Read(place.lsn, 0, records.size(), records.data()))
        return Fail("cannot read the folder " + path);
    return true;
}

void TreeWalk::DetectRockRidge(std::string_view rootRecords) {
    // The "." record of the root folder says whether the tree carries Rock Ridge fields.
    if (rootRecords.size() <= kRecordHead) return;
    const std::size_t length = std::uint8_t(rootRecords[0]);
    const std::size_t start = SystemUseStart(std::uint8_t(rootRecords[kRecordHead - 1]));
    if (length > rootRecords.size() || start >= length) return;
    rockRidgeSkip_ = SystemUse::SharingStart(rootRecords.substr(start, length - start));
}

bool TreeWalk::AddEntries(std::string_view records, const std::string& path) {
    // A file of several extents is recorded as one record for each, all with its name.
    std::optional<Node> pending;
    std::string pendingName;
    // Records never cross a sector: a zero length byte pads the rest of one.
    for (std::size_t sector = 0; sector < records.size(); sector += kSectorBytes) {
        const std::size_t end = std::min(records.size(), sector + kSectorBytes);
        for (std::size_t at = sector; at < end && records[at] != 0;) {
            const std::size_t length = std::uint8_t(records[at]);
            if (length <= kRecordHead || at + length > end)
                return Fail("a folder is damaged: " + path);
            if (!AddRecord(records.substr(at, length), path, pending, pendingName)) return false;
            at += length;
        }
    }
    if (pending) return Fail("a folder is damaged: " + path);
    return true;
}

bool TreeWalk::AddRecord(std::string_view record, const std::string& path,
                         std::optional<Node>& pending, std::string& pendingName) {
    const iso9660_dir_t head = Head(record);
    const std::size_t nameBytes = from_711(head.filename.len);
    if (kRecordHead + nameBytes > record.size()) return Fail("a folder is damaged: " + path);
    const std::string_view recorded = record.substr(kRecordHead, nameBytes);
    // Associated files are another system's companions of the file of the same name.
    if (IsSelfOrParent(recorded) || (head.file_flags & ISO_ASSOCIATED)) return true;
    const SystemUse::Fields fields = RockRidge(record, nameBytes);
    // A folder moved out of the way is shown where its child link stands instead.
    if (fields.relocated) return true;
    if (++entries_ > limits_.entries)
        return Fail("too many entries (over " + std::to_string(limits_.entries) + ")");

    const bool folder = (head.file_flags & ISO_DIRECTORY) || fields.child;
    const bool more = head.file_flags & ISO_MULTIEXTENT;
    if ((pending && (folder || recorded != pendingName)) || (folder && more))
        return Fail("a folder is damaged: " + path);
    if (!pending) {
        pending.emplace();
        pending->entry.name = NameOf(recorded, fields);
        pending->entry.folder = folder;
        pending->interleaved = head.file_unit_size != 0 || head.interleave_gap != 0;
        pendingName = recorded;
    }
    Node& node = *pending;
    const std::string nodePath = JoinPath(path, node.entry.name);
    const std::optional<Extent> place =
        fields.child ? LinkedFolder(*fields.child, nodePath) : Place(head, folder, nodePath);
    if (!place || !CheckPlace(*place, nodePath, folder)) return false;
    node.extents.push_back(*place);
    if (!folder) node.entry.size += place->bytes;
    if (more) return true;

    if (node.entry.size > std::uint64_t(track_.Sectors()) * kSectorBytes)
        return Fail("a file lies outside the image: " + nodePath);
    nodes_.push_back(std::move(node));
    pending.reset();
    return true;
}

SystemUse::Fields TreeWalk::RockRidge(std::string_view record, std::size_t nameBytes) {
    if (volume_.joliet || !rockRidgeSkip_) return {};
    const std::size_t start = SystemUseStart(nameBytes) + *rockRidgeSkip_;
    if (start >= record.size()) return {};
    return systemUse_.Read(record.substr(start));
}

std::string TreeWalk::NameOf(std::string_view recorded, const SystemUse::Fields& fields) {
    if (volume_.joliet) return JolietName(recorded);
    if (fields.name) return TextName(*fields.name);
    return PlainName(recorded);
}

std::optional<Extent> TreeWalk::Place(const iso9660_dir_t& head, bool folder,
                                      const std::string& path) {
    const std::uint64_t start = DataStart(head);
    if (start <= UINT32_MAX) return Extent{std::uint32_t(start), from_733(head.size)};
    Fail(std::string("a ") + (folder ? "folder" : "file") + " lies outside the image: " + path);
    return std::nullopt;
}

std::optional<Extent> TreeWalk::LinkedFolder(std::uint32_t lsn, const std::string& path) {
    // The folder's size is that of the "." record it starts with.
    char self[kRecordHead + 1];
    if (!track_.Read(lsn, 0, sizeof self, self)) {
        Fail("a folder lies outside the image: " + path);
        return std::nullopt;
    }
    return Extent{lsn, from_733(Head(std::string_view(self, sizeof self)).size)};
}

bool TreeWalk::CheckPlace(const Extent& place, const std::string& path, bool folder) {
    const char* what = folder ? "folder" : "file";
    if (folder && place.bytes > limits_.folderBytes)
        return Fail(std::string("a folder is too large: ") + path);
    if (place.bytes == 0) return true;
    const std::uint64_t end = place.lsn + SectorsFor(place.bytes);
    if (end <= track_.Sectors()) return true;
    if (end <= volume_.sectors)
        return Fail("truncated: " + path + " lies past the end of the image");
    return Fail(std::string("a ") + what + " lies outside the image: " + path);
}

bool TreeWalk::Fail(std::string reason) {
    error_ = std::move(reason);
    return false;
}

} // namespace disc
