/*
 * Answers questions about Windows paths from either a CD image or the host's file system. A path
 * first goes through FindOnDrive, and the drive's DiscImage() then picks the branch, so both
 * sources yield the same statuses, entries and readers. An opened file is read through IDriveFile,
 * whichever source stands behind it. HostFileFor goes further for images: it copies the file into
 * a folder of this process, kept by the system's namespace along with a record of the paths
 * already asked for.
 */
#include "DriveFile.h"

#include "DiscImage.h"
#include "SysUtils.h"
#include "System.h"
#include "WinPath.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <set>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

// The copies of image files made for the desktop's programs: one folder of this process's
// own in the private temporary folder, removed with the namespace that made it.
class TExtractedFiles {
  public:
    explicit TExtractedFiles(std::string folder) : folder_(std::move(folder)) {}
    ~TExtractedFiles() {
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    // A copied object would remove the folder on its own destruction, while the other still hands
    // out paths inside it.
    TExtractedFiles(const TExtractedFiles&) = delete;
    TExtractedFiles& operator=(const TExtractedFiles&) = delete;

    const std::string& Folder() const { return folder_; }
    // Whether the file was copied already, and from then on that it was.
    bool Copied(const std::string& hostFile) { return !copied_.insert(hostFile).second; }

  private:
    const std::string folder_;
    // Host paths asked for so far, entered before the copy is attempted, so a path here does not
    // prove that its file exists.
    std::set<std::string> copied_;
};

// Advances by what each Read returned, so short reads are fine. With full reads, 100000 bytes from
// offset 0 come as 65536, 34464 and then 0, giving 100000. An offset past the end gives 0.
long long IDriveFile::ReadThrough(std::uint64_t offset) {
    std::uint8_t chunk[65536];
    const std::uint64_t from = offset;
    for (long long n; (n = Read(offset, chunk, sizeof chunk)) != 0; offset += std::uint64_t(n))
        if (n < 0) return -1;
    return static_cast<long long>(offset - from);
}

namespace {

class HostFile final : public IDriveFile {
  public:
    // Takes ownership of the descriptor, which the destructor closes. The size is the one found at
    // opening and does not follow later changes to the file.
    HostFile(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
    ~HostFile() override { ::close(fd_); }
    HostFile(const HostFile&) = delete;
    HostFile& operator=(const HostFile&) = delete;

    std::uint64_t Size() const override { return size_; }
    long long Read(std::uint64_t offset, void* buffer, std::size_t n) override {
        ssize_t got;
        // pread takes its own offset and leaves the descriptor's position alone, so reads from
        // several threads do not disturb each other. A call interrupted by a signal is repeated.
        do got = ::pread(fd_, buffer, n, static_cast<off_t>(offset));
        while (got < 0 && errno == EINTR);
        return got;
    }
    // The system reads the file's pages into the null device, copying none of them here;
    // a file system that cannot hand its pages over so is read through as any other file.
    long long ReadThrough(std::uint64_t offset) override {
        // Opened once and shared by all host files for the rest of the process, hence no close.
        static const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        // A larger offset would not fit the signed off_t that sendfile takes.
        if (null < 0 || offset > std::uint64_t(std::numeric_limits<off_t>::max()))
            return IDriveFile::ReadThrough(offset);
        off_t at = static_cast<off_t>(offset);
        ssize_t sent;
        // Each call moves at most 1 GiB and advances "at" itself, so the loop needs no arithmetic.
        // It ends on 0, the end of the file, or on an error other than an interruption.
        do sent = ::sendfile(null, fd_, &at, std::size_t(1) << 30);
        while (sent > 0 || (sent < 0 && errno == EINTR));
        const long long done = static_cast<long long>(std::uint64_t(at) - offset);
        if (sent == 0) return done;
        // errno is still sendfile's here. These two values mean that the call does not work for
        // this file, and others count as a read error.
        if (errno != EINVAL && errno != ENOSYS) return -1;
        // Goes on from where sendfile stopped, so the bytes it already covered are counted once,
        // in "done".
        const long long rest = IDriveFile::ReadThrough(std::uint64_t(at));
        return rest < 0 ? -1 : done + rest;
    }

  private:
    const int fd_;
    const std::uint64_t size_;
};

class ImageFile final : public IDriveFile {
  public:
    explicit ImageFile(std::unique_ptr<disc::File> file) : file_(std::move(file)) {}
    std::uint64_t Size() const override { return file_->Size(); }
    long long Read(std::uint64_t offset, void* buffer, std::size_t n) override {
        return file_->Read(offset, buffer, n);
    }

