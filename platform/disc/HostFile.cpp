/*
 * Wraps one read-only descriptor of a regular file. Open passes the descriptor to the HostFile,
 * whose destructor closes it, and takes the size once from fstat. ReadAt uses pread, which leaves
 * the shared file position alone.
 */
#include "HostFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace disc {

std::shared_ptr<const HostFile> HostFile::Open(const std::string& path, std::string& error) {
    // Non-blocking, so that a FIFO in the image's place cannot hold the open; fstat then
    // refuses it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = std::string("cannot open: ") + std::strerror(errno);
        return nullptr;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        error = "not a CD image: not a regular file";
        return nullptr;
    }
    return std::make_shared<const HostFile>(fd, std::uint64_t(info.st_size));
}

HostFile::~HostFile() {
    ::close(fd_);
}

bool HostFile::ReadAt(std::uint64_t offset, void* out, std::size_t n) const {
    auto* bytes = static_cast<unsigned char*>(out);
    while (n > 0) {
        const ssize_t got = ::pread(fd_, bytes, n, off_t(offset));
        // A signal that interrupts pread before any byte arrives is no failure, so the same piece
        // is asked for again.
        if (got < 0 && errno == EINTR) continue;
        // Zero means the file ended before n bytes; out may then be partly filled.
        if (got <= 0) return false;
        bytes += got;
        offset += std::uint64_t(got);
        n -= std::size_t(got);
    }
    return true;
}

} // namespace disc
