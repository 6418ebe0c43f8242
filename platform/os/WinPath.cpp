#include "WinPath.h"

#include "System.h"

#include "SysUtils.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TNamespace& State() {
    return System().Namespace();
}

std::optional<char> DriveLetter(char letter) {
    if (letter >= 'a' && letter <= 'z') return static_cast<char>(letter - 32);
    if (letter >= 'A' && letter <= 'Z') return letter;
    return std::nullopt;
}

std::string StripTrailingSlashes(std::string s) {
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

std::string JoinHost(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// The host name in Folder that spells Name without regard to case; the first in byte order
// when the host holds several (a case-sensitive file system may).
std::optional<std::string> FindCaseless(const std::string& folder, const AnsiString& name) {
    DIR* d = ::opendir(folder.c_str());
    if (!d) return std::nullopt;
    std::optional<std::string> best;
    AnsiString wanted = AnsiUpperCase(name);
    while (dirent* e = ::readdir(d)) {
        AnsiString spelled;
        if (!Utf8ToAnsiExact(e->d_name, spelled) || AnsiUpperCase(spelled) != wanted) continue;
        if (!best || e->d_name < *best) best = e->d_name;
    }
    ::closedir(d);
    return best;
}

bool Exists(const std::string& hostPath) {
    struct stat st {};
    return ::lstat(hostPath.c_str(), &st) == 0;
}

bool IsFolder(const std::string& hostPath) {
    struct stat st {};
    return ::stat(hostPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Makes Path a folder only the user can enter, or says why not. The last component must be
// a real folder (never a link) owned by the user.
bool EnsurePrivateFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
    if (ok && (st.st_mode & 07777) != 0700) ok = ::fchmod(fd, 0700) == 0;
    ::close(fd);
    return ok;
}

// Creates the missing folders of Path (mode 0700 for those it makes).
bool MakeFolders(const std::string& path) {
    std::filesystem::path p(path);
    std::filesystem::path built;
    for (const auto& part : p) {
        built /= part;
        if (IsFolder(built.string())) continue;
        if (::mkdir(built.c_str(), 0700) != 0 && !IsFolder(built.string())) return false;
    }
    return true;
}

std::optional<std::string> AbsoluteEnvFolder(const char* name) {
    const char* v = std::getenv(name);
    if (!v || v[0] != '/') return std::nullopt;
    return StripTrailingSlashes(v);
}

std::optional<std::string> HomeFolder() {
    if (auto home = AbsoluteEnvFolder("HOME")) return home;
    if (passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/')
        return StripTrailingSlashes(pw->pw_dir);
    return std::nullopt;
}

std::optional<std::string> CanonicalFolder(const std::string& dir) {
    char resolved[PATH_MAX];
    if (!::realpath(dir.c_str(), resolved)) return std::nullopt;
    return std::string(resolved);
}

bool Within(const std::string& path, const std::string& folder) {
    if (folder == "/") return true;
    return path == folder ||
           (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
            path[folder.size()] == '/');
}

// Whether Host, found below the drive's folder, is still on the drive once its symbolic
// links are followed. A name that does not exist yet is judged by its folder; a link that
// leads nowhere is refused, since creating a file through it would write where it points.
bool StaysOnDrive(const std::string& host, const std::string& driveFolder) {
    auto root = CanonicalFolder(driveFolder);
    if (!root) return false;
    if (auto real = CanonicalFolder(host)) return Within(*real, *root);
    struct stat st {};
    if (::lstat(host.c_str(), &st) == 0) return false;
    const std::size_t slash = host.rfind('/');
    auto folder = CanonicalFolder(slash == 0 ? "/" : host.substr(0, slash));
    return folder && Within(*folder, *root);
}

} // namespace

// ---- Drive map ---------------------------------------------------------------------------

bool TDriveMap::Map(char letter, const std::string& hostFolder) {
    auto l = DriveLetter(letter);
    if (!l || hostFolder.empty() || hostFolder[0] != '/') return false;
    drives_[*l] = StripTrailingSlashes(hostFolder);
    return true;
}

void TDriveMap::Unmap(char letter) {
    if (auto l = DriveLetter(letter)) drives_.erase(*l);
}

std::optional<std::string> TDriveMap::Folder(char letter) const {
    auto l = DriveLetter(letter);
    if (!l) return std::nullopt;
    auto it = drives_.find(*l);
    if (it == drives_.end()) return std::nullopt;
    return it->second;
}

TDriveMap& DriveMap() {
    return State().drives;
}

// ---- Paths -------------------------------------------------------------------------------

AnsiString GetCurrentDir() {
    auto& ns = State();
    if (ns.currentDir.empty()) {
        if (!ns.program.empty()) {
            ns.currentDir = ExtractFilePath(ns.program);
        } else {
            std::error_code ec;
            auto cwd = std::filesystem::current_path(ec);
            AnsiString w = ec ? AnsiString() : WinPathFromHost(cwd.string());
            // A folder on no drive: relative paths lead nowhere, as from an unmapped drive.
            ns.currentDir = w.empty() ? AnsiString("C:\\") : IncludeTrailingBackslash(w);
        }
    }
    return ns.currentDir;
}

bool SetCurrentDir(const AnsiString& dir) {
    AnsiString full = ExpandFileName(dir);
    if (full.empty() || !DirectoryExists(full)) return false;
    State().currentDir = IncludeTrailingBackslash(full);
    return true;
}

std::optional<std::string> HostPath(const AnsiString& winPath) {
    if (winPath.empty()) return std::nullopt;
    AnsiString full = ExpandFileName(winPath);
    if (full.size() < 3 || full[1] != ':') return std::nullopt;
    auto folder = DriveMap().Folder(full[0]);
    if (!folder) return std::nullopt;

    std::vector<AnsiString> parts;
    for (std::size_t i = 3; i < full.size();) {
        std::size_t end = full.find('\\', i);
        if (end == AnsiString::npos) end = full.size();
        if (end > i) parts.push_back(full.substr(i, end - i));
        i = end + 1;
    }

    std::string host = *folder;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        std::string asWritten = JoinHost(host, AnsiToUtf8(parts[k]));
        if (Exists(asWritten)) {
            host = asWritten;
        } else if (auto found = FindCaseless(host, parts[k])) {
            host = JoinHost(host, *found);
        } else if (k + 1 == parts.size() && IsFolder(host)) {
            host = asWritten;
        } else {
            return std::nullopt;
        }
    }
    if (!StaysOnDrive(host, *folder)) return std::nullopt;
    return host;
}

AnsiString WinPathFromHost(const std::string& hostPath) {
    if (hostPath.empty()) return {};
    std::filesystem::path p(hostPath);
    if (p.is_relative()) {
        std::error_code ec;
        p = std::filesystem::current_path(ec) / p;
    }
    std::string normal = p.lexically_normal().string();
    bool trailing = normal.size() > 1 && normal.back() == '/';
    normal = StripTrailingSlashes(normal);

    const std::pair<const char, std::string>* best = nullptr;
    std::string rest;
    for (const auto& drive : DriveMap().Drives()) {
        const std::string& folder = drive.second;
        std::string r;
        if (folder == "/") {
            r = normal.substr(1);
        } else if (normal == folder) {
            r.clear();
        } else if (normal.size() > folder.size() && normal.compare(0, folder.size(), folder) == 0 &&
                   normal[folder.size()] == '/') {
            r = normal.substr(folder.size() + 1);
        } else {
            continue;
        }
        if (!best || folder.size() > best->second.size()) best = &drive, rest = r;
    }
    if (!best) return {};
    AnsiString out = AnsiString(1, best->first) + ":\\" + Utf8ToAnsi(rest);
    for (char& c : out)
        if (c == '/') c = '\\';
    if (trailing && !rest.empty()) out += '\\';
    return out;
}

std::optional<std::string> PrivateTempFolder() {
    if (auto runtime = AbsoluteEnvFolder("XDG_RUNTIME_DIR")) {
        struct stat st {};
        if (::lstat(runtime->c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
            st.st_uid == ::geteuid()) {
            std::string folder = *runtime + "/kyrel";
            if (EnsurePrivateFolder(folder)) return folder;
        }
    }
    std::optional<std::string> cache = AbsoluteEnvFolder("XDG_CACHE_HOME");
    if (!cache) {
        auto home = HomeFolder();
        if (!home) return std::nullopt;
        cache = JoinHost(*home, ".cache");
    }
    if (!MakeFolders(*cache)) return std::nullopt;
    std::string kyrel = JoinHost(*cache, "kyrel");
    std::string tmp = kyrel + "/tmp";
    if (!EnsurePrivateFolder(kyrel) || !EnsurePrivateFolder(tmp)) return std::nullopt;
    return tmp;
}

AnsiString GetTempPath() {
    auto folder = PrivateTempFolder();
    if (!folder) return {};
    TDriveMap& drives = DriveMap();
    std::optional<char> letter;
    for (const auto& [l, mapped] : drives.Drives())
        if (mapped == *folder) letter = l;
    for (char l = 'Z'; !letter && l >= 'C'; --l)
        if (!drives.Folder(l) && drives.Map(l, *folder)) letter = l;
    if (!letter) return {};
    return AnsiString(1, *letter) + ":\\";
}

// ---- Command line ------------------------------------------------------------------------

AnsiString ParamStr(int index) {
    const auto& ns = State();
    if (index == 0) return ns.program;
    if (index < 1 || index > static_cast<int>(ns.arguments.size())) return {};
    return ns.arguments[index - 1];
}

int ParamCount() {
    return static_cast<int>(State().arguments.size());
}

void SetCommandLine(const AnsiString& programPath, std::vector<AnsiString> arguments) {
    auto& ns = State();
    ns.program = programPath;
    ns.arguments = std::move(arguments);
    ns.currentDir = ExtractFilePath(programPath);
}

std::string ParseCommandLine(int argc, char** argv, const std::string& bundledCdDir) {
    std::optional<std::string> cd;
    std::vector<std::pair<char, std::string>> drives;
    std::vector<AnsiString> arguments;

    auto folderOf = [](const std::string& option, const std::string& dir,
                       std::string& error) -> std::optional<std::string> {
        struct stat st {};
        if (::stat(dir.c_str(), &st) != 0) {
            error = option + ": no such folder: " + dir;
            return std::nullopt;
        }
        if (!S_ISDIR(st.st_mode)) {
            error = option + ": not a folder: " + dir;
            return std::nullopt;
        }
        auto canonical = CanonicalFolder(dir);
        if (!canonical) error = option + ": cannot use the folder " + dir;
        return canonical;
    };

    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        std::string error;
        if (a == "--cd" || a.rfind("--cd=", 0) == 0) {
            std::string dir;
            if (a == "--cd") {
                if (i + 1 >= argc) return "--cd needs a folder";
                dir = argv[++i];
            } else {
                dir = a.substr(5);
            }
            if (dir.empty()) return "--cd needs a folder";
            cd = folderOf("--cd", dir, error);
            if (!cd) return error;
        } else if (a == "--drive" || a.rfind("--drive=", 0) == 0) {
            std::string mapping;
            if (a == "--drive") {
                if (i + 1 >= argc) return "--drive needs a letter and a folder (--drive E=DIR)";
                mapping = argv[++i];
            } else {
                mapping = a.substr(8);
            }
            auto letter =
                mapping.size() >= 2 && mapping[1] == '=' ? DriveLetter(mapping[0]) : std::nullopt;
            if (!letter)
                return "--drive " + mapping + ": give a drive letter A to Z and a folder, as E=DIR";
            if (*letter == 'D')
                return "--drive " + mapping + ": D: is the CD's drive; give the CD with --cd";
            std::string dir = mapping.substr(2);
            if (dir.empty()) return "--drive " + mapping + ": the folder is missing";
            auto folder = folderOf("--drive " + mapping, dir, error);
            if (!folder) return error;
            drives.emplace_back(*letter, *folder);
        } else {
            arguments.push_back(Utf8ToAnsi(a));
        }
    }

    TDriveMap map;
    std::string cdFolder = cd ? *cd : bundledCdDir;
    if (!cdFolder.empty()) {
        std::error_code ec;
        auto absolute = std::filesystem::absolute(cdFolder, ec);
        map.Map('D', (ec ? std::filesystem::path(cdFolder) : absolute).lexically_normal().string());
    }
    for (const auto& [letter, folder] : drives) map.Map(letter, folder);

    auto& ns = State();
    ns.drives = std::move(map);
    ns.program = AnsiString("D:\\") + kProgramFileName;
    ns.arguments = std::move(arguments);
    ns.currentDir = "D:\\";
    return {};
}

std::string HostProgramFolder() {
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().string();
}
