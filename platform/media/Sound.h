#pragma once
// Sound effects with the system's sndPlaySound rules: one sound at a time, a new one
// replacing the one playing; asynchronous (returns at once) or waiting until the sound has
// ended; a null name stops; a file that is missing or cannot be played is silence.
#include "SoundOutput.h"
#include "Types.h"

#include <memory>
#include <optional>
#include <string>

constexpr unsigned SND_SYNC = 0x0000;
constexpr unsigned SND_ASYNC = 0x0001;
constexpr unsigned SND_NODEFAULT = 0x0002;

class ISound {
  public:
    virtual ~ISound() = default;
    // Name: a Windows path, or null to stop. True when the sound played (or, for a stop,
    // always).
    virtual bool PlaySound(const char* name, unsigned flags) = 0;
    // The system's default beep: a short chime, asynchronous, in place of any sound playing.
    virtual void Beep() = 0;
};

bool sndPlaySound(const char* name, unsigned flags);
// The default beep whatever the type asked for; true, as the system answers.
bool MessageBeep(unsigned type);
// The chime the default beep plays.
PcmSound BeepSound();

// The system's player (System.h): in the program the one of CreateSystemSound, made at
// start, so that the decoding library and the sound server's connection are ready for the
// first sound.
ISound& SoundService();

// The file a sound name plays, as a Windows path: the file itself or, for a name without
// extension that names no file, the same name with ".WAV", as the system's player tries it.
std::optional<AnsiString> FindSoundFile(const AnsiString& name);

// The player over an output: it finds and decodes the wave file and keeps the rules above.
// Made, it loads the decoder's library on a thread of its own.
std::unique_ptr<ISound> CreateSoundPlayer(std::unique_ptr<ISoundOutput> output);
// The player on the desktop's sound server, or, with $KYREL_AO set to "null" (headless runs),
// on an output that plays nothing but keeps time.
std::unique_ptr<ISound> CreateSystemSound();
