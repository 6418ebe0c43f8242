#pragma once
// Small checks shared by the disc tests.
#include "DiscImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace disc_test {

// The image, or a test failure that says why it would not open.
inline std::unique_ptr<disc::Image> OpenImage(const std::string& path) {
    std::string error;
    std::unique_ptr<disc::Image> image = disc::Image::Open(path, error);
    EXPECT_TRUE(image) << path << ": " << error;
    EXPECT_EQ(image ? "" : "x", error.empty() ? "" : "x") << "an error set on success: " << error;
    return image;
}

inline std::vector<std::string> SortedNames(const disc::Image& image, const std::string& folder) {
    std::vector<std::string> names;
    for (const disc::Entry& entry : image.List(folder).value_or(std::vector<disc::Entry>{}))
        names.push_back(entry.name);
    std::sort(names.begin(), names.end());
    return names;
}

// The whole file, read in pieces of an odd size so that pieces straddle sector boundaries.
inline std::string ReadWhole(const disc::Image& image, const std::string& path) {
    std::unique_ptr<disc::File> file = image.OpenFile(path);
    if (!file) return "<no file " + path + ">";
    std::string bytes;
    char piece[5000];
    for (long long got; (got = file->Read(bytes.size(), piece, sizeof piece)) > 0;)
        bytes.append(piece, std::size_t(got));
    return bytes;
}

} // namespace disc_test
