// Lists of text lines.
#include "Strings.h"
#include "testing/Fixtures.h"
#include "testing/NamespaceGuard.h"

#include <gtest/gtest.h>

namespace {

// Checks TStringList as a splitter and joiner of text, as an indexed list that can be edited, and
// as a loader and saver of files on a mapped drive. Lines() copies a list into a vector so that
// its whole content can be compared at once.
std::vector<AnsiString> Lines(const TStrings& s) {
    return {s.begin(), s.end()};
}

TEST(TStringList, SplitsTextAtEveryKindOfLineBreak) {
    struct Case {
        AnsiString text;
        std::vector<AnsiString> lines;
    };
    // A break ends a line and does not open a new one, so "a\n\n" is two lines, not three. In
    // "a\r\r\nb" the first CR ends "a" and the CR LF pair then ends one empty line.
    const Case cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\nc", {"a", "b", "c"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"a\n\n", {"a", ""}},
        {"\r\n", {""}},
        {"", {}},
        {AnsiString("a\r\nb\0c\r\nd", 9), {"a", "b"}}, // a NUL ends the text
        {"T\xEDtulo=X.HTM", {"T\xEDtulo=X.HTM"}},
    };
    for (const auto& c : cases) {
        TStringList s;
        // SetText has to replace what the list held, so this line must be gone.
        s.Add("old");
        s.SetText(c.text);
        EXPECT_EQ(Lines(s), c.lines) << ::testing::PrintToString(c.text);
    }
}

TEST(TStringList, TextEndsEveryLineWithCrLf) {
    TStringList s;
    EXPECT_EQ(s.Text(), "");
    s.Add("one");
    s.Add("");
    EXPECT_EQ(s.Text(), "one\r\n\r\n");
}

TEST(TStringList, EditsAndIndexes) {
    TStringList s;
    EXPECT_EQ(s.Add("b"), 0);
    EXPECT_EQ(s.Add("\xE9t\xE9"), 1);
    s.Insert(0, "a");
    // Index 3 equals the count here, so the insertion appends; beyond the count it throws, as 5
    // does below.
    s.Insert(3, "d");
    EXPECT_EQ(Lines(s), (std::vector<AnsiString>{"a", "b", "\xE9t\xE9", "d"}));
    EXPECT_EQ(s.IndexOf("\xC9T\xC9"), 2); // without regard to case, accents included
    EXPECT_EQ(s.IndexOf("c"), -1);
    s.Delete(1);
    s[0] = "A";
    EXPECT_EQ(s.Strings(0), "A");
    EXPECT_EQ(s.Count(), 3);
    EXPECT_THROW(s[3], EStringListError);
    EXPECT_THROW(s.Delete(-1), EStringListError);
    EXPECT_THROW(s.Insert(5, "x"), EStringListError);
    TStringList copy;
    copy.Assign(s);
    s.Clear();
    EXPECT_EQ(s.Count(), 0);
    // The copy keeps its lines after the source is cleared.
    EXPECT_EQ(copy.Count(), 3);
}

class TStringListFiles : public ::testing::Test {
  protected:
    void SetUp() override { DriveMap().Map('E', tree_.Root()); }
    NamespaceGuard guard_;
    TempFolder tree_;
};

TEST_F(TStringListFiles, LoadsAndSaves) {
    tree_.Write("Sam/sam.ini", "Uno=A.MID\r\n\r\nDos\nTres=*");
    TStringList s;
    s.LoadFromFile("E:\\SAM\\SAM.INI");
    EXPECT_EQ(Lines(s), (std::vector<AnsiString>{"Uno=A.MID", "", "Dos", "Tres=*"}));
    s.SaveToFile("E:\\SAM\\COPIA.TXT");
    // The mixed breaks come back as CR LF, and the last line gains one it did not have.
    EXPECT_EQ(ReadHostFile(tree_.Path("Sam/COPIA.TXT")), "Uno=A.MID\r\n\r\nDos\r\nTres=*\r\n");
}

TEST_F(TStringListFiles, AMissingFileIsAnOpenErrorAndTheListStays) {
    TStringList s;
    s.Add("kept");
    try {
        s.LoadFromFile("E:\\WEBS\\WEBS.INI");
        FAIL();
    } catch (const EFOpenError& e) {
        EXPECT_NE(e.Message().find("E:\\WEBS\\WEBS.INI"), AnsiString::npos);
    }
    // A failed load must leave the old lines in place.
    EXPECT_EQ(Lines(s), std::vector<AnsiString>{"kept"});
    EXPECT_THROW(s.LoadFromFile(""), EFOpenError);
    EXPECT_THROW(s.SaveToFile("E:\\NO\\X.TXT"), EFCreateError);
}

} // namespace
