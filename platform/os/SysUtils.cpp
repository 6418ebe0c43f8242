#include "SysUtils.h"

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
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else {
            parts.push_back(std::move(part));
        }
    }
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

bool StatHost(const AnsiString& winPath, struct stat& st) {
    auto host = HostPath(winPath);
    return host && ::stat(host->c_str(), &st) == 0;
}

AnsiString OpenErrorText(const AnsiString& fileName) {
    return "Cannot open file \"" + fileName + "\"";
}

} // namespace

AnsiString CreateErrorText(const AnsiString& fileName) {
    return "Cannot create file \"" + fileName + "\"";
}

bool FileExists(const AnsiString& fileName) {
    struct stat st {};
    return StatHost(fileName, st) && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const AnsiString& name) {
    struct stat st {};
    return StatHost(name, st) && S_ISDIR(st.st_mode);
}

bool DeleteFile(const AnsiString& fileName) {
    auto host = HostPath(fileName);
    struct stat st {};
    if (!host || ::lstat(host->c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    return ::unlink(host->c_str()) == 0;
}

bool CreateDir(const AnsiString& dir) {
    auto host = HostPath(dir);
    return host && ::mkdir(host->c_str(), 0777) == 0;
}

bool RemoveDir(const AnsiString& dir) {
    auto host = HostPath(dir);
    return host && ::rmdir(host->c_str()) == 0;
}

std::vector<std::uint8_t> ReadFileBytes(const AnsiString& fileName) {
    auto host = HostPath(fileName);
    if (!host) throw EFOpenError(OpenErrorText(fileName));
    int fd = ::open(host->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw EFOpenError(OpenErrorText(fileName));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        throw EFOpenError(OpenErrorText(fileName));
    }
    const auto readSome = [fd](std::uint8_t* into, std::size_t length) {
        ssize_t n;
        do n = ::read(fd, into, length);
        while (n < 0 && errno == EINTR);
        return n;
    };
    // Read straight into the result, sized as the file says. One that shrank meanwhile is
    // cut where it ends; one that grew, or that says it is empty as the kernel's own files
    // do, is read on to its end.
    std::vector<std::uint8_t> bytes;
    AssignMapped(bytes, static_cast<std::size_t>(st.st_size), std::uint8_t{0});
    std::size_t got = 0;
    ssize_t n = 1;
    while (got < bytes.size() && (n = readSome(bytes.data() + got, bytes.size() - got)) > 0)
        got += static_cast<std::size_t>(n);
    bytes.resize(got);
    std::uint8_t more[65536];
    while (n > 0 && (n = readSome(more, sizeof more)) > 0)
        bytes.insert(bytes.end(), more, more + n);
    ::close(fd);
    if (n < 0) throw EFOpenError(OpenErrorText(fileName));
    return bytes;
}

void WriteFileBytes(const AnsiString& fileName, const void* data, std::size_t size) {
    auto host = HostPath(fileName);
    if (!host) throw EFCreateError(CreateErrorText(fileName));
    int fd = ::open(host->c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) throw EFCreateError(CreateErrorText(fileName));
    auto p = static_cast<const char*>(data);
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
            m = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (*m == '*') ++m;
    return *m == 0;
}

int AttributesOf(const std::string& hostPath, const std::string& name, std::int64_t& size) {
    struct stat st {};
    if (::stat(hostPath.c_str(), &st) != 0 && ::lstat(hostPath.c_str(), &st) != 0) return faArchive;
    int attr = S_ISDIR(st.st_mode) ? faDirectory : faArchive;
    if (!(st.st_mode & S_IWUSR)) attr |= faReadOnly;
    // Dot files are the host's hidden files.
    if (name.size() > 1 && name[0] == '.' && name != "..") attr |= faHidden;
    size = S_ISDIR(st.st_mode) ? 0 : static_cast<std::int64_t>(st.st_size);
    return attr;
}

bool IsDriveRoot(const AnsiString& folder) {
    AnsiString full = ExpandFileName(folder.empty() ? GetCurrentDir() : folder);
    return full.size() == 3 && full[1] == ':';
}

} // namespace

bool MatchesMask(const AnsiString& name, const AnsiString& mask) {
    if (mask == "*.*" || mask == "*") return true;
    if (MatchFrom(mask.c_str(), name.c_str())) return true;
    // "NAME.*" also names NAME without an extension.
    if (mask.size() >= 2 && mask.compare(mask.size() - 2, 2, ".*") == 0 &&
        name.find('.') == AnsiString::npos)
        return MatchFrom(mask.substr(0, mask.size() - 2).c_str(), name.c_str());
    return false;
}

int FindFirst(const AnsiString& path, int attr, TSearchRec& f) {
    f.FindHandle.reset();
    AnsiString folder = ExtractFilePath(path);
    AnsiString mask = ExtractFileName(path);
    auto host = HostPath(folder.empty() ? GetCurrentDir() : folder);
    struct stat st {};
    if (!host || ::stat(host->c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return ERROR_PATH_NOT_FOUND;
    if (mask.empty()) return ERROR_FILE_NOT_FOUND;

    int excluded = ~attr & (faHidden | faSysFile | faVolumeID | faDirectory);
    auto state = std::make_shared<TSearchState>();
    auto consider = [&](const AnsiString& name, int a, std::int64_t size) {
        if ((a & excluded) == 0 && MatchesMask(name, mask))
            state->entries.push_back({name, a, size});
    };

    if (!IsDriveRoot(folder)) {
        std::int64_t size = 0;
        consider(".", AttributesOf(*host, ".", size), 0);
        consider("..", AttributesOf(*host + "/..", "..", size), 0);
    }
    std::vector<TSearchState::Entry> found;
    if (DIR* d = ::opendir(host->c_str())) {
        while (dirent* e = ::readdir(d)) {
            std::string hostName = e->d_name;
            if (hostName == "." || hostName == "..") continue;
            AnsiString name;
            if (!Utf8ToAnsiExact(hostName, name)) continue;
            std::int64_t size = 0;
            int a = AttributesOf(*host + "/" + hostName, hostName, size);
            found.push_back({name, a, size});
        }
        ::closedir(d);
    }
    // The host lists in no useful order; a CD lists by name.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        auto ua = AnsiUpperCase(a.name), ub = AnsiUpperCase(b.name);
        return ua != ub ? ua < ub : a.name < b.name;
    });
    for (auto& e : found) consider(e.name, e.attr, e.size);

    if (state->entries.empty()) return ERROR_FILE_NOT_FOUND;
    f.FindHandle = std::move(state);
    return FindNext(f);
}

int FindNext(TSearchRec& f) {
    if (!f.FindHandle || f.FindHandle->next >= f.FindHandle->entries.size())
        return ERROR_NO_MORE_FILES;
    const auto& e = f.FindHandle->entries[f.FindHandle->next++];
    f.Name = e.name;
    f.Attr = e.attr;
    f.Size = e.size;
    return 0;
}

void FindClose(TSearchRec& f) {
    f.FindHandle.reset();
}
