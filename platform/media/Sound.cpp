#include "Sound.h"

#include "SysUtils.h"
#include "System.h"
#include "WavDecoder.h"
#include "WinPath.h"

#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

namespace {

bool IsRegularFile(const std::string& hostPath) {
    struct stat st {};
    return ::stat(hostPath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

class SoundPlayer final : public ISound {
  public:
    explicit SoundPlayer(std::unique_ptr<ISoundOutput> output) : output_(std::move(output)) {}

    bool PlaySound(const char* name, unsigned flags) override {
        if (!name) {
            output_->Stop();
            return true;
        }
        // A request that cannot be played still ends the sound before it, as a new sound
        // would have.
        std::optional<PcmSound> sound;
        if (auto file = FindSoundFile(name)) sound = DecodeWavFile(*file);
        if (!sound) {
            output_->Stop();
            return false;
        }
        if (!output_->Play(std::make_shared<const PcmSound>(std::move(*sound)))) return false;
        if ((flags & SND_ASYNC) == 0) output_->WaitUntilDrained();
        return true;
    }

  private:
    std::unique_ptr<ISoundOutput> output_;
};

} // namespace

std::optional<std::string> FindSoundFile(const AnsiString& name) {
    if (auto host = HostPath(name); host && IsRegularFile(*host)) return host;
    if (ExtractFileExt(name).empty() && !name.empty() && name.back() != '\\') {
        if (auto host = HostPath(name + ".WAV"); host && IsRegularFile(*host)) return host;
    }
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

bool sndPlaySound(const char* name, unsigned flags) {
    return SoundService().PlaySound(name, flags);
}

ISound& SoundService() {
    return System().Sound();
}
