#pragma once
// The files of the drives, as everything the program reads reaches them: a drive is a host
// folder or a CD's image, and both are read, listed and looked into alike. Only folder
// drives are written (SysUtils.h); an image is never changed.
#include "Types.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A file of a drive, open for reading. Readers that take a file a piece at a time (the
// browser's pages and pictures, the movie player) hold one of these rather than a path.
class IDriveFile {
  public:
    virtual ~IDriveFile() = default;
    virtual std::uint64_t Size() const = 0;
    // Up to N bytes from Offset into Buffer: the count read, 0 at or past the end, -1 on a
    // read error. Safe from any thread, at once with other reads.
    virtual long long Read(std::uint64_t offset, void* buffer, std::size_t n) = 0;
    // Reads from Offset to the end without keeping the bytes, as a check that every one of
    // them can be read: how many there were, or -1 on a read error.
    virtual long long ReadThrough(std::uint64_t offset);
};

// What a Windows path names on its drive.
struct TFileStatus {
    enum Kind {
        Missing,     // nothing, or nowhere (an unmapped drive, a folder missing on the way)
        Unreachable, // a host file the system does not let the program look at: Why says why
        File,
        Folder,
    };
    Kind kind = Missing;
    std::uint64_t size = 0; // of a file
    bool readOnly = false;
    std::string why;
};
TFileStatus FileStatus(const AnsiString& winPath);

// The file a Windows path names, open for reading; null when there is none, or it is a
// folder or cannot be opened (then Why, when given, says why).
std::unique_ptr<IDriveFile> OpenDriveFile(const AnsiString& winPath, std::string* why = nullptr);

// One entry of a folder.
struct TFolderEntry {
    AnsiString name;
    bool folder = false, readOnly = false;
    std::uint64_t size = 0;
};
// The entries of the folder a Windows path names, in the drive's order, without "." and "..";
// names the code page cannot spell are left out, since no Windows path could name them.
// Nullopt when it names no folder.
std::optional<std::vector<TFolderEntry>> ListDriveFolder(const AnsiString& winPath);

// The most bytes copied out of an image for one file given to a desktop program, and for
// the folder that comes with a page.
inline constexpr std::uint64_t kLargestExtraction = 256ull << 20;

// A host file that a desktop program (the desktop's browser, the opener, a program the CD
// starts) can be given for the file a Windows path names. On a folder drive it is the file
// itself. On an image it is a copy in the private temporary folder, made once: the file
// alone, or for a page (.HTM, .HTML) the page's folder with everything below it, so that
// its pictures and links are there, up to kLargestExtraction in all. The copies go with the
// namespace. Nullopt when there is no such file, or no copy can be made.
std::optional<std::string> HostFileFor(const AnsiString& winPath);
