/*
 * Gives a test a fresh folder under the host's temporary directory, fills it on request, and
 * deletes the whole tree when the object goes out of scope. Names passed in are relative to that
 * folder and come back as full host paths. The second class saves the drive map, program name and
 * arguments when built and writes them back when destroyed, so it must be built before the test
 * changes them.
 */
#pragma once
// A private folder tree for one test, removed afterwards, and a guard that gives the
// Windows namespace back as the test found it.
#include "WinPath.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

class TempTree {
  public:
    TempTree() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kyrel-os-XXXXXX").string();
        // mkdtemp writes the final name over the X's in place, so pattern has to be a writable
        // string.
        root_ = ::mkdtemp(pattern.data());
    }
    ~TempTree() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    const std::string& Root() const { return root_; }
    // Relative is a host path below the root, in UTF-8.
    std::string Path(const std::string& relative) const { return root_ + "/" + relative; }
    std::string Folder(const std::string& relative) const {
        std::filesystem::create_directories(Path(relative));
        return Path(relative);
    }
    std::string File(const std::string& relative, const std::string& content = "x",
                     mode_t mode = 0644) const {
        auto p = std::filesystem::path(Path(relative));
        std::filesystem::create_directories(p.parent_path());
        // The temporary stream closes at the end of this statement, so the content is written
        // before chmod can make the file read-only, as with mode 0444.
        std::ofstream(p, std::ios::binary) << content;
        ::chmod(p.c_str(), mode);
        return p.string();
    }

  private:
    std::string root_;
};

class NamespaceGuard {
  public:
    NamespaceGuard() : drives_(DriveMap()), program_(ParamStr(0)) {
        for (int i = 1; i <= ParamCount(); ++i) arguments_.push_back(ParamStr(i));
    }
    ~NamespaceGuard() {
        DriveMap() = drives_;
        SetCommandLine(program_, arguments_);
    }

  private:
    TDriveMap drives_;
    AnsiString program_;
    std::vector<AnsiString> arguments_;
};

inline std::string ReadHostFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
