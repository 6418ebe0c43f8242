/*
 * Builds the disc tests' input files: a sample folder tree, an ISO image made from it by running
 * genisoimage, and variations on that image held in memory as strings. An image is read back with
 * ReadBytes, directory records are found in it through RecordOffset and changed with PutBoth32,
 * and WriteBytes stores the result for the reader under test. RawSectors wraps the same bytes in
 * CD sector framing.
 */
#include "DiscFixtures.h"

#include <cstdlib>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace disc_test {

void WriteBytes(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string Pattern(std::size_t n, std::uint32_t seed) {
    std::string bytes(n, '\0');
    // The multiplier spreads neighbouring seeds across the 32-bit range, and unsigned arithmetic
    // wraps by definition, so a seed gives the same bytes on each platform.
    std::uint32_t state = seed * 2654435761u + 1;
    for (char& byte : bytes) {
        state = state * 1664525u + 1013904223u;
        // The top byte is taken because the low bits of such a generator repeat after very short
        // periods.
        byte = char(state >> 24);
    }
    return bytes;
}

namespace {

bool Run(const std::vector<std::string>& argv) {
    // These pointers borrow the strings in argv, which must stay unchanged until the spawn; the
    // null pointer marks the end of the list.
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
    int status = 0;
    // A child killed by a signal counts as a failure, just like a non-zero exit status.
    return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// BCD, as the header of a raw sector writes its address.
char Bcd(std::uint32_t value) {
    // For example 59 becomes 0x59. Two digits are the most a byte holds, so value must stay below
    // 100.
    return char((value / 10) << 4 | (value % 10));
}

} // namespace

bool HaveGenisoimage() {
    for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"})
        if (::access((std::string(dir) + "/genisoimage").c_str(), X_OK) == 0) return true;
    return false;
}

bool MakeIso(const fs::path& tree, const fs::path& image, const std::vector<std::string>& options) {
    std::vector<std::string> argv = {"genisoimage", "-quiet", "-no-pad",     "-V",
                                     "KYREL_TEST",  "-o",     image.string()};
    argv.insert(argv.end(), options.begin(), options.end());
    argv.push_back(tree.string());
    return Run(argv);
}

SampleTree::SampleTree(const fs::path& where) : root(where) {
    WriteBytes(root / "README.TXT", readme);
    WriteBytes(root / "Mixed Case Long Name.txt", "mixed\n");
    WriteBytes(root / "noext", "no extension\n");
    WriteBytes(root / "EMPTY.TXT", "");
    WriteBytes(root / "Data" / "big.bin", big);
    WriteBytes(root / "SUB" / "Inner.dat", inner);
}

std::string RawSectors(const std::string& iso, int mode) {
    constexpr std::size_t kData = 2048;
    std::string raw;
    raw.reserve(iso.size() / kData * 2352);
    // A trailing piece shorter than 2048 bytes is dropped. Sector 16 gets address 166, written as
    // 00:02:16.
    for (std::size_t at = 0, lsn = 0; at + kData <= iso.size(); at += kData, ++lsn) {
        std::string sector(2352, '\0');
        for (int i = 1; i <= 10; ++i) sector[i] = char(0xFF);
        const std::uint32_t address = std::uint32_t(lsn) + 150; // the first two seconds lead in
        sector[12] = Bcd(address / (75 * 60));
        sector[13] = Bcd(address / 75 % 60);
        sector[14] = Bcd(address % 75);
        sector[15] = char(mode);
        std::size_t data = 16;
        if (mode == 2) {
            // File 0, channel 0, a data sector of form 1; the subheader is written twice.
            const std::string subheader("\x00\x00\x08\x00\x00\x00\x08\x00", 8);
            sector.replace(16, 8, subheader);
            data = 24;
        }
        sector.replace(data, kData, iso, at, kData);
        raw += sector;
    }
    return raw;
}

std::string CueTime(std::uint32_t sector) {
    char text[16];
    // Sector 4653 gives 01:02:03; unlike the headers in RawSectors, no 150 is added.
    std::snprintf(text, sizeof text, "%02u:%02u:%02u", sector / 75 / 60, sector / 75 % 60,
                  sector % 75);
    return text;
}

std::uint32_t Le32(const std::string& bytes, std::size_t at) {
    // Without the casts to an unsigned byte, values from 0x80 up could be sign-extended and spoil
    // the higher bytes.
    return std::uint32_t(std::uint8_t(bytes[at])) |
           std::uint32_t(std::uint8_t(bytes[at + 1])) << 8 |
           std::uint32_t(std::uint8_t(bytes[at + 2])) << 16 |
           std::uint32_t(std::uint8_t(bytes[at + 3])) << 24;
}

void PutBoth32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        // The value goes in little-endian, then big-endian: 0x01020304 becomes 04 03 02 01 01 02
        // 03 04.
        bytes[at + i] = char(value >> (8 * i));
        bytes[at + 7 - i] = char(value >> (8 * i));
    }
}

std::size_t RecordOffset(const std::string& iso, const std::string& name,
                         const std::string& folder) {
    // The root record sits at byte 156 of the primary volume descriptor, in sector 16.
    std::size_t start = std::size_t(Le32(iso, 16 * 2048 + 156 + 2)) * 2048;
    if (!folder.empty()) {
        const std::size_t record = RecordOffset(iso, folder);
        if (record == std::string::npos) return record;
        start = std::size_t(Le32(iso, record + 2)) * 2048;
    }
    // A record's first byte is its length, and a zero ends the records of a sector. Only the
    // folder's first sector is searched.
    for (std::size_t at = start; at < start + 2048 && iso[at] != 0; at += std::uint8_t(iso[at])) {
        const std::size_t length = std::uint8_t(iso[at + 32]);
        if (iso.compare(at + 33, length, name) == 0 && name.size() == length) return at;
    }
    return std::string::npos;
}

} // namespace disc_test
