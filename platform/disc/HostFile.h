#pragma once
// A regular file of the host opened read-only, read at explicit offsets so that any number of
// threads can share it without a lock.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace disc {

class HostFile {
  public:
    // Null and a reason when the path cannot be opened or is no regular file (a FIFO or a
    // device would block or never end).
    static std::shared_ptr<const HostFile> Open(const std::string& path, std::string& error);
    explicit HostFile(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
    ~HostFile();
    HostFile(const HostFile&) = delete;
    HostFile& operator=(const HostFile&) = delete;

    std::uint64_t Size() const { return size_; }
    // Exactly n bytes at offset; false when the file fails or ends before them.
    bool ReadAt(std::uint64_t offset, void* out, std::size_t n) const;

  private:
    int fd_ = -1;
    std::uint64_t size_ = 0;
};

} // namespace disc
