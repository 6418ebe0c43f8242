/*
 * Makes a folder of its own on the host's disk, writes files below it and removes the whole tree
 * at the end. Both ways of writing end in the text one, which makes missing parent folders first.
 */
#include "TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <sys/stat.h>

namespace fs = std::filesystem;

TempFolder::TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "kyrel-test-XXXXXX").string();
    // mkdtemp replaces the six X in place, so it needs the string's writable buffer, and pattern
    // then holds the real name.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    root_ = pattern;
}

TempFolder::~TempFolder() {
    // With an error code to fill, remove_all reports a failure there instead of throwing out of
    // the destructor.
    std::error_code ec;
    fs::remove_all(root_, ec);
}

std::string TempFolder::Path(const std::string& relative) const {
    return root_ + "/" + relative;
}

std::string TempFolder::Folder(const std::string& relative) const {
    const std::string path = Path(relative);
    fs::create_directories(path);
    return path;
}

std::string TempFolder::Write(const std::string& relative, const std::vector<std::uint8_t>& bytes,
                              mode_t mode) const {
    return Write(relative, std::string(bytes.begin(), bytes.end()), mode);
}

std::string TempFolder::Write(const std::string& relative, const std::string& text,
                              mode_t mode) const {
    const fs::path p = Path(relative);
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
    // Set outright, so that the bits do not depend on the umask the tests run under.
    ::chmod(p.c_str(), mode);
    return p.string();
}
