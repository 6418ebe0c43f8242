#pragma once
// The world outside the program as one object: the clock, the host that shows the windows
// and brings input, message boxes, the shell, sound, the registry, the Windows namespace
// (drive map, current folder, command line) and the native control classes. The program
// installs the real one (the Qt backend's); a test installs the headless harness. Every
// service lookup of the platform goes through the installed system, so swapping it swaps
// the whole world at once and nothing of one test's world leaks into the next.
#include <memory>

class IClock;
class IHost;
class IDialogs;
class IShell;
class ISound;
class IRegistry;
struct TNamespace;
class TNativeClasses;

class ISystem {
  public:
    virtual ~ISystem() = default;
    virtual IClock& Clock() = 0;
    virtual IHost& Host() = 0;
    virtual IDialogs& Dialogs() = 0;
    virtual IShell& Shell() = 0;
    virtual ISound& Sound() = 0;
    virtual IRegistry& Registry() = 0;
    virtual TNamespace& Namespace() = 0;
    virtual TNativeClasses& NativeClasses() = 0;
};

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

// The installed system; until one is installed, DefaultSystem().
ISystem& System();
// The system used while none is installed: a TSystem of the host's services, made on first
// use. Defined with TSystem; a program that links no host services defines its own.
ISystem& DefaultSystem();
// Installs the system (observed, not owned); null brings back the default. Returns the
// system installed before, null when it was the default.
ISystem* InstallSystem(ISystem* system);
