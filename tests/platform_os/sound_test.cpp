// Sounds: the player's rules on a recording output, the wave formats it decodes, the null
// output's timing, a machine without a sound server or without libpulse, and the test player.
#include "Clock.h"
#include "DriveFile.h"
#include "Sound.h"
#include "SysUtils.h"
#include "WavDecoder.h"
#include "testing/FakeSound.h"
#include "testing/FakeSoundOutput.h"
#include "testing/Fixtures.h"
#include "testing/Harness.h"
#include "testing/NamespaceGuard.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/wait.h>

namespace {

// A mono 16-bit PCM wave of Ms milliseconds of a quiet tone.
std::string Wave(int ms) {
    const std::uint32_t rate = 8000, samples = rate * ms / 1000, data = samples * 2;
    std::string w;
    auto u32 = [&](std::uint32_t v) { w.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { w.append(reinterpret_cast<const char*>(&v), 2); };
    w += "RIFF";
    u32(36 + data);
    w += "WAVEfmt ";
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    w += "data";
    u32(data);
    for (std::uint32_t i = 0; i < samples; ++i) u16(static_cast<std::uint16_t>((i % 16) * 64));
    return w;
}

// A 440 Hz tone at 8000 Hz, loud enough that every format's coding error is small beside it.
std::vector<std::int16_t> Tone(int frames, int channels) {
    std::vector<std::int16_t> samples;
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            samples.push_back(static_cast<std::int16_t>(
                8000 * std::sin(2 * 3.14159265358979 * 440 * i / 8000 + c)));
    return samples;
}

// Writes Samples with libsndfile in Format (container | encoding).
void WriteSound(const std::string& path, int format, int channels,
                const std::vector<std::int16_t>& samples) {
    SF_INFO info{};
    info.samplerate = 8000;
    info.channels = channels;
    info.format = format;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
    EXPECT_EQ(sf_writef_short(f, samples.data(), samples.size() / channels),
              static_cast<sf_count_t>(samples.size() / channels));
    sf_close(f);
}

bool LibpulseLoaded() {
    return LibraryLoaded({"libpulse.so.0", "libpulse.so"});
}

// The root mean square of the difference, as a share of the tone's amplitude.
double Error(const std::vector<std::int16_t>& got, const std::vector<std::int16_t>& want) {
    double sum = 0;
    for (std::size_t i = 0; i < want.size(); ++i) sum += std::pow(got[i] - want[i], 2);
    return std::sqrt(sum / want.size()) / 8000;
}

class SoundPlayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        tree_.Write("Snd/boton.wav", Wave(60));
        tree_.Write("Snd/largo.wav", Wave(500));
        tree_.Write("Snd/Roto.WAV", "RIFF....not a wave at all");
        tree_.Folder("Snd/CARPETA.WAV");
        DriveMap().Map('E', tree_.Root());
    }

    // A player on the sound server where none can be reached: it answers at once, prints
    // nothing, and a waiting sound does not wait for ever.
    void ExpectSilentAndQuiet() {
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        {
            auto player = CreateSoundPlayer(CreatePulseSoundOutput());
            EXPECT_FALSE(player->PlaySound("E:\\SND\\BOTON.WAV", SND_SYNC));
            EXPECT_FALSE(player->PlaySound("E:\\SND\\BOTON.WAV", SND_ASYNC));
            EXPECT_TRUE(player->PlaySound(nullptr, 0));
            EXPECT_FALSE(player->PlaySound("E:\\SND\\BOTON.WAV", SND_SYNC));
        }
        // Made and dropped at once, while its start is still on its way on its thread.
        for (int i = 0; i < 20; ++i) CreatePulseSoundOutput();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }

    std::vector<SoundOutputEvent::Kind> Kinds() const {
        std::vector<SoundOutputEvent::Kind> kinds;
        for (const auto& e : output_->Events()) kinds.push_back(e.What);
        return kinds;
    }

    NamespaceGuard guard_;
    TempFolder tree_;
    FakeSoundOutput* output_ = new FakeSoundOutput;
    std::unique_ptr<ISound> player_ = CreateSoundPlayer(std::unique_ptr<ISoundOutput>(output_));
};

using Kind = SoundOutputEvent::Kind;

