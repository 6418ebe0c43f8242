#pragma once
// The one clock of the program. Production reads the steady clock; tests install a
// virtual clock that moves only when the message loop waits for time to pass.
#include <cstdint>
#include <memory>

class IClock {
  public:
    virtual ~IClock() = default;
    // Milliseconds since an arbitrary origin; never goes backwards.
    virtual std::uint64_t NowMs() const = 0;
};

class VirtualClock final : public IClock {
  public:
    explicit VirtualClock(std::uint64_t startMs = 0) : now_(startMs) {}
    std::uint64_t NowMs() const override { return now_; }
    void Advance(std::uint64_t ms) { now_ += ms; }
    void AdvanceTo(std::uint64_t ms) {
        if (ms > now_) now_ = ms;
    }

  private:
    std::uint64_t now_;
};

// The installed clock; the steady clock unless a test installed another.
IClock& Clock();
// Installs a clock and returns the previous one (null when it was the built-in one).
std::unique_ptr<IClock> SetClock(std::unique_ptr<IClock> clock);
// The virtual clock when one is installed, else null.
VirtualClock* VirtualTime();

// Milliseconds as the system's 32-bit tick counter gives them: wraps every 49.7 days.
inline std::uint32_t GetTickCount() {
    return static_cast<std::uint32_t>(Clock().NowMs());
}
