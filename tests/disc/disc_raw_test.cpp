// Raw images and cue sheets: the data track in each sector format, a mixed-mode disc whose
// audio follows its data, and how a .bin finds its cue sheet.
#include "CueSheet.h"
#include "DiscFixtures.h"
#include "DiscImage.h"
#include "DiscTestSupport.h"

#include <gtest/gtest.h>

using namespace disc_test;

namespace {

// A disc image is built once per test from a sample tree, and each test wraps those same bytes in
// another container: raw sectors, a cue sheet, or audio after the data. Whatever the wrapping,
// ExpectSampleTree must read the same tree back.
class DiscRawTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A skip or a failed assertion in SetUp keeps the test body from running, so no test goes
        // on with an empty iso.
        if (!HaveGenisoimage()) GTEST_SKIP() << "genisoimage is not installed";
        ASSERT_TRUE(MakeIso(tree.root, dir / "cd.iso", {"-J"}));
        iso = ReadBytes(dir / "cd.iso");
    }
    // Gives back the full path, so a call can be nested straight in ExpectSampleTree.
    std::string Write(const std::string& name, const std::string& bytes) {
        WriteBytes(dir / name, bytes);
        return (dir / name).string();
    }
    // The checks that tell the image's tree was read right through its track.
    void ExpectSampleTree(const std::string& path) {
        // ASSERT here leaves only this helper, so a test with several layouts still tries the
        // later ones.
        const std::unique_ptr<disc::Image> image = OpenImage(path);
        ASSERT_TRUE(image);
        EXPECT_EQ(SortedNames(*image, "SUB"), std::vector<std::string>{"Inner.dat"});
        EXPECT_EQ(ReadWhole(*image, "README.TXT"), tree.readme);
        EXPECT_EQ(ReadWhole(*image, "Data/big.bin"), tree.big);
        // In one read too, which takes many raw sectors at once.
        const std::unique_ptr<disc::File> big = image->OpenFile("Data/big.bin");
        std::string all(tree.big.size(), '\0');
        // Asks for 100 bytes more than the file holds: the count returned must be the file's size,
        // not the size asked for.
        EXPECT_EQ(big->Read(0, all.data(), all.size() + 100), (long long)tree.big.size());
        EXPECT_EQ(all, tree.big);
    }
    TempFolder temp;
    // Members are built in the order they are declared: dir needs temp's folder, and tree needs
    // dir.
    const fs::path dir{temp.Root()};
    SampleTree tree{dir / "tree"};
    std::string iso;
};

struct Format {
    // Serves both as the type on the cue's TRACK line and as the source of the test's name.
    const char* mode;
    int rawMode; // 0: the 2048-byte sectors as they are
};

// GoogleTest finds this by argument type and prints the mode in its messages rather than the
// struct's raw bytes.
void PrintTo(const Format& format, std::ostream* out) {
    *out << format.mode;
}

class DiscFormatTest : public DiscRawTest, public ::testing::WithParamInterface<Format> {};

TEST_P(DiscFormatTest, ACueSheetGivesTheDataTrackInEachFormat) {
    const Format format = GetParam();
    // The file's bytes and the mode the cue names come from the same Format, so they agree.
    Write("disc.bin", format.rawMode ? RawSectors(iso, format.rawMode) : iso);
    const std::string cue =
        Write("disc.cue", std::string("FILE \"disc.bin\" BINARY\r\n") + "  TRACK 01 " +
                              format.mode + "\r\n" + "    INDEX 01 00:00:00\r\n");
    ExpectSampleTree(cue);
}

INSTANTIATE_TEST_SUITE_P(Modes, DiscFormatTest,
                         ::testing::Values(Format{"MODE1/2048", 0}, Format{"MODE1/2352", 1},
                                           Format{"MODE2/2352", 2}),
                         [](const auto& info) {
                             // GoogleTest takes no slash in a test name: MODE1/2048 becomes
                             // MODE12048. The three names stay distinct.
                             std::string name = info.param.mode;
                             name.erase(name.find('/'), 1);
                             return name;
                         });

TEST_F(DiscRawTest, AMixedModeDiscReadsItsDataTrackInOneFileOrInTwo) {
    const std::string data = RawSectors(iso, 1);
    const std::string audio = Pattern(2352 * 300, 5);
    // The data's length in sectors is also the sector where the audio starts in mixed.bin.
    const std::uint32_t sectors = std::uint32_t(data.size() / 2352);

    Write("mixed.bin", data + audio);
    ExpectSampleTree(Write("mixed.cue", "FILE \"mixed.bin\" BINARY\n"
                                        "  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n"
                                        "  TRACK 02 AUDIO\n    INDEX 00 " +
                                            CueTime(sectors) + "\n    INDEX 01 " +
                                            CueTime(sectors + 150) + "\n"));

    Write("Track 01.bin", data);
    Write("Track 02.bin", audio);
    // No track follows the data in its own file here, so the data runs to the end of Track 01.bin.
    // The REM, TITLE and PREGAP lines must not disturb that.
    ExpectSampleTree(Write("split.cue", "REM made by a test\nTITLE \"Split\"\n"
                                        "FILE \"Track 01.bin\" BINARY\n"
                                        "  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n"
                                        "FILE \"Track 02.bin\" BINARY\n"
                                        "  TRACK 02 AUDIO\n    PREGAP 00:02:00\n"
                                        "    INDEX 01 00:00:00\n"));
}

