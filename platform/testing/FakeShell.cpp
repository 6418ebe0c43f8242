/*
 * Each call is copied into a list for the test to read back and gets a preset code as its answer,
 * which ClearCalls leaves as it was.
 */
#include "FakeShell.h"

namespace {

// Keeps a null pointer apart from an empty string.
std::optional<AnsiString> Text(const char* s) {
    return s ? std::optional<AnsiString>(s) : std::nullopt;
}

} // namespace

int FakeShell::ShellExecute(const void* owner, const char* verb, const char* file,
                            const char* parameters, const char* directory, int showCmd) {
    shellExecuteCalls_.push_back(
        {owner, Text(verb), Text(file), Text(parameters), Text(directory), showCmd});
    return shellExecuteResult_;
}

unsigned FakeShell::WinExec(const char* commandLine, int showCmd) {
    winExecCalls_.push_back({Text(commandLine), showCmd});
    return winExecResult_;
}

void FakeShell::ClearCalls() {
    shellExecuteCalls_.clear();
    winExecCalls_.clear();
}
