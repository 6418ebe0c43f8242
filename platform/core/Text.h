#pragma once
// The text routines of the class library's system unit: single-byte texts in Windows-1252,
// cased, trimmed, searched and converted to and from UTF-8.
#include "Types.h"

#include <string>
#include <string_view>

// Letters a-z only; every other byte unchanged.
AnsiString UpperCase(const AnsiString& s);
AnsiString LowerCase(const AnsiString& s);
// Windows-1252 letters as the system's ANSI code page cases them (é <-> É, š <-> Š, ÿ <-> Ÿ);
// ß and µ have no single-byte capital and stay.
AnsiString AnsiUpperCase(const AnsiString& s);
AnsiString AnsiLowerCase(const AnsiString& s);
// One byte as AnsiUpperCase cases it.
char AnsiUpperChar(char c);
// Equal without regard to case, by AnsiUpperCase.
bool AnsiSameText(const AnsiString& a, const AnsiString& b);
// Removes spaces and control characters (every byte up to 32) at the ends.
AnsiString Trim(const AnsiString& s);
AnsiString TrimLeft(const AnsiString& s);
AnsiString TrimRight(const AnsiString& s);
// 1-based position of the first Sub in S; 0 when absent or when Sub is empty.
int Pos(const AnsiString& sub, const AnsiString& s);
AnsiString IntToStr(long long value);
// Decimal with an optional sign, or hexadecimal after "$" or "0x"; leading blanks allowed.
// Anything else, or a value outside 32 bits, gives Default.
int StrToIntDef(const AnsiString& s, int defaultValue);

// Windows-1252 <-> UTF-8 by the code page's own table. The five bytes the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the control characters of the same
// number, as the system converts them, so every byte survives a round trip. Characters
// the code page lacks, and malformed UTF-8, become '?'.
std::string AnsiToUtf8(const AnsiString& s);
AnsiString Utf8ToAnsi(std::string_view utf8);
// The same, but false (and Out untouched) when any character has no Windows-1252 byte.
bool Utf8ToAnsiExact(std::string_view utf8, AnsiString& out);
