#pragma once
// Wave files as the sounds of a CD come: PCM of 8 to 32 bits, IMA and Microsoft ADPCM,
// mu-law and A-law, decoded whole to 16-bit samples.
#include "SoundOutput.h"

#include <optional>

class IDriveFile;

// Loads the decoding library now, as the first decoding would otherwise: the player calls it
// on a thread of its own, ahead of the first sound. A decoding that comes meanwhile waits for
// that load; the library is never loaded twice.
void LoadWavDecoder();

// The sound in a wave file of a drive, read as the decoder asks for it; nullopt when it is
// not a wave file, or holds no frame that decodes, or when the decoding library cannot be
// loaded. A file cut short gives the frames that are there.
std::optional<PcmSound> DecodeWav(IDriveFile& file);
