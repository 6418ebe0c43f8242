#pragma once
// The world outside the program as one object: the clock, the host that shows the windows
// and brings input, message boxes, the shell, sound, the registry, the Windows namespace
// (drive map, current folder, command line) and the native control classes. The program
// installs the real one (the Qt backend's); a test installs the headless harness. Every
// service lookup of the platform goes through the installed system, so swapping it swaps
// the whole world at once and nothing of one test's world leaks into the next.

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

// The installed system; until one is installed, DefaultSystem().
ISystem& System();
// The system used while none is installed, where the process has one: a TSystem of the
// host's services (DefaultSystem.cpp, which a process links as an object), or one of the
// process's own. A process without it must install a system before it asks for one.
ISystem& DefaultSystem() __attribute__((weak));
// Installs the system (observed, not owned); null brings back the default. Returns the
// system installed before, null when it was the default.
ISystem* InstallSystem(ISystem* system);
