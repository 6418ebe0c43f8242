// The system of the host's own services, made part by part on first use.
#include "HostSystem.h"

#include "Clock.h"
#include "Dialogs.h"
#include "Forms.h"
#include "NativeControl.h"
#include "Registry.h"
#include "Shell.h"
#include "Sound.h"
#include "WinPath.h"

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <thread>

namespace {

class SteadyClock final : public IClock {
  public:
    std::uint64_t NowMs() const override {
        using namespace std::chrono;
        // The count runs from the steady clock's own starting point, not from a calendar date, so
        // only differences between two readings mean anything.
        return static_cast<std::uint64_t>(
            duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }
};

// Until a host is given: a screen that shows nothing, with time passing by itself.
class NullHost final : public IHost {
  public:
    void Pump() override {}
    void WaitForWork(std::optional<std::uint64_t> deadline) override {
        // With no deadline the wait could never end, since this host brings no input; throwing
        // turns a silent hang into an error.
        if (!deadline) throw std::logic_error("waiting for input with no host to bring any");
        // Under virtual time nothing sleeps: a wait until 5000 moves the clock straight to 5000
        // and returns.
        if (VirtualClock* v = VirtualTime()) {
            v->AdvanceTo(*deadline);
            return;
        }
        std::uint64_t now = ::Clock().NowMs();
        // Both values are unsigned, so a deadline already past must not reach the subtraction: 500
        // - 700 would wrap to an enormous sleep.
        if (*deadline > now)
            std::this_thread::sleep_for(std::chrono::milliseconds(*deadline - now));
    }
    void Present() override {}
    void WindowChanged(TWinControl&) override {}
    void WindowDestroyed(TWinControl&) override {}
    int ScreenWidth() override { return 1024; }
    int ScreenHeight() override { return 768; }
    TPoint CursorPos() override { return {0, 0}; }
    void ShowCursor(TCursor) override {}
};

class StderrDialogs final : public IDialogs {
  public:
    int MessageBox(const AnsiString& text, const AnsiString& caption, unsigned) override {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
        // Nobody can answer here, so each box counts as cancelled, whatever buttons were asked
        // for.
        return IDCANCEL;
    }
};

// Makes a part only while its pointer is empty. A part given before the first use therefore keeps
// the default from being made at all.
template <class T, class Make> T& Made(std::unique_ptr<T>& part, Make make) {
    if (!part) part = make();
    return *part;
}

} // namespace

struct TSystem::Parts {
    std::unique_ptr<IClock> clock;
    NullHost nullHost;
    // Never null: it starts at the silent host beside it, and Parts stays at one heap address for
    // the system's whole life.
    IHost* host = &nullHost;
    std::unique_ptr<IDialogs> dialogs;
    std::unique_ptr<IShell> shell;
    std::unique_ptr<ISound> sound;
    std::unique_ptr<IRegistry> registry;
    TNamespace names;
    TNativeClasses classes;
};

TSystem::TSystem() : parts_(std::make_unique<Parts>()) {}
// Defined here, where Parts is a complete type, as unique_ptr needs in order to delete it.
TSystem::~TSystem() = default;

IClock& TSystem::Clock() {
    return Made(parts_->clock, [] { return std::make_unique<SteadyClock>(); });
}
IHost& TSystem::Host() {
    return *parts_->host;
}
IDialogs& TSystem::Dialogs() {
    return Made(parts_->dialogs, [] { return std::make_unique<StderrDialogs>(); });
}
IShell& TSystem::Shell() {
    return Made(parts_->shell, [] { return std::make_unique<HostShell>(); });
}
ISound& TSystem::Sound() {
    return Made(parts_->sound, [] { return CreateSystemSound(); });
}
IRegistry& TSystem::Registry() {
    return Made(parts_->registry, [] { return CreateDesktopRegistry(); });
}
TNamespace& TSystem::Namespace() {
    return parts_->names;
}
TNativeClasses& TSystem::NativeClasses() {
    return parts_->classes;
}

// The earlier clock is destroyed at once, so references obtained from Clock() before this call
// dangle. Giving null brings the default back at the next use. The other owned parts follow the
// same rule.
void TSystem::UseClock(std::unique_ptr<IClock> clock) {
    parts_->clock = std::move(clock);
}
// Only the address is kept, so the host must stay alive as long as Host() may be used.
void TSystem::UseHost(IHost& host) {
    parts_->host = &host;
}
void TSystem::UseDialogs(std::unique_ptr<IDialogs> dialogs) {
    parts_->dialogs = std::move(dialogs);
}
void TSystem::UseShell(std::unique_ptr<IShell> shell) {
    parts_->shell = std::move(shell);
}
void TSystem::UseSound(std::unique_ptr<ISound> sound) {
    parts_->sound = std::move(sound);
}
void TSystem::UseRegistry(std::unique_ptr<IRegistry> registry) {
    parts_->registry = std::move(registry);
}
