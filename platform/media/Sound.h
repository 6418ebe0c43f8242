#pragma once
// Sound effects with the system's sndPlaySound rules: one sound at a time, a new one
// replacing the one playing; asynchronous (returns at once) or waiting until the sound has
// ended; a null name stops; a file that is missing or cannot be played is silence.
#include "Types.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

constexpr unsigned SND_SYNC = 0x0000;
constexpr unsigned SND_ASYNC = 0x0001;
constexpr unsigned SND_NODEFAULT = 0x0002;

class ISound {
  public:
    virtual ~ISound() = default;
    // Name: a Windows path, or null to stop. True when the sound played (or, for a stop,
    // always).
    virtual bool PlaySound(const char* name, unsigned flags) = 0;
};

bool sndPlaySound(const char* name, unsigned flags);

// The system's player (System.h).
ISound& SoundService();
// The host's player, for the program's system.
std::unique_ptr<ISound> CreateHostSound();

// The host file a sound name plays: the file itself or, for a name without extension that
// names no file, the same name with ".WAV", as the system's player tries it.
std::optional<std::string> FindSoundFile(const AnsiString& name);

// The player on one libmpv handle, made on first use, without video, terminal or
// configuration files, falling back to no output when the machine has no sound device.
// $KYREL_AO, when set, chooses the audio output ("null" for headless runs); Options are
// further mpv options (name, value), applied last.
using MpvOptions = std::vector<std::pair<std::string, std::string>>;
std::unique_ptr<ISound> CreateMpvSound(MpvOptions options = {});
