#include "DriveFile.h"

#include "WinPath.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class HostFile final : public IDriveFile {
  public:
    HostFile(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
    ~HostFile() override { ::close(fd_); }
    HostFile(const HostFile&) = delete;
    HostFile& operator=(const HostFile&) = delete;

    std::uint64_t Size() const override { return size_; }
    long long Read(std::uint64_t offset, void* buffer, std::size_t n) override {
        ssize_t got;
        do got = ::pread(fd_, buffer, n, static_cast<off_t>(offset));
        while (got < 0 && errno == EINTR);
        return got;
    }

  private:
    const int fd_;
    const std::uint64_t size_;
};

} // namespace

std::unique_ptr<IDriveFile> OpenDriveFile(const AnsiString& winPath) {
    auto host = HostPath(winPath);
    if (!host) return nullptr;
    const int fd = ::open(host->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<HostFile>(fd, static_cast<std::uint64_t>(st.st_size));
}
