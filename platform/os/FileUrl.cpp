/*
 * Writes bytes as %XX escapes and reads them back. Both directions work byte by byte and know
 * nothing of character sets, so UTF-8 text passes through unchanged.
 */
#include "FileUrl.h"

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

std::string PercentEncoded(std::string_view bytes, std::string_view plain) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The unsigned type keeps the shift below within 0 to 15 for bytes above 127: 0xE9 becomes
    // "%E9".
    for (unsigned char c : bytes) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
                                c == '~' || plain.find(static_cast<char>(c)) != plain.npos;
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string FileUrl(const std::string& hostPath) {
    return "file://" + PercentEncoded(hostPath);
}

std::string PercentDecoded(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        int hi = 0, lo = 0;
        // The length is tested before the digits are read. Decoding is a single pass: "%2541"
        // gives "%41", not "A".
        if (s[i] == '%' && i + 2 < s.size() && (hi = HexDigit(s[i + 1])) >= 0 &&
            (lo = HexDigit(s[i + 2])) >= 0) {
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}
