// The host command line: the CD, more drives, and the front-end's own arguments.
#include "WinPath.h"
#include "testing/Fixtures.h"
#include "testing/NamespaceGuard.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class CommandLineTest : public ::testing::Test {
  protected:
    // Runs ParseCommandLine on "kyrel" followed by Args.
    std::string Parse(std::vector<std::string> args) { return Run(std::move(args)).text; }
    // Builds a C argv whose pointers lead into the strings of args, which live until the parser
    // returns. The bundled folder is what D: shows when no --cd is given.
    TCommandLineError Run(std::vector<std::string> args) {
        // The program name goes in before any pointer is taken, since inserting moves the strings
        // and would leave earlier pointers stale.
        args.insert(args.begin(), "kyrel");
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        return ParseCommandLine(static_cast<int>(argv.size()), argv.data(), bundled_);
    }
    std::vector<AnsiString> Arguments() const {
        std::vector<AnsiString> out;
        for (int i = 1; i <= ParamCount(); ++i) out.push_back(ParamStr(i));
        return out;
    }

    // Declared first, so it saves the namespace before a test can touch it and restores it last,
    // after the folders below are gone.
    NamespaceGuard guard_;
    TempFolder tree_;
    std::string bundled_ = tree_.Folder("bundled");
    std::string cd_ = tree_.Folder("cdrom");
    std::string other_ = tree_.Folder("other");
    std::string file_ = tree_.Write("plain.txt");
};

TEST_F(CommandLineTest, SetsUpTheCdTheDrivesAndTheArguments) {
    struct Case {
        std::vector<std::string> args;
        std::string d;                                  // D:'s folder
        std::vector<std::pair<char, std::string>> more; // further drives
        std::vector<AnsiString> arguments;
    };
    // Only --cd and --drive are taken out; other words, an unknown option or an empty one
    // included, stay as arguments in their order. Drive letters come out in upper case and a
    // folder's trailing slash is dropped. Arguments arrive as UTF-8 and are kept as Windows-1252,
    // so "€" becomes the one byte 80. The literal for "ñandú" is split after \xF1 because the "a"
    // that follows would be read as another hex digit.
    const Case cases[] = {
        {{}, bundled_, {}, {}},
        {{"E", "NC"}, bundled_, {}, {"E", "NC"}},
        {{"--cd", cd_}, cd_, {}, {}},
        {{"--cd=" + cd_, "e:\\demo"}, cd_, {}, {"e:\\demo"}},
        {{"E", "--drive", "e=" + other_, "NC"}, bundled_, {{'E', other_}}, {"E", "NC"}},
        {{"--drive=F=" + other_, "--drive", "G=" + cd_ + "/", "--cd", cd_},
         cd_,
         {{'F', other_}, {'G', cd_}},
         {}},
        {{"--unknown", "a b", ""}, bundled_, {}, {"--unknown", "a b", ""}},
        {{"ñandú", "€"},
         bundled_,
         {},
         {"\xF1"
          "and\xFA",
          "\x80"}},
    };
    // Nothing is reset between cases, so each parse must replace the drives and arguments of the
    // one before: after E: in one case, the next expects just D:, F: and G:.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        ASSERT_EQ(Parse(c.args), "");
        EXPECT_EQ(ParamStr(0), "D:\\KYREL.EXE");
        EXPECT_EQ(Arguments(), c.arguments);
        // An index past the last argument gives an empty string, not an error.
        EXPECT_EQ(ParamStr(ParamCount() + 1), "");
        EXPECT_EQ(DriveMap().Folder('D'), c.d);
        EXPECT_EQ(DriveMap().Drives().size(), 1 + c.more.size()) << "no letter for the host";
        for (const auto& [letter, folder] : c.more) EXPECT_EQ(DriveMap().Folder(letter), folder);
        EXPECT_EQ(GetCurrentDir(), "D:\\");
    }
}

TEST_F(CommandLineTest, ARelativeCdFolderIsMadeAbsolute) {
    auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(tree_.Root());
    std::string error = Parse({"--cd", "cdrom/"});
    // Goes back before the assertion, because a failed ASSERT leaves the test at once and the
    // process would stay in a folder about to be deleted.
    std::filesystem::current_path(cwd);
    ASSERT_EQ(error, "");
    // Compared in canonical form, since the working folder may be reported with symbolic links in
    // the temporary path resolved.
    EXPECT_EQ(DriveMap().Folder('D'), std::filesystem::canonical(cd_).string());
}

TEST_F(CommandLineTest, BadOptionsAreReportedAndChangeNothing) {
    // Starts from a good line, so that D: on the CD folder and the argument X are there to be lost
    // if a refused line changed anything.
    ASSERT_EQ(Parse({"--cd", cd_, "X"}), "");
    // The last line puts the plain argument Y before its bad option: Y must not replace X, so
    // arguments cannot be stored as they are met.
    const std::vector<std::string> bad[] = {
        {"--cd"},
        {"--cd="},
        {"--cd", tree_.Path("missing")},
        {"--cd", file_},
        {"--drive"},
        {"--drive", "E"},
        {"--drive", "E="},
        {"--drive", "1=" + other_},
        {"--drive", "EE=" + other_},
        {"--drive", "D=" + other_},
        {"--drive", "E=" + tree_.Path("missing")},
        {"Y", "--drive", "E=" + file_},
    };
    for (const auto& args : bad) {
        SCOPED_TRACE(::testing::PrintToString(args));
        EXPECT_NE(Parse(args), "");
        EXPECT_EQ(DriveMap().Folder('D'), cd_);
        EXPECT_EQ(DriveMap().Folder('E'), std::nullopt);
        EXPECT_EQ(Arguments(), std::vector<AnsiString>{"X"});
    }
}

// A bad option is status 2; a file that is no CD image is status 1, named with the reason.
TEST_F(CommandLineTest, ErrorsSayWhatIsWrong) {
    const struct {
        std::vector<std::string> args;
        std::string says;
        int status;
    } cases[] = {
        {{"--cd"}, "--cd needs a folder or a CD image", 2},
        {{"--cd", tree_.Path("missing")},
         "--cd: no such folder or CD image: " + tree_.Path("missing"),
         2},
        {{"--cd", file_}, file_ + ": not a CD image", 1},
        {{"--drive", "E=" + file_}, file_ + ": not a CD image", 1},
        {{"--drive", "D=" + other_},
         "--drive D=" + other_ + ": D: is the CD's drive; give the CD with --cd",
         2},
    };
    for (const auto& c : cases) {
        const TCommandLineError error = Run(c.args);
        // rfind from position 0 tests for a prefix only, so the message may go on with a more
        // exact reason.
        EXPECT_EQ(error.text.rfind(c.says, 0), 0u) << error.text;
        EXPECT_EQ(error.status, c.status) << error.text;
    }
}

} // namespace
