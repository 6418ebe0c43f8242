/*
 * Each call looks its path up in tree_ and turns away a node of the wrong kind: List needs a
 * folder, OpenFile a file, Stat takes either.
 */
#include "OpenedImage.h"

#include "ImageFile.h"

namespace disc {

std::optional<std::vector<Entry>> OpenedImage::List(const std::string& folder) const {
    const Node* node = tree_.Find(folder);
    if (!node || !node->entry.folder) return std::nullopt;
    return tree_.Entries(*node);
}

std::optional<Entry> OpenedImage::Stat(const std::string& path) const {
    const Node* node = tree_.Find(path);
    if (!node) return std::nullopt;
    return node->entry;
}

std::unique_ptr<File> OpenedImage::OpenFile(const std::string& path) const {
    const Node* node = tree_.Find(path);
    if (!node || node->entry.folder) return nullptr;
    // The file shares track_ and copies the node's extents.
    return std::make_unique<ImageFile>(track_, *node);
}

} // namespace disc
