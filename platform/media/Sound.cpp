#include "Sound.h"

#include "DriveFile.h"
#include "SysUtils.h"
#include "System.h"
#include "WavDecoder.h"
#include "WinPath.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <future>

namespace {

class SoundPlayer final : public ISound {
  public:
    explicit SoundPlayer(std::unique_ptr<ISoundOutput> output)
        : output_(std::move(output)),
          decoderLoaded_(std::async(std::launch::async, LoadWavDecoder)) {}

    bool PlaySound(const char* name, unsigned flags) override {
        if (!name) {
            output_->Stop();
            return true;
        }
        // A request that cannot be played still ends the sound before it, as a new sound
        // would have.
        std::optional<PcmSound> sound;
        if (auto found = FindSoundFile(name)) {
            if (auto file = OpenDriveFile(*found)) {
                decoderLoaded_.wait();
                sound = DecodeWav(*file);
            }
        }
        if (!sound) {
            output_->Stop();
            return false;
        }
        if (!output_->Play(std::make_shared<const PcmSound>(std::move(*sound)))) return false;
        if ((flags & SND_ASYNC) == 0) output_->WaitUntilDrained();
        return true;
    }

    void Beep() override {
        static const auto chime = std::make_shared<const PcmSound>(BeepSound());
        output_->Play(chime);
    }

  private:
    std::unique_ptr<ISoundOutput> output_;
    // The decoder's library is loaded on a thread of its own from the start, so that neither
    // the start nor the first sound loads it on the caller's thread: a sound that comes
    // sooner waits for that load.
    std::future<void> decoderLoaded_;
};

} // namespace

std::optional<AnsiString> FindSoundFile(const AnsiString& name) {
    if (FileExists(name)) return name;
    if (ExtractFileExt(name).empty() && !name.empty() && name.back() != '\\' &&
        FileExists(name + ".WAV"))
        return name + ".WAV";
    return std::nullopt;
}

std::unique_ptr<ISound> CreateSoundPlayer(std::unique_ptr<ISoundOutput> output) {
    return std::make_unique<SoundPlayer>(std::move(output));
}

std::unique_ptr<ISound> CreateSystemSound() {
    const char* ao = std::getenv("KYREL_AO");
    if (ao && std::strcmp(ao, "null") == 0) return CreateSoundPlayer(CreateNullSoundOutput());
    return CreateSoundPlayer(CreatePulseSoundOutput());
}

PcmSound BeepSound() {
    // Two partials a fifth apart, struck at once and dying away over a sixth of a second.
    constexpr int kRate = 44100;
    constexpr double kPi = 3.14159265358979323846;
    PcmSound s;
    s.Rate = kRate;
    s.Channels = 1;
    const int frames = kRate * 170 / 1000;
    s.Samples.resize(frames);
    for (int i = 0; i < frames; ++i) {
        const double t = double(i) / kRate;
        const double attack = std::min(1.0, i / (kRate * 0.004));
        const double decay = std::exp(-t * 22.0);
        const double v = 0.6 * std::sin(2 * kPi * 880 * t) + 0.3 * std::sin(2 * kPi * 1320 * t);
        s.Samples[i] = static_cast<std::int16_t>(v * attack * decay * 12000);
    }
    return s;
}

bool MessageBeep(unsigned) {
    SoundService().Beep();
    return true;
}

bool sndPlaySound(const char* name, unsigned flags) {
    return SoundService().PlaySound(name, flags);
}

ISound& SoundService() {
    return System().Sound();
}
