#pragma once
// An output that plays nothing and records what it was given: each sound started (and the
// one it cut), each stop and each wait for the end. Without time of its own: a sound plays
// until it is cut, stopped or waited for.
#include "SoundOutput.h"

#include <memory>
#include <vector>

struct SoundOutputEvent {
    enum Kind { Played, Stopped, Waited };
    Kind What;
    std::shared_ptr<const PcmSound> Sound; // Played: the sound started; else the one playing
    bool Cut = false; // Played, Stopped: a sound was still playing and ended here
};

class FakeSoundOutput final : public ISoundOutput {
  public:
    bool Play(std::shared_ptr<const PcmSound> sound) override;
    void Stop() override;
    void WaitUntilDrained() override;

    // Without a device every sound is refused (and silence).
    void SetNoDevice(bool none) { noDevice_ = none; }
    const std::vector<SoundOutputEvent>& Events() const { return events_; }
    void ClearEvents() { events_.clear(); }
    // The sound heard now, or null.
    const PcmSound* Playing() const { return playing_.get(); }

  private:
    std::vector<SoundOutputEvent> events_;
    std::shared_ptr<const PcmSound> playing_;
    bool noDevice_ = false;
};
