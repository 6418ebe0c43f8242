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
    std::uint64_t NowMs() const override {
        std::uint64_t now = now_;
        now_ += msPerReading_;
        return now;
    }
    void Advance(std::uint64_t ms) { now_ += ms; }
    void AdvanceTo(std::uint64_t ms) {
        if (ms > now_) now_ = ms;
    }
    // A busy machine: every reading finds the clock this much further on, so no two
    // readings of one handler agree. 0 (the default) stops time between waits.
    void SetMsPerReading(std::uint64_t ms) { msPerReading_ = ms; }

  private:
    mutable std::uint64_t now_;
    std::uint64_t msPerReading_ = 0;
};

// The system's clock (System.h): the steady clock in the program.
IClock& Clock();
// The system's clock when it is a virtual one, else null.
VirtualClock* VirtualTime();

// Milliseconds as the system's 32-bit tick counter gives them: wraps every 49.7 days.
inline std::uint32_t GetTickCount() {
    return static_cast<std::uint32_t>(Clock().NowMs());
}
