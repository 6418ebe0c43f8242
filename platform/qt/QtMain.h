#pragma once
// The run of a program on the Qt backend, from the process's entry to its exit status.
#include "ProgramEntry.h"

class QtHost;

// What a build of the program adds to its run: the test build's script runner, which the
// shipped program does not have.
class TQtRunExtension {
  public:
    // The host is up and the application made; the program's forms are not yet.
    virtual void Started(QtHost& host) = 0;
    // The status to exit with after a normal end.
    virtual int ExitStatus(int status) = 0;

  protected:
    ~TQtRunExtension() = default;
};

// Runs the program: its command line, its windows and its message loop. Returns the
// process's exit status.
int RunQtProgram(const TProgramEntry& program, int argc, char** argv,
                 TQtRunExtension* extension = nullptr);
