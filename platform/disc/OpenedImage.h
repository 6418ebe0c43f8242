#pragma once
// An image whose tree has been walked: lookups in memory, file data from the track.
#include "DataTrack.h"
#include "DirectoryTree.h"

#include <memory>
#include <string>

namespace disc {

class OpenedImage final : public Image {
  public:
    OpenedImage(std::shared_ptr<const DataTrack> track, DirectoryTree tree, std::string label)
        : track_(std::move(track)), tree_(std::move(tree)), label_(std::move(label)) {}

    std::optional<std::vector<Entry>> List(const std::string& folder) const override;
    std::optional<Entry> Stat(const std::string& path) const override;
    std::unique_ptr<File> OpenFile(const std::string& path) const override;
    std::string VolumeLabel() const override { return label_; }

  private:
    std::shared_ptr<const DataTrack> track_;
    DirectoryTree tree_;
    std::string label_;
};

} // namespace disc
