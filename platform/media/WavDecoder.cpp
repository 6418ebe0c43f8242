#include "WavDecoder.h"

#include "SndFile.h"

namespace {

struct SndFileCloser {
    const SndFileApi* sf;
    void operator()(SNDFILE* f) const { sf->close(f); }
};
using SndFilePtr = std::unique_ptr<SNDFILE, SndFileCloser>;

// The system's player takes wave files only; libsndfile would read many more containers.
bool IsWave(const SF_INFO& info) {
    const int container = info.format & SF_FORMAT_TYPEMASK;
    return container == SF_FORMAT_WAV || container == SF_FORMAT_WAVEX;
}

} // namespace

void LoadWavDecoder() {
    SndFile();
}

std::optional<PcmSound> DecodeWavFile(const std::string& hostPath) {
    const SndFileApi* sf = SndFile();
    if (!sf) return std::nullopt;
    SF_INFO info{};
    SndFilePtr file(sf->open(hostPath.c_str(), SFM_READ, &info), SndFileCloser{sf});
    if (!file || !IsWave(info) || info.channels <= 0 || info.samplerate <= 0) return std::nullopt;

    PcmSound sound;
    sound.Rate = info.samplerate;
    sound.Channels = info.channels;
    // The header's frame count is only a hint: a file cut short holds fewer, so read in
    // blocks until the decoder has no more.
    constexpr sf_count_t kBlock = 4096;
    if (info.frames > 0 && info.frames < (sf_count_t{1} << 26))
        sound.Samples.reserve(static_cast<std::size_t>(info.frames) * info.channels);
    for (;;) {
        const std::size_t at = sound.Samples.size();
        sound.Samples.resize(at + static_cast<std::size_t>(kBlock) * info.channels);
        const sf_count_t got = sf->readf_short(file.get(), sound.Samples.data() + at, kBlock);
        sound.Samples.resize(at + static_cast<std::size_t>(got > 0 ? got : 0) * info.channels);
        if (got < kBlock) break;
    }
    if (sound.Frames() == 0) return std::nullopt;
    return sound;
}
