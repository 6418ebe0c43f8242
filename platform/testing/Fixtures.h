#pragma once
// Small files for tests: a private temporary folder that is removed afterwards, and BMP
// pictures drawn by a function.
#include "TempFolder.h"
#include "Types.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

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
