#pragma once
// What the disc tests build their images from: a private folder, trees of files written in
// it, ISO images made of them with genisoimage, and raw sectors made from an ISO image.
#include "testing/TempFolder.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace disc_test {

namespace fs = std::filesystem;

using ::TempFolder;

void WriteBytes(const fs::path& path, const std::string& bytes);
std::string ReadBytes(const fs::path& path);
// n bytes that differ from one offset to the next and from one seed to another, so that a
// read from the wrong place shows.
std::string Pattern(std::size_t n, std::uint32_t seed);

bool HaveGenisoimage();
// Makes image from the folder tree with genisoimage and the given options (and -V KYREL_TEST);
// false when the tool fails.
bool MakeIso(const fs::path& tree, const fs::path& image, const std::vector<std::string>& options);

// The tree most tests read: upper-case 8.3 names, a mixed-case long name, a name without an
// extension, an empty file, a file of a few hundred KB and two folders.
struct SampleTree {
    explicit SampleTree(const fs::path& root);
    fs::path root;
    std::string readme = "Read me first.\n";
    std::string big = Pattern(300 * 1024 + 77, 7);
    std::string inner = "inner\n";
};

// Raw 2352-byte sectors of an ISO image's 2048-byte ones, as a CD writer would record them:
// sync, header with the address and the mode, for mode 2 the form 1 subheader, the data, and
// zeros where the error codes would be.
std::string RawSectors(const std::string& iso, int mode);

// Sector number in mm:ss:ff, as cue sheets write it.
std::string CueTime(std::uint32_t sector);

// Where the directory record of name (as recorded, "README.TXT;1") lies in the root folder
// of a plain ISO image, or in its folder named folder; npos when there is none.
std::size_t RecordOffset(const std::string& iso, const std::string& name,
                         const std::string& folder = "");
void PutBoth32(std::string& bytes, std::size_t at, std::uint32_t value);
std::uint32_t Le32(const std::string& bytes, std::size_t at);

} // namespace disc_test
