/*
 * Decodes a wave file on a drive into one block of 16-bit samples. DecodeWav hands libsndfile a
 * set of callbacks and a Cursor; the library pulls bytes through them from the drive file, so no
 * host path is needed. The cursor holds the only read position, which Seek sets, Read advances and
 * Tell reports.
 */
#include "WavDecoder.h"

#include "DriveFile.h"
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

// The decoder reads the drive's file through a cursor of its own.
struct Cursor {
    IDriveFile& file;
    sf_count_t at = 0;
};

sf_count_t Length(void* c) {
    return static_cast<sf_count_t>(static_cast<Cursor*>(c)->file.Size());
}

sf_count_t Seek(sf_count_t offset, int whence, void* c) {
    auto& cursor = *static_cast<Cursor*>(c);
    // An offset from the end is negative: -8 in a file of 100 bytes lands on 92. A target before
    // the start is refused and leaves the position alone.
    const sf_count_t base = whence == SEEK_CUR ? cursor.at : whence == SEEK_END ? Length(c) : 0;
    if (base + offset < 0) return -1;
    cursor.at = base + offset;
    return cursor.at;
}

sf_count_t Read(void* into, sf_count_t count, void* c) {
    auto& cursor = *static_cast<Cursor*>(c);
    if (count <= 0) return 0;
    const long long got = cursor.file.Read(static_cast<std::uint64_t>(cursor.at), into,
                                           static_cast<std::size_t>(count));
    // A read error is reported as 0 bytes, the same as the end of the file, and the position stays
    // put.
    if (got <= 0) return 0;
    cursor.at += got;
    return got;
}

sf_count_t Write(const void*, sf_count_t, void*) {
    return 0;
}

sf_count_t Tell(void* c) {
    return static_cast<Cursor*>(c)->at;
}

} // namespace

void LoadWavDecoder() {
    SndFile();
}

std::optional<PcmSound> DecodeWav(IDriveFile& drive) {
    const SndFileApi* sf = SndFile();
    if (!sf) return std::nullopt;
    SF_INFO info{};
    Cursor cursor{drive};
    SF_VIRTUAL_IO io{Length, Seek, Read, Write, Tell};
    // The cursor is declared before the handle, so the handle is closed first, while the cursor
    // its callbacks use still exists.
    SndFilePtr file(sf->open_virtual(&io, SFM_READ, &info, &cursor), SndFileCloser{sf});
    if (!file || !IsWave(info) || info.channels <= 0 || info.samplerate <= 0) return std::nullopt;

    PcmSound sound;
    sound.Rate = info.samplerate;
    sound.Channels = info.channels;
    // The header's frame count is only a hint: a file cut short holds fewer, so read in
    // blocks until the decoder has no more.
    constexpr sf_count_t kBlock = 4096;
    // A reservation only; a count of 2^26 frames or more is not believed enough to allocate for.
    if (info.frames > 0 && info.frames < (sf_count_t{1} << 26))
        sound.Samples.reserve(static_cast<std::size_t>(info.frames) * info.channels);
    for (;;) {
        const std::size_t at = sound.Samples.size();
        sound.Samples.resize(at + static_cast<std::size_t>(kBlock) * info.channels);
        const sf_count_t got = sf->readf_short(file.get(), sound.Samples.data() + at, kBlock);
        // Trims the block to what was decoded. A sound of 10000 frames comes as 4096, 4096 and
        // 1808, and the short block ends the loop.
        sound.Samples.resize(at + static_cast<std::size_t>(got > 0 ? got : 0) * info.channels);
        if (got < kBlock) break;
    }
    if (sound.Frames() == 0) return std::nullopt;
    return sound;
}
