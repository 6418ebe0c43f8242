/*
 * Tests the saved list of font names: it comes back only under the fingerprint it was kept with, a
 * damaged or foreign file yields nothing, and the fingerprint moves when font folders change. The
 * first two tests work on one file in a temporary folder, and the third points XDG_DATA_HOME at a
 * folder of its own. The helpers write raw files and turn lists into vectors that can be compared.
 */
#include "KeptFonts.h"
#include "testing/Fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as given, and an existing file is overwritten. The temporary stream
// closes at the end of the statement, so the text is on disk before the caller reads it.
void Write(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

TStringList List(std::initializer_list<const char*> names) {
    TStringList list;
    for (const char* n : names) list.Add(n);
    return list;
}

std::vector<std::string> Names(const TStringList& list) {
    std::vector<std::string> names;
    for (int i = 0; i < list.Count(); ++i) names.push_back(list[i]);
    return names;
}

} // namespace

TEST(KeptFonts, AListKeptIsTakenWithItsFingerprintOnly) {
    const TempFolder folder;
    const fs::path file = folder.Path("screen-fonts");
    EXPECT_FALSE(ReadKeptFonts(file.string(), "aaaa")) << "no file yet";
    // Windows-1252 names as the screen object lists them.
    ASSERT_TRUE(
        KeepFonts(file.string(), "aaaa", List({"Comic Sans MS", "MS Sans Serif", "Caf\xE9"})));
    const auto taken = ReadKeptFonts(file.string(), "aaaa");
    ASSERT_TRUE(taken);
    EXPECT_EQ(Names(*taken),
              (std::vector<std::string>{"Comic Sans MS", "MS Sans Serif", "Caf\xE9"}));
    EXPECT_FALSE(ReadKeptFonts(file.string(), "bbbb")) << "the fonts changed since";
    // Kept again, the file is replaced whole, and nothing is left beside it.
    ASSERT_TRUE(KeepFonts(file.string(), "bbbb", List({"DejaVu Sans"})));
    EXPECT_EQ(Names(*ReadKeptFonts(file.string(), "bbbb")),
              std::vector<std::string>{"DejaVu Sans"});
    // A default-constructed iterator marks the end, so the distance is the number of entries; a
    // leftover working file would make it 2.
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()),
              1);
}

// A file that is not a whole list of ours, with this fingerprint, is not taken.
TEST(KeptFonts, ADamagedOrForeignFileIsNotTaken) {
    const TempFolder folder;
    const fs::path file = folder.Path("screen-fonts");
    // Carries the fingerprint the test asks for, so the cases built on it can be refused only for
    // what follows the header.
    const std::string header = "kyrel screen fonts 1 aaaa\n";
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"another program's", "some other list\nArial\n"},
        {"another version's", "kyrel screen fonts 2 aaaa\nArial\n"},
        {"cut short", header + "Arial\nDejaV"},
        {"an empty name", header + "Arial\n\nDejaVu Sans\n"},
        {"a control character", header + "Ari\tal\n"},
        {"a name too long", header + std::string(300, 'x') + "\n"},
        {"too large", header + std::string((1 << 20) + 10, 'x')},
    };
    for (const auto& c : cases) {
        Write(file, c.text);
        EXPECT_FALSE(ReadKeptFonts(file.string(), "aaaa")) << c.what;
    }
    // Shows that the header itself is accepted; otherwise the refusals above would prove nothing.
    Write(file, header + "Arial\n");
    EXPECT_TRUE(ReadKeptFonts(file.string(), "aaaa")) << "the same file whole";
}

// The fingerprint changes when fonts are added or removed in a font folder, down to the
// folder of a font package, and in a folder of the program's own fonts; not otherwise.
TEST(KeptFonts, TheFingerprintFollowsTheFontFolders) {
    const TempFolder folder;
    const fs::path data = folder.Folder("data");
    const fs::path own = folder.Folder("own");
    const char* before = std::getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate the pointer from getenv; afterwards the pointer only
    // tells whether the variable was set.
    const std::string saved = before ? before : "";
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    const auto print = [&] { return FontsFingerprint({own.string()}); };

    fs::create_directories(data / "fonts" / "truetype" / "package");
    std::string last = print();
    EXPECT_EQ(print(), last) << "nothing changed";
    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"a font in a package's folder",
         [&] { Write(data / "fonts/truetype/package/a.ttf", "x"); }},
        {"a package's folder removed", [&] { fs::remove_all(data / "fonts/truetype/package"); }},
        {"a font in the folder itself", [&] { Write(data / "fonts/b.ttf", "x"); }},
        {"a font among the program's own", [&] { Write(own / "c.fon", "x"); }},
    };
    // The changes build on one another, the second removing the folder the first wrote into, so
    // each print is compared with the one just before.
    for (const auto& c : changes) {
        c.change();
        const std::string now = print();
        EXPECT_NE(now, last) << c.what;
        last = now;
    }
    if (before)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}