  private:
    std::unique_ptr<disc::File> file_;
};

// The root needs its own case, or "/" and "A.HTM" would give "//A.HTM"; "/DOCS" and "A.HTM" give
// "/DOCS/A.HTM".
std::string ImagePath(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

bool IsPage(const AnsiString& winPath) {
    const AnsiString ext = UpperCase(ExtractFileExt(winPath));
    return ext == ".HTM" || ext == ".HTML";
}

// Copies one file of an image to Host, within what is left of Budget.
bool CopyOut(const disc::Image& image, const std::string& path, const std::string& host,
             std::uint64_t& budget) {
    auto file = image.OpenFile(path);
    if (!file || file->Size() > budget) return false;
    // The whole size is charged before copying and not given back on failure. The check above
    // keeps this unsigned subtraction from wrapping.
    budget -= file->Size();
    std::error_code ec;
    fs::create_directories(fs::path(host).parent_path(), ec);
    const int fd =
        ::open(host.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    std::vector<char> buffer(1 << 20);
    bool ok = true;
    for (std::uint64_t at = 0; ok && at < file->Size();) {
        const long long got = file->Read(at, buffer.data(), buffer.size());
        // A read of 0 before the stated size also counts as failure; otherwise "at" would stand
        // still and the loop would never end.
        if (got <= 0) {
            ok = false;
            break;
        }
        // write may take fewer bytes than offered, so the rest is offered again until the chunk is
        // used up.
        for (long long done = 0; ok && done < got;) {
            const ssize_t w =
                ::write(fd, buffer.data() + done, static_cast<std::size_t>(got - done));
            if (w < 0 && errno == EINTR) continue;
            ok = w > 0;
            done += w > 0 ? w : 0;
        }
        at += static_cast<std::uint64_t>(got);
    }
    // close comes first in the expression so that it runs after a failure too; its own result
    // counts because a write error can surface this late.
    ok = ::close(fd) == 0 && ok;
    // A partial file must not stay, since HostFileFor and CopyFolderOut take an existing file as
    // already copied.
    if (!ok) ::unlink(host.c_str());
    return ok;
}

// Copies a folder of an image and everything below it, as far as Budget goes.
void CopyFolderOut(const disc::Image& image, const std::string& path, const std::string& host,
                   std::uint64_t& budget, int depth) {
    const auto entries = image.List(path);
    // The page's folder is depth 0, so folders down to depth 16 are copied and the recursion stays
    // bounded even if an image's folders loop.
    if (!entries || depth > 16) return;
    // Results of single files are ignored: with 10 MB left, a 12 MB file is skipped and a 3 MB one
    // after it is still copied. Files already on the host cost nothing.
    for (const disc::Entry& e : *entries) {
        const std::string from = ImagePath(path, e.name), to = host + "/" + e.name;
        if (e.folder)
            CopyFolderOut(image, from, to, budget, depth + 1);
        else if (!fs::exists(to))
            CopyOut(image, from, to, budget);
    }
}

// Makes the folder on first use. The namespace owns the object, and callers borrow the pointer;
// null means no folder could be had.
TExtractedFiles* Extractions() {
    TNamespace& ns = System().Namespace();
    if (!ns.extracted) {
        const auto temp = HostPath(GetTempPath());
        if (!temp) return nullptr;
        const std::string folder = *temp + "/disc-" + std::to_string(::getpid());
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return nullptr;
        ns.extracted = std::make_shared<TExtractedFiles>(folder);
    }
    return ns.extracted.get();
}

} // namespace

TFileStatus FileStatus(const AnsiString& winPath) {
    TFileStatus status;
    const auto place = FindOnDrive(winPath);
    if (!place || !place->exists) return status;
    if (const disc::Image* image = place->drive.DiscImage()) {
        const auto entry = image->Stat(place->path);
        if (!entry) return status;
        status.kind = entry->folder ? TFileStatus::Folder : TFileStatus::File;
        status.size = entry->size;
        status.readOnly = true;
        return status;
    }
    struct stat st {};
    if (::stat(place->path.c_str(), &st) != 0) {
        // These two errors mean that nothing is there, so the status stays Missing. Others, such
        // as a denied permission, leave the question open and are reported with their text.
        if (errno != ENOENT && errno != ENOTDIR) {
            status.kind = TFileStatus::Unreachable;
            status.why = std::strerror(errno);
        }
        return status;
    }
    status.kind = S_ISDIR(st.st_mode) ? TFileStatus::Folder : TFileStatus::File;
    status.size = S_ISDIR(st.st_mode) ? 0 : static_cast<std::uint64_t>(st.st_size);
    // Looks at the owner's write bit, not at this process's rights: mode 0444 is read-only, 0644
    // is not.
    status.readOnly = !(st.st_mode & S_IWUSR);
    return status;
}

std::unique_ptr<IDriveFile> OpenDriveFile(const AnsiString& winPath, std::string* why) {
    auto fail = [&](const char* reason) -> std::unique_ptr<IDriveFile> {
        if (why) *why = reason;
        return nullptr;
    };
    const auto place = FindOnDrive(winPath);
    if (!place || !place->exists) return fail("missing");
    if (const disc::Image* image = place->drive.DiscImage()) {
        auto file = image->OpenFile(place->path);
        // OpenFile gives null in both cases, so Stat is asked to tell a folder from a missing
        // name.
        if (!file) return fail(image->Stat(place->path) ? "a folder" : "missing");
        return std::make_unique<ImageFile>(std::move(file));
    }
    // Opened without waiting: a named pipe on a copied CD would hold the open until some
    // program wrote to it, and is then refused below as what it is. For a file the flag
    // changes nothing.
    const int fd = ::open(place->path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return fail(std::strerror(errno));
    struct stat st {};
    // Checks the opened descriptor rather than the path, so the file examined is the one that will
    // be read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(S_ISDIR(st.st_mode) ? "a folder" : "not a file");
    }
    return std::make_unique<HostFile>(fd, static_cast<std::uint64_t>(st.st_size));
}

std::optional<std::vector<TFolderEntry>> ListDriveFolder(const AnsiString& winPath) {
    const auto place = FindOnDrive(winPath);
    if (!place || !place->exists) return std::nullopt;
    std::vector<TFolderEntry> entries;
    if (const disc::Image* image = place->drive.DiscImage()) {
        const auto listed = image->List(place->path);
        if (!listed) return std::nullopt;
        for (const disc::Entry& e : *listed) {
            TFolderEntry entry;
            if (!Utf8ToAnsiExact(e.name, entry.name)) continue;
            entry.folder = e.folder;
            entry.readOnly = true;
            entry.size = e.size;
            entries.push_back(std::move(entry));
        }
        return entries;
    }
    DIR* d = ::opendir(place->path.c_str());
    if (!d) return std::nullopt;
    while (dirent* e = ::readdir(d)) {
        const std::string hostName = e->d_name;
        TFolderEntry entry;
        if (hostName == "." || hostName == ".." || !Utf8ToAnsiExact(hostName, entry.name)) continue;
        struct stat st {};
        const std::string host = place->path + "/" + hostName;
        // stat follows links; lstat steps in for a link whose target is gone. If both fail, the
        // name is still listed with the default fields.
        if (::stat(host.c_str(), &st) == 0 || ::lstat(host.c_str(), &st) == 0) {
            entry.folder = S_ISDIR(st.st_mode);
            entry.readOnly = !(st.st_mode & S_IWUSR);
            entry.size = entry.folder ? 0 : static_cast<std::uint64_t>(st.st_size);
        }
        entries.push_back(std::move(entry));
    }
    ::closedir(d);
    return entries;
}

std::optional<std::string> HostFileFor(const AnsiString& winPath) {
    const auto place = FindOnDrive(winPath);
    if (!place || !place->exists) return std::nullopt;
    const disc::Image* image = place->drive.DiscImage();
    if (!image) return place->path;
    const auto entry = image->Stat(place->path);
    if (!entry || entry->folder) return std::nullopt;
    TExtractedFiles* extracted = Extractions();
    if (!extracted) return std::nullopt;
    // Each drive's copies under its letter, named as the disc names them.
    const std::string root = extracted->Folder() + "/" + std::string(1, place->letter);
    const std::string host = root + place->path;
    // Asking also records the path, so a copy that failed is not tried again: later calls answer
    // by whether the file exists.
    if (extracted->Copied(host)) return fs::exists(host) ? std::optional(host) : std::nullopt;
    // A fresh allowance per request, shared by a page and its folder: a 1 MiB page leaves 255 MiB
    // for the rest.
    std::uint64_t budget = kLargestExtraction;
    if (!CopyOut(*image, place->path, host, budget)) return std::nullopt;
    if (IsPage(winPath)) {
        // "/DOCS/A.HTM" gives "/DOCS". "/A.HTM" gives an empty text, which is listed as "/" and
        // copied straight into the drive's root folder. The page is returned even if its folder
        // was copied in part.
        const std::string folder = place->path.substr(0, place->path.rfind('/'));
        CopyFolderOut(*image, folder.empty() ? "/" : folder, root + (folder.empty() ? "" : folder),
                      budget, 0);
    }
    return host;
}
