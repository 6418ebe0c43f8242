/*
 * Hands out an owned replacement clock while one is installed, else a built-in steady one.
 */
#include "Clock.h"

#include <chrono>

namespace {
class SteadyClock final : public IClock {
  public:
    std::uint64_t NowMs() const override {
        using namespace std::chrono;
        return static_cast<std::uint64_t>(
            duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }
};

SteadyClock steady;
std::unique_ptr<IClock> installed;
} // namespace

IClock& Clock() {
    return installed ? *installed : static_cast<IClock&>(steady);
}

// The caller owns the old clock; destroying it invalidates references Clock() gave out.
std::unique_ptr<IClock> SetClock(std::unique_ptr<IClock> clock) {
    auto previous = std::move(installed);
    installed = std::move(clock);
    return previous;
}

VirtualClock* VirtualTime() {
    // With nothing installed, the cast of null gives null.
    return dynamic_cast<VirtualClock*>(installed.get());
}
