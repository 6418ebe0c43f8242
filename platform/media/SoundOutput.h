#pragma once
// Where decoded sounds go: the desktop's sound server, nothing (headless runs), or a test's
// recorder. One sound at a time; the player above it keeps the rules of which plays when.
#include <cstdint>
#include <memory>
#include <vector>

// A whole decoded sound: interleaved signed 16-bit samples.
struct PcmSound {
    int Rate = 0;     // frames a second
    int Channels = 0; // samples a frame
    std::vector<std::int16_t> Samples;

    std::size_t Frames() const { return Channels > 0 ? Samples.size() / Channels : 0; }
    // Its length in milliseconds, rounded up so that a wait never ends early.
    std::uint64_t LengthMs() const {
        return Rate > 0 ? (static_cast<std::uint64_t>(Frames()) * 1000 + Rate - 1) / Rate : 0;
    }
};

class ISoundOutput {
  public:
    virtual ~ISoundOutput() = default;
    // Starts the sound at once, cutting the one playing. False when there is nothing to play
    // it on (no sound server): the sound is silence.
    virtual bool Play(std::shared_ptr<const PcmSound> sound) = 0;
    // Cuts the sound playing, if any.
    virtual void Stop() = 0;
    // Returns when the last sound started has been heard out, or at once when it was cut.
    virtual void WaitUntilDrained() = 0;
};

// An output that plays nothing but keeps time: a sound lasts as long as it would be heard,
// so a waiting sound holds the program as long as on a machine with a speaker.
std::unique_ptr<ISoundOutput> CreateNullSoundOutput();

// The desktop's sound server (PulseAudio, or PipeWire's server of the same protocol). It
// loads libpulse and connects on threads of its own as soon as it is made, so the first
// sound finds the server and a stream ready. A machine without a server, or without
// libpulse, gets silence, and no messages.
std::unique_ptr<ISoundOutput> CreatePulseSoundOutput();
