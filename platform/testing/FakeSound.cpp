/*
 * A started sound is only a name and an end time on Clock(), so nothing has to run when it ends:
 * Playing compares that time with now. Both tables hold upper-case keys, which Lookup relies on.
 */
#include "FakeSound.h"

#include "Clock.h"
#include "SysUtils.h"

std::optional<std::uint64_t> FakeSound::Lookup(const std::map<AnsiString, std::uint64_t>& table,
                                               const AnsiString& name) const {
    if (auto it = table.find(AnsiUpperCase(name)); it != table.end()) return it->second;
    // The name as given wins; the bare file name is tried only after it.
    if (auto it = table.find(AnsiUpperCase(ExtractFileName(name))); it != table.end())
        return it->second;
    return std::nullopt;
}

bool FakeSound::PlaySound(const char* name, unsigned flags) {
    std::uint64_t now = Clock().NowMs();
    calls_.push_back({name ? std::optional<AnsiString>(name) : std::nullopt, flags, now});
    // The earlier sound ends even if the new one proves unplayable.
    current_.reset();
    if (!name) return true;
    if (Lookup(unplayable_, name)) return false;
    std::uint64_t length = Lookup(durations_, name).value_or(0);
    current_ = name;
    currentEnd_ = now + length;
    if (OnPlay) OnPlay(name);
    // Comes after OnPlay, which still sees the starting time. Started at 1000 with length 300, a
    // waiting sound returns at 1300, and Playing is then already nullopt.
    if ((flags & SND_ASYNC) == 0) {
        if (VirtualClock* clock = VirtualTime()) clock->Advance(length);
    }
    return true;
}

void FakeSound::SetDuration(const AnsiString& name, std::uint64_t ms) {
    durations_[AnsiUpperCase(name)] = ms;
}

void FakeSound::SetUnplayable(const AnsiString& name) {
    unplayable_[AnsiUpperCase(name)] = 0;
}

std::optional<AnsiString> FakeSound::Playing() const {
    if (current_ && Clock().NowMs() < currentEnd_) return current_;
    return std::nullopt;
}

void FakeSound::Beep() {
    beeps_.push_back(Clock().NowMs());
}
