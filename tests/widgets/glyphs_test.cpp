// The marquee's font: the glyphs the clock depends on, the design's rows, and every printable
// character of both code pages legible and told apart.
#include "MarqueeGlyphs.h"
#include "SysUtils.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Rows run from the top down, ten to a glyph, and each holds five columns in its low bits with
// 0x10 at the left: row 3 of '1' is 0x0C, the second and third columns.
struct ListedCase {
    char c;
    TGlyph rows;
};

class ListedGlyph : public ::testing::TestWithParam<ListedCase> {};

// The cast keeps the table index non-negative where char is signed, and the streamed character
// tells which glyph failed.
TEST_P(ListedGlyph, IsExactlyAsDrawnForTheClock) {
    EXPECT_EQ(LowerGlyphs()[static_cast<unsigned char>(GetParam().c)], GetParam().rows)
        << GetParam().c;
}

// These glyphs are compared bit for bit, so any redrawing of one must be repeated here. The empty
// braces for ' ' zero all ten rows, which makes it a blank glyph.
INSTANTIATE_TEST_SUITE_P(
    Clock, ListedGlyph,
    ::testing::Values(ListedCase{'0', {0x00, 0x00, 0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E, 0x00}},
                      ListedCase{'1', {0x00, 0x00, 0x04, 0x0C, 0x14, 0x04, 0x04, 0x04, 0x1F, 0x00}},
                      ListedCase{'2', {0x00, 0x00, 0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F, 0x00}},
                      ListedCase{'3', {0x00, 0x00, 0x1E, 0x01, 0x01, 0x0E, 0x01, 0x01, 0x1E, 0x00}},
                      ListedCase{'4', {0x00, 0x00, 0x12, 0x12, 0x12, 0x1F, 0x02, 0x02, 0x02, 0x00}},
                      ListedCase{'5', {0x00, 0x00, 0x1F, 0x10, 0x10, 0x1E, 0x01, 0x01, 0x1E, 0x00}},
                      ListedCase{'6', {0x00, 0x00, 0x0E, 0x10, 0x10, 0x1E, 0x11, 0x11, 0x0E, 0x00}},
                      ListedCase{'7', {0x00, 0x00, 0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x10, 0x00}},
                      ListedCase{'8', {0x00, 0x00, 0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E, 0x00}},
                      ListedCase{'9', {0x00, 0x00, 0x0E, 0x11, 0x11, 0x0F, 0x01, 0x01, 0x0E, 0x00}},
                      ListedCase{':', {0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}},
                      ListedCase{'%', {0x00, 0x00, 0x18, 0x19, 0x02, 0x04, 0x08, 0x13, 0x03, 0x00}},
                      ListedCase{'A', {0x00, 0x00, 0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11, 0x00}},
                      ListedCase{'g', {0x00, 0x00, 0x00, 0x00, 0x0F, 0x11, 0x11, 0x0F, 0x01, 0x0E}},
                      ListedCase{' ', {}}));

bool Blank(const TGlyph& g) {
    return g == TGlyph{};
}

TEST(Glyphs, ControlCodesAreBlankButTheDiamondAndTheFiveSymbols) {
    for (int code = 0; code < 32; ++code) {
        // True for code 4 and for 27 to 31. Comparing it with "has any pip" checks both
        // directions: a missing symbol fails, and so does a stray pip in another control code.
        const bool drawn = code == 4 || code >= 27;
        EXPECT_EQ(!Blank(LowerGlyphs()[code]), drawn) << code;
    }
}

TEST(Glyphs, DeleteIsASolidBlockOfRows2To9) {
    // The parentheses around the glyph keep the macro from splitting the braced list at its
    // commas.
    EXPECT_EQ(LowerGlyphs()[127], (TGlyph{0, 0, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F}));
}

// Capitals and digits stand in rows 2 to 8; only the descenders reach row 9.
TEST(Glyphs, RowsFollowTheDesign) {
    for (unsigned char c : std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")) {
        const TGlyph& g = LowerGlyphs()[c];
        // Or-ing the three rows gives 0 only if all of them are empty, so one check covers both
        // the space above and the row below.
        EXPECT_EQ(g[0] | g[1] | g[9], 0) << c;
        EXPECT_NE(g[2], 0) << c;
        EXPECT_NE(g[8], 0) << c;
    }
    // Comma, semicolon and underscore count as descenders here, along with the five letters.
    for (unsigned char c : std::string("gjpqy,;_")) EXPECT_NE(LowerGlyphs()[c][9], 0) << c;
    for (unsigned char c : std::string("abcdefhiklmnorstuvwxz.:"))
        EXPECT_EQ(LowerGlyphs()[c][9], 0) << c;
}

