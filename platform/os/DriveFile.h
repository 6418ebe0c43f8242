#pragma once
// A file of a drive, open for reading. Readers that take a file a piece at a time (the
// browser's pages and pictures, the movie player) hold one of these rather than a host
// path, so that a file is read only where the drive map finds it.
#include "Types.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class IDriveFile {
  public:
    virtual ~IDriveFile() = default;
    virtual std::uint64_t Size() const = 0;
    // Up to N bytes from Offset into Buffer: the count read, 0 at or past the end, -1 on a
    // read error. Safe from any thread, at once with other reads.
    virtual long long Read(std::uint64_t offset, void* buffer, std::size_t n) = 0;
};

// The file a Windows path names, found as HostPath finds it (any case, never off its
// drive); null when there is none, or it is a folder or cannot be opened.
std::unique_ptr<IDriveFile> OpenDriveFile(const AnsiString& winPath);
