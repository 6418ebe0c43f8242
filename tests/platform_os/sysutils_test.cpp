// Texts, Windows paths, the code page and whole-file reading and writing.
#include "Exceptions.h"
#include "SysUtils.h"
#include "WinPath.h"
#include "testing/Fixtures.h"
#include "testing/NamespaceGuard.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Checks the text, number, path and code page helpers on plain values, then the file functions on
// a temporary folder mapped as drive E. Texts are in the single-byte code page, so accented
// letters appear as hex escapes, while host names and the expected UTF-8 are not. The file tests
// reach one file by its Windows name and by its host path, which shows that both sides agree.
TEST(SysUtils, CaseRules) {
    // The plain functions change only A to Z, the Ansi ones accented letters too. Case pairs do
    // not share one distance: E9 and C9 lie 20 hex apart, 9A and 8A only 10. F7 and D7 also lie 20
    // apart but are the division and multiplication signs, so they must stay.
    const AnsiString mixed = "abz ABZ \xE9\xC9 \x9A\x8A \xFF\x9F \xDF\xB5\xF7\xD7 123";
    EXPECT_EQ(UpperCase(mixed), "ABZ ABZ \xE9\xC9 \x9A\x8A \xFF\x9F \xDF\xB5\xF7\xD7 123");
    EXPECT_EQ(LowerCase(mixed), "abz abz \xE9\xC9 \x9A\x8A \xFF\x9F \xDF\xB5\xF7\xD7 123");
    EXPECT_EQ(AnsiUpperCase(mixed), "ABZ ABZ \xC9\xC9 \x8A\x8A \x9F\x9F \xDF\xB5\xF7\xD7 123");
    EXPECT_EQ(AnsiLowerCase(mixed), "abz abz \xE9\xE9 \x9A\x9A \xFF\xFF \xDF\xB5\xF7\xD7 123");
    EXPECT_TRUE(AnsiSameText("a\xF1o", "A\xD1O"));
    EXPECT_FALSE(AnsiSameText("a", "ab"));
}

TEST(SysUtils, TrimAndPos) {
    // Control characters such as 01 and 1F are trimmed like blanks.
    EXPECT_EQ(Trim(" \t\r\n x y \x01\x1F "), "x y");
    EXPECT_EQ(Trim("\xA0x\xA0"), "\xA0x\xA0"); // a no-break space is no blank
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(TrimLeft("  x "), "x ");
    EXPECT_EQ(TrimRight("  x "), "  x");
    // Positions count from 1 and the first match wins: the dot is the fifth character. 0 means not
    // found, also for an empty search text.
    EXPECT_EQ(Pos(".EXE", "C:\\A.EXE.EXE"), 5);
    EXPECT_EQ(Pos("x", "abc"), 0);
    EXPECT_EQ(Pos("", "abc"), 0);
}

TEST(SysUtils, Numbers) {
    EXPECT_EQ(IntToStr(-42), "-42");
    EXPECT_EQ(IntToStr(2147483648LL), "2147483648");
    struct Case {
        AnsiString text;
        int value;
    };
    // 99 is the fallback and no valid case yields it. Hexadecimal may fill all 32 bits, so
    // $FFFFFFFF wraps to -1, but decimal 2147483648 is one past INT_MAX and falls back. Blanks are
    // accepted in front and refused behind.
    const Case cases[] = {
        {"12", 12},
        {"  -7", -7},
        {"+3", 3},
        {"$1F", 31},
        {"0x10", 16},
        {"$FFFFFFFF", -1},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"2147483648", 99},
        {"", 99},
        {"12 ", 99},
        {"1a", 99},
        {"-", 99},
        {"$", 99},
        {"99999999999", 99},
    };
    for (const auto& c : cases) EXPECT_EQ(StrToIntDef(c.text, 99), c.value) << c.text;
}