// Accents over capitals take rows 0 and 1.
TEST(Glyphs, AccentedCapitalsCarryTheirAccentAbove) {
    // The upper tables start at code 128, so 0xC0 is entry 64. A pip in either row is enough,
    // since an accent need not fill both.
    for (int code : {0xC0, 0xC1, 0xC9, 0xCD, 0xD1, 0xD3, 0xDA, 0xDC})
        EXPECT_NE(WesternGlyphs()[code - 128][0] | WesternGlyphs()[code - 128][1], 0) << code;
    // The codes differ from the western list because the pages differ: 0xD8 is an R with a caron
    // in 1250 but an O with a stroke in 1252.
    for (int code : {0x8A, 0x8D, 0xC8, 0xCC, 0xD1, 0xD2, 0xD8, 0xD9, 0xDB})
        EXPECT_NE(CentralGlyphs()[code - 128][0] | CentralGlyphs()[code - 128][1], 0) << code;
}

// What each line says it draws is the code page's character for that code.
TEST(Glyphs, WesternLinesNameTheCodePagesCharacters) {
    for (const TGlyphLine& line : WesternGlyphLines()) {
        // A one-character string of the code, converted so that it can be compared with the UTF-8
        // text in the line.
        const std::string utf8 = AnsiToUtf8(AnsiString(1, static_cast<char>(line.code)));
        // These entries hold a word in place of a character, so comparing them with the converted
        // code would fail.
        if (std::string(line.draws) == "(none)" || std::string(line.draws) == "NBSP" ||
            std::string(line.draws) == "SHY")
            continue;
        EXPECT_EQ(line.draws, utf8) << line.code;
    }
}

TEST(Glyphs, CentralLinesNameTheCodePagesCharacters) {
    // The expected characters are written out here instead of converted, so this check does not
    // depend on AnsiToUtf8 or on the system's code page.
    const std::map<int, std::string> sample = {
        {0x8A, "Š"}, {0x8C, "Ś"}, {0x8D, "Ť"}, {0x8F, "Ź"}, {0xA3, "Ł"}, {0xA5, "Ą"}, {0xB9, "ą"},
        {0xC3, "Ă"}, {0xC8, "Č"}, {0xD1, "Ń"}, {0xD5, "Ő"}, {0xD9, "Ů"}, {0xDB, "Ű"}, {0xDE, "Ţ"},
        {0xE8, "č"}, {0xEF, "ď"}, {0xF0, "đ"}, {0xF8, "ř"}, {0xFB, "ű"}, {0xFE, "ţ"}, {0xFF, "˙"}};
    for (const auto& [code, text] : sample) EXPECT_EQ(CentralGlyphLines()[code - 128].draws, text);
}

// The tables are held by address, so the functions must return references to objects that outlive
// the test run's parameters.
struct PageCase {
    const char* name;
    const TGlyphLines* lines;
    const TGlyphHalf* glyphs;
};

class CodePageGlyphs : public ::testing::TestWithParam<PageCase> {};

// Every character a text can hold in the code page shows, and as nothing else does.
TEST_P(CodePageGlyphs, EveryPrintableCharacterIsDrawnAndDistinct) {
    // Keyed by the glyph, with the first character that has it as the value. One map serves both
    // halves, so an upper character that looks like a lower one is caught too.
    std::map<TGlyph, std::string> seen;
    auto check = [&](const TGlyphLine& line, const TGlyph& glyph) {
        const std::string what = line.draws;
        // Control codes, space and 127 are left out of the comparison, but only unused codes and
        // NBSP have to be blank. SHY is not excepted: it must be drawn and differ from the rest.
        if (what == "(none)" || what == "NBSP" || line.code <= 32 || line.code == 127) {
            if (what == "(none)" || what == "NBSP") {
                EXPECT_TRUE(Blank(glyph)) << line.code;
            }
            return;
        }
        EXPECT_FALSE(Blank(glyph)) << what;
        // On a duplicate, emplace leaves the map as it was and returns the earlier entry, so the
        // message can name both characters.
        auto [it, fresh] = seen.emplace(glyph, what);
        EXPECT_TRUE(fresh) << what << " looks like " << it->second;
    };
    for (int i = 0; i < 128; ++i) check(LowerGlyphLines()[i], LowerGlyphs()[i]);
    for (int i = 0; i < 128; ++i) check((*GetParam().lines)[i], (*GetParam().glyphs)[i]);
    // 94 of the lower half, and 122 of each upper half (five codes unused, and NBSP).
    EXPECT_EQ(seen.size(), 94u + 122u);
}

// The name becomes part of the test's name, as in cp1252, where GoogleTest accepts only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Pages, CodePageGlyphs,
                         ::testing::Values(PageCase{"1252", &WesternGlyphLines(), &WesternGlyphs()},
                                           PageCase{"1250", &CentralGlyphLines(),
                                                    &CentralGlyphs()}),
                         [](const auto& info) { return std::string("cp") + info.param.name; });

} // namespace
