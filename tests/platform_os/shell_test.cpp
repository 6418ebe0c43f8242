// The host shell: argument splitting, path translation, starting programs and documents,
// and the system's result codes.
#include "Environment.h"
#include "Shell.h"
#include "SysUtils.h"
#include "testing/FakeShell.h"
#include "testing/Fixtures.h"
#include "testing/Harness.h"
#include "testing/NamespaceGuard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sys/wait.h>

namespace {

// Each case gives the raw line and the words expected from it, and runs with no fixture because
// splitting touches neither drives nor files. An empty line gives no words at all, while a pair of
// quotes gives one empty word.
TEST(SplitCommandLine, FollowsTheCRuntimeRules) {
    struct Case {
        AnsiString line;
        std::vector<AnsiString> args;
    };
    // The texts are C++ literals, so each backslash is written twice. In the case that ends DIR,
    // four written backslashes are two in the line: they halve to one, the quote after them still
    // closes, and x becomes a word of its own.
    const Case cases[] = {
        {"a b\tc", {"a", "b", "c"}},
        {"  a   b  ", {"a", "b"}},
        {"", {}},
        {"\"a b\" c", {"a b", "c"}},
        {"a\"b c\"d", {"ab cd"}},
        {"\"\"", {""}},
        {"a \"\" b", {"a", "", "b"}},
        {"a\\\"b", {"a\"b"}},                          // \"   -> "
        {"a\\\\\"b c\"", {"a\\b c"}},                  // \\"  -> \ and the quote opens
        {"a\\\\\\\"b", {"a\\\"b"}},                    // \\\" -> \"
        {"C:\\DIR\\ x\\\\y", {"C:\\DIR\\", "x\\\\y"}}, // backslashes without a quote stay
        {"\"C:\\DIR\\\\\" x", {"C:\\DIR\\", "x"}},
        {"\"a\"\"b\"", {"a\"b"}}, // "" inside quotes
        {"\"a b", {"a b"}},       // an open quote runs to the end
        {"-h file://E:\\X.HTM", {"-h", "file://E:\\X.HTM"}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitCommandLine(c.line), c.args) << c.line;
}

// Runs the real HostShell with real child processes. The programs it starts are copies of the
// ARGV_DUMP program, which write what they were given to out_; a test starts one and then calls
// Received() to see the working folder and arguments that arrived.
class HostShellTest : public ::testing::Test {
  protected:
    // Names on disk are in mixed case while the tests ask for them mostly in capitals, so nearly
    // every start also depends on the drive finding names in any case. The variable set last is
    // inherited by the children and tells them where to write.
    void SetUp() override {
        Install("Bin/tool");
        Install("My Tools/Tool");
        tree_.Write("Docs/Page.htm", "<p>");
        tree_.Write("Docs/Año.txt");
        // A file that is there but is no program the host can run. The WinExec test needs it to
        // tell a bad format from a missing file.
        tree_.Write("Setup/IE4SETUP.EXE", "MZ");
        DriveMap().Map('E', tree_.Root());
        SetCommandLine("E:\\KYREL.EXE", {});
        ::setenv("ARGV_DUMP_OUT", out_.c_str(), 1);
    }
    // The variable belongs to the whole test process and names a file in this test's own folder,
    // so it must not stay set for later tests.
    void TearDown() override { ::unsetenv("ARGV_DUMP_OUT"); }

    // The mode 0755 matters: without the execute bits the copy could not be started.
    void Install(const std::string& relative) {
        tree_.Write(relative, ReadHostFile(ARGV_DUMP), 0755);
    }

    // The working folder and the arguments the last started program received.
    std::vector<std::string> Received() {
        // The child writes its file in its own time; read before it ends, the file could be absent
        // or half written.
        shell_.WaitForChildren();
        std::string text = ReadHostFile(out_);
        std::vector<std::string> parts;
        // Every part ends with a NUL, so empty arguments survive. For "dir", "a" and an empty
        // argument the text has 7 bytes, the parts start at 0, 4 and 6, and the loop stops at 7.
        for (std::size_t start = 0; start < text.size();) {
            std::size_t end = text.find('\0', start);
            parts.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        // A test may start several programs in turn. With the old file gone, a start that wrote
        // nothing cannot pass on the result of the one before.
        std::filesystem::remove(out_);
        return parts;
    }

    NamespaceGuard guard_;
    TempFolder tree_;
    // Built from tree_, so it has to stay declared after it: members are initialised in the order
    // of declaration.
    std::string out_ = tree_.Path("argv.out");
    // The test program stands in for the desktop's opener, so what xdg-open would be
    // given is written down.
    HostShell shell_{std::optional<std::string>(ARGV_DUMP)};
};

TEST_F(HostShellTest, StartsAProgramWithAnArgumentListAndNoCommandInterpreter) {
    // This file would appear only if something ran one of the commands hidden in the parameters.
    std::string mark = tree_.Path("mark");
    AnsiString params = "plain \"two words\" $(touch " + mark + "); echo `touch " + mark +
                        "` | tee " + mark + " a\\\"b '*'";
    EXPECT_EQ(shell_.ShellExecute(nullptr, nullptr, "E:\\BIN\\TOOL", params.c_str(), "e:\\docs",
                                  SW_SHOWNORMAL),
              kShellExecuteStarted);
    // Blanks alone split the unquoted text, so "$(touch" and the path with ");" are two plain
    // words. Double quotes group and vanish, while single quotes are ordinary characters and the
    // star between them is not expanded.
    EXPECT_EQ(Received(), (std::vector<std::string>{tree_.Path("Docs"), "plain", "two words",
                                                    "$(touch", mark + ");", "echo", "`touch",
                                                    mark + "`", "|", "tee", mark, "a\"b", "'*'"}));
    EXPECT_FALSE(std::filesystem::exists(mark));
}

TEST_F(HostShellTest, LeavesNoZombie) {
    ASSERT_EQ(shell_.ShellExecute(nullptr, "open", "E:\\BIN\\TOOL", "", nullptr, SW_SHOWNORMAL),
              kShellExecuteStarted);
    shell_.WaitForChildren();
    errno = 0;
    // With WNOHANG, waitpid gives 0 for a child still running and its process number for one ended
    // but not collected. Only -1 with ECHILD shows that no child of either kind is left.
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST_F(HostShellTest, TranslatesWindowsPathsAmongTheArguments) {
    std::string page = tree_.Path("Docs/Page.htm");
    std::string url = "file://" + page;
    // Byte D1 is Ñ in the Windows Latin code page, written raw in one path and as %D1 in one
    // address. Both must find Año.txt, and the address comes back with the UTF-8 form %C3%B1. A
    // drive that is not mapped, a web address and a host path pass unchanged. NEW.TXT does not
    // exist, so it keeps its own spelling inside the real folder Docs.
    AnsiString params = "E:\\DOCS\\PAGE.HTM file://E:\\DOCS\\PAGE.HTM file:///e:/docs/page.htm "
                        "\"file://E:\\DOCS\\A%D1O.TXT\" Q:\\UNMAPPED file://Q:\\X http://h/E:\\X "
                        "\"E:\\DOCS\\A\xD1O.TXT\" /abs E:\\DOCS\\NEW.TXT";
    ASSERT_EQ(shell_.ShellExecute(nullptr, nullptr, "E:\\BIN\\TOOL", params.c_str(), nullptr, 1),
              kShellExecuteStarted);
    auto got = Received();
    EXPECT_EQ(got, (std::vector<std::string>{
                       tree_.Root(), page, url, url, "file://" + tree_.Path("Docs/A%C3%B1o.txt"),
                       "Q:\\UNMAPPED", "file://Q:\\X", "http://h/E:\\X", tree_.Path("Docs/Año.txt"),
                       "/abs", tree_.Path("Docs/NEW.TXT")}));
}

TEST_F(HostShellTest, AddressesAndDocumentsGoToTheOpener) {
    struct Case {
        AnsiString file;
        std::string opened;
    };
    // Web and mail addresses arrive letter for letter, blanks included, as one argument. A file
    // address stays an address with a host path in it, whereas a bare path becomes a plain host
    // path.
    const Case cases[] = {
        {"http://example.com/a b?q=1", "http://example.com/a b?q=1"},
        {"HTTPS://example.com/", "HTTPS://example.com/"},
        {"mailto:kyrel@example.com?subject=CD KYREL", "mailto:kyrel@example.com?subject=CD KYREL"},
        {"file://E:\\DOCS\\PAGE.HTM", "file://" + tree_.Path("Docs/Page.htm")},
        {"E:\\DOCS\\PAGE.HTM", tree_.Path("Docs/Page.htm")},
        {"PAGE.HTM", tree_.Path("Docs/Page.htm")}, // relative to the directory given
        {"E:\\DOCS", tree_.Path("Docs")},
    };
    for (const auto& c : cases) {
        // The parameters are given to show that they do not reach the opener: the result holds
        // just the folder and the one document.
        EXPECT_EQ(shell_.ShellExecute(nullptr, nullptr, c.file.c_str(), "-ignored", "E:\\DOCS\\",
                                      SW_SHOWNOACTIVATE),
                  kShellExecuteStarted)
            << c.file;
        EXPECT_EQ(Received(), (std::vector<std::string>{tree_.Path("Docs"), c.opened})) << c.file;
    }
}

TEST_F(HostShellTest, TheOpenerStartedAsAProgramGetsItsDocumentAsOneArgument) {
    // The browser command that the registry presents is the opener itself, under the
    // shell's name for it in any case; a page in a folder with a blank in its name is still
    // one document.
    tree_.Write("My Docs/Page.htm", "<p>");
    // Drive C: is not mapped by this fixture, so the opener is known by its name and not found as
    // a file. Split by the usual rules, the unquoted parameters would be two words; the leading
    // blank is dropped as well.
    ASSERT_EQ(shell_.ShellExecute(nullptr, nullptr, "c:\\windows\\xdg-open.exe",
                                  " file://E:\\MY DOCS\\PAGE.HTM", nullptr, SW_SHOWNOACTIVATE),
              kShellExecuteStarted);
    EXPECT_EQ(Received(), (std::vector<std::string>{tree_.Root(),
                                                    HostArgument("file://E:\\MY DOCS\\PAGE.HTM")}));
    // The check before compares with HostArgument's own answer, which would also hold if neither
    // side translated anything. This one shows that the drive letter is really gone.
    EXPECT_EQ(HostArgument("file://E:\\MY DOCS\\PAGE.HTM").find("E:"), std::string::npos);
}

TEST_F(HostShellTest, AnExeThatIsNotOnTheHostRunsWithoutItsExtension) {
    // Only Bin/tool exists, with no extension. The fallback does not hide a missing program:
    // NADA.EXE in the same folder is still reported as not found in ResultCodes.
    ASSERT_EQ(shell_.ShellExecute(nullptr, nullptr, "E:\\BIN\\TOOL.EXE", "x", nullptr, 1),
              kShellExecuteStarted);
    EXPECT_EQ(Received(), (std::vector<std::string>{tree_.Root(), "x"}));
}

TEST_F(HostShellTest, ResultCodes) {
    HostShell noOpener{std::nullopt};
    struct Case {
        IShell* shell;
        const char* verb;
        const char* file;
        const char* dir;
        int code;
    };
    // A missing file in a folder that exists is SE_ERR_FNF; a missing folder or drive, the working
    // directory included, is SE_ERR_PNF. SE_ERR_NOASSOC covers an unhandled scheme or verb and a
    // document with no opener. The last case shows that a program needs no opener and that an
    // empty verb counts as none.
    const Case cases[] = {
        {&shell_, nullptr, "E:\\DOCS\\NADA.HTM", nullptr, SE_ERR_FNF},
        {&shell_, nullptr, "E:\\BIN\\NADA.EXE", nullptr, SE_ERR_FNF},
        {&shell_, nullptr, "E:\\NADA\\X.HTM", nullptr, SE_ERR_PNF},
        {&shell_, nullptr, "Q:\\X.HTM", nullptr, SE_ERR_PNF},
        {&shell_, nullptr, "", nullptr, SE_ERR_FNF},
        {&shell_, nullptr, nullptr, nullptr, SE_ERR_FNF},
        {&shell_, nullptr, "E:\\DOCS\\PAGE.HTM", "E:\\NADA", SE_ERR_PNF},
        {&shell_, nullptr, "news:comp.lang", nullptr, SE_ERR_NOASSOC},
        {&shell_, "print", "E:\\DOCS\\PAGE.HTM", nullptr, SE_ERR_NOASSOC},
        {&noOpener, nullptr, "E:\\DOCS\\PAGE.HTM", nullptr, SE_ERR_NOASSOC},
        {&noOpener, nullptr, "http://example.com/", nullptr, SE_ERR_NOASSOC},
        {&noOpener, "", "E:\\BIN\\TOOL", nullptr, kShellExecuteStarted},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.shell->ShellExecute(nullptr, c.verb, c.file, nullptr, c.dir, 1), c.code)
            << (c.file ? c.file : "(null)");
    // The last case started a real program through this second shell, so it is waited for here
    // before the test's folder goes.
    noOpener.WaitForChildren();
}

TEST_F(HostShellTest, WinExec) {
    EXPECT_EQ(shell_.WinExec("E:\\BIN\\TOOL.EXE a \"b c\" E:\\DOCS\\PAGE.HTM", SW_SHOWNORMAL),
              kWinExecStarted);
    EXPECT_EQ(Received(),
              (std::vector<std::string>{tree_.Root(), "a", "b c", tree_.Path("Docs/Page.htm")}));
    // An unquoted path with a space: the shortest run of words naming a file.
    EXPECT_EQ(shell_.WinExec("E:\\MY TOOLS\\TOOL x", SW_SHOWNORMAL), kWinExecStarted);
    // "E:\MY" names no file, so the next word is joined to it; "E:\MY TOOLS\TOOL" does, and what
    // is left, x, is the argument.
    EXPECT_EQ(Received(), (std::vector<std::string>{tree_.Root(), "x"}));
    // The closing quote ends the program's name even with no blank after it, so y is an argument
    // and not part of the path.
    EXPECT_EQ(shell_.WinExec("\"E:\\MY TOOLS\\TOOL\"y", SW_SHOWNORMAL), kWinExecStarted);
    EXPECT_EQ(Received(), (std::vector<std::string>{tree_.Root(), "y"}));

    // Three different failures: a file that cannot be run, a missing file in a folder that exists,
    // and a missing folder.
    EXPECT_EQ(shell_.WinExec("E:\\SETUP\\IE4SETUP.EXE", 1), unsigned(ERROR_BAD_FORMAT));
    EXPECT_EQ(shell_.WinExec("E:\\BIN\\NADA.EXE", 1), unsigned(SE_ERR_FNF));
    EXPECT_EQ(shell_.WinExec("E:\\IE401\\IE4SETUP.EXE", 1), unsigned(SE_ERR_PNF));
    EXPECT_EQ(shell_.WinExec("", 1), unsigned(SE_ERR_FNF));
}

TEST_F(HostShellTest, AStartedProgramRunsWithTheUsersEnvironmentNotTheProgramsOwn) {
    // The user's environment as the program found it at its start.
    ::setenv("KYREL_T_CHANGED", "user's", 1);
    ::setenv("KYREL_T_REMOVED", "user's", 1);
    ::unsetenv("KYREL_T_ADDED");
    // What the program sets for its own libraries.
    SetOwnVariable("KYREL_T_CHANGED", "own");
    // A second change must not replace the remembered value: if "own" were saved here as the
    // user's, the child would receive it in place of "user's".
    SetOwnVariable("KYREL_T_CHANGED", "own again");
    SetOwnVariable("KYREL_T_REMOVED", std::nullopt);
    SetOwnVariable("KYREL_T_ADDED", "own");
    EXPECT_STREQ(std::getenv("KYREL_T_CHANGED"), "own again");
    EXPECT_EQ(std::getenv("KYREL_T_REMOVED"), nullptr);
    EXPECT_STREQ(std::getenv("KYREL_T_ADDED"), "own");

    const std::string envOut = tree_.Path("env.out");
    ScopedEnv dumped("ARGV_DUMP_ENV_OUT", envOut.c_str());
    ASSERT_EQ(shell_.WinExec("E:\\BIN\\TOOL", SW_SHOWNORMAL), kWinExecStarted);
    // Called for its wait, so that env.out is complete before it is read; the arguments do not
    // matter here.
    Received();
    const std::string text = ReadHostFile(envOut);
    std::vector<std::string> entries;
    for (std::size_t start = 0, end; (end = text.find('\0', start)) != std::string::npos;
         start = end + 1)
        entries.push_back(text.substr(start, end - start));
    auto has = [&](const std::string& entry) {
        return std::find(entries.begin(), entries.end(), entry) != entries.end();
    };
    // Looks for the name with its equals sign at the start of an entry, so the variable is found
    // whatever its value. For KYREL_T_ADDED it must be absent altogether, not merely different.
    auto named = [&](const std::string& name) {
        return std::any_of(entries.begin(), entries.end(),
                           [&](const std::string& e) { return e.rfind(name + '=', 0) == 0; });
    };
    EXPECT_TRUE(has("KYREL_T_CHANGED=user's")) << text;
    EXPECT_TRUE(has("KYREL_T_REMOVED=user's")) << text;
    EXPECT_FALSE(named("KYREL_T_ADDED")) << text;
    // The rest of the environment, as it is now.
    EXPECT_TRUE(has("ARGV_DUMP_ENV_OUT=" + envOut)) << text;
    EXPECT_TRUE(has("ARGV_DUMP_OUT=" + out_)) << text;
}

// Goes through the free functions ShellExecute and WinExec, which reach the fake while the Harness
// stands; no program is started.
TEST(FakeShell, RecordsEveryRequestAndAnswersAsTold) {
    Harness h;
    FakeShell& shell = h.Shell();
    // Only the address of this variable is used, as an owner that can be recognised in the record.
    int owner = 0;
    EXPECT_EQ(ShellExecute(&owner, nullptr, "C:\\X.EXE", "", "C:\\", SW_SHOWNORMAL),
              kShellExecuteStarted);
    // Answers set here hold for the calls that follow. The call above came before them and got the
    // default, kShellExecuteStarted.
    shell.SetShellExecuteResult(SE_ERR_FNF);
    shell.SetWinExecResult(SE_ERR_PNF);
    EXPECT_EQ(ShellExecute(nullptr, "open", "mailto:a@b", nullptr, nullptr, 4), SE_ERR_FNF);
    EXPECT_EQ(WinExec("D:\\IE401\\IE4SETUP.EXE", 1), unsigned(SE_ERR_PNF));

    // Both calls are counted, although the second was answered with an error.
    ASSERT_EQ(shell.ShellExecuteCalls().size(), 2u);
    const auto& first = shell.ShellExecuteCalls()[0];
    EXPECT_EQ(first.Owner, &owner);
    EXPECT_EQ(first.Verb, std::nullopt);
    EXPECT_EQ(first.File, "C:\\X.EXE");
    EXPECT_EQ(first.Parameters, ""); // an empty text, not a missing one
    EXPECT_EQ(first.Directory, "C:\\");
    EXPECT_EQ(first.ShowCmd, SW_SHOWNORMAL);
    // A null text is recorded as missing, unlike the empty text of the first call, so tests can
    // tell which of the two the program passed.
    EXPECT_EQ(shell.ShellExecuteCalls()[1].Parameters, std::nullopt);
    ASSERT_EQ(shell.WinExecCalls().size(), 1u);
    EXPECT_EQ(shell.WinExecCalls()[0].CommandLine, "D:\\IE401\\IE4SETUP.EXE");
}

} // namespace
