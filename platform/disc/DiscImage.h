#pragma once
// Read-only access to the files of a CD image: an ISO 9660 image (levels 1 to 3, with Joliet
// or Rock Ridge names), or the data track of a raw image that a cue sheet describes.
//
// An image is untrusted: Open walks its whole folder tree once, within the limits below, and
// refuses it with a one-line reason when the tree is damaged, loops, lies outside the image
// or is too large. Afterwards the tree is held in memory and only file data is read from the
// host file, straight from the sectors each read needs, so every member may be called from
// any thread. A file recorded in several extents reads as one; a file recorded interleaved
// is listed but its reads fail. Plain C++ with no other part of the program, so that it can
// be fuzzed alone.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace disc {

// One name in a folder of the image.
struct Entry {
    // As the disc spells it, in UTF-8: the Joliet name when the image has Joliet, else the
    // Rock Ridge name, else the ISO 9660 name without its ";1" version and a lone trailing ".".
    // A '/' or a control character in a name becomes '_', and an empty name, "." or ".."
    // gets a '_' in front, so that every name is one path component.
    std::string name;
    bool folder = false;
    std::uint64_t size = 0; // bytes; 0 for folders
};

// An open file of the image. It keeps what it reads from alive: it may outlive its Image.
class File {
  public:
    virtual ~File() = default;
    virtual std::uint64_t Size() const = 0;
    // Up to n bytes at offset into buffer: the count read, 0 at or past the end, -1 on a read
    // error of the host file. Safe to call from several threads at once, on one File and on
    // several Files of one Image.
    virtual long long Read(std::uint64_t offset, void* buffer, std::size_t n) = 0;
};

// How much of an image Open is willing to walk. A real CD stays far below each.
struct Limits {
    std::size_t entries = 200'000;         // names in all folders together
    std::size_t depth = 64;                // folders within folders below the root
    std::uint64_t folderBytes = 16u << 20; // the records of one folder
    std::uint64_t walkBytes = 64u << 20;   // all folders' records read at Open
};

class Image {
  public:
    // Opens the image at hostPath read-only. Which kind it is comes from its content, except:
    // a name ending in ".cue" (any case) is a cue sheet, whose track files are looked for in
    // the cue sheet's own folder by their file name alone, in any case; a name ending in
    // ".bin" is read through the cue sheet beside it with the same base name (any case) when
    // there is one. The file system is that of the first track, which must be data (MODE1 or
    // MODE2 form 1, cooked or raw); later audio tracks are left alone.
    // Null, with a one-line reason in error, when it is not a readable image: "not a CD
    // image", "truncated: /MOVIES/A.AVI lies past the end of the image", "the cue sheet names
    // TRACK01.BIN, which is missing", "a folder contains itself: /A/B", ...
    static std::unique_ptr<Image> Open(const std::string& hostPath, std::string& error,
                                       const Limits& limits = {});
    virtual ~Image() = default;

    // The entries of a folder, in the order the disc records them, without "." and "..".
    // "" and "/" are the root; components are separated by '/' and spelled exactly as List
    // gives them (where a damaged disc records a name twice, paths lead to the first).
    // nullopt when the path names no folder.
    virtual std::optional<std::vector<Entry>> List(const std::string& folder) const = 0;
    // The entry a path names; the root is a folder with an empty name.
    virtual std::optional<Entry> Stat(const std::string& path) const = 0;
    // Null when the path names no file.
    virtual std::unique_ptr<File> OpenFile(const std::string& path) const = 0;
    // The volume's name: the Joliet one when there is Joliet, without trailing blanks.
    virtual std::string VolumeLabel() const = 0;
};

// The path as the image spells it, each component matched exactly when it can be and else
// without regard to ASCII case, as a CD is read; nullopt when some component matches nothing.
std::optional<std::string> FindCaseless(const Image& image, const std::string& path);

} // namespace disc
