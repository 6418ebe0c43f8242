#pragma once
// A player that plays nothing: it records each request with the time it came, and lets a
// waiting sound take the virtual time the test gave it.
#include "Sound.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

struct SoundCall {
    std::optional<AnsiString> Name; // nullopt for a stop
    unsigned Flags = 0;
    std::uint64_t TimeMs = 0; // Clock() when asked
};

class FakeSound final : public ISound {
  public:
    bool PlaySound(const char* name, unsigned flags) override;
    // Records the time of the beep; the sound playing goes on, as far as the calls tell.
    void Beep() override;
    const std::vector<std::uint64_t>& Beeps() const { return beeps_; }
    // Called with each name as it starts to play, before any of its time passes: what the
    // screen shows at the moment a sound begins.
    std::function<void(const char* name)> OnPlay;

    const std::vector<SoundCall>& Calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }

    // How long a sound lasts (default 0). Name is matched without regard to case, as the
    // full name given to PlaySound or as its file name alone ("BOTON.WAV"). A waiting
    // sound advances the virtual clock by its length, when a virtual clock is installed.
    void SetDuration(const AnsiString& name, std::uint64_t ms);
    // A sound that cannot be played: PlaySound answers false and nothing plays.
    void SetUnplayable(const AnsiString& name);

    // The sound heard now: the last one started, unless stopped, replaced or over.
    std::optional<AnsiString> Playing() const;

  private:
    std::optional<std::uint64_t> Lookup(const std::map<AnsiString, std::uint64_t>& table,
                                        const AnsiString& name) const;

    std::vector<SoundCall> calls_;
    std::vector<std::uint64_t> beeps_;
    std::map<AnsiString, std::uint64_t> durations_;
    std::map<AnsiString, std::uint64_t> unplayable_;
    std::optional<AnsiString> current_;
    std::uint64_t currentEnd_ = 0;
};
