#pragma once
// The system object of the host's own services.
#include "System.h"

#include <memory>

// A system of parts: each is the real one, made on first use, unless one was given. The
// base of the program's system and of the test harness.
class TSystem : public ISystem {
  public:
    TSystem();
    ~TSystem() override;
    TSystem(const TSystem&) = delete;
    TSystem& operator=(const TSystem&) = delete;

    // The steady clock; a screen that shows nothing; boxes written to the error stream; the
    // host's shell, sound and registry; a fresh namespace; no native control classes.
    IClock& Clock() override;
    IHost& Host() override;
    IDialogs& Dialogs() override;
    IShell& Shell() override;
    ISound& Sound() override;
    IRegistry& Registry() override;
    TNamespace& Namespace() override;
    TNativeClasses& NativeClasses() override;

    void UseClock(std::unique_ptr<IClock> clock);
    // The host is observed, not owned: it usually is the object that derives from this.
    void UseHost(IHost& host);
    void UseDialogs(std::unique_ptr<IDialogs> dialogs);
    void UseShell(std::unique_ptr<IShell> shell);
    void UseSound(std::unique_ptr<ISound> sound);
    void UseRegistry(std::unique_ptr<IRegistry> registry);

  private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};
