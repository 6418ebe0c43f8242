#pragma once
// Drives the running program from a script, for the end-to-end tests: the file named by
// the environment variable KYREL_SCRIPT holds one step a line —
//   wait MS | move X Y | press X Y | release X Y | click X Y | key [shift+|ctrl+]NAME
//   until X Y RRGGBB [FORM] | screen X Y [!]RRGGBB [FORM] | hidden FORM | answer | answer-all
//   | shot PATH [FORM] | shown | stats | watch | watched | quit
// Coordinates are screen points, except until's, which are the form's own; NAME is F1..F12,
// Return, Escape, Space or a letter.
// until waits, up to a minute, for the named top-level form (the main form by default) to
// show that colour at (X, Y), and hidden, as long, for the named form to be hidden: so a
// script waits for what the program does in its own time, however busy the machine.
// screen waits the same way for what the screen itself shows there (with !, for another
// colour than that), so it sees the native views the program does not compose, and prints
// "screen_ms=MS", the time since the last input step: the benchmarks' figure for how soon a
// click shows its result.
// answer waits, as long, for a message box, prints "box: CAPTION: TEXT" on the standard
// output and presses its first button; answer-all does the same, from then on, for every box
// that comes, without waiting for one.
// shown waits for the first frame to be on the screen; the line "shown ..." of
// FirstFrameShown.h is printed the moment it is, the benchmarks' mark of the launch's end.
// shot saves the composed window of the named form as PNG; stats prints figures for the
// benchmarks, one line of NAME=VALUE fields. watch starts a toolkit timer due every
// millisecond, and watched prints "longest_wait_ms=MS at_ms=MS": the longest it waited
// beyond its due time since watch, and when that wait ended: the longest that input or a
// timer of the program could have waited meanwhile. Input goes through the same queue as the
// window system's.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

class QtHost;
class QTimer;

class ScriptRunner {
  public:
    explicit ScriptRunner(QtHost& host);
    ~ScriptRunner();
    // Reads KYREL_SCRIPT, if set, and starts running it once the message loop runs.
    void StartFromEnvironment();
    bool Failed() const { return failed_; }

  private:
    void Step();
    // One look for until's colour; keeps looking every few milliseconds till the deadline.
    void Until(const std::string& formName, int x, int y, unsigned rgb, long long deadlineMs);
    // The same for screen, reading the screen every two milliseconds.
    void UntilOnScreen(const std::string& formName, int x, int y, unsigned rgb, bool differs,
                       long long deadlineMs);
    // The same for hidden: keeps looking till the form is hidden or gone.
    void UntilHidden(const std::string& formName, long long deadlineMs);
    // The same for answer: keeps looking for a message box till the deadline.
    void Answer(long long deadlineMs);
    void PrintStats();
    void Watch();
    void PrintWatched();
    // Prints the message box that is up, if any, and presses its first button.
    bool AnswerBox();
    QtHost& host_;
    bool answerAll_ = false;
    bool shown_ = false;
    bool waitingForShown_ = false;
    std::vector<std::string> steps_;
    std::size_t next_ = 0;
    std::chrono::steady_clock::time_point lastInput_ = std::chrono::steady_clock::now();
    bool failed_ = false;
    std::unique_ptr<QTimer> watch_;
    std::chrono::steady_clock::time_point watchStart_, lastTick_;
    double longestWaitMs_ = 0, longestWaitAtMs_ = 0;
};
