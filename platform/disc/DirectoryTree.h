#pragma once
// The folder tree of an image, walked once at open and then held in memory, so that listing
// and looking up never read the image again.
#include "DiscImage.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace disc {

// A run of sectors holding part of a file's data.
struct Extent {
    std::uint32_t lsn = 0;
    std::uint32_t bytes = 0;
};

struct Node {
    Entry entry;
    std::vector<Extent> extents; // a file's data, in order
    bool interleaved = false;    // recorded in interleaved units, which are not read
    // A folder's entries are the nodes [firstChild, firstChild + children).
    std::uint32_t firstChild = 0;
    std::uint32_t children = 0;
};

class DirectoryTree {
  public:
    explicit DirectoryTree(std::vector<Node> nodes) : nodes_(std::move(nodes)) {}

    // The node a '/'-separated path names ("" and "/" the root), or null.
    const Node* Find(std::string_view path) const;
    std::vector<Entry> Entries(const Node& folder) const;

  private:
    const Node* Child(const Node& folder, std::string_view name) const;

    std::vector<Node> nodes_; // the root first
};

} // namespace disc
