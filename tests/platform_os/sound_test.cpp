// Sounds: the libmpv player on a null output, and the test player.
#include "Clock.h"
#include "Sound.h"
#include "SysUtils.h"
#include "testing/FakeSound.h"
#include "testing/Fixtures.h"
#include "testing/Harness.h"
#include "testing/NamespaceGuard.h"

#include <chrono>
#include <cstring>
#include <gtest/gtest.h>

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

class MpvSoundTest : public ::testing::Test {
  protected:
    void SetUp() override {
        tree_.Write("Snd/boton.wav", Wave(60));
        tree_.Write("Snd/Roto.WAV", "RIFF....not a wave at all");
        DriveMap().Map('E', tree_.Root());
    }

    NamespaceGuard guard_;
    TempFolder tree_;
    // No sound device in tests: the null output, which need not keep real time.
    std::unique_ptr<ISound> player_ = CreateMpvSound({{"ao", "null"}, {"ao-null-untimed", "yes"}});
};

TEST_F(MpvSoundTest, PlaysWaitingOrNot) {
    EXPECT_TRUE(player_->PlaySound("E:\\SND\\BOTON.WAV", SND_SYNC | SND_NODEFAULT));
    EXPECT_TRUE(player_->PlaySound("E:\\SND\\BOTON.WAV", SND_ASYNC | SND_NODEFAULT));
    EXPECT_TRUE(player_->PlaySound("E:\\SND\\BOTON.WAV", SND_ASYNC | SND_NODEFAULT)); // replaces
    EXPECT_TRUE(player_->PlaySound(nullptr, SND_NODEFAULT));
    EXPECT_TRUE(player_->PlaySound("E:\\SND\\BOTON.WAV", SND_SYNC));
}

TEST_F(MpvSoundTest, AWaitingSoundReturnsOnlyAtItsEnd) {
    // The null output in real time: a waiting call cannot come back before the sound is
    // over, and an asynchronous one comes back long before.
    tree_.Write("Snd/largo.wav", Wave(5000));
    tree_.Write("Snd/corto.wav", Wave(200));
    auto player = CreateMpvSound({{"ao", "null"}});
    auto elapsed = [&](const char* name, unsigned flags) {
        auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(player->PlaySound(name, flags)) << name;
        return std::chrono::steady_clock::now() - start;
    };
    elapsed("E:\\SND\\CORTO.WAV", SND_ASYNC); // the handle is made on first use
    EXPECT_GE(elapsed("E:\\SND\\CORTO.WAV", SND_SYNC), std::chrono::milliseconds(200));
    EXPECT_LT(elapsed("E:\\SND\\LARGO.WAV", SND_ASYNC), std::chrono::milliseconds(5000));
    EXPECT_TRUE(player->PlaySound(nullptr, 0));
}

TEST_F(MpvSoundTest, MissingOrUnplayableFilesAreSilence) {
    for (unsigned flags : {SND_SYNC | SND_NODEFAULT, SND_ASYNC | SND_NODEFAULT}) {
        EXPECT_FALSE(player_->PlaySound("E:\\SND\\NADA.WAV", flags));
        EXPECT_FALSE(player_->PlaySound("E:\\SND\\ROTO.WAV", flags));
        EXPECT_FALSE(player_->PlaySound("Q:\\SND\\BOTON.WAV", flags));
        EXPECT_FALSE(player_->PlaySound("E:\\SND", flags));
        EXPECT_FALSE(player_->PlaySound("", flags));
        EXPECT_TRUE(player_->PlaySound("E:\\SND\\BOTON.WAV", flags)); // the player still works
    }
}

TEST_F(MpvSoundTest, ANameWithoutExtensionIsTriedWithWav) {
    EXPECT_TRUE(player_->PlaySound("E:\\SND\\BOTON", SND_SYNC | SND_NODEFAULT));
    EXPECT_EQ(FindSoundFile("E:\\SND\\BOTON"), tree_.Path("Snd/boton.wav"));
    EXPECT_EQ(FindSoundFile("E:\\SND\\BOTON.MP3"), std::nullopt);
    EXPECT_EQ(FindSoundFile("E:\\SND\\"), std::nullopt);
    tree_.Write("Snd/Boton", "an extensionless file is played as it is");
    EXPECT_EQ(FindSoundFile("E:\\SND\\BOTON"), tree_.Path("Snd/Boton"));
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
