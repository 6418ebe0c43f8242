#include "sounds.h"

#include "generate.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace mkcd {

namespace {

// A struck metal part: a few inharmonic partials ringing out.
Sound metalRing(double seconds, double baseHz, double decay) {
    Sound s(seconds);
    const double ratios[] = {1.0, 1.59, 2.62, 3.91};
    const double gains[] = {1.0, 0.6, 0.35, 0.2};
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        double v = 0;
        for (int k = 0; k < 4; ++k)
            v += gains[k] * std::exp(-t * (1 + k) / decay) *
                 std::sin(2 * std::numbers::pi * baseHz * ratios[k] * t);
        s[i] = static_cast<float>(v);
    }
    return s;
}

Sound click(double seconds, std::uint32_t seed, double highHz, double decay) {
    Sound n = noise(seconds, seed);
    highPass(n, highHz);
    envelope(n, 0.0005, 0.001, decay);
    return n;
}

} // namespace

Sound leverClunk() {
    Sound out(0.5);
    // A light ratchet as the lever travels, then the heavy thump as it hits its stop.
    for (int i = 0; i < 3; ++i) out.mix(click(0.03, 11 + i, 2500, 0.004), i * 0.025, 0.12);
    Sound thump = tone(0.25, 120, 45, sine);
    envelope(thump, 0.002, 0.015, 0.07);
    out.mix(thump, 0.08, 1.0);
    Sound body = noise(0.2, 17);
    lowPass(body, 500);
    envelope(body, 0.001, 0.008, 0.04);
    out.mix(body, 0.08, 3.0);
    out.mix(metalRing(0.4, 640, 0.12), 0.08, 0.12);
    out.normalize(0.85);
    out.fadeEnds();
    return out;
}

Sound buttonClick() {
    Sound out(0.09);
    out.mix(click(0.03, 23, 1800, 0.003), 0, 1.0);
    Sound blip = tone(0.02, 2300, 1900, sine);
    envelope(blip, 0.0005, 0, 0.004);
    out.mix(blip, 0, 0.5);
    // The cap springs back.
    out.mix(click(0.03, 29, 2600, 0.002), 0.045, 0.45);
    out.normalize(0.7);
    out.fadeEnds(0.002);
    return out;
}

Sound letterTone() {
    Sound out(0.3);
    Sound rise = tone(0.26, 520, 1040, triangle);
    envelope(rise, 0.01, 0.12, 0.06);
    out.mix(rise, 0, 0.8);
    Sound sparkle = tone(0.26, 1040, 2080, square);
    lowPass(sparkle, 3000);
    envelope(sparkle, 0.02, 0.1, 0.05);
    out.mix(sparkle, 0.02, 0.12);
    out.normalize(0.7);
    out.fadeEnds();
    return out;
}

Sound errorBuzz() {
    Sound out(0.5);
    for (int i = 0; i < 2; ++i) {
        Sound a = tone(0.17, 110, 104, square);
        Sound b = tone(0.17, 116.5, 110, saw);
        a.mix(b, 0, 0.7);
        lowPass(a, 1800);
        envelope(a, 0.005, 0.12, 0.02);
        a.fadeEnds(0.005);
        out.mix(a, i * 0.22, 1.0);
    }
    // Square waves sound far louder than their peak says; this keeps the buzz in line with the
    // other effects.
    out.normalize(0.45);
    out.fadeEnds();
    return out;
}

Sound farewellJingle() {
    Sound out(2.1);
    // Three falling notes, then a warm closing chord that rings out.
    const int melody[] = {79, 76, 72};
    for (int i = 0; i < 3; ++i) out.mix(note(0.5, noteHz(melody[i]), 0.45), i * 0.22, 0.6);
    for (int n : {60, 64, 67, 72}) out.mix(note(1.35, noteHz(n), 0.35), 0.72, 0.32);
    out.mix(note(1.2, noteHz(84), 0.2), 0.8, 0.18);
    // A soft echo, as in a large cabin.
    Sound echo = out;
    out.mix(echo, 0.18, 0.25);
    out.normalize(0.8);
    out.fadeEnds(0.03);
    return out;
}

Sound cabinTune(double seconds) {
    Sound out(seconds);
    const double beat = 0.25;
    // A cheerful melody in C, one note per beat (0 is a rest), and the bass under it.
    const int melody[] = {72, 76, 79, 76, 74, 77, 81, 77, 72, 76, 79, 84, 83, 79, 74, 0,
                          76, 79, 84, 79, 77, 81, 84, 81, 79, 76, 74, 71, 72, 0,  72, 0};
    const int bass[] = {48, 53, 48, 55};
    const int steps = static_cast<int>(seconds / beat);
    for (int i = 0; i < steps; ++i) {
        const int m = melody[i % 32];
        if (m) out.mix(note(beat * 1.8, noteHz(m), 0.5), i * beat, 0.35);
        if (i % 4 == 0) out.mix(note(beat * 4, noteHz(bass[(i / 4) % 4]), 0.3), i * beat, 0.45);
        if (i % 2 == 1) {
            Sound hat = noise(0.05, 100 + static_cast<std::uint32_t>(i));
            highPass(hat, 6000);
            envelope(hat, 0.001, 0, 0.012);
            out.mix(hat, i * beat, 0.12);
        }
    }
    out.normalize(0.8);
    out.fadeEnds(0.2);
    return out;
}

void writeSounds(const CdTree& cd) {
    const std::pair<const char*, Sound> sounds[] = {
        {"SND\\PALANCA.WAV", leverClunk()},    {"SND\\BOTON.WAV", buttonClick()},
        {"SND\\LETRAS.WAV", letterTone()},     {"SND\\FALLO.WAV", errorBuzz()},
        {"SND\\MATANE.WAV", farewellJingle()},
    };
    for (const auto& [name, sound] : sounds) cd.write(name, encodeWav(sound.pcm16()));
}

} // namespace mkcd
