/*
 * Takes Windows paths apart and expands them, reads and writes whole files, and lists folders by
 * wildcard. The routines that change something on the host turn the path into a host path with
 * HostPath and give up when there is none; reading and listing go through the drive-file functions
 * instead. Expansion leans on GetCurrentDir, so the result for a relative path depends on the
 * current folder of the moment. A listing is a snapshot: FindFirst collects and sorts the matches
 * in a shared state, FindNext hands them out one by one, and FindClose lets go of it.
 */
#include "SysUtils.h"

#include "DriveFile.h"
#include "Exceptions.h"
#include "Pages.h"
#include "WinPath.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// ---- Windows paths -----------------------------------------------------------------------

namespace {

// 0-based index of the last "\" or ":", or npos.
std::size_t LastDelimiter(const AnsiString& s) {
    return s.find_last_of("\\:");
}

// 0-based index of the extension's dot, or npos.
std::size_t ExtensionDot(const AnsiString& s) {
    // Looking for the dot and the delimiters together keeps a dot in a folder name out of it: in
    // "C:\A.B\README" the last hit is the "\", so there is no extension.
    auto p = s.find_last_of(".\\:");
    return p != AnsiString::npos && s[p] == '.' ? p : AnsiString::npos;
}

} // namespace

AnsiString ExtractFilePath(const AnsiString& fileName) {
    auto p = LastDelimiter(fileName);
    return p == AnsiString::npos ? AnsiString() : fileName.substr(0, p + 1);
}

AnsiString ExtractFileName(const AnsiString& fileName) {
    auto p = LastDelimiter(fileName);
    return p == AnsiString::npos ? fileName : fileName.substr(p + 1);
}

AnsiString ExtractFileExt(const AnsiString& fileName) {
    auto p = ExtensionDot(fileName);
    return p == AnsiString::npos ? AnsiString() : fileName.substr(p);
}

AnsiString ChangeFileExt(const AnsiString& fileName, const AnsiString& extension) {
    auto p = ExtensionDot(fileName);
    return (p == AnsiString::npos ? fileName : fileName.substr(0, p)) + extension;
}

AnsiString ExpandFileName(const AnsiString& fileName) {
    if (fileName.empty()) return fileName;
    AnsiString s = fileName;
    std::replace(s.begin(), s.end(), '/', '\\');
    // A network path goes back as it came, slashes included, since s is a working copy.
    if (s.size() >= 2 && s[0] == '\\' && s[1] == '\\') return fileName;

    AnsiString current = GetCurrentDir();
    AnsiString drive, rest;
    if (s.size() >= 2 && s[1] == ':') {
        drive = s.substr(0, 2);
        rest = s.substr(2);
        if (rest.empty() || rest[0] != '\\') {
            // "X:name" starts from the current folder when that is on X:, else from X:'s root.
            bool sameDrive =
                current.size() >= 2 && UpperCase(current.substr(0, 2)) == UpperCase(drive);
            // The current folder is stored with its final "\", so the name can follow it directly:
            // with "C:\GAME\" current, "C:A.TXT" gives "\GAME\A.TXT".
            rest = (sameDrive ? current.substr(2) : AnsiString("\\")) + rest;
        }
    } else if (s[0] == '\\') {
        drive = current.substr(0, 2);
        rest = s;
    } else {
        drive = current.substr(0, 2);
        rest = current.substr(2) + s;
    }

    std::vector<AnsiString> parts;
    std::size_t i = 0;
    while (i < rest.size()) {
        while (i < rest.size() && rest[i] == '\\') ++i;
        std::size_t start = i;
        while (i < rest.size() && rest[i] != '\\') ++i;
        AnsiString part = rest.substr(start, i - start);
        // Doubled and final backslashes give empty parts. A ".." with nothing left to drop is
        // ignored, so "C:\A\..\..\B" comes out as "C:\B".
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else {
            parts.push_back(std::move(part));
        }
    }
    // With no parts left the result is the bare root, three characters long as in "C:\";
    // IsDriveRoot relies on that form.
    AnsiString out = drive + "\\";
    for (std::size_t k = 0; k < parts.size(); ++k) out += (k ? "\\" : "") + parts[k];
    if (!parts.empty() && s.back() == '\\') out += '\\';
    return out;
}

AnsiString IncludeTrailingBackslash(const AnsiString& s) {
    return !s.empty() && s.back() == '\\' ? s : s + '\\';
}

AnsiString ExcludeTrailingBackslash(const AnsiString& s) {
    return !s.empty() && s.back() == '\\' ? s.substr(0, s.size() - 1) : s;
}

// ---- Files -------------------------------------------------------------------------------