TEST_F(DiscRawTest, ACueSheetFindsItsFilesBesideItInAnyCase) {
    Write("disc.bin", RawSectors(iso, 2));
    // Only the last part of the Windows path can match, and only without regard to case. The
    // one-digit numbers and the missing indents must be accepted too.
    ExpectSampleTree(Write("a.cue", "FILE \"C:\\CDS\\DISC.BIN\" BINARY\n"
                                    "TRACK 1 MODE2/2352\nINDEX 1 0:0:0\n"));
}

TEST_F(DiscRawTest, ABinFindsTheCueSheetBesideItElseIsReadAsRawSectors) {
    // Two sectors ahead of the track, which only the cue sheet's INDEX 01 tells.
    const std::string bin = Write("Game.BIN", std::string(2 * 2352, 'x') + RawSectors(iso, 1));
    // INDEX 01 at frame 2 puts the track 2 * 2352 = 4704 bytes in, just past the filler. The names
    // differ in case, Game against GAME, so the sheet is found only if case is ignored.
    Write("GAME.cue", "FILE \"Game.BIN\" BINARY\nTRACK 01 MODE1/2352\nINDEX 01 00:00:02\n");
    ExpectSampleTree(bin);

    // No sheet shares this name, so the sector format has to come from the bytes: mode 2 here,
    // then mode 1 in a file without an extension.
    ExpectSampleTree(Write("alone.bin", RawSectors(iso, 2)));
    ExpectSampleTree(Write("any name", RawSectors(iso, 1)));
}

struct Layout {
    const char* cue;
    std::uint64_t fileBytes;
    // In bytes from the beginning of the file, while the cue counts in frames of 1/75 second, one
    // sector each.
    std::uint64_t start;
    std::uint32_t stride;
    // Where the 2048 data bytes begin in a sector: after 16 bytes of sync and header in
    // MODE1/2352, after 8 more of subheader in MODE2/2352, and after the subheader alone in
    // MODE2/2336.
    std::uint32_t payload;
    std::uint32_t sectors;
};

TEST(DiscCueSheet, TheFirstTrackEndsWhereTheNextOneInItsFileBegins) {
    // In the second case the track starts at sector 10 of 100 and the 7 odd bytes at the end count
    // for nothing, leaving 90. A following track ends the data at its INDEX 00 (one second, 75
    // sectors) or, without one, at its INDEX 01 (two seconds, 150). A track in another file sets
    // no limit, so all 1000 count.
    const Layout cases[] = {
        {"FILE a BINARY\nTRACK 01 MODE1/2048\nINDEX 01 00:00:00\n", 2048 * 100, 0, 2048, 0, 100},
        {"FILE a BINARY\nTRACK 01 MODE2/2352\nINDEX 01 00:00:10\n", 2352 * 100 + 7, 2352 * 10, 2352,
         24, 90},
        {"FILE a BINARY\nTRACK 01 MODE1/2352\nINDEX 01 00:00:00\nTRACK 02 AUDIO\n"
         "INDEX 00 00:01:00\nINDEX 01 00:03:00\n",
         2352 * 1000, 0, 2352, 16, 75},
        {"FILE a BINARY\nTRACK 01 MODE1/2352\nINDEX 01 00:00:00\nTRACK 02 AUDIO\n"
         "INDEX 01 00:02:00\n",
         2352 * 1000, 0, 2352, 16, 150},
        {"FILE a BINARY\nTRACK 01 MODE1/2352\nINDEX 01 00:00:00\nFILE b BINARY\nTRACK 02 AUDIO\n"
         "INDEX 01 00:00:00\n",
         2352 * 1000, 0, 2352, 16, 1000},
        {"FILE a BINARY\nTRACK 01 MODE2/2336\nINDEX 01 00:00:00\n", 2336 * 20, 0, 2336, 8, 20},
    };
    for (const Layout& c : cases) {
        std::string error;
        const std::optional<disc::CueSheet> sheet = disc::ParseCueSheet(c.cue, error);
        ASSERT_TRUE(sheet) << c.cue << error;
        // The size is passed in, so the files named in these sheets need not exist.
        const std::optional<disc::TrackLayout> layout =
            disc::FirstTrackLayout(*sheet, c.fileBytes, error);
        ASSERT_TRUE(layout) << c.cue << error;
        EXPECT_EQ(layout->start, c.start) << c.cue;
        EXPECT_EQ(layout->stride, c.stride) << c.cue;
        EXPECT_EQ(layout->payload, c.payload) << c.cue;
        EXPECT_EQ(layout->sectors, c.sectors) << c.cue;
    }
}

} // namespace
