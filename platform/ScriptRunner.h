#pragma once
// Drives the running program from a script, for the end-to-end tests: the file named by
// the environment variable KYREL_SCRIPT holds one step a line —
//   wait MS | move X Y | press X Y | release X Y | click X Y | key [shift+|ctrl+]NAME
//   shot PATH [FORM] | stats | quit
// Coordinates are screen points; NAME is F1..F12, Return, Escape, Space or a letter;
// shot saves the composed window of the named top-level form (the main form by default)
// as PNG; stats prints figures for the benchmarks. Input goes through the same queue as the window
// system's.
#include <string>
#include <vector>

class QtHost;

class ScriptRunner {
  public:
    explicit ScriptRunner(QtHost& host) : host_(host) {}
    // Reads KYREL_SCRIPT, if set, and starts running it once the message loop runs.
    void StartFromEnvironment();
    bool Failed() const { return failed_; }

  private:
    void Step();
    void PrintStats();
    QtHost& host_;
    std::vector<std::string> steps_;
    std::size_t next_ = 0;
    bool failed_ = false;
};
