/*
 * Resolves paths by descending from the root, one name at a time, through a flat array of nodes.
 * Returned nodes belong to the tree and must not outlive it.
 */
#include "DirectoryTree.h"

namespace disc {

const Node* DirectoryTree::Find(std::string_view path) const {
    const Node* node = &nodes_.front();
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        // Skipping empty names makes "/a//b/" the same as "a/b".
        if (name.empty()) continue;
        node = Child(*node, name);
        if (!node) return nullptr;
    }
    return node;
}

std::vector<Entry> DirectoryTree::Entries(const Node& folder) const {
    std::vector<Entry> entries;
    entries.reserve(folder.children);
    for (std::uint32_t i = 0; i < folder.children; ++i)
        entries.push_back(nodes_[folder.firstChild + i].entry);
    return entries;
}

const Node* DirectoryTree::Child(const Node& folder, std::string_view name) const {
    // A path that continues past a file finds nothing.
    if (!folder.entry.folder) return nullptr;
    for (std::uint32_t i = 0; i < folder.children; ++i) {
        const Node& child = nodes_[folder.firstChild + i];
        // Names must match exactly, case included.
        if (child.entry.name == name) return &child;
    }
    return nullptr;
}

} // namespace disc
