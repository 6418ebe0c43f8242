#pragma once
// Small files for tests: a private temporary folder that is removed afterwards, and BMP
// pictures drawn by a function.
#include "Types.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& Path() const { return path_; }
    // Writes a file below the folder (creating the folders on the way); relative path.
    void Write(const std::string& relative, const std::vector<std::uint8_t>& bytes) const;
    void Write(const std::string& relative, const std::string& text) const;

  private:
    std::string path_;
};

// A 24-bit BMP file whose pixel (x, y) has the colour the function gives.
std::vector<std::uint8_t> MakeBmp(int width, int height,
                                  const std::function<TColor(int, int)>& color);
// A BMP of one colour.
std::vector<std::uint8_t> MakeBmp(int width, int height, TColor color);