TEST(SysUtils, WindowsPathParts) {
    struct Case {
        AnsiString name, path, file, ext, changed;
    };
    // An extension starts at the last dot of the file name alone, so the dot in the folder A.B
    // does not count and PIC has none. A drive's colon ends the path just as a backslash does.
    const Case cases[] = {
        {"C:\\KY\\FRONT.EXE", "C:\\KY\\", "FRONT.EXE", ".EXE", "C:\\KY\\FRONT.HTM"},
        {"E:\\ART\\A.B\\PIC", "E:\\ART\\A.B\\", "PIC", "", "E:\\ART\\A.B\\PIC.HTM"},
        {"E:PIC.JPEG", "E:", "PIC.JPEG", ".JPEG", "E:PIC.HTM"},
        {"NAME.", "", "NAME.", ".", "NAME.HTM"},
        {"C:\\DIR\\", "C:\\DIR\\", "", "", "C:\\DIR\\.HTM"},
        {"", "", "", "", ".HTM"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExtractFilePath(c.name), c.path) << c.name;
        EXPECT_EQ(ExtractFileName(c.name), c.file) << c.name;
        EXPECT_EQ(ExtractFileExt(c.name), c.ext) << c.name;
        EXPECT_EQ(ChangeFileExt(c.name, ".HTM"), c.changed) << c.name;
    }
    EXPECT_EQ(IncludeTrailingBackslash("C:\\TEMP"), "C:\\TEMP\\");
    EXPECT_EQ(IncludeTrailingBackslash("C:\\TEMP\\"), "C:\\TEMP\\");
    EXPECT_EQ(IncludeTrailingBackslash(""), "\\");
    EXPECT_EQ(ExcludeTrailingBackslash("C:\\TEMP\\"), "C:\\TEMP");
}

TEST(SysUtils, CodePageRoundTripsEveryByte) {
    AnsiString all;
    // Takes in NUL and the bytes to which the code page gives no character, so a conversion that
    // stopped at NUL or dropped a byte would fail.
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(all)), all);
    AnsiString exact;
    EXPECT_TRUE(Utf8ToAnsiExact(AnsiToUtf8(all), exact));
    EXPECT_EQ(exact, all);
}

TEST(SysUtils, CodePageTable) {
    struct Case {
        AnsiString ansi;
        std::string utf8;
    };
    // 81 and 9D have no character of their own and map to the control code of the same value,
    // which keeps the round trip complete.
    const Case cases[] = {
        {"\x80", "€"},
        {"\x8A", "Š"},
        {"\x9F", "Ÿ"},
        {"\x85", "…"},
        {"\x99", "™"},
        {"\xE9", "é"},
        {"\xA0", "\u00A0"},
        {"\xBF", "¿"},
        {"\x81", "\u0081"},
        {"\x9D", "\u009D"},
        {"Instalaci\xF3n", "Instalación"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AnsiToUtf8(c.ansi), c.utf8);
        EXPECT_EQ(Utf8ToAnsi(c.utf8), c.ansi);
    }
}

TEST(SysUtils, WhatTheCodePageLacksBecomesAQuestionMark) {
    struct Case {
        std::string utf8;
        AnsiString ansi;
    };
    // A well-formed character gives one question mark whatever its length, so the four bytes of
    // the emoji give one. Malformed input gives one per bad byte: ED A0 80 gives three. After the
    // stray C3 the "(" is kept, not swallowed. U+0080 has no byte, since 80 is the euro sign.
    const Case cases[] = {
        {"日本", "??"},
        {"a\u0080b", "a?b"}, // a C1 control the code page spells otherwise
        {"\xC3", "?"},
        {"\xC3\x28", "?("}, // cut short
        {"\xC0\xAF", "??"},
        {"\xED\xA0\x80", "???"}, // overlong, surrogate
        {"\xF0\x9F\x98\x80", "?"},
        {"\xFF", "?"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8ToAnsi(c.utf8), c.ansi) << c.utf8;
        // The exact conversion must leave its output alone when it fails.
        AnsiString out = "kept";
        EXPECT_FALSE(Utf8ToAnsiExact(c.utf8, out));
        EXPECT_EQ(out, "kept");
    }
}

class FilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        DriveMap().Map('E', tree_.Root());
        SetCommandLine("E:\\KYREL.EXE", {});
    }
    NamespaceGuard guard_;
    TempFolder tree_;
};

