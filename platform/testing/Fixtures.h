#pragma once
// Small files for tests: a private temporary folder that is removed afterwards, and BMP
// pictures drawn by a function.
#include "Types.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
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

// The whole content of a host file; empty when it cannot be read.
std::string ReadHostFile(const std::string& path);

// Whether a library is loaded in this process, by whoever loaded it: one of Names, its file
// names as the dynamic linker finds them.
bool LibraryLoaded(std::initializer_list<const char*> names);

// A BMP file whose pixel (x, y) has the colour the function gives, 24 bits a pixel; or,
// with a colour table, 8 bits a pixel and the function gives indexes into the table.
std::vector<std::uint8_t> MakeBmp(int width, int height,
                                  const std::function<TColor(int, int)>& color,
                                  const std::vector<TColor>& palette = {});
// A BMP of one colour.
std::vector<std::uint8_t> MakeBmp(int width, int height, TColor color);

// Sets an environment variable (a null value removes it) for a scope, and puts back what
// was there before.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};
