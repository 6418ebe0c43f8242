#include "DiscNames.h"

#include <cstdint>

namespace disc {

namespace {

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// The length of the UTF-8 sequence that starts at i, or 0 when it is not a well-formed one.
std::size_t Utf8SequenceAt(std::string_view s, std::size_t i) {
    const auto byte = [&](std::size_t k) { return std::uint8_t(s[k]); };
    const std::uint8_t lead = byte(i);
    if (lead < 0x80) return 1;
    std::size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || i + length > s.size()) return 0;
    for (std::size_t k = 1; k < length; ++k)
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
    // Overlong forms, surrogates and code points past U+10FFFF.
    if (lead == 0xE0 && byte(i + 1) < 0xA0) return 0;
    if (lead == 0xED && byte(i + 1) >= 0xA0) return 0;
    if (lead == 0xF0 && byte(i + 1) < 0x90) return 0;
    if (lead == 0xF4 && byte(i + 1) >= 0x90) return 0;
    return length;
}

bool IsUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t length = Utf8SequenceAt(s, i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

// Every name must be a single path component that fits on one line of a message, and
// none may stand for the folder itself or its parent.
std::string Component(std::string name) {
    for (char& c : name)
        if (c == '/' || std::uint8_t(c) < 0x20 || c == 0x7F) c = '_';
    if (name.empty() || name == "." || name == "..") name = "_" + name;
    return name;
}

// "NAME.EXT;1" is "NAME.EXT": a version is a ';' followed by digits only.
std::string_view WithoutVersion(std::string_view name) {
    const std::size_t semicolon = name.rfind(';');
    if (semicolon == std::string_view::npos) return name;
    for (std::size_t i = semicolon + 1; i < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9') return name;
    return name.substr(0, semicolon);
}

} // namespace

std::string TextName(std::string_view recorded) {
    if (IsUtf8(recorded)) return Component(std::string(recorded));
    std::string out;
    for (char c : recorded) AppendUtf8(out, std::uint8_t(c));
    return Component(out);
}

std::string Utf16Name(std::string_view recorded) {
    std::string out;
    for (std::size_t i = 0; i + 1 < recorded.size(); i += 2) {
        char32_t unit = char32_t(std::uint8_t(recorded[i])) << 8 | std::uint8_t(recorded[i + 1]);
        const bool high = unit >= 0xD800 && unit < 0xDC00;
        if (high && i + 3 < recorded.size()) {
            const char32_t low =
                char32_t(std::uint8_t(recorded[i + 2])) << 8 | std::uint8_t(recorded[i + 3]);
            if (low >= 0xDC00 && low < 0xE000) {
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        // A surrogate left unpaired stands for a character that cannot be told.
        if (unit >= 0xD800 && unit < 0xE000) unit = 0xFFFD;
        AppendUtf8(out, unit);
    }
    return Component(out);
}

std::string PlainName(std::string_view recorded) {
    std::string_view name = WithoutVersion(recorded);
    if (name.size() > 1 && name.back() == '.' && name[name.size() - 2] != '.')
        name.remove_suffix(1);
    return TextName(name);
}

std::string JolietName(std::string_view recorded) {
    return std::string(WithoutVersion(Utf16Name(recorded)));
}

} // namespace disc
