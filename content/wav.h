#pragma once

#include "cdtree.h"

#include <cstdint>
#include <span>
#include <vector>

namespace mkcd {

constexpr int kSampleRate = 22050;

// A mono sound as floating-point samples in -1..1 at kSampleRate, with the small set of
// operations the CD's effects and tunes are built from.
class Sound {
  public:
    explicit Sound(double seconds);

    std::size_t size() const { return samples_.size(); }
    double seconds() const { return static_cast<double>(samples_.size()) / kSampleRate; }
    float& operator[](std::size_t i) { return samples_[i]; }
    float operator[](std::size_t i) const { return samples_[i]; }

    // Adds `other` starting at `at` seconds, scaled by `gain`; what runs past the end is cut.
    void mix(const Sound& other, double at, double gain = 1.0);
    void scale(double gain);
    // Peak to `peak`, so that every effect is about as loud as the others.
    void normalize(double peak);
    // Short fades against clicks at the ends.
    void fadeEnds(double seconds = 0.004);

    std::vector<std::int16_t> pcm16() const;

  private:
    std::vector<float> samples_;
};

// A PCM WAVE file: 16-bit mono at kSampleRate.
Bytes encodeWav(std::span<const std::int16_t> samples);

// Building blocks. Every generator is a pure function of its arguments and of `seed`, so the
// sounds come out the same on every build.
Sound tone(double seconds, double startHz, double endHz, double (*wave)(double phase));
Sound noise(double seconds, std::uint32_t seed);
double sine(double phase);
double square(double phase);
double triangle(double phase);
double saw(double phase);
// Attack, hold at full level, then an exponential decay with the given time constant.
void envelope(Sound& s, double attack, double hold, double decay);
void lowPass(Sound& s, double cutoffHz);
void highPass(Sound& s, double cutoffHz);
// A soft plucked note: a few harmonics with an envelope, for tunes.
Sound note(double seconds, double hz, double brightness = 0.5);
double noteHz(int midiNote);

} // namespace mkcd