TEST_F(SoundPlayerTest, WaitsOnlyWhenAsked) {
    EXPECT_TRUE(player_->PlaySound("E:\\SND\\BOTON.WAV", SND_SYNC | SND_NODEFAULT));
    EXPECT_EQ(Kinds(), (std::vector{Kind::Played, Kind::Waited}));
    EXPECT_EQ(output_->Events()[0].Sound->Frames(), 480u);
    EXPECT_EQ(output_->Events()[0].Sound->Rate, 8000);
    EXPECT_EQ(output_->Playing(), nullptr);

    output_->ClearEvents();
    EXPECT_TRUE(player_->PlaySound("E:\\SND\\BOTON.WAV", SND_ASYNC | SND_NODEFAULT));
    EXPECT_EQ(Kinds(), (std::vector{Kind::Played}));
    EXPECT_NE(output_->Playing(), nullptr); // plays on after the call
}

TEST_F(SoundPlayerTest, ANewSoundCutsTheOneplayingAndNullStops) {
    EXPECT_TRUE(player_->PlaySound("E:\\SND\\LARGO.WAV", SND_ASYNC));
    EXPECT_TRUE(player_->PlaySound("E:\\SND\\BOTON.WAV", SND_ASYNC));
    EXPECT_TRUE(player_->PlaySound(nullptr, SND_NODEFAULT));
    EXPECT_TRUE(player_->PlaySound(nullptr, SND_NODEFAULT)); // nothing left to stop
    EXPECT_EQ(Kinds(), (std::vector{Kind::Played, Kind::Played, Kind::Stopped, Kind::Stopped}));
    const auto& e = output_->Events();
    EXPECT_FALSE(e[0].Cut);
    EXPECT_TRUE(e[1].Cut);
    EXPECT_EQ(e[1].Sound->Frames(), 480u);
    EXPECT_TRUE(e[2].Cut);
    EXPECT_EQ(e[2].Sound, e[1].Sound);
    EXPECT_FALSE(e[3].Cut);
    EXPECT_EQ(output_->Playing(), nullptr);
}

