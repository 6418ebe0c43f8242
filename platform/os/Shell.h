#pragma once
// The shell: opening documents and addresses with the desktop's default application and
// starting programs. Arguments always travel as an argument list, never through a command
// interpreter, so nothing in a file name or parameter text can run a command.
//
// Conventions of the host shell:
// - Addresses (http, https, ftp, mailto, file) and documents go to the desktop's opener
//   (xdg-open). A file address naming a Windows path on a mapped drive reaches it as the
//   host file's address.
// - A file that the host may execute is started directly; its parameters are split by the
//   Windows command-line rules, and each that is a Windows path on a mapped drive, or a
//   file address of one, is given as the host path or host file address.
// - A program path ending in ".EXE" whose host file does not exist is run without the
//   extension.
// - The opener has a Windows name of its own (kOpenerProgram), which the registry's
//   browser command gives: no drive holds the host's programs.
// - The opener started as a program gets its whole parameter text as the one document it
//   takes, blanks and all.
// - Children run in their own session with no standard input, and are reaped when they
//   end; the caller never waits for them.
#include "Types.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;

// Results at or below 32 are errors.
constexpr int SE_ERR_FNF = 2;
constexpr int SE_ERR_PNF = 3;
constexpr int SE_ERR_ACCESSDENIED = 5;
constexpr int SE_ERR_OOM = 8;
constexpr int ERROR_BAD_FORMAT = 11;
constexpr int SE_ERR_NOASSOC = 31;
// What the host shell answers when it started something.
constexpr int kShellExecuteStarted = 42;
constexpr unsigned kWinExecStarted = 33;

// The Windows name under which the shell starts its opener, in any case.
inline constexpr const char* kOpenerProgram = "C:\\WINDOWS\\XDG-OPEN.EXE";

class IShell {
  public:
    virtual ~IShell() = default;
    // Verb, File, Parameters and Directory may each be null; null and "" verb both mean the
    // file type's default action.
    virtual int ShellExecute(const void* owner, const char* verb, const char* file,
                             const char* parameters, const char* directory, int showCmd) = 0;
    virtual unsigned WinExec(const char* commandLine, int showCmd) = 0;
};

int ShellExecute(const void* owner, const char* verb, const char* file, const char* parameters,
                 const char* directory, int showCmd);
unsigned WinExec(const char* commandLine, int showCmd);

// The system's shell (System.h): the host's in the program.
IShell& ShellService();

// The host's shell.
class HostShell final : public IShell {
  public:
    // Opener: the program given addresses and documents; xdg-open from PATH unless given.
    HostShell();
    explicit HostShell(std::optional<std::string> openerHostPath);
    ~HostShell() override;

    int ShellExecute(const void* owner, const char* verb, const char* file, const char* parameters,
                     const char* directory, int showCmd) override;
    unsigned WinExec(const char* commandLine, int showCmd) override;

    // Blocks until every child this shell started has ended. For tests.
    void WaitForChildren();

  private:
    struct Children;
    bool IsOpener(const std::string& hostPath) const;
    int Spawn(const std::string& program, const std::vector<std::string>& arguments,
              const std::optional<std::string>& workingFolder);

    std::optional<std::string> opener_;
    std::shared_ptr<Children> children_;
};

// A Windows command line split into arguments as a program's C runtime splits it: blanks
// separate outside double quotes; 2n backslashes before a quote give n backslashes and the
// quote opens or closes; 2n+1 give n and a literal quote; "" inside quotes is a literal
// quote; other backslashes are literal.
std::vector<AnsiString> SplitCommandLine(const AnsiString& commandLine);
// One argument as the host program receives it (UTF-8): a Windows path on a mapped drive
// becomes the host path, a file address of one the host file's address; the rest unchanged.
std::string HostArgument(const AnsiString& argument);
// The first executable file Name in the folders of $PATH.
std::optional<std::string> FindHostProgram(const std::string& name);
