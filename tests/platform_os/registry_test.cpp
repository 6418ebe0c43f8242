// The read-only registry view and the browser command it presents.
#include "HostSystem.h"
#include "Registry.h"
#include "Shell.h"
#include "SysUtils.h"
#include "WinPath.h"
#include "testing/FakeRegistry.h"
#include "testing/Fixtures.h"
#include "testing/NamespaceGuard.h"

#include <gtest/gtest.h>

namespace {

// Installs a system with this registry for one test.
class RegistryGuard {
  public:
    // The current namespace is handed to the new system before it is installed, so drives must be
    // mapped before this guard is built.
    explicit RegistryGuard(std::unique_ptr<IRegistry> r) {
        system_.UseRegistry(std::move(r));
        system_.Namespace() = System().Namespace();
        previous_ = InstallSystem(&system_);
    }
    // The previous system is put back before the member system_ is destroyed, so the installed
    // pointer never outlives its object.
    ~RegistryGuard() { InstallSystem(previous_); }

  private:
    TSystem system_;
    ISystem* previous_ = nullptr;
};

TEST(TRegistry, OpensKeysWithoutRegardToCaseAndNeverCreates) {
    auto fake = std::make_unique<FakeRegistry>();
    fake->SetValue(HKEY_CLASSES_ROOT, ".htm", "", "htmlfile");
    fake->SetValue(HKEY_CLASSES_ROOT, "htmlfile\\shell\\open\\command", "", "C:\\WEB\\VIEW.EXE -k");
    fake->SetValue(HKEY_CURRENT_USER, "Software", "Name", "user");
    RegistryGuard installed(std::move(fake));

    TRegistry reg;
    EXPECT_EQ(reg.RootKey(), HKEY_CURRENT_USER);
    reg.SetRootKey(HKEY_CLASSES_ROOT);
    // "Software" exists, but under HKEY_CURRENT_USER; a key is looked up below the chosen root
    // only.
    EXPECT_FALSE(reg.OpenKey("Software", false)); // another root
    ASSERT_TRUE(reg.OpenKeyReadOnly(".HTM"));
    EXPECT_TRUE(reg.ValueExists(""));
    EXPECT_EQ(reg.ReadString(""), "htmlfile");
    EXPECT_FALSE(reg.ValueExists("Other"));
    EXPECT_EQ(reg.ReadString("Other"), "");
    reg.CloseKey();
    // With no key open, reading gives an empty string instead of the value just read.
    EXPECT_EQ(reg.ReadString(""), "");

    // This key exists only as a step on the way to "command", so it opens but has no default
    // value.
    ASSERT_TRUE(reg.OpenKey("HTMLFILE\\Shell", false));
    EXPECT_FALSE(reg.ValueExists(""));
    ASSERT_TRUE(reg.OpenKey("open\\command", false)); // below the open key
    // The path is given in upper case, however the keys were spelled when opened.
    EXPECT_EQ(reg.CurrentPath(), "HTMLFILE\\SHELL\\OPEN\\COMMAND");
    EXPECT_EQ(reg.ReadString(""), "C:\\WEB\\VIEW.EXE -k");
    ASSERT_TRUE(reg.OpenKey("\\.htm", false)); // from the root
    EXPECT_EQ(reg.ReadString(""), "htmlfile");

    // Asking for creation with true still fails, and the key is not there afterwards.
    EXPECT_FALSE(reg.OpenKey("\\.xyz", true));
    EXPECT_FALSE(reg.KeyExists("\\.xyz"));
}

// The command's program: what a reader finds by the ".EXE" in it, quotes removed.
AnsiString ProgramOf(const AnsiString& command) {
    // The search runs on an upper-case copy, but the cut is made in the original at the same
    // position. Adding 4 keeps ".EXE" itself, and dropping the opening quote leaves
    // C:\WINDOWS\XDG-OPEN.EXE.
    auto exe = UpperCase(command).find(".EXE");
    EXPECT_NE(exe, AnsiString::npos) << command;
    AnsiString program = command.substr(0, exe + 4);
    EXPECT_EQ(program.front(), '"');
    return program.substr(1);
}

TEST(DesktopRegistry, PresentsTheOpenerAsTheHtmlCommand) {
    // Declared before the registry guard, so it is destroyed after it and restores the drives once
    // the earlier system is installed again.
    NamespaceGuard guard;
    TempFolder tree;
    tree.Write("Cd/Docs/Page.htm");
    std::string out = tree.Path("argv.out");
    ::setenv("ARGV_DUMP_OUT", out.c_str(), 1);
    DriveMap().Map('E', tree.Path("Cd"));
    // The argument dump program plays the desktop's opener, so what it was called with can be read
    // back from the file.
    RegistryGuard installed(CreateDesktopRegistry(std::string(ARGV_DUMP)));

    TRegistry reg;
    reg.SetRootKey(HKEY_CLASSES_ROOT);
    ASSERT_TRUE(reg.OpenKeyReadOnly(".htm"));
    AnsiString cls = reg.ReadString("");
    reg.CloseKey();
    ASSERT_TRUE(reg.OpenKeyReadOnly(cls + "\\shell\\open\\command"));
    AnsiString command = reg.ReadString("");
    // The command shows a fixed Windows name, not the host path of the opener it was built with.
    EXPECT_EQ(command, "\"C:\\WINDOWS\\XDG-OPEN.EXE\" \"%1\"");

    // The shell runs its opener under that name, given a file address of a page on the CD.
    HostShell shell{std::string(ARGV_DUMP)};
    // The address mixes a file scheme with an upper-case drive path; the opener must receive the
    // host path in its real spelling.
    AnsiString params = " file://E:\\DOCS\\PAGE.HTM";
    ASSERT_EQ(shell.ShellExecute(nullptr, nullptr, ProgramOf(command).c_str(), params.c_str(),
                                 nullptr, SW_SHOWNOACTIVATE),
              kShellExecuteStarted);
    // The child writes the output file, so it must have ended before the file is read.
    shell.WaitForChildren();
    std::string text = ReadHostFile(out);
    // The length 8 is given because the text begins with a NUL, which would otherwise end it at
    // once. The NUL bytes on both sides make this match one whole argument, not part of a longer
    // one.
    EXPECT_NE(text.find(std::string("\0file://", 8) + tree.Path("Cd/Docs/Page.htm") + '\0'),
              std::string::npos)
        << text;
    ::unsetenv("ARGV_DUMP_OUT");
}

TEST(DesktopRegistry, WithoutAnOpenerThereIsNoHtmlClass) {
    // With no opener the class key itself is absent, so a program looking for a browser finds none
    // instead of an empty command.
    RegistryGuard installed(CreateDesktopRegistry(std::nullopt));
    TRegistry reg;
    reg.SetRootKey(HKEY_CLASSES_ROOT);
    EXPECT_FALSE(reg.OpenKeyReadOnly(".htm"));
}

} // namespace
