/*
 * Writes the CD's files below a root folder on the host and converts text to the encodings they
 * need. A path as written on the CD goes through hostPath, then write creates the missing folders
 * and the file. The text functions keep no state and return plain bytes, which can go straight to
 * write.
 */
#include "cdtree.h"

#include <array>
#include <fstream>
#include <stdexcept>

namespace mkcd {

CdTree::CdTree(std::filesystem::path root) : root_(std::move(root)) {}

// Empty components vanish, so "\A//B.TXT" gives root/A/B.TXT, and an empty path gives the root
// itself.
std::filesystem::path CdTree::hostPath(std::string_view cdPath) const {
    std::filesystem::path p = root_;
    std::string part;
    for (char c : cdPath) {
        if (c == '\\' || c == '/') {
            if (!part.empty()) p /= part;
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) p /= part;
    return p;
}

void CdTree::write(std::string_view cdPath, std::string_view bytes) const {
    const auto path = hostPath(cdPath);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // One test covers both steps: writing to a stream that failed to open sets its error state
    // too.
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

void CdTree::write(std::string_view cdPath, const Bytes& bytes) const {
    write(cdPath, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

namespace {

// Code points of 0x80..0x9F in Windows-1252; 0 marks the five unassigned bytes.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

} // namespace

std::string toCp1252(const QString& text) {
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out += static_cast<char>(c);
            continue;
        }
        // The slot number gives the byte: U+0192 sits in slot 3 and becomes 0x83. A surrogate half
        // matches no slot, so it throws.
        std::size_t i = 0;
        while (i < kHighControls.size() && (kHighControls[i] == 0 || kHighControls[i] != c)) ++i;
        if (i == kHighControls.size())
            throw std::runtime_error("not in Windows-1252: " + text.toStdString());
        out += static_cast<char>(0x80 + i);
    }
    return out;
}

QString fromCp1252(std::string_view bytes) {
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        const char16_t c = b >= 0x80 && b < 0xA0 ? kHighControls[b - 0x80] : b;
        // Byte 0x81 finds 0 in slot 1 and becomes U+FFFD, which toCp1252 would refuse.
        out += QChar(c ? c : 0xFFFD);
    }
    return out;
}

std::string withCrLf(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        // Expects bare LF; a CR already in the text is kept and gets a second one after it.
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

std::string utf8Document(const QString& text) {
    return "\xEF\xBB\xBF" + withCrLf(text.toStdString());
}

} // namespace mkcd
