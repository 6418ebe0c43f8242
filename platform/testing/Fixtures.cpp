/*
 * Helpers that tests call on their own: a whole-file read, BMP files built byte by byte in memory,
 * a query of the dynamic linker, and an environment change undone at scope end. The one-colour
 * MakeBmp goes through the general one, so a single routine lays out the file. ScopedEnv holds the
 * earlier value while it lives, so nested scopes on one variable must end in reverse order.
 */
#include "Fixtures.h"

#include <cstdlib>
#include <dlfcn.h>
#include <fstream>
#include <iterator>

std::string ReadHostFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> MakeBmp(int width, int height,
                                  const std::function<TColor(int, int)>& color,
                                  const std::vector<TColor>& palette) {
    const std::size_t bytesPerPixel = palette.empty() ? 3 : 1;
    // BMP rows are padded to a multiple of four bytes: five pixels of three bytes make 15, stored
    // as 16.
    const std::size_t stride = (std::size_t(width) * bytesPerPixel + 3) & ~std::size_t(3);
    const std::size_t offset = 54 + 4 * palette.size();
    const std::size_t size = offset + stride * std::size_t(height);
    std::vector<std::uint8_t> f(size, 0);
    // Header numbers are little-endian, low byte first, whatever the host's own order.
    auto put = [&](std::size_t at, std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) f[at + i] = std::uint8_t(v >> (8 * i));
    };
    f[0] = 'B';
    f[1] = 'M';
    put(2, std::uint32_t(size), 4);
    put(10, std::uint32_t(offset), 4);
    put(14, 40, 4);
    put(18, std::uint32_t(width), 4);
    put(22, std::uint32_t(height), 4);
    put(26, 1, 2);
    put(28, std::uint32_t(8 * bytesPerPixel), 2);
    put(46, std::uint32_t(palette.size()), 4);
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const TColor c = palette[i];
        f[54 + 4 * i] = std::uint8_t(GetBValue(c));
        f[54 + 4 * i + 1] = std::uint8_t(GetGValue(c));
        f[54 + 4 * i + 2] = std::uint8_t(GetRValue(c));
    }
    for (int y = 0; y < height; ++y) {
        // A positive height means rows run bottom up, so y = 0 lands in the last row of the file.
        std::uint8_t* row = f.data() + offset + stride * std::size_t(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const TColor c = color(x, y);
            if (!palette.empty()) {
                row[x] = std::uint8_t(c);
                continue;
            }
            row[3 * x] = std::uint8_t(GetBValue(c));
            row[3 * x + 1] = std::uint8_t(GetGValue(c));
            row[3 * x + 2] = std::uint8_t(GetRValue(c));
        }
    }
    return f;
}

std::vector<std::uint8_t> MakeBmp(int width, int height, TColor color) {
    return MakeBmp(width, height, [color](int, int) { return color; });
}

bool LibraryLoaded(std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (void* lib = dlopen(name, RTLD_NOW | RTLD_NOLOAD)) {
            // RTLD_NOLOAD loads nothing, but a hit still adds a reference, which must be given
            // back.
            dlclose(lib);
            return true;
        }
    return false;
}

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copied before the change, since setenv may invalidate what getenv returned. The name is kept
    // as a pointer and must outlive the scope.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
        ::setenv(name, value, 1);
    else
        ::unsetenv(name);
}

ScopedEnv::~ScopedEnv() {
    if (old_)
        ::setenv(name_, old_->c_str(), 1);
    else
        ::unsetenv(name_);
}
