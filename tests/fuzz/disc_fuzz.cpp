// Any bytes as a disc image, or as a cue sheet and the track file beside it (an odd first
// byte; the second is the cue sheet's length): opening must neither crash, hang nor
// allocate without bound, a refusal gives one line, and every file of an image that opens
// reads within its size.
#include "DiscImage.h"
#include "FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// One folder for each kind of input, so that a cue sheet only ever finds this input's files.
// In memory where the host has such a folder: a disk's file system may flush a file that is
// rewritten from its start at every close, which would make disk writes most of each run.
const fs::path& Folder() {
    static const fs::path folder = [] {
        std::error_code ec;
        const fs::path root =
            fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string base = (root / "kyrel-disc-fuzz-XXXXXX").string();
        if (!::mkdtemp(base.data())) std::abort();
        fs::create_directories(fs::path(base) / "iso");
        fs::create_directories(fs::path(base) / "cue");
        return fs::path(base);
    }();
    // Registered once the folder is made, so that it runs before the path is destroyed.
    static const bool removed_at_exit = std::atexit([] {
                                            std::error_code ec;
                                            fs::remove_all(Folder(), ec);
                                        }) == 0;
    (void)removed_at_exit;
    return folder;
}

void Write(const fs::path& path, const std::uint8_t* data, std::size_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) std::abort();
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written <= 0) std::abort();
        data += written;
        size -= std::size_t(written);
    }
    ::close(fd);
}

// Every name, within a bounded number: each is a path component that Stat finds, and each
// file reads its first and last bytes and nothing past its end.
void Walk(const disc::Image& image, const std::string& folder, int& budget) {
    const std::optional<std::vector<disc::Entry>> entries = image.List(folder);
    Check(entries.has_value());
    for (const disc::Entry& entry : *entries) {
        if (--budget < 0) return;
        Check(!entry.name.empty() && entry.name.find('/') == std::string::npos);
        Check(entry.name != "." && entry.name != "..");
        const std::string path = folder + "/" + entry.name;
        Check(image.Stat(path).has_value());
        if (entry.folder) {
            Check(entry.size == 0);
            Walk(image, path, budget);
            continue;
        }
        // A folder of the same name recorded before the file hides it from lookups.
        const std::unique_ptr<disc::File> file = image.OpenFile(path);
        if (!file) continue;
        const std::uint64_t size = file->Size();
        char bytes[64];
        const long long head = file->Read(0, bytes, sizeof bytes);
        Check(head == -1 || std::uint64_t(head) == std::min<std::uint64_t>(size, sizeof bytes));
        if (size > 16) {
            const long long tail = file->Read(size - 16, bytes, sizeof bytes);
            Check(tail == -1 || tail == 16);
        }
        Check(file->Read(size, bytes, sizeof bytes) == 0);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    fs::path path;
    if ((data[0] & 1) == 0) {
        path = Folder() / "iso" / "image.iso";
        Write(path, data + 1, size - 1);
    } else {
        const std::size_t cue = std::min<std::size_t>(data[1], size - 2);
        path = Folder() / "cue" / "disc.cue";
        Write(path, data + 2, cue);
        Write(Folder() / "cue" / "disc.bin", data + 2 + cue, size - 2 - cue);
    }
    std::string error;
    const std::unique_ptr<disc::Image> image = disc::Image::Open(path.string(), error);
    if (!image) {
        Check(!error.empty() && error.find('\n') == std::string::npos);
        return 0;
    }
    Check(error.empty());
    image->VolumeLabel();
    int budget = 2000;
    Walk(*image, "", budget);
    return 0;
}
