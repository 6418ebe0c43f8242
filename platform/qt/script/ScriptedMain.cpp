// The process's entry of a program's test build: its run on the Qt backend, steered by the
// script that KYREL_SCRIPT names, if any. A script that fails ends the process with status 3.
#include "QtMain.h"
#include "ScriptRunner.h"

#include <memory>

namespace {

class Scripted final : public TQtRunExtension {
  public:
    void Started(QtHost& host) override {
        runner_ = std::make_unique<ScriptRunner>(host);
        runner_->StartFromEnvironment();
    }
    int ExitStatus(int status) override { return runner_ && runner_->Failed() ? 3 : status; }

  private:
    std::unique_ptr<ScriptRunner> runner_;
};

} // namespace

int main(int argc, char** argv) {
    Scripted scripted;
    return RunQtProgram(ProgramEntry(), argc, argv, &scripted);
}
