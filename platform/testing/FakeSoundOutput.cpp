/*
 * The sound in playing_ is the only playback state, and each event is recorded before it changes.
 * A refused Play records nothing and leaves it alone.
 */
#include "FakeSoundOutput.h"

bool FakeSoundOutput::Play(std::shared_ptr<const PcmSound> sound) {
    if (noDevice_) return false;
    events_.push_back({SoundOutputEvent::Played, sound, playing_ != nullptr});
    playing_ = std::move(sound);
    return true;
}

void FakeSoundOutput::Stop() {
    events_.push_back({SoundOutputEvent::Stopped, playing_, playing_ != nullptr});
    playing_.reset();
}

void FakeSoundOutput::WaitUntilDrained() {
    events_.push_back({SoundOutputEvent::Waited, playing_, false});
    playing_.reset();
}
