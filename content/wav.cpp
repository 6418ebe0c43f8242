/*
 * Synthesizes mono sound in float buffers and turns the result into WAVE bytes. Generators fill a
 * buffer, the envelope and filters reshape it in place, and mix adds it into another one. Sums may
 * pass -1..1 on the way, since only pcm16 clamps, so a sound is normalized after its last mix,
 * then faded, before pcm16 feeds encodeWav.
 */
#include "wav.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace mkcd {

Sound::Sound(double seconds)
    : samples_(static_cast<std::size_t>(std::lround(seconds * kSampleRate)), 0.0f) {}

void Sound::mix(const Sound& other, double at, double gain) {
    const auto start = static_cast<std::size_t>(std::lround(at * kSampleRate));
    for (std::size_t i = 0; i < other.size() && start + i < size(); ++i)
        samples_[start + i] += static_cast<float>(other[i] * gain);
}

void Sound::scale(double gain) {
    for (float& s : samples_) s = static_cast<float>(s * gain);
}

void Sound::normalize(double peak) {
    float top = 0;
    for (float s : samples_) top = std::max(top, std::fabs(s));
    // Silence has no peak to scale from and stays as it is. A top of 2.0 with a peak of 0.8 gives
    // a gain of 0.4.
    if (top > 0) scale(peak / top);
}

void Sound::fadeEnds(double seconds) {
    // Capped at half the length so the two ramps never overlap. The default 0.004 s gives 88
    // samples, and the outermost ones become exactly 0.
    const auto n = std::min(size() / 2, static_cast<std::size_t>(seconds * kSampleRate));
    for (std::size_t i = 0; i < n; ++i) {
        const float k = static_cast<float>(i) / static_cast<float>(n);
        samples_[i] *= k;
        samples_[size() - 1 - i] *= k;
    }
}

std::vector<std::int16_t> Sound::pcm16() const {
    std::vector<std::int16_t> out(size());
    for (std::size_t i = 0; i < size(); ++i)
        out[i] =
            static_cast<std::int16_t>(std::lround(std::clamp(samples_[i], -1.0f, 1.0f) * 32767.0f));
    return out;
}

namespace {

void putTag(Bytes& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

} // namespace

Bytes encodeWav(std::span<const std::int16_t> samples) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    Bytes out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    // Counts what follows this field: the 44-byte header less 8, plus the data. One second has
    // 44100 data bytes, so 44136 here.
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1); // mono
    put32(out, kSampleRate);
    put32(out, kSampleRate * 2);
    put16(out, 2);
    put16(out, 16);
    putTag(out, "data");
    put32(out, dataBytes);
    for (std::int16_t s : samples) put16(out, static_cast<std::uint16_t>(s));
    return out;
}

double sine(double phase) {
    return std::sin(2 * std::numbers::pi * phase);
}
double square(double phase) {
    return phase - std::floor(phase) < 0.5 ? 1.0 : -1.0;
}
double saw(double phase) {
    return 2 * (phase - std::floor(phase)) - 1;
}
double triangle(double phase) {
    return 1 - 4 * std::fabs(phase - std::floor(phase) - 0.5);
}

Sound tone(double seconds, double startHz, double endHz, double (*wave)(double)) {
    Sound s(seconds);
    double phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(s.size());
        // An exponential glide sounds even to the ear, unlike a linear one.
        const double hz = startHz * std::pow(endHz / startHz, t);
        s[i] = static_cast<float>(wave(phase));
        // Phase adds up in cycles, sample by sample, so the wave stays continuous while the pitch
        // glides.
        phase += hz / kSampleRate;
    }
    return s;
}

Sound noise(double seconds, std::uint32_t seed) {
    Sound s(seconds);
    std::uint32_t state = seed * 2654435761u + 1;
    for (std::size_t i = 0; i < s.size(); ++i) {
        state = state * 1664525u + 1013904223u;
        // The top 24 bits give 0 to just under 2, shifted down to -1..1. The low bits of such a
        // generator repeat quickly, so they are dropped.
        s[i] = static_cast<float>(static_cast<double>(state >> 8) / (1 << 23) - 1.0);
    }
    return s;
}

void envelope(Sound& s, double attack, double hold, double decay) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        double g;
        // With an attack of 0 this branch is never taken, so nothing divides by zero.
        if (t < attack)
            g = t / attack;
        else if (t < attack + hold)
            g = 1;
        else
            g = std::exp(-(t - attack - hold) / decay);
        s[i] = static_cast<float>(s[i] * g);
    }
}

void lowPass(Sound& s, double cutoffHz) {
    // The share of the gap to the input that y closes per sample: about 0.13 at 500 Hz, nearer 1
    // for higher cutoffs.
    const double a = 1 - std::exp(-2 * std::numbers::pi * cutoffHz / kSampleRate);
    double y = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        y += a * (s[i] - y);
        s[i] = static_cast<float>(y);
    }
}

void highPass(Sound& s, double cutoffHz) {
    Sound low = s;
    lowPass(low, cutoffHz);
    for (std::size_t i = 0; i < s.size(); ++i) s[i] -= low[i];
}

Sound note(double seconds, double hz, double brightness) {
    Sound s(seconds);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        double v = 0, amp = 1;
        for (int h = 1; h <= 5; ++h) {
            // Upper harmonics die away faster, as in a struck or plucked string.
            v += amp * std::exp(-t * (2.0 + 3.0 * h)) * std::sin(2 * std::numbers::pi * hz * h * t);
            amp *= brightness;
        }
        s[i] = static_cast<float>(v);
    }
    // The decay constant is the whole length, so this envelope alone still leaves about 37% at the
    // end; the fade brings it to zero.
    envelope(s, 0.005, 0, seconds);
    s.fadeEnds(0.01);
    return s;
}

double noteHz(int midiNote) {
    return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0);
}

} // namespace mkcd
