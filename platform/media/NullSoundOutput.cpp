#include "SoundOutput.h"

#include <chrono>
#include <thread>

namespace {

class NullSoundOutput final : public ISoundOutput {
  public:
    bool Play(std::shared_ptr<const PcmSound> sound) override {
        end_ = Clock::now() + std::chrono::milliseconds(sound ? sound->LengthMs() : 0);
        return true;
    }
    void Stop() override { end_ = Clock::now(); }
    // Only the thread that plays waits, so nothing can cut the sound during the wait.
    void WaitUntilDrained() override { std::this_thread::sleep_until(end_); }

  private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point end_ = Clock::now();
};

} // namespace

std::unique_ptr<ISoundOutput> CreateNullSoundOutput() {
    return std::make_unique<NullSoundOutput>();
}
