/*
 * Turns Windows paths into places on the host and back. FindOnDrive is the centre: it expands the
 * path, looks its letter up in the drive map and walks the names through a host folder or a disc
 * image, trying each as written before ignoring case. On a folder drive, a place that links lead
 * off the drive is refused. The map, current folder, program path and arguments live in one
 * namespace object reached through State(), which ParseCommandLine fills in one go, so it belongs
 * before path lookups. The user's private temporary and cache folders are also made here.
 */
#include "WinPath.h"

#include "System.h"

#include "DiscImage.h"
#include "SysUtils.h"

#include <algorithm>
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
    // Small and capital ASCII letters lie 32 apart: 'e' (101) becomes 'E' (69). The map is keyed
    // by the capital, so "e:" and "E:" are the same drive.
    if (letter >= 'a' && letter <= 'z') return static_cast<char>(letter - 32);
    if (letter >= 'A' && letter <= 'Z') return letter;
    return std::nullopt;
}

// A lone "/" stays as it is. Folders must come without a final slash, because the prefix tests in
// Within and WinPathFromHost look for the slash right after the folder's text.
std::string StripTrailingSlashes(std::string s) {
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

std::string JoinHost(const std::string& folder, const std::string& name) {
    // The root already is a slash; adding another would give "//name".
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// What a name of the host is as it stands, its links not followed.
enum class Entry { missing, link, other };
Entry EntryAt(const std::string& hostPath) {
    struct stat st {};
    // Any failure of lstat counts as missing, not just an absent name.
    if (::lstat(hostPath.c_str(), &st) != 0) return Entry::missing;
    return S_ISLNK(st.st_mode) ? Entry::link : Entry::other;
}

// Name in capitals, where it is all ASCII and can name an entry of a folder (no slash or
// zero byte, not "." or ".."); else nothing.
std::optional<std::string> AsciiCapitals(const AnsiString& name) {
    // The result is joined to a folder and looked up directly, so it must name one entry in that
    // folder: a slash or ".." would reach elsewhere, and a zero byte would cut the C string short.
    // Names beyond ASCII are left to the folder scan.
    if (name.empty() || name == "." || name == "..") return std::nullopt;
    for (const char c : name)
        if (static_cast<unsigned char>(c) >= 0x80 || c == '/' || c == '\0') return std::nullopt;
    return UpperCase(name);
}

// A name in a folder of the host, and what stands there.
struct HostEntry {
    std::string name;
    Entry entry;
};

// The host name in Folder that spells Name without regard to case; the first in byte order
// when the host holds several (a case-sensitive file system may).
std::optional<HostEntry> FindCaseless(const std::string& folder, const AnsiString& name) {
    // An ASCII name in capitals comes before all its other spellings in byte order (each
    // capital's code is below its small letter's): where the folder holds it so, that is the
    // answer without reading the folder, as the screens' pictures are found at the start.
    if (auto upper = AsciiCapitals(name))
        if (const Entry entry = EntryAt(JoinHost(folder, *upper)); entry != Entry::missing)
            return HostEntry{*upper, entry};
    DIR* d = ::opendir(folder.c_str());
    if (!d) return std::nullopt;
    std::optional<std::string> best;
    AnsiString wanted = AnsiUpperCase(name);
    while (dirent* e = ::readdir(d)) {
        AnsiString spelled;
        // Host names are compared in Windows-1252, the code page of the wanted name; one that
        // cannot be converted exactly is passed over.
        if (!Utf8ToAnsiExact(e->d_name, spelled) || AnsiUpperCase(spelled) != wanted) continue;
        // readdir has no fixed order, so the smallest spelling is kept to make the choice
        // repeatable: of "Intro.bmp" and "intro.bmp" the first wins, since 'I' is 73 and 'i' is
        // 105.
        if (!best || e->d_name < *best) best = e->d_name;
    }
    ::closedir(d);
    if (!best) return std::nullopt;
    return HostEntry{*best, EntryAt(JoinHost(folder, *best))};
}

bool IsFolder(const std::string& hostPath) {
    struct stat st {};
    // stat follows links, so a link to a folder counts as a folder.
    return ::stat(hostPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Makes Path a folder only the user can enter, or says why not. The last component must be
// a real folder (never a link) owned by the user.
bool EnsurePrivateFolder(const std::string& path) {
    // An existing name is let through here and judged by the checks that follow.
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    // The checks and the mode change act on this open descriptor, so they concern one and the same
    // folder even if the name is changed meanwhile. O_NOFOLLOW makes the open fail on a link.
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
    // The mask takes in the set-user, set-group and sticky bits as well. A folder found with 0755,
    // for example, is narrowed to 0700; if that fails, the folder is not used.
    if (ok && (st.st_mode & 07777) != 0700) ok = ::fchmod(fd, 0700) == 0;
    ::close(fd);
    return ok;
}

// Creates the missing folders of Path (mode 0700 for those it makes).
bool MakeFolders(const std::string& path) {
    std::filesystem::path p(path);
    std::filesystem::path built;
    // Grows the path by one component at a time: "/home/u/.cache" is tried as "/", "/home",
    // "/home/u" and then whole. Folders that exist keep their mode.
    for (const auto& part : p) {
        built /= part;
        if (IsFolder(built.string())) continue;
        // The second look accepts a folder that another process made between the test and the
        // mkdir.
        if (::mkdir(built.c_str(), 0700) != 0 && !IsFolder(built.string())) return false;
    }
    return true;
}

std::optional<std::string> AbsoluteEnvFolder(const char* name) {
    const char* v = std::getenv(name);
    // An unset, empty or relative value counts as not given; for an empty one v[0] is the closing
    // zero byte.
    if (!v || v[0] != '/') return std::nullopt;
    return StripTrailingSlashes(v);
}

std::optional<std::string> CanonicalFolder(const std::string& dir) {
    char resolved[PATH_MAX];
    // realpath follows every link and needs the whole path to exist. It accepts files too, and
    // StaysOnDrive uses it for them.
    if (!::realpath(dir.c_str(), resolved)) return std::nullopt;
    return std::string(resolved);
}

// Compares text alone, so both paths must already be canonical. The slash after the prefix
// matters: "/data/cd2" starts with "/data/cd" but is not within it.
bool Within(const std::string& path, const std::string& folder) {
    if (folder == "/") return true;
    return path == folder ||
           (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
            path[folder.size()] == '/');
}

// Whether Host, found below the drive's folder, is still on the drive once its symbolic
// links are followed. A name that does not exist yet is judged by its folder; a link that
// leads nowhere is refused, since creating a file through it would write where it points.
bool StaysOnDrive(const std::string& host, const TDrive& drive) {
    // The real folder is normally known since the drive was made; if the folder did not exist
    // then, it is resolved now.
    auto root = drive.RealFolder() ? drive.RealFolder() : CanonicalFolder(drive.HostFolder());
    if (!root) return false;
    if (auto real = CanonicalFolder(host)) return Within(*real, *root);
    struct stat st {};
    // The name exists, yet realpath could not resolve it, as with a link that leads nowhere.
    if (::lstat(host.c_str(), &st) == 0) return false;
    const std::size_t slash = host.rfind('/');
    // For a name directly below the root the part before the slash is empty, so "/" is given
    // instead.
    auto folder = CanonicalFolder(slash == 0 ? "/" : host.substr(0, slash));
    return folder && Within(*folder, *root);
}

} // namespace

// ---- Drive map ---------------------------------------------------------------------------

TDrive TDrive::Folder(std::string hostFolder) {
    TDrive d;
    d.folder_ = StripTrailingSlashes(std::move(hostFolder));
    // Resolved once here to spare each later check the work. Paths are built on the folder as
    // given, while links are judged against this form. It stays empty when the folder does not
    // exist yet.
    d.realFolder_ = CanonicalFolder(d.folder_);
    return d;
}

TDrive TDrive::Image(std::shared_ptr<const disc::Image> image, std::string imageFile) {
    TDrive d;
    d.image_ = std::move(image);
    d.imageFile_ = std::move(imageFile);
    return d;
}

bool TDriveMap::Map(char letter, const std::string& hostFolder) {
    // A relative folder is refused, since its meaning would change with the process's current
    // folder.
    if (hostFolder.empty() || hostFolder[0] != '/') return false;
    return Map(letter, TDrive::Folder(hostFolder));
}

bool TDriveMap::Map(char letter, TDrive drive) {
    auto l = DriveLetter(letter);
    if (!l) return false;
    // A letter already in use gets the new drive in place of the old one.
    drives_.insert_or_assign(*l, std::move(drive));
    return true;
}

void TDriveMap::Unmap(char letter) {
    if (auto l = DriveLetter(letter)) drives_.erase(*l);
}

const TDrive* TDriveMap::Drive(char letter) const {
    auto l = DriveLetter(letter);
    if (!l) return nullptr;
    auto it = drives_.find(*l);
    // The pointer leads into the map, so it must not be kept past a change to that letter or a
    // replacement of the map; FindOnDrive copies the drive for this reason.
    return it == drives_.end() ? nullptr : &it->second;
}

std::optional<std::string> TDriveMap::Folder(char letter) const {
    const TDrive* d = Drive(letter);
    // A letter without a drive and one that holds an image both give nothing here; Drive tells the
    // two apart.
    if (!d || d->IsImage()) return std::nullopt;
    return d->HostFolder();
}

TDriveMap& DriveMap() {
    return State().drives;
}

// ---- Paths -------------------------------------------------------------------------------

AnsiString GetCurrentDir() {
    auto& ns = State();
    // Worked out on first need and then kept, so drives mapped later do not alter it. The
    // program's folder comes first, and the process's own folder is asked for when no program path
    // is set.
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
    // Changes the namespace's current folder and not the process's. The final "\" is added because
    // ExpandFileName joins relative names straight onto this text. A refused folder leaves the old
    // one in place.
    State().currentDir = IncludeTrailingBackslash(full);
    return true;
}

namespace {

// The components of a full Windows path after its drive, without empty ones.
std::vector<AnsiString> Components(const AnsiString& full) {
    std::vector<AnsiString> parts;
    // Index 3 is the first character after "D:\". From "D:\A\B\" this yields "A" and "B"; the
    // final backslash adds nothing.
    for (std::size_t i = 3; i < full.size();) {
        std::size_t end = full.find('\\', i);
        if (end == AnsiString::npos) end = full.size();
        if (end > i) parts.push_back(full.substr(i, end - i));
        i = end + 1;
    }
    return parts;
}

std::optional<TDrivePlace> FindInFolder(TDrivePlace place, const std::vector<AnsiString>& parts) {
    std::string host = place.drive.HostFolder();
    place.exists = true;
    // Names below the drive's folder that are single names, neither links nor "." or "..",
    // cannot lead off it: only where the walk met another (or has no name to walk) are the
    // links followed to see where it ends.
    bool mayLeave = parts.empty();
    // Each step either finds the name on the host and goes on from its real spelling, or ends the
    // walk. With a host folder "save", "D:\SAVE\NEW.TXT" leads to "save/NEW.TXT" below the drive's
    // folder, with exists false when that file is missing.
    for (std::size_t k = 0; k < parts.size(); ++k) {
        if (parts[k] == "." || parts[k] == ".." || parts[k].find('/') != AnsiString::npos)
            mayLeave = true;
        std::string asWritten = JoinHost(host, AnsiToUtf8(parts[k]));
        // The exact spelling wins over others that differ in case, and saves reading the folder.
        if (const Entry entry = EntryAt(asWritten); entry != Entry::missing) {
            host = asWritten;
            mayLeave |= entry == Entry::link;
        } else if (auto found = FindCaseless(host, parts[k])) {
            host = JoinHost(host, found->name);
            // A link needs the check below, and so does a name that vanished after the folder was
            // read.
            mayLeave |= found->entry != Entry::other;
        } else if (k + 1 == parts.size() && IsFolder(host)) {
            // Only the last name may be missing, and only below a real folder. The caller gets the
            // path under which the file or folder could be created, spelled as asked.
            host = asWritten;
            place.exists = false;
        } else {
            return std::nullopt;
        }
    }
    // With no names at all this checks the drive's own folder, so the root of a drive whose folder
    // has gone is not reported as existing.
    if (mayLeave && !StaysOnDrive(host, place.drive)) return std::nullopt;
    place.path = std::move(host);
    return place;
}

// An image's names are found as a folder's: the exact spelling first, else the first in byte
// order that is the same without regard to case.
std::optional<TDrivePlace> FindInImage(TDrivePlace place, const std::vector<AnsiString>& parts) {
    // The path starts empty and gains "/name" with each step, so the empty path stands for the
    // image's root while walking. There is no link check here, unlike in FindInFolder.
    const disc::Image& image = *place.drive.DiscImage();
    std::string path;
    place.exists = true;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        const std::string asWritten = path + "/" + AnsiToUtf8(parts[k]);
        if (image.Stat(asWritten)) {
            path = asWritten;
            continue;
        }
        const auto entries = image.List(path);
        // The path so far cannot be listed, so nothing can lie below it.
        if (!entries) return std::nullopt;
        const AnsiString wanted = AnsiUpperCase(parts[k]);
        std::optional<std::string> best;
        for (const disc::Entry& e : *entries) {
            AnsiString spelled;
            if (!Utf8ToAnsiExact(e.name, spelled) || AnsiUpperCase(spelled) != wanted) continue;
            if (!best || e.name < *best) best = e.name;
        }
        if (best) {
            path += "/" + *best;
        } else if (k + 1 == parts.size()) {
            // As in a folder, a missing last name still gives a place, marked as not existing; a
            // missing name further up gives none.
            path = asWritten;
            place.exists = false;
        } else {
            return std::nullopt;
        }
    }
    place.path = path.empty() ? "/" : path;
    return place;
}

} // namespace

std::optional<TDrivePlace> FindOnDrive(const AnsiString& winPath) {
    if (winPath.empty()) return std::nullopt;
    AnsiString full = ExpandFileName(winPath);
    // Network paths come back from ExpandFileName without a colon in second place, and end here.
    if (full.size() < 3 || full[1] != ':') return std::nullopt;
    const TDrive* drive = DriveMap().Drive(full[0]);
    if (!drive) return std::nullopt;
    TDrivePlace place;
    // Cannot be empty, since Drive has just accepted the same letter.
    place.letter = *DriveLetter(full[0]);
    // The place holds its own copy of the drive, so it stays usable when the map changes later.
    place.drive = *drive;
    const std::vector<AnsiString> parts = Components(full);
    return drive->IsImage() ? FindInImage(std::move(place), parts)
                            : FindInFolder(std::move(place), parts);
}

std::optional<std::string> HostPath(const AnsiString& winPath) {
    auto place = FindOnDrive(winPath);
    // A file in an image has no path of its own on the host, so callers that need one fail here. A
    // path that is returned may still name something that does not exist.
    if (!place || place->drive.IsImage()) return std::nullopt;
    return std::move(place->path);
}

AnsiString WinPathFromHost(const std::string& hostPath) {
    if (hostPath.empty()) return {};
    std::filesystem::path p(hostPath);
    if (p.is_relative()) {
        std::error_code ec;
        p = std::filesystem::current_path(ec) / p;
    }
    // Resolves "." and ".." in the text without looking at the disk. Links are not followed, so a
    // drive is recognised when its folder is spelled the way it was mapped.
    std::string normal = p.lexically_normal().string();
    // Noted before the slash is stripped for the comparison, and put back at the end as a
    // backslash.
    bool trailing = normal.size() > 1 && normal.back() == '/';
    normal = StripTrailingSlashes(normal);

    std::optional<char> best;
    std::size_t bestSize = 0;
    std::string rest;
    for (const auto& [letter, drive] : DriveMap().Drives()) {
        if (drive.IsImage()) continue;
        const std::string& folder = drive.HostFolder();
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
        // The longest matching folder wins, giving the shortest Windows path. With C: on /home/u
        // and E: on /home/u/cd, the file /home/u/cd/A.TXT becomes "E:\A.TXT" and not
        // "C:\cd\A.TXT".
        if (!best || folder.size() > bestSize) best = letter, bestSize = folder.size(), rest = r;
    }
    if (!best) return {};
    AnsiString out = AnsiString(1, *best) + ":\\" + Utf8ToAnsi(rest);
    for (char& c : out)
        if (c == '/') c = '\\';
    // A bare root already ends in a backslash.
    if (trailing && !rest.empty()) out += '\\';
    return out;
}

std::optional<std::string> PrivateTempFolder() {
    if (auto runtime = AbsoluteEnvFolder("XDG_RUNTIME_DIR")) {
        struct stat st {};
        // The session's runtime folder is taken if it is a real folder, not a link, and belongs to
        // the user. Otherwise, or when no private folder can be made in it, the cache folder below
        // serves instead.
        if (::lstat(runtime->c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
            st.st_uid == ::geteuid()) {
            std::string folder = *runtime + "/kyrel";
            if (EnsurePrivateFolder(folder)) return folder;
        }
    }
    std::optional<std::string> kyrel = PrivateCacheFolder();
    if (!kyrel) return std::nullopt;
    std::string tmp = *kyrel + "/tmp";
    if (!EnsurePrivateFolder(tmp)) return std::nullopt;
    return tmp;
}

std::optional<std::string> HomeFolder() {
    if (auto home = AbsoluteEnvFolder("HOME")) return home;
    // The entry points to storage that later lookups may overwrite, so the folder is copied into a
    // string at once. The effective user counts, as in the ownership checks above.
    if (passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/')
        return StripTrailingSlashes(pw->pw_dir);
    return std::nullopt;
}

// The variable's folder is used as it stands; underHome is added to the home folder alone. With no
// XDG_CACHE_HOME and HOME set to /home/u, the cache folder is /home/u/.cache. Nothing is created
// here.
std::optional<std::string> XdgFolder(const char* variable, const char* underHome) {
    if (auto folder = AbsoluteEnvFolder(variable)) return folder;
    auto home = HomeFolder();
    if (!home) return std::nullopt;
    return JoinHost(*home, underHome);
}

std::optional<std::string> PrivateCacheFolder() {
    std::optional<std::string> cache = XdgFolder("XDG_CACHE_HOME", ".cache");
    // The parents must be made first, because EnsurePrivateFolder creates a single level.
    if (!cache || !MakeFolders(*cache)) return std::nullopt;
    std::string kyrel = JoinHost(*cache, "kyrel");
    if (!EnsurePrivateFolder(kyrel)) return std::nullopt;
    return kyrel;
}

AnsiString GetTempPath() {
    auto folder = PrivateTempFolder();
    if (!folder) return {};
    TDriveMap& drives = DriveMap();
    std::optional<char> letter;
    // A drive already mapped to the folder is used again, so repeated calls return the same path
    // and take no further letters.
    for (const auto& [l, mapped] : drives.Drives())
        if (!mapped.IsImage() && mapped.HostFolder() == *folder) letter = l;
    for (char l = 'Z'; !letter && l >= 'C'; --l)
        if (!drives.Folder(l) && drives.Map(l, *folder)) letter = l;
    if (!letter) return {};
    return AnsiString(1, *letter) + ":\\";
}

// ---- Command line ------------------------------------------------------------------------

AnsiString ParamStr(int index) {
    const auto& ns = State();
    if (index == 0) return ns.program;
    // Arguments count from 1 while the vector starts at 0; an index outside the range gives an
    // empty text.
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
    // The current folder moves to the program's folder as well, replacing one set earlier. The
    // drive map is left alone.
    ns.currentDir = ExtractFilePath(programPath);
}

namespace {

// The drive a --cd or --drive value names: a folder as it is, any other file as a CD image.
std::optional<TDrive> DriveOf(const std::string& option, const std::string& source,
                              TCommandLineError& error) {
    struct stat st {};
    // Each way out without a drive fills error first, as ParseCommandLine returns it unchanged.
    // The code is 2 when the value names nothing usable, and 1 when a file is there but does not
    // open as an image.
    if (::stat(source.c_str(), &st) != 0) {
        error = {option + ": no such folder or CD image: " + source, 2};
        return std::nullopt;
    }
    if (S_ISDIR(st.st_mode)) {
        // The resolved path is absolute, so a relative value keeps its meaning, and it holds no
        // links.
        auto canonical = CanonicalFolder(source);
        if (!canonical) error = {option + ": cannot use the folder " + source, 2};
        return canonical ? std::optional<TDrive>(TDrive::Folder(*canonical)) : std::nullopt;
    }
    std::string why;
    std::shared_ptr<const disc::Image> image = disc::Image::Open(source, why);
    if (!image) {
        error = {source + ": " + why, 1};
        return std::nullopt;
    }
    std::error_code ec;
    const auto absolute = std::filesystem::absolute(source, ec);
    // The absolute name is recorded where it can be worked out, else the name as given.
    return TDrive::Image(std::move(image), ec ? source : absolute.lexically_normal().string());
}

} // namespace

// Gathers everything in local variables and writes the shared state at the end, so an error return
// leaves the namespace as it was. Arguments that are not one of the two options go to the program
// in their order, converted to its code page.
TCommandLineError ParseCommandLine(int argc, char** argv, const std::string& bundledCdDir) {
    std::optional<TDrive> cd;
    std::vector<std::pair<char, TDrive>> drives;
    std::vector<AnsiString> arguments;
    TCommandLineError error;
    auto bad = [](std::string text) { return TCommandLineError{std::move(text), 2}; };

    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // rfind with position 0 tests for a prefix, so both "--cd DIR" and "--cd=DIR" are
        // accepted.
        if (a == "--cd" || a.rfind("--cd=", 0) == 0) {
            std::string source;
            if (a == "--cd") {
                if (i + 1 >= argc) return bad("--cd needs a folder or a CD image");
                source = argv[++i];
            } else {
                source = a.substr(5);
            }
            if (source.empty()) return bad("--cd needs a folder or a CD image");
            // A repeated --cd replaces the one before it, though each value must be usable.
            cd = DriveOf("--cd", source, error);
            if (!cd) return error;
        } else if (a == "--drive" || a.rfind("--drive=", 0) == 0) {
            std::string mapping;
            if (a == "--drive") {
                if (i + 1 >= argc)
                    return bad("--drive needs a letter and a folder or CD image (--drive E=DIR)");
                mapping = argv[++i];
            } else {
                mapping = a.substr(8);
            }
            // "e=/data" gives the letter E, and the source is what follows the first two
            // characters, "/data". Anything without "=" in second place gives no letter.
            auto letter =
                mapping.size() >= 2 && mapping[1] == '=' ? DriveLetter(mapping[0]) : std::nullopt;
            if (!letter)
                return bad("--drive " + mapping +
                           ": give a drive letter A to Z and a folder or CD image, as E=DIR");
            if (*letter == 'D')
                return bad("--drive " + mapping + ": D: is the CD's drive; give the CD with --cd");
            std::string source = mapping.substr(2);
            if (source.empty()) return bad("--drive " + mapping + ": the folder is missing");
            auto drive = DriveOf("--drive " + mapping, source, error);
            if (!drive) return error;
            drives.emplace_back(*letter, std::move(*drive));
        } else {
            arguments.push_back(Utf8ToAnsi(a));
        }
    }

    TDriveMap map;
    if (cd) {
        map.Map('D', std::move(*cd));
    } else if (!bundledCdDir.empty()) {
        // Used when no --cd was given. The path is made absolute because Map refuses a relative
        // one.
        std::error_code ec;
        auto absolute = std::filesystem::absolute(bundledCdDir, ec);
        map.Map('D',
                (ec ? std::filesystem::path(bundledCdDir) : absolute).lexically_normal().string());
    }
    // In the order given, so the last --drive for a letter wins.
    for (auto& [letter, drive] : drives) map.Map(letter, std::move(drive));

    auto& ns = State();
    ns.drives = std::move(map);
    // The program counts as standing in the root of D:, and relative paths start there, whether or
    // not a CD was mapped.
    ns.program = AnsiString("D:\\") + kProgramFileName;
    ns.arguments = std::move(arguments);
    ns.currentDir = "D:\\";
    return {};
}

std::string HostProgramFolder() {
    std::error_code ec;
    // On Linux this link leads to the running executable. If it cannot be read, the path is empty
    // and so is the result.
    return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().string();
}
