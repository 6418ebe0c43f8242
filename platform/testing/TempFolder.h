#pragma once
#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

// A folder of the test's own under the system's temporary folder, removed with everything
// in it when the object goes. Relative paths are host paths below it, in UTF-8.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Root() const { return root_; }
    // Where Relative lies below the folder; nothing is made.
    std::string Path(const std::string& relative) const;
    // Makes the folder Relative and those on the way; its path.
    std::string Folder(const std::string& relative) const;
    // Writes the file Relative, making its folders, with the permission bits Mode; its path.
    std::string Write(const std::string& relative, const std::vector<std::uint8_t>& bytes,
                      mode_t mode = 0644) const;
    std::string Write(const std::string& relative, const std::string& text = "x",
                      mode_t mode = 0644) const;

  private:
    std::string root_;
};
