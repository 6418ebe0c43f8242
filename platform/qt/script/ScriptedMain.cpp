// The process's entry of a program's test build: its run on the Qt backend, steered by the
// script that KYREL_SCRIPT names, if any. A script that fails ends the process with status 3,
// and so does a run whose environment gained a variable after its start, while its threads
// ran (Environment.h).
#include "Environment.h"
#include "QtMain.h"
#include "ScriptRunner.h"

#include <execinfo.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string>

extern char** environ;

namespace {

// A test build that dies of a fault says where on its standard error, for the test's log:
// the calls that led there, then the fault's own end as ever.
void ReportFault(int signal) {
    const char* name = strsignal(signal);
    const char head[] = "kyrel: died of ";
    (void)!::write(STDERR_FILENO, head, sizeof head - 1);
    (void)!::write(STDERR_FILENO, name, std::strlen(name));
    (void)!::write(STDERR_FILENO, "\n", 1);
    void* calls[64];
    backtrace_symbols_fd(calls, backtrace(calls, 64), STDERR_FILENO);
    ::raise(signal); // the handler is gone by now: the default end follows
}

void ReportFaults() {
#if defined(__SANITIZE_ADDRESS__)
    return; // the sanitizer reports them itself, better
#endif
    // The unwinder is loaded now, not in the handler.
    void* warm[1];
    backtrace(warm, 1);
    struct sigaction action {};
    action.sa_handler = ReportFault;
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT})
        sigaction(signal, &action, nullptr);
}

std::set<std::string> VariableNames() {
    std::set<std::string> names;
    for (char** e = environ; *e; ++e) names.emplace(VariableName(*e));
    return names;
}

class Scripted final : public TQtRunExtension {
  public:
    void Started(QtHost& host) override {
        atStart_ = VariableNames();
        runner_ = std::make_unique<ScriptRunner>(host);
        runner_->StartFromEnvironment();
    }
    int ExitStatus(int status) override {
        bool grew = false;
        for (const std::string& name : VariableNames())
            if (!atStart_.count(name)) {
                std::fprintf(stderr, "kyrel: %s was added to the environment after the start\n",
                             name.c_str());
                grew = true;
            }
        return (runner_ && runner_->Failed()) || grew ? 3 : status;
    }

  private:
    std::set<std::string> atStart_;
    std::unique_ptr<ScriptRunner> runner_;
};

} // namespace

int main(int argc, char** argv) {
    ReportFaults();
    Scripted scripted;
    return RunQtProgram(ProgramEntry(), argc, argv, &scripted);
}
