/*
 * Condenses the state of font folders and fontconfig paths into a hex string, and stores a list of
 * names under that string in a small text file. FontsFingerprint gathers path descriptions into
 * one text and hashes it. KeepFonts writes a header line ending in the fingerprint, then one name
 * per line; ReadKeptFonts takes the file only when that header matches byte for byte. The two must
 * agree on this layout and on which names are allowed.
 */
#include "KeptFonts.h"

#include "WinPath.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

constexpr const char* kHeader = "kyrel screen fonts 1 ";
// Beyond these a file is not a list of ours.
constexpr std::size_t kMaxFileBytes = 1 << 20;
constexpr std::size_t kMaxNameBytes = 255;
// The folders looked at for the fingerprint, at the most: a font folder holds a few hundred.
constexpr int kMaxFolders = 2000;

// What a path is now, in a line: its kind, size, inode and change times, or "-" when absent.
void Describe(std::string& out, const std::string& path) {
    struct stat st {};
    out += path;
    if (::stat(path.c_str(), &st) != 0) {
        // An absent path still leaves a line, so its appearing later changes the text.
        out += " -\n";
        return;
    }
    // The widest values take fewer than 120 characters, so nothing is cut off.
    char line[160];
    std::snprintf(line, sizeof line, " %o %lld %llu %lld.%09ld %lld.%09ld\n", unsigned(st.st_mode),
                  static_cast<long long>(st.st_size), static_cast<unsigned long long>(st.st_ino),
                  static_cast<long long>(st.st_mtim.tv_sec), st.st_mtim.tv_nsec,
                  static_cast<long long>(st.st_ctim.tv_sec), st.st_ctim.tv_nsec);
    out += line;
}

// The folder and the folders in it two levels down.
void DescribeFolders(std::string& out, const std::string& root, int& budget) {
    Describe(out, root);
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec)) return;
    std::filesystem::recursive_directory_iterator it(
        root, std::filesystem::directory_options::skip_permission_denied, ec);
    for (; !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        // Direct children of the root have depth 0. For root/a/b/c, a and b are described, but b
        // is not entered, so c is never seen.
        if (it.depth() >= 1) it.disable_recursion_pending();
        // Files need no line: adding, removing or renaming one changes its folder's times. An
        // error here skips just this entry, because increment sets ec anew before the loop tests
        // it.
        if (!it->is_directory(ec) || ec) continue;
        // The budget is shared by all the roots. Once it is spent, later roots still get their own
        // line from the call above.
        if (--budget < 0) return;
        Describe(out, it->path().string());
    }
}

std::string Hex64(std::uint64_t v) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

} // namespace

// The hash depends on the order of the text, so the same moreFolders in another order give another
// fingerprint.
std::string FontsFingerprint(const std::vector<std::string>& moreFolders) {
    std::string what;
    for (const char* variable : {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT"}) {
        const char* v = std::getenv(variable);
        what += std::string(variable) + "=" + (v ? v : "") + "\n";
        if (v && *v) Describe(what, v);
    }
    for (const char* path : {"/etc/fonts", "/etc/fonts/fonts.conf", "/etc/fonts/conf.d",
                             "/var/cache/fontconfig", "/usr/local/etc/fonts"})
        Describe(what, path);
    const auto config = XdgFolder("XDG_CONFIG_HOME", ".config");
    const auto cache = XdgFolder("XDG_CACHE_HOME", ".cache");
    const auto data = XdgFolder("XDG_DATA_HOME", ".local/share");
    const auto home = HomeFolder();
    if (config)
        for (const char* p : {"/fontconfig", "/fontconfig/fonts.conf", "/fontconfig/conf.d"})
            Describe(what, *config + p);
    if (cache) Describe(what, *cache + "/fontconfig");
    if (home)
        for (const char* p : {"/.fonts.conf", "/.fonts.conf.d"}) Describe(what, *home + p);
    std::vector<std::string> folders = {"/usr/share/fonts", "/usr/local/share/fonts"};
    if (data) folders.push_back(*data + "/fonts");
    if (home) folders.push_back(*home + "/.fonts");
    folders.insert(folders.end(), moreFolders.begin(), moreFolders.end());
    int budget = kMaxFolders;
    for (const std::string& folder : folders) DescribeFolders(what, folder, budget);
    // FNV-1a: a change anywhere in the description changes the fingerprint.
    std::uint64_t h = 14695981039346656037ull;
    // Unsigned arithmetic wraps modulo 2^64, as the hash needs, and unsigned char keeps bytes
    // above 0x7F from being sign-extended.
    for (unsigned char c : what) h = (h ^ c) * 1099511628211ull;
    return Hex64(h);
}

std::optional<TStringList> ReadKeptFonts(const std::string& file, const std::string& fingerprint) {
    // Opened at its end, so that tellg gives the size and the limit is checked before any memory
    // is taken.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    const std::streamoff size = in.tellg();
    if (size < 0 || std::uintmax_t(size) > kMaxFileBytes) return std::nullopt;
    std::string text(std::size_t(size), '\0');
    in.seekg(0);
    if (!in.read(text.data(), std::streamsize(text.size()))) return std::nullopt;
    const std::string header = kHeader + fingerprint + "\n";
    // A text shorter than the header compares unequal. The newline in the header keeps a
    // fingerprint from matching a longer one that begins with it.
    if (text.compare(0, header.size(), header) != 0) return std::nullopt;
    TStringList fonts;
    // A file with nothing after its header gives an empty list, not nullopt.
    for (std::size_t at = header.size(); at < text.size();) {
        const std::size_t end = text.find('\n', at);
        if (end == std::string::npos) return std::nullopt; // cut short
        const std::string name = text.substr(at, end - at);
        if (name.empty() || name.size() > kMaxNameBytes) return std::nullopt;
        for (unsigned char c : name)
            if (c < 0x20 || c == 0x7F) return std::nullopt;
        fonts.Add(name);
        at = end + 1;
    }
    return fonts;
}

bool KeepFonts(const std::string& file, const std::string& fingerprint, const TStringList& fonts) {
    std::string text = kHeader + fingerprint + "\n";
    for (int i = 0; i < fonts.Count(); ++i) {
        const AnsiString& name = fonts[i];
        // The same test as in ReadKeptFonts: one name failing it there would refuse the whole
        // file, so such a name is left out here.
        bool plain = !name.empty() && name.size() <= kMaxNameBytes;
        for (unsigned char c : name) plain = plain && c >= 0x20 && c != 0x7F;
        if (plain) text += name + "\n";
    }
    // Written beside it and renamed over it: a reader finds the old list or the new, whole.
    const std::string part = file + ".part" + std::to_string(::getpid());
    {
        // The inner block closes the stream before the rename.
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        if (!out.write(text.data(), std::streamsize(text.size())) || !out.flush()) {
            std::remove(part.c_str());
            return false;
        }
    }
    if (std::rename(part.c_str(), file.c_str()) != 0) {
        std::remove(part.c_str());
        return false;
    }
    return true;
}
