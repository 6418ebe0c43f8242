// Any bytes as a Windows path on a CD drive made of a small real folder tree, and any bytes
// as a host path below that tree: resolving them must neither crash nor leave the drive's
// folder, and a file found must lead back to itself.
#include "FuzzCheck.h"
#include "SysUtils.h"
#include "WinPath.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The tree a CD drive stands for: folders and files in the cases a copied CD may have them,
// a name the code page can spell (UTF-8 on the host) and one it cannot.
std::string MakeTree() {
    namespace fs = std::filesystem;
    std::string base = (fs::temp_directory_path() / "kyrel-winpath-fuzz-XXXXXX").string();
    if (!::mkdtemp(base.data())) std::abort();
    for (const char* folder : {"BMP", "snd", "Emanga/Tomo 1", "ART/Caf\xC3\xA9", "\xE6\x97\xA5"})
        fs::create_directories(fs::path(base) / folder);
    for (const char* file : {"BMP/CABINAL.BMP", "BMP/cabinal.bmp", "snd/Boton.wav",
                             "Emanga/Tomo 1/p1.htm", "ART/Caf\xC3\xA9/a.jpg", "\xE6\x97\xA5/x"})
        std::ofstream(fs::path(base) / file) << "x";
    return base;
}

const std::string& Tree() {
    static const std::string tree = [] {
        std::string t = MakeTree();
        // Only the CD's drive: the fuzzer must not walk the host's whole file system.
        DriveMap().Unmap('Z');
        DriveMap().Map('D', t);
        SetCommandLine("D:\\KYREL.EXE", {});
        return t;
    }();
    return tree;
}

bool Below(const std::string& path, const std::string& folder) {
    return path == folder ||
           (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
            path[folder.size()] == '/');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& tree = Tree();
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

    if (data[0] & 1) {
        // A host path: on D: when it lies below the tree, else on no drive; a file found
        // leads back to itself.
        if (text.find('\0') != std::string::npos) return 0;
        const std::string host = tree + "/" + text;
        const AnsiString win = WinPathFromHost(host);
        std::string normal = std::filesystem::path(host).lexically_normal().string();
        while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
        if (!Below(normal, tree)) {
            Check(win.empty());
            return 0;
        }
        Check(win.rfind("D:\\", 0) == 0);
        std::error_code ec;
        if (std::filesystem::exists(host, ec) && win.find('?') == AnsiString::npos &&
            text.find('\\') == std::string::npos) {
            const std::optional<std::string> back = HostPath(win);
            Check(back.has_value());
            Check(std::filesystem::equivalent(*back, host, ec) && !ec);
        }
        return 0;
    }

    // A Windows path as the front-end may build it: wherever it leads, it stays on the drive.
    const std::optional<std::string> host = HostPath(text);
    if (!host) return 0;
    Check(Below(*host, tree));
    return 0;
}