TEST_F(FilesTest, WritesAndReadsWholeFiles) {
    const std::vector<std::uint8_t> bytes = {0, 1, 0xFF, '\r', '\n'};
    WriteFileBytes("e:\\Data.BIN", bytes);
    EXPECT_EQ(ReadFileBytes("E:\\DATA.BIN"), bytes);
    WriteFileBytes("E:\\DATA.BIN", std::string_view("new"));
    EXPECT_EQ(ReadHostFile(tree_.Path("Data.BIN")), "new"); // replaced under its own name
}

TEST_F(FilesTest, AFileIsReadToItsEndWhateverSizeItClaims) {
    // The kernel's own files say they are empty and are not.
    const std::string version = ReadHostFile("/proc/version");
    // Makes sure there is real text to compare; two empty results would match and prove nothing.
    ASSERT_EQ(version.rfind("Linux version", 0), 0u);
    ASSERT_TRUE(DriveMap().Map('P', "/proc"));
    EXPECT_EQ(ReadFileBytes("P:\\VERSION"),
              std::vector<std::uint8_t>(version.begin(), version.end()));
    // Larger than one read's worth.
    tree_.Write("Big.bin", std::string(200000, 'k'));
    EXPECT_EQ(ReadFileBytes("E:\\BIG.BIN"), std::vector<std::uint8_t>(200000, 'k'));
}

TEST_F(FilesTest, FailuresNameTheFile) {
    // Caught by hand because the message is examined too; FAIL() is reached only when nothing was
    // thrown.
    try {
        ReadFileBytes("E:\\NADA.INI");
        FAIL();
    } catch (const EFOpenError& e) {
        EXPECT_NE(e.Message().find("E:\\NADA.INI"), AnsiString::npos);
    }
    tree_.Folder("Dir");
    EXPECT_THROW(ReadFileBytes("E:\\DIR"), EFOpenError);
    EXPECT_THROW(ReadFileBytes("Q:\\X"), EFOpenError);
    try {
        WriteFileBytes("E:\\NO\\KYRV.HTM", std::string_view("x"));
        FAIL();
    } catch (const EFCreateError& e) {
        EXPECT_NE(e.Message().find("E:\\NO\\KYRV.HTM"), AnsiString::npos);
    }
    // On writing, an unmapped drive is expected as an open error, a missing folder as a create
    // error.
    EXPECT_THROW(WriteFileBytes("Q:\\X", std::string_view("x")), EFOpenError);
}

TEST_F(FilesTest, ExistenceCreationAndDeletion) {
    tree_.Write("Sub/File.Txt");
    EXPECT_TRUE(FileExists("E:\\SUB\\FILE.TXT"));
    EXPECT_FALSE(FileExists("E:\\SUB"));
    EXPECT_TRUE(DirectoryExists("E:\\SUB"));
    EXPECT_FALSE(DirectoryExists("E:\\SUB\\FILE.TXT"));
    EXPECT_FALSE(FileExists("E:\\NONE.TXT"));
    EXPECT_FALSE(FileExists(""));

    // DeleteFile must refuse a folder, and the steps below still need this one.
    EXPECT_FALSE(DeleteFile("E:\\SUB"));
    EXPECT_TRUE(DeleteFile("e:\\sub\\file.txt"));
    EXPECT_FALSE(std::filesystem::exists(tree_.Path("Sub/File.Txt")));
    EXPECT_FALSE(DeleteFile("E:\\SUB\\FILE.TXT"));

    EXPECT_TRUE(CreateDir("E:\\SUB\\NEW"));
    EXPECT_TRUE(std::filesystem::is_directory(tree_.Path("Sub/NEW")));
    EXPECT_FALSE(CreateDir("E:\\SUB\\NEW"));
    // Only the last folder of a path is created: A does not exist, so B cannot be made.
    EXPECT_FALSE(CreateDir("E:\\A\\B"));
    EXPECT_TRUE(RemoveDir("E:\\SUB\\NEW"));
}

} // namespace
