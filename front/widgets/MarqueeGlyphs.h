#pragma once
// The marquee's font: 5 x 10 pips a character. Capitals and digits stand in rows 2 to 8,
// accents over capitals in rows 0 and 1, descenders in row 9. It is kept as three halves of
// 128 glyphs: the codes 0..127, and two upper halves for 128..255, one with the Western
// (code page 1252) letters and one with the Central European (1250) letters.
#include <array>
#include <cstdint>

// A byte per pip row, top row first. Bit 4 is the leftmost of the five columns, bit 0 the
// rightmost; bits 5 to 7 stay clear.
using TGlyph = std::array<std::uint8_t, 10>;
using TGlyphHalf = std::array<TGlyph, 128>;

// One glyph as the table writes it: its code, what it draws (UTF-8, or a name such as
// "ESC" for a control code, "(none)" where the code page leaves the code unused), and its
// picture, rows 0 to 9 of five pips each separated by blanks, '#' lit and '.' unlit.
struct TGlyphLine {
    int code;
    const char* draws;
    const char* picture;
};
using TGlyphLines = std::array<TGlyphLine, 128>;

const TGlyphLines& LowerGlyphLines();
const TGlyphLines& WesternGlyphLines();
const TGlyphLines& CentralGlyphLines();

// The same halves as row bytes.
const TGlyphHalf& LowerGlyphs();
const TGlyphHalf& WesternGlyphs();
const TGlyphHalf& CentralGlyphs();
