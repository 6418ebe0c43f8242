#pragma once
// A file of an image: its extents, read straight from the track.
#include "DataTrack.h"
#include "DirectoryTree.h"

#include <memory>
#include <vector>

namespace disc {

class ImageFile final : public File {
  public:
    ImageFile(std::shared_ptr<const DataTrack> track, const Node& node)
        : track_(std::move(track)), extents_(node.extents), size_(node.entry.size),
          interleaved_(node.interleaved) {}

    std::uint64_t Size() const override { return size_; }
    long long Read(std::uint64_t offset, void* buffer, std::size_t n) override;

  private:
    std::shared_ptr<const DataTrack> track_;
    std::vector<Extent> extents_;
    std::uint64_t size_ = 0;
    bool interleaved_ = false;
};

} // namespace disc
