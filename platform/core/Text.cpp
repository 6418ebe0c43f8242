/*
 * Cases, trims, searches, parses and converts single-byte texts, keeping no state between calls.
 * The casing functions map one byte to one byte and MapBytes applies them to a copy, so casing
 * keeps a text's length. The table kHigh serves both directions of the UTF-8 conversion, indexed
 * by byte one way and searched by code point the other. Both functions that read UTF-8 share one
 * decoder and differ in what they do with its verdict.
 */
#include "Text.h"

#include <array>
#include <climits>
#include <cstdio>

namespace {

unsigned char Byte(char c) {
    return static_cast<unsigned char>(c);
}

// The code page's characters 0x80..0x9F. The undefined five map to the C1 controls of the
// same number, as MultiByteToWideChar does.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t AnsiToCodePoint(unsigned char b) {
    // Outside 0x80..0x9F the code page and Unicode agree, so the byte is its own code point.
    return b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : b;
}

// The byte for a code point, or -1.
int CodePointToAnsi(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    // The position in the table gives the byte back: 0x20AC is entry 0, hence 0x80.
    for (std::size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == c) return static_cast<int>(0x80 + i);
    return -1;
}

// Three bytes are the longest form needed, because the largest code point in kHigh is 0x2122. For
// example 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes UTF-8 into bytes of the code page; each malformed sequence and each character
// the code page lacks becomes '?'. Returns whether every character was spelled exactly.
bool DecodeUtf8ToAnsi(std::string_view s, AnsiString& out) {
    bool exact = true;
    std::size_t i = 0;
    while (i < s.size()) {
        unsigned char b = Byte(s[i]);
        char32_t c = 0;
        std::size_t len = 0;
        // The smallest code point a sequence of this length may spell; a smaller result is an
        // overlong form, such as E0 80 80 for zero.
        char32_t min = 0;
        if (b < 0x80) {
            c = b, len = 1;
        } else if (b >= 0xC2 && b <= 0xDF) {
            c = b & 0x1F, len = 2, min = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            c = b & 0x0F, len = 3, min = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            c = b & 0x07, len = 4, min = 0x10000;
        }
        // A length of 0 marks a byte that cannot lead a sequence. The bounds test must come before
        // the loop, which reads s[i + k] without checking.
        bool ok = len > 0 && i + len <= s.size();
        for (std::size_t k = 1; ok && k < len; ++k) {
            unsigned char t = Byte(s[i + k]);
            if ((t & 0xC0) != 0x80) ok = false;
            c = (c << 6) | (t & 0x3F);
        }
        // Rejects overlong forms, values past the end of Unicode and the surrogate range, which
        // UTF-8 may not carry.
        if (ok && (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))) ok = false;
        if (!ok) {
            // One '?' for the lead byte; its continuation bytes are malformed on their own.
            out += '?';
            exact = false;
            ++i;
            continue;
        }
        // A well-formed character without a byte costs a single '?' and its whole sequence is
        // skipped, unlike a malformed one, which yields a '?' for each byte stepped over.
        int a = CodePointToAnsi(c);
        if (a < 0) {
            out += '?';
            exact = false;
        } else {
            out += static_cast<char>(a);
        }
        i += len;
    }
    return exact;
}

unsigned char AnsiUpper(unsigned char c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    if (c == 0x9A || c == 0x9C || c == 0x9E) return c - 0x10; // š œ ž
    // ÿ needs its own case: subtracting 0x20 as below would turn it into 0xDF, which is ß.
    if (c == 0xFF) return 0x9F;                               // ÿ
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20; // à..þ except ÷
    return c;
}

unsigned char AnsiLower(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c == 0x8A || c == 0x8C || c == 0x8E) return c + 0x10;
    if (c == 0x9F) return 0xFF;
    // Stops at 0xDE so that ß stays, and leaves out 0xD7, the multiplication sign.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
    return c;
}

