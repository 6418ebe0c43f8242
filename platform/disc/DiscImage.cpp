#include "DiscImage.h"

#include "CueSheet.h"
#include "HostFile.h"
#include "OpenedImage.h"
#include "TreeWalk.h"
#include "Volume.h"

#include <cdio/iso9660.h>
#include <cdio/sector.h>

#include <cctype>
#include <cstring>
#include <filesystem>

namespace disc {

namespace {

namespace fs = std::filesystem;

// No real cue sheet comes near this; a larger file is something else.
constexpr std::uint64_t kMaxCueSheet = 64 * 1024;

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// A name from a file, as a message may show it.
std::string OnOneLine(std::string name) {
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return name;
}

bool HasExtension(const fs::path& path, std::string_view extension) {
    return Lower(path.extension().string()) == extension;
}

// The regular file called name in folder: spelled as given when there is one, else in any
// case, as a cue sheet written on another system may spell it.
std::optional<fs::path> FindBeside(const fs::path& folder, const std::string& name) {
    std::error_code ec;
    if (fs::is_regular_file(folder / name, ec)) return folder / name;
    const std::string wanted = Lower(name);
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (Lower(it->path().filename().string()) == wanted && fs::is_regular_file(it->path(), ec))
            return it->path();
    }
    return std::nullopt;
}

// A path's folder; "." for a bare name, so that the folder can be listed.
fs::path FolderOf(const fs::path& path) {
    return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

bool IsVolumeStart(const unsigned char* data) {
    return std::memcmp(data + 1, ISO_STANDARD_ID, std::strlen(ISO_STANDARD_ID)) == 0;
}

// The twelve bytes that open every raw sector.
constexpr unsigned char kSectorSync[CDIO_CD_SYNC_SIZE] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                          0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};

// An ISO image has its first volume descriptor at sector 16; a raw image holds it inside the
// 17th raw sector, whose header tells the mode and so where the user data sits.
std::optional<TrackLayout> Sniff(const HostFile& file) {
    const std::uint64_t size = file.Size();
    unsigned char sector[CDIO_CD_FRAMESIZE_RAW];
    if (file.ReadAt(ISO_PVD_SECTOR * ISO_BLOCKSIZE, sector, ISO_BLOCKSIZE) && IsVolumeStart(sector))
        return TrackLayout{0, ISO_BLOCKSIZE, 0, std::uint32_t(size / ISO_BLOCKSIZE)};
    if (size % CDIO_CD_FRAMESIZE_RAW != 0 ||
        !file.ReadAt(ISO_PVD_SECTOR * CDIO_CD_FRAMESIZE_RAW, sector, sizeof sector) ||
        std::memcmp(sector, kSectorSync, sizeof kSectorSync) != 0)
        return std::nullopt;
    const unsigned char mode = sector[CDIO_CD_SYNC_SIZE + CDIO_CD_HEADER_SIZE - 1];
    const std::uint32_t payload = mode == 1   ? CDIO_CD_SYNC_SIZE + CDIO_CD_HEADER_SIZE
                                  : mode == 2 ? CDIO_CD_XA_SYNC_HEADER
                                              : 0;
    if (payload == 0 || !IsVolumeStart(sector + payload)) return std::nullopt;
    return TrackLayout{0, CDIO_CD_FRAMESIZE_RAW, payload,
                       std::uint32_t(size / CDIO_CD_FRAMESIZE_RAW)};
}

std::unique_ptr<Image> Build(std::shared_ptr<const HostFile> file, const TrackLayout& layout,
                             const Limits& limits, std::string& error) {
    auto track = std::make_shared<const DataTrack>(std::move(file), layout);
    const std::optional<Volume> volume = ReadVolume(*track);
    if (!volume) {
        error = "not a CD image";
        return nullptr;
    }
    std::optional<DirectoryTree> tree = TreeWalk(*track, *volume, limits).Run(error);
    if (!tree) return nullptr;
    return std::make_unique<OpenedImage>(std::move(track), std::move(*tree), volume->label);
}

std::unique_ptr<Image> OpenCueSheet(const fs::path& path, const Limits& limits,
                                    std::string& error) {
    const std::shared_ptr<const HostFile> cue = HostFile::Open(path, error);
    if (!cue) return nullptr;
    std::string text(std::size_t(std::min(cue->Size(), kMaxCueSheet + 1)), '\0');
    if (text.size() > kMaxCueSheet || !cue->ReadAt(0, text.data(), text.size())) {
        error = "not a cue sheet";
        return nullptr;
    }
    const std::optional<CueSheet> sheet = ParseCueSheet(text, error);
    if (!sheet) return nullptr;
    // Every file it names must be there, even those of audio tracks: a disc with a track
    // missing is not the disc it describes.
    std::vector<fs::path> files;
    for (const std::string& name : sheet->files) {
        const std::optional<fs::path> found = FindBeside(FolderOf(path), name);
        if (!found) {
            error = "the cue sheet names " + OnOneLine(name) + ", which is missing";
            return nullptr;
        }
        files.push_back(*found);
    }
    std::shared_ptr<const HostFile> data = HostFile::Open(files[sheet->tracks.front().file], error);
    if (!data) return nullptr;
    const std::optional<TrackLayout> layout = FirstTrackLayout(*sheet, data->Size(), error);
    if (!layout) return nullptr;
    return Build(std::move(data), *layout, limits, error);
}

} // namespace

std::unique_ptr<Image> Image::Open(const std::string& hostPath, std::string& error,
                                   const Limits& limits) {
    error.clear();
    const fs::path path(hostPath);
    if (HasExtension(path, ".cue")) return OpenCueSheet(path, limits, error);
    if (HasExtension(path, ".bin")) {
        const std::string cueName = path.stem().string() + ".cue";
        if (const std::optional<fs::path> cue = FindBeside(FolderOf(path), cueName))
            return OpenCueSheet(*cue, limits, error);
    }
    std::shared_ptr<const HostFile> file = HostFile::Open(hostPath, error);
    if (!file) return nullptr;
    if (file->Size() == 0) {
        error = "not a CD image: the file is empty";
        return nullptr;
    }
    const std::optional<TrackLayout> layout = Sniff(*file);
    if (!layout) {
        error = "not a CD image";
        return nullptr;
    }
    return Build(std::move(file), *layout, limits, error);
}

std::optional<std::string> FindCaseless(const Image& image, const std::string& path) {
    std::string found;
    std::string_view rest = path;
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        const std::string_view name = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (name.empty()) continue;
        const std::optional<std::vector<Entry>> entries = image.List(found);
        if (!entries) return std::nullopt;
        const Entry* match = nullptr;
        for (const Entry& entry : *entries) {
            if (entry.name == name) {
                match = &entry;
                break;
            }
            if (!match && Lower(entry.name) == Lower(name)) match = &entry;
        }
        if (!match) return std::nullopt;
        found += "/" + match->name;
    }
    return found.empty() ? "/" : found;
}

} // namespace disc
