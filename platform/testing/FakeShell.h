#pragma once
// A shell that starts nothing: it records every request and answers with the code the test
// chose.
#include "Shell.h"

#include <optional>
#include <vector>

struct ShellExecuteCall {
    const void* Owner = nullptr;
    // Nullopt where the caller passed a null pointer.
    std::optional<AnsiString> Verb, File, Parameters, Directory;
    int ShowCmd = 0;
};

struct WinExecCall {
    std::optional<AnsiString> CommandLine;
    int ShowCmd = 0;
};

class FakeShell final : public IShell {
  public:
    int ShellExecute(const void* owner, const char* verb, const char* file, const char* parameters,
                     const char* directory, int showCmd) override;
    unsigned WinExec(const char* commandLine, int showCmd) override;

    const std::vector<ShellExecuteCall>& ShellExecuteCalls() const { return shellExecuteCalls_; }
    const std::vector<WinExecCall>& WinExecCalls() const { return winExecCalls_; }
    void ClearCalls();

    // What the next calls answer; by default success.
    void SetShellExecuteResult(int code) { shellExecuteResult_ = code; }
    void SetWinExecResult(unsigned code) { winExecResult_ = code; }

  private:
    std::vector<ShellExecuteCall> shellExecuteCalls_;
    std::vector<WinExecCall> winExecCalls_;
    int shellExecuteResult_ = kShellExecuteStarted;
    unsigned winExecResult_ = kWinExecStarted;
};