template <class F> AnsiString MapBytes(const AnsiString& s, F f) {
    AnsiString r = s;
    for (char& c : r) c = static_cast<char>(f(Byte(c)));
    return r;
}

} // namespace

AnsiString UpperCase(const AnsiString& s) {
    return MapBytes(s, [](unsigned char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; });
}

AnsiString LowerCase(const AnsiString& s) {
    return MapBytes(s, [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
}

char AnsiUpperChar(char c) {
    return static_cast<char>(AnsiUpper(Byte(c)));
}

AnsiString AnsiUpperCase(const AnsiString& s) {
    return MapBytes(s, AnsiUpper);
}
AnsiString AnsiLowerCase(const AnsiString& s) {
    return MapBytes(s, AnsiLower);
}

bool AnsiSameText(const AnsiString& a, const AnsiString& b) {
    // Casing never changes the length, so texts of unequal size are told apart without building
    // the two copies.
    return a.size() == b.size() && AnsiUpperCase(a) == AnsiUpperCase(b);
}

AnsiString TrimLeft(const AnsiString& s) {
    std::size_t i = 0;
    while (i < s.size() && Byte(s[i]) <= ' ') ++i;
    return s.substr(i);
}

AnsiString TrimRight(const AnsiString& s) {
    // Byte() makes the comparison unsigned; with a signed char, accented letters would be negative
    // and be trimmed as if they were control characters.
    std::size_t n = s.size();
    while (n > 0 && Byte(s[n - 1]) <= ' ') --n;
    return s.substr(0, n);
}

AnsiString Trim(const AnsiString& s) {
    return TrimLeft(TrimRight(s));
}

int Pos(const AnsiString& sub, const AnsiString& s) {
    if (sub.empty()) return 0;
    auto p = s.find(sub);
    return p == AnsiString::npos ? 0 : static_cast<int>(p) + 1;
}

AnsiString IntToStr(long long value) {
    return std::to_string(value);
}

// Parses blanks, sign, base prefix and digits in that order, so a sign goes before the prefix, as
// in "-$10", which is -16. Blanks after the digits are refused.
int StrToIntDef(const AnsiString& s, int defaultValue) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    int base = 10;
    if (i < s.size() && s[i] == '$') {
        base = 16, ++i;
    } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        base = 16, i += 2;
    }
    // A sign or prefix with no digit after it is no number.
    if (i == s.size()) return defaultValue;
    long long value = 0;
    for (; i < s.size(); ++i) {
        unsigned char c = Byte(s[i]);
        int digit = c >= '0' && c <= '9'                 ? c - '0'
                    : base == 16 && c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : base == 16 && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                         : -1;
        if (digit < 0) return defaultValue;
        value = value * base + digit;
        // Tested after every digit, so the accumulator stays far below the range of long long
        // however long the text is.
        if (value > 0xFFFFFFFFLL) return defaultValue;
    }
    // The limit above lets 2147483648 through, so that "-2147483648" reaches the range check as
    // INT_MIN and passes. "$FFFFFFFF" gives -1 by the unsigned cast, while "-$FFFFFFFF" is out of
    // range and gives the default.
    if (negative) value = -value;
    // Hexadecimal spells the 32-bit pattern; decimal must fit a signed integer.
    if (base == 16 && !negative && value > INT_MAX)
        return static_cast<int>(static_cast<std::uint32_t>(value));
    if (value < INT_MIN || value > INT_MAX) return defaultValue;
    return static_cast<int>(value);
}

std::string AnsiToUtf8(const AnsiString& s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) AppendUtf8(out, AnsiToCodePoint(Byte(c)));
    return out;
}

AnsiString Utf8ToAnsi(std::string_view utf8) {
    AnsiString out;
    DecodeUtf8ToAnsi(utf8, out);
    return out;
}

bool Utf8ToAnsiExact(std::string_view utf8, AnsiString& out) {
    // Decoding into a local text is what leaves the caller's untouched on failure.
    AnsiString r;
    if (!DecodeUtf8ToAnsi(utf8, r)) return false;
    out = std::move(r);
    return true;
}