TEST_F(SoundPlayerTest, WhatCannotBePlayedIsSilenceAndEndsTheSoundBefore) {
    // Written by libsndfile, but not a wave file.
    WriteSound(tree_.Path("Snd/aiff.wav"), SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1, Tone(100, 1));
    // A header and no samples.
    WriteSound(tree_.Path("Snd/vacio.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, {});
    tree_.Write("Snd/cabecera.wav", Wave(60).substr(0, 30)); // cut inside the header
    for (const char* name :
         {"E:\\SND\\NADA.WAV", "E:\\SND\\ROTO.WAV", "E:\\SND\\CARPETA.WAV", "E:\\SND\\AIFF.WAV",
          "E:\\SND\\VACIO.WAV", "E:\\SND\\CABECERA.WAV", "Q:\\SND\\BOTON.WAV", "E:\\SND", ""}) {
        for (unsigned flags : {SND_SYNC | SND_NODEFAULT, SND_ASYNC | SND_NODEFAULT}) {
            SCOPED_TRACE(std::string(name) + (flags & SND_ASYNC ? " async" : " waiting"));
            ASSERT_TRUE(player_->PlaySound("E:\\SND\\LARGO.WAV", SND_ASYNC));
            output_->ClearEvents();
            EXPECT_FALSE(player_->PlaySound(name, flags));
            EXPECT_EQ(Kinds(), (std::vector{Kind::Stopped}));
            EXPECT_TRUE(output_->Events()[0].Cut);
        }
    }
    EXPECT_TRUE(player_->PlaySound("E:\\SND\\BOTON.WAV", SND_SYNC)); // the player still works
}

TEST_F(SoundPlayerTest, WithoutADeviceSoundsAreSilence) {
    output_->SetNoDevice(true);
    EXPECT_FALSE(player_->PlaySound("E:\\SND\\BOTON.WAV", SND_SYNC));
    EXPECT_FALSE(player_->PlaySound("E:\\SND\\BOTON.WAV", SND_ASYNC));
    EXPECT_TRUE(player_->PlaySound(nullptr, 0));
    EXPECT_EQ(Kinds(), (std::vector{Kind::Stopped})); // and no wait for a sound never started
}

TEST_F(SoundPlayerTest, ANameWithoutExtensionIsTriedWithWav) {
    EXPECT_TRUE(player_->PlaySound("E:\\SND\\BOTON", SND_SYNC | SND_NODEFAULT));
    EXPECT_EQ(FindSoundFile("E:\\SND\\BOTON"), "E:\\SND\\BOTON.WAV");
    EXPECT_EQ(FindSoundFile("E:\\SND\\BOTON.MP3"), std::nullopt);
    EXPECT_EQ(FindSoundFile("E:\\SND\\"), std::nullopt);
    tree_.Write("Snd/Boton", "an extensionless file is played as it is");
    EXPECT_EQ(FindSoundFile("E:\\SND\\BOTON"), "E:\\SND\\BOTON");
}

TEST_F(SoundPlayerTest, AFileCutShortPlaysTheFramesItHolds) {
    // 200 of its 480 frames, and half of the next: the data chunk still claims all 480.
    tree_.Write("Snd/corto.wav", Wave(60).substr(0, 44 + 200 * 2 + 1));
    EXPECT_TRUE(player_->PlaySound("E:\\SND\\CORTO.WAV", SND_SYNC));
    ASSERT_EQ(Kinds(), (std::vector{Kind::Played, Kind::Waited}));
    const PcmSound& sound = *output_->Events()[0].Sound;
    ASSERT_EQ(sound.Frames(), 200u);
    EXPECT_EQ(sound.Samples[199], (199 % 16) * 64);
}

struct Encoding {
    const char* Name;
    int Format;
    int Channels;
    // The ADPCM encodings pad their last block with silence: whole blocks of 505 (IMA) or
    // 500 (Microsoft) frames decode to exactly what was written.
    int Frames;
    double MaxError; // of the tone's amplitude
};

class WavDecoderTest : public ::testing::TestWithParam<Encoding> {};

TEST_P(WavDecoderTest, DecodesTheWholeSound) {
    const Encoding& e = GetParam();
    NamespaceGuard guard;
    TempFolder tree;
    const auto tone = Tone(e.Frames, e.Channels);
    WriteSound(tree.Path("tono.wav"), SF_FORMAT_WAV | e.Format, e.Channels, tone);
    DriveMap().Map('E', tree.Root());
    auto file = OpenDriveFile("E:\\TONO.WAV");
    ASSERT_TRUE(file);
    auto sound = DecodeWav(*file);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->Rate, 8000);
    EXPECT_EQ(sound->Channels, e.Channels);
    ASSERT_EQ(sound->Frames(), static_cast<std::size_t>(e.Frames));
    EXPECT_EQ(sound->LengthMs(), static_cast<std::uint64_t>(e.Frames / 8));
    EXPECT_LT(Error(sound->Samples, tone), e.MaxError);
}

INSTANTIATE_TEST_SUITE_P(Formats, WavDecoderTest,
                         ::testing::Values(Encoding{"Pcm16", SF_FORMAT_PCM_16, 1, 4000, 1e-9},
                                           Encoding{"Pcm8", SF_FORMAT_PCM_U8, 1, 4000, 0.02},
                                           Encoding{"Float", SF_FORMAT_FLOAT, 1, 4000, 0.001},
                                           Encoding{"MuLaw", SF_FORMAT_ULAW, 1, 4000, 0.02},
                                           Encoding{"ALaw", SF_FORMAT_ALAW, 1, 4000, 0.02},
                                           Encoding{"ImaAdpcm", SF_FORMAT_IMA_ADPCM, 1, 4040, 0.05},
                                           Encoding{"ImaAdpcmStereo", SF_FORMAT_IMA_ADPCM, 2, 4040,
                                                    0.05},
                                           Encoding{"MsAdpcm", SF_FORMAT_MS_ADPCM, 1, 4000, 0.05}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(SoundPlayerTest, TheNullOutputKeepsTheSoundsTime) {
    // Headless runs decode as the real player does; only the output is silent. A waiting
    // call cannot come back before the sound is over, an asynchronous one comes back long
    // before.
    tree_.Write("Snd/eterno.wav", Wave(5000));
    ScopedEnv ao("KYREL_AO", "null");
    auto player = CreateSystemSound();
    auto elapsed = [&](const char* name, unsigned flags) {
        auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(player->PlaySound(name, flags)) << name;
        return std::chrono::steady_clock::now() - start;
    };
    EXPECT_GE(elapsed("E:\\SND\\LARGO.WAV", SND_SYNC), std::chrono::milliseconds(500));
    EXPECT_LT(elapsed("E:\\SND\\ETERNO.WAV", SND_ASYNC), std::chrono::milliseconds(5000));
    EXPECT_TRUE(player->PlaySound(nullptr, 0));
    EXPECT_FALSE(player->PlaySound("E:\\SND\\ROTO.WAV", SND_SYNC));
}

TEST_F(SoundPlayerTest, HeadlessRunsNeverLoadLibpulse) {
    if (LibpulseLoaded()) GTEST_SKIP() << "libpulse was loaded before the test began";
    ScopedEnv ao("KYREL_AO", "null");
    auto player = CreateSystemSound();
    EXPECT_TRUE(player->PlaySound("E:\\SND\\BOTON.WAV", SND_SYNC));
    player->Beep();
    EXPECT_FALSE(LibpulseLoaded());
}

TEST_F(SoundPlayerTest, WithoutASoundServerSoundsAreSilentAndQuiet) {
    ScopedEnv server("PULSE_SERVER", ("unix:" + tree_.Path("no-server")).c_str());
    ExpectSilentAndQuiet();
}

// The program does not link libpulse, so a machine without it runs all the same. Files under
// libpulse's names that cannot load stand for a missing library in a second run of this
// test alone, which says by its exit status how it went.
TEST_F(SoundPlayerTest, WithoutLibpulseSoundsAreSilentAndQuiet) {
    constexpr int kQuiet = 42;
    if (std::getenv("KYREL_TEST_NO_LIBPULSE")) {
        ExpectSilentAndQuiet();
        EXPECT_FALSE(LibpulseLoaded());
        std::fflush(stdout);
        // The quick exit runs no destructors: the fixture's folder goes first, by hand.
        std::filesystem::remove_all(tree_.Root());
        std::_Exit(::testing::Test::HasFailure() ? 1 : kQuiet);
    }
    for (const char* name : {"libpulse.so.0", "libpulse.so"})
        tree_.Write(std::string("libs/") + name, "not a library");
    const std::string self = std::filesystem::read_symlink("/proc/self/exe");
    const std::string command =
        "KYREL_TEST_NO_LIBPULSE=1 LD_LIBRARY_PATH='" + tree_.Path("libs") + "' '" + self +
        "' --gtest_filter=SoundPlayerTest.WithoutLibpulseSoundsAreSilentAndQuiet";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), kQuiet);
}

class FakeSoundTest : public ::testing::Test {
  protected:
    Harness system_{1000};
    FakeSound& sound_ = system_.Sound();
};

TEST_F(FakeSoundTest, WaitingSoundsTakeVirtualTime) {
    sound_.SetDuration("matane.wav", 1500);
    sound_.SetDuration("D:\\SND\\PALANCA.WAV", 300);
    EXPECT_TRUE(sndPlaySound("D:\\SND\\MATANE.WAV", SND_NODEFAULT));
    EXPECT_EQ(Clock().NowMs(), 2500u);
    EXPECT_TRUE(sndPlaySound("D:\\SND\\PALANCA.WAV", SND_ASYNC | SND_NODEFAULT));
    EXPECT_EQ(Clock().NowMs(), 2500u); // asynchronous: no time passes
    EXPECT_EQ(sound_.Playing(), "D:\\SND\\PALANCA.WAV");
    VirtualTime()->Advance(300);
    EXPECT_EQ(sound_.Playing(), std::nullopt);
    EXPECT_TRUE(sndPlaySound("D:\\SND\\BOTON.WAV", SND_NODEFAULT)); // no length given: none
    EXPECT_EQ(Clock().NowMs(), 2800u);

    ASSERT_EQ(sound_.Calls().size(), 3u);
    EXPECT_EQ(sound_.Calls()[0].Name, "D:\\SND\\MATANE.WAV");
    EXPECT_EQ(sound_.Calls()[0].Flags, SND_NODEFAULT);
    EXPECT_EQ(sound_.Calls()[0].TimeMs, 1000u);
    EXPECT_EQ(sound_.Calls()[1].TimeMs, 2500u);
}

TEST_F(FakeSoundTest, StopsReplacementsAndUnplayableSounds) {
    sound_.SetDuration("A.WAV", 1000);
    sound_.SetDuration("B.WAV", 1000);
    sound_.SetUnplayable("ROTO.WAV");
    sndPlaySound("D:\\A.WAV", SND_ASYNC);
    sndPlaySound("D:\\B.WAV", SND_ASYNC);
    EXPECT_EQ(sound_.Playing(), "D:\\B.WAV");
    EXPECT_TRUE(sndPlaySound(nullptr, SND_NODEFAULT));
    EXPECT_EQ(sound_.Playing(), std::nullopt);
    sndPlaySound("D:\\A.WAV", SND_ASYNC);
    EXPECT_FALSE(sndPlaySound("D:\\ROTO.WAV", SND_ASYNC));
    EXPECT_EQ(sound_.Playing(), std::nullopt);
    EXPECT_EQ(sound_.Calls()[2].Name, std::nullopt);
    EXPECT_EQ(sound_.Calls().size(), 5u);
}

} // namespace