namespace {

AnsiString OpenErrorText(const AnsiString& fileName) {
    return "Cannot open file \"" + fileName + "\"";
}

} // namespace

AnsiString CreateErrorText(const AnsiString& fileName) {
    return "Cannot create file \"" + fileName + "\"";
}

bool FileExists(const AnsiString& fileName) {
    return FileStatus(fileName).kind == TFileStatus::File;
}

bool DirectoryExists(const AnsiString& name) {
    return FileStatus(name).kind == TFileStatus::Folder;
}

bool DeleteFile(const AnsiString& fileName) {
    auto host = HostPath(fileName);
    struct stat st {};
    // lstat looks at a link itself, so a link to a folder counts as a file here, and unlink
    // removes the link rather than what it points to.
    if (!host || ::lstat(host->c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    return ::unlink(host->c_str()) == 0;
}

bool CreateDir(const AnsiString& dir) {
    auto host = HostPath(dir);
    // HostPath also gives a path for a missing last name, which is what mkdir needs. A name that
    // already exists makes mkdir fail, and the process's umask narrows the mode.
    return host && ::mkdir(host->c_str(), 0777) == 0;
}

bool RemoveDir(const AnsiString& dir) {
    auto host = HostPath(dir);
    return host && ::rmdir(host->c_str()) == 0;
}

std::vector<std::uint8_t> ReadFileBytes(const AnsiString& fileName) {
    // The opened file is a temporary that lives until the whole expression ends, so it stays open
    // while its bytes are read.
    return ReadFileBytes(*OpenFileToRead(fileName), fileName);
}

std::unique_ptr<IDriveFile> OpenFileToRead(const AnsiString& fileName) {
    auto file = OpenDriveFile(fileName);
    if (!file) throw EFOpenError(OpenErrorText(fileName));
    return file;
}

std::vector<std::uint8_t> ReadFileBytes(IDriveFile& file, const AnsiString& fileName) {
    // Read straight into the result, sized as the file says. One that shrank meanwhile is
    // cut where it ends; one that grew, or that says it is empty as the kernel's own files
    // do, is read on to its end.
    std::vector<std::uint8_t> bytes;
    AssignMapped(bytes, static_cast<std::size_t>(file.Size()), std::uint8_t{0});
    std::uint64_t got = 0;
    // Starts above zero so that a file reporting size 0, for which the first loop does not run,
    // still enters the second one. After the first loop, 0 means the file ended early and a
    // negative value means an error; both skip the second loop.
    long long n = 1;
    while (got < bytes.size() && (n = file.Read(got, bytes.data() + got, bytes.size() - got)) > 0)
        got += static_cast<std::uint64_t>(n);
    bytes.resize(got);
    std::uint8_t more[65536];
    while (n > 0 && (n = file.Read(got, more, sizeof more)) > 0) {
        bytes.insert(bytes.end(), more, more + n);
        got += static_cast<std::uint64_t>(n);
    }
    // A failure in either loop ends here, and the bytes read so far are dropped.
    if (n < 0) throw EFOpenError(OpenErrorText(fileName));
    return bytes;
}

void WriteFileBytes(const AnsiString& fileName, const void* data, std::size_t size) {
    auto host = HostPath(fileName);
    if (!host) throw EFCreateError(CreateErrorText(fileName));
    // The old contents are gone once this succeeds; an exception after it leaves the bytes written
    // so far.
    int fd = ::open(host->c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) throw EFCreateError(CreateErrorText(fileName));
    auto p = static_cast<const char*>(data);
    // One write may take fewer bytes than asked, so p and size move on by what was taken. With
    // size 0 the loop is skipped and data is not touched, so it may be null, as an empty vector's
    // may be.
    while (size > 0) {
        ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ::close(fd);
            throw EFCreateError(CreateErrorText(fileName));
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    // Some file systems report a failed write as late as the close, so its result counts too.
    if (::close(fd) != 0) throw EFCreateError(CreateErrorText(fileName));
}

void WriteFileBytes(const AnsiString& fileName, const std::vector<std::uint8_t>& bytes) {
    WriteFileBytes(fileName, bytes.data(), bytes.size());
}

void WriteFileBytes(const AnsiString& fileName, std::string_view bytes) {
    WriteFileBytes(fileName, bytes.data(), bytes.size());
}

// ---- Folder listing ----------------------------------------------------------------------

struct TSearchState {
    struct Entry {
        AnsiString name;
        int attr = 0;
        std::int64_t size = 0;
    };
    std::vector<Entry> entries;
    // Index of the entry FindNext returns next. Copies of a search record share it, so a step
    // through one copy moves the others on.
    std::size_t next = 0;
};

namespace {

bool MatchFrom(const char* m, const char* n) {
    // Iterative glob with one backtrack point: enough for * and ?.
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*n) {
        if (*m == '?' || (*m != '*' && *m && AnsiUpperChar(*m) == AnsiUpperChar(*n))) {
            ++m, ++n;
        } else if (*m == '*') {
            star = m++;
            resume = n;
        } else if (star) {
            // The last star takes one more character and the rest of the mask is tried again. For
            // mask "*AB" and name "AAB", B fails against the second A, so the star takes the first
            // A and "AB" then matches the remainder.
            m = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (*m == '*') ++m;
    // The name is used up: stars left in the mask may stand for nothing, but any other mask
    // character left over means no match.
    return *m == 0;
}

int AttributesOf(const TFolderEntry& e) {
    int attr = e.folder ? faDirectory : faArchive;
    if (e.readOnly) attr |= faReadOnly;
    // Dot files are the host's hidden files.
    if (e.name.size() > 1 && e.name[0] == '.') attr |= faHidden;
    return attr;
}

bool IsDriveRoot(const AnsiString& folder) {
    AnsiString full = ExpandFileName(folder.empty() ? GetCurrentDir() : folder);
    return full.size() == 3 && full[1] == ':';
}

} // namespace

bool MatchesMask(const AnsiString& name, const AnsiString& mask) {
    // Needed ahead of the glob, which would demand a real dot for "*.*" and so miss names without
    // one.
    if (mask == "*.*" || mask == "*") return true;
    if (MatchFrom(mask.c_str(), name.c_str())) return true;
    // "NAME.*" also names NAME without an extension.
    if (mask.size() >= 2 && mask.compare(mask.size() - 2, 2, ".*") == 0 &&
        name.find('.') == AnsiString::npos)
        return MatchFrom(mask.substr(0, mask.size() - 2).c_str(), name.c_str());
    return false;
}

int FindFirst(const AnsiString& path, int attr, TSearchRec& f) {
    // Cleared first, so that after a failed search FindNext answers ERROR_NO_MORE_FILES instead of
    // going on with an old listing.
    f.FindHandle.reset();
    AnsiString folder = ExtractFilePath(path);
    AnsiString mask = ExtractFileName(path);
    const auto listed = ListDriveFolder(folder.empty() ? GetCurrentDir() : folder);
    if (!listed) return ERROR_PATH_NOT_FOUND;
    // A path that ends in "\" or ":" names a folder but no entry in it.
    if (mask.empty()) return ERROR_FILE_NOT_FOUND;

    // The guarded attributes that attr does not ask for. With attr = faDirectory (0x10) this is
    // 0x0E, so hidden, system and volume entries drop out. Read-only and archive are not in the
    // set and hold nothing back.
    int excluded = ~attr & (faHidden | faSysFile | faVolumeID | faDirectory);
    auto state = std::make_shared<TSearchState>();
    auto consider = [&](const AnsiString& name, int a, std::int64_t size) {
        if ((a & excluded) == 0 && MatchesMask(name, mask))
            state->entries.push_back({name, a, size});
    };

    if (!IsDriveRoot(folder)) {
        // Both pass the same filter as real entries, so they need faDirectory in attr and a mask
        // that fits them.
        consider(".", faDirectory, 0);
        consider("..", faDirectory, 0);
    }
    std::vector<TSearchState::Entry> found;
    for (const TFolderEntry& e : *listed)
        found.push_back({e.name, AttributesOf(e), static_cast<std::int64_t>(e.size)});
    // The host lists in no useful order; a CD lists by name.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        // Names that differ just in case are equal in capitals; comparing them as spelled then
        // keeps the order fixed.
        auto ua = AnsiUpperCase(a.name), ub = AnsiUpperCase(b.name);
        return ua != ub ? ua < ub : a.name < b.name;
    });
    for (auto& e : found) consider(e.name, e.attr, e.size);

    if (state->entries.empty()) return ERROR_FILE_NOT_FOUND;
    f.FindHandle = std::move(state);
    // The new state starts at entry 0, so this fills f with the first match.
    return FindNext(f);
}

int FindNext(TSearchRec& f) {
    // A record without a listing answers like one that is used up. In both cases the name,
    // attributes and size in f stay as they were.
    if (!f.FindHandle || f.FindHandle->next >= f.FindHandle->entries.size())
        return ERROR_NO_MORE_FILES;
    const auto& e = f.FindHandle->entries[f.FindHandle->next++];
    f.Name = e.name;
    f.Attr = e.attr;
    f.Size = e.size;
    return 0;
}

void FindClose(TSearchRec& f) {
    // Other copies of the record keep the listing alive until they let go of it as well.
    f.FindHandle.reset();
}
