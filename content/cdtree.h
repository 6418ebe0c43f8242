#pragma once

#include <QString>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace mkcd {

using Bytes = std::vector<std::uint8_t>;

// Little-endian fields, as the BMP and WAV files store them.
inline void put16(Bytes& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

inline void put32(Bytes& out, std::uint32_t v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

// The CD being written. Paths are given as on the CD, with "\" or "/" between components;
// the names are used exactly as given, since the CD's own names are part of what it is.
class CdTree {
  public:
    explicit CdTree(std::filesystem::path root);

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path hostPath(std::string_view cdPath) const;

    void write(std::string_view cdPath, const Bytes& bytes) const;
    void write(std::string_view cdPath, std::string_view bytes) const;

  private:
    std::filesystem::path root_;
};

// Texts of the CD are single-byte Windows-1252; a character outside it is a mistake in the
// generator's own texts, so it throws instead of writing a replacement.
std::string toCp1252(const QString& text);

QString fromCp1252(std::string_view bytes);

// Unix line ends become CR LF, as the CD's texts were written.
std::string withCrLf(std::string_view text);

// A text file for today's desktops: UTF-8 with a byte-order mark, so that editors and the
// browser recognise the accents and the kana without guessing.
std::string utf8Document(const QString& text);

} // namespace mkcd
