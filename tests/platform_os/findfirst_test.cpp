// Folder listing with FindFirst, FindNext and FindClose.
#include "SysUtils.h"
#include "testing/Fixtures.h"
#include "testing/NamespaceGuard.h"

#include <gtest/gtest.h>

namespace {

// Name and attributes of one listed entry. Equality lets whole listings be compared in order, and
// the stream operator makes a failed comparison readable.
struct Found {
    AnsiString name;
    int attr;
    friend bool operator==(const Found&, const Found&) = default;
    friend std::ostream& operator<<(std::ostream& o, const Found& f) {
        return o << f.name << "/" << f.attr;
    }
};

class FindFirstTest : public ::testing::Test {
  protected:
    // Each file stands for one rule: the leading dot gives the hidden attribute, mode 0444 the
    // read-only one, and mixed case tests matching and order. The program is placed on E: so that
    // a path without a drive letter is looked up from there.
    void SetUp() override {
        tree_.Write("Art/Pics/B.jpg", "12345");
        tree_.Write("Art/Pics/a.GIF");
        tree_.Write("Art/Pics/c.txt", "x", 0444);
        tree_.Write("Art/Pics/.hid");
        tree_.Write("Art/Pics/日本.txt"); // no Windows-1252 spelling
        tree_.Folder("Art/Pics/Sub");
        DriveMap().Map('E', tree_.Root());
        SetCommandLine("E:\\KYREL.EXE", {});
    }

    // Everything FindFirst lists, or the error it gave.
    std::vector<Found> List(const AnsiString& path, int attr, int* error = nullptr) {
        std::vector<Found> out;
        TSearchRec f;
        int r = FindFirst(path, attr, f);
        if (error) *error = r;
        if (r == 0) {
            // FindFirst has already filled in the first entry, so it is stored before FindNext is
            // asked for another.
            do out.push_back({f.Name, f.Attr});
            while (FindNext(f) == 0);
            // The loop has already run off the end once; asking again must still give the same
            // error.
            EXPECT_EQ(FindNext(f), ERROR_NO_MORE_FILES);
        }
        FindClose(f);
        return out;
    }

    NamespaceGuard guard_;
    TempFolder tree_;
};

TEST_F(FindFirstTest, ListsAFolderAsTheSystemDoes) {
    // The order ignores case, so a.GIF comes before B.jpg although "B" is the lower byte. The
    // folder holds five files and Sub, but the file whose name has no Windows-1252 spelling is
    // left out, which with the two dot entries makes seven.
    const std::vector<Found> all = {
        {".", faDirectory},   {"..", faDirectory},  {".hid", faArchive | faHidden},
        {"a.GIF", faArchive}, {"B.jpg", faArchive}, {"c.txt", faArchive | faReadOnly},
        {"Sub", faDirectory},
    };
    EXPECT_EQ(List("E:\\ART\\PICS\\*.*", faAnyFile), all);
}

TEST_F(FindFirstTest, MasksAndAttributes) {
    struct Case {
        AnsiString path;
        int attr;
        std::vector<AnsiString> names;
    };
    // The attributes add kinds of entry to the plain files, they do not select only that kind.
    // With 0, .hid and Sub are left out while the read-only c.txt stays; faHidden brings in .hid
    // beside the others.
    const Case cases[] = {
        {"e:\\art\\pics\\*.JPG", faAnyFile, {"B.jpg"}},
        {"E:\\ART\\PICS\\?.gif", faAnyFile, {"a.GIF"}},
        {"E:\\ART\\PICS\\b.JPG", faAnyFile, {"B.jpg"}},
        {"E:\\ART\\PICS\\*", 0, {"a.GIF", "B.jpg", "c.txt"}},
        {"E:\\ART\\PICS\\*.*", faHidden, {".hid", "a.GIF", "B.jpg", "c.txt"}},
        {"E:\\ART\\PICS\\S*", faDirectory, {"Sub"}},
        {"E:\\*.*", faAnyFile, {"Art"}}, // a drive's root has no "." and ".."
        {"ART\\PICS\\*.TXT", faAnyFile, {"c.txt"}},
    };
    for (const auto& c : cases) {
        std::vector<AnsiString> names;
        for (const auto& f : List(c.path, c.attr)) names.push_back(f.name);
        EXPECT_EQ(names, c.names) << c.path;
    }
}

TEST_F(FindFirstTest, Errors) {
    int error = 0;
    // A folder or drive that cannot be reached is a path error. A folder that exists but has no
    // match is a file error, and so is a path ending in a backslash, which leaves an empty mask.
    EXPECT_TRUE(List("E:\\NOPE\\*.*", faAnyFile, &error).empty());
    EXPECT_EQ(error, ERROR_PATH_NOT_FOUND);
    List("Q:\\*.*", faAnyFile, &error);
    EXPECT_EQ(error, ERROR_PATH_NOT_FOUND);
    List("E:\\ART\\PICS\\*.BMP", faAnyFile, &error);
    EXPECT_EQ(error, ERROR_FILE_NOT_FOUND);
    List("E:\\ART\\PICS\\", faAnyFile, &error);
    EXPECT_EQ(error, ERROR_FILE_NOT_FOUND);
}

TEST_F(FindFirstTest, GivesSizes) {
    TSearchRec f;
    ASSERT_EQ(FindFirst("E:\\ART\\PICS\\B.JPG", faAnyFile, f), 0);
    EXPECT_EQ(f.Size, 5);
    FindClose(f);
}

TEST(MatchesMask, Wildcards) {
    struct Case {
        AnsiString name, mask;
        bool match;
    };
    // "*.*" and "PIC.*" also match names with no dot, while "?" needs exactly one character. Case
    // is ignored for accented Windows-1252 letters too. For "abcb" and "*b", stopping the star at
    // the first "b" would leave "cb" over, so the matcher has to try the later one.
    const Case cases[] = {
        {"README", "*.*", true},    {"README", "READ*.*", true},
        {"A.B.C", "*.C", true},     {"ABC", "A?C", true},
        {"AC", "A?C", false},       {"abc.TXT", "*.txt", true},
        {"x.jpeg", "*.jpg", false}, {"PIC", "PIC.*", true},
        {"PIC.GIF", "PIC.*", true}, {"\xE9T\xC9", "\xC9T\xE9", true},
        {"abc", "*b", false},       {"abcb", "*b", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchesMask(c.name, c.mask), c.match) << c.name << " " << c.mask;
}

} // namespace
