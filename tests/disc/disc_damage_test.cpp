// Images that are not images, or damaged and hostile ones: each is refused at Open with the
// reason it gives, and no byte of a tree's records makes Open or a read misbehave.
#include "DiscFixtures.h"
#include "DiscImage.h"
#include "DiscTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sys/stat.h>

using namespace disc_test;

namespace {

// A plain ISO image of the sample tree (upper-case names: DATA, SUB, README.TXT, ...).
class DiscDamageTest : public ::testing::Test {
  protected:
    // Each test gets a freshly made image on disk and its bytes in iso, so a case can alter a copy
    // without affecting the next one. A skip here also keeps the test body from running.
    void SetUp() override {
        if (!HaveGenisoimage()) GTEST_SKIP() << "genisoimage is not installed";
        ASSERT_TRUE(MakeIso(tree.root, dir / "cd.iso", {}));
        iso = ReadBytes(dir / "cd.iso");
    }
    // The order of these members matters: dir is taken from temp, and tree writes its files under
    // dir as it is constructed.
    TempFolder temp;
    const fs::path dir{temp.Root()};
    SampleTree tree{dir / "tree"};
    std::string iso;
};

// A copy of the image with a 32-bit field of a record (both byte orders) set to value.
std::string WithField(std::string iso, const std::string& record, std::size_t field,
                      std::uint32_t value) {
    // A name that is not found gives a short text instead of an image, so npos is never used as an
    // offset.
    const std::size_t at = RecordOffset(iso, record);
    if (at == std::string::npos) return "<no record " + record + ">";
    PutBoth32(iso, at + field, value);
    return iso;
}

// Offsets inside a directory record of the first sector and the byte length. Both fields are
// stored in the two byte orders, which is why WithField writes eight bytes.
constexpr std::size_t kExtent = 2;
constexpr std::size_t kSize = 10;

// One refused input. The label becomes part of the test's name, so it must be unique and made of
// letters and digits.
struct Bad {
    const char* label;
    // Writes the files of the case into the folder; gives the path to open.
    std::function<fs::path(const fs::path& folder, const std::string& iso)> make;
    const char* error;
    // Cases that leave this out use the default limits. TooManyEntries, TooDeep and
    // FoldersTooLarge write the intact image and lower one limit instead: the root alone has six
    // entries against 3, and three folders of at least one 2048-byte sector each need 6144 bytes
    // against 4096.
    disc::Limits limits = {};
};

fs::path Put(const fs::path& folder, const std::string& name, const std::string& bytes) {
    WriteBytes(folder / name, bytes);
    return folder / name;
}

// The record must exist in the root folder, since the offset is used without a check.
std::uint32_t ExtentOf(const std::string& iso, const std::string& record) {
    return Le32(iso, RecordOffset(iso, record) + kExtent);
}

const Bad kBad[] = {
    {"Missing", [](auto& f, auto&) { return f / "nothing.iso"; },
     "cannot open: No such file or directory"},
    {"Folder", [](auto& f, auto&) { return f; }, "not a CD image: not a regular file"},
    {"Fifo",
     [](auto& f, auto&) {
         ::mkfifo((f / "pipe.iso").c_str(), 0600);
         // Opening a pipe for reading normally blocks until a writer appears, so a reader that did
         // not look at the file type first could hang here.
         return f / "pipe.iso";
     },
     "not a CD image: not a regular file"},
    {"Empty", [](auto& f, auto&) { return Put(f, "empty.iso", ""); },
     "not a CD image: the file is empty"},
    {"Text", [](auto& f, auto&) { return Put(f, "notes.iso", std::string(40000, 't')); },
     "not a CD image"},
    {"Png",
     [](auto& f, auto&) {
         // The signature's 8 bytes and the pattern add up to exactly 20 raw sectors, so the size
         // alone gives no reason to refuse the file.
         return Put(f, "picture.bin", "\x89PNG\r\n\x1a\n" + Pattern(2352 * 20 - 8, 1));
     },
     "not a CD image"},
    {"NoVolume",
     [](auto& f, auto& iso) {
         std::string copy = iso;
         // Byte 0 of the descriptor is its type and the identifier CD001 starts at byte 1, so this
         // spoils the identifier alone.
         copy[16 * 2048 + 1] = 'X';
         return Put(f, "novolume.iso", copy);
     },
     "not a CD image"},
    {"Truncated",
     [](auto& f, auto& iso) { return Put(f, "cut.iso", iso.substr(0, iso.size() / 2)); },
     "truncated: /DATA/BIG.BIN lies past the end of the image"},
    {"FolderInItself",
     [](auto& f, auto& iso) {
         // SUB now points at the root's own records, so walking into it would lead back to SUB
         // without end.
         const std::uint32_t root = Le32(iso, 16 * 2048 + 156 + kExtent);
         return Put(f, "loop.iso", WithField(iso, "SUB", kExtent, root));
     },
     "a folder contains itself: /SUB"},
    {"FolderTwice",
     [](auto& f, auto& iso) {
         // SUB shares DATA's records here. Neither folder contains the other, so this is a repeat
         // and not a loop, and has its own message.
         return Put(f, "twice.iso", WithField(iso, "SUB", kExtent, ExtentOf(iso, "DATA")));
     },
     "a folder appears twice: /SUB"},
    {"FileOutside",
     [](auto& f, auto& iso) {
         // Sector 0xFFFFFF starts almost 32 GiB into the image, far past its end.
         return Put(f, "outside.iso", WithField(iso, "README.TXT;1", kExtent, 0xFFFFFF));
     },
     "a file lies outside the image: /README.TXT"},
    {"FileTooLong",
     [](auto& f, auto& iso) {
         // The size is 16 short of 2^32, so adding it to the file's start in 32 bits would wrap to
         // a small number and seem to fit.
         return Put(f, "long.iso", WithField(iso, "README.TXT;1", kSize, 0xFFFFFFF0));
     },
     "a file lies outside the image: /README.TXT"},
    {"FolderTooLarge",
     [](auto& f, auto& iso) {
         // This is 2^31 - 2048, still a whole number of sectors, so the size is wrong only in
         // being too large.
         return Put(f, "large.iso", WithField(iso, "SUB", kSize, 0x7FFFF800));
     },
     "a folder is too large: /SUB"},
    {"DamagedRecord",
     [](auto& f, auto& iso) {
         std::string copy = iso;
         // A directory record has 33 fixed bytes before its name, so a length of 20 cannot hold
         // one.
         copy[RecordOffset(iso, "README.TXT;1")] = 20;
         return Put(f, "record.iso", copy);
     },
     "a folder is damaged: /"},
    {"TooManyEntries", [](auto& f, auto& iso) { return Put(f, "many.iso", iso); },
     "too many entries (over 3)", disc::Limits{.entries = 3}},
    {"TooDeep", [](auto& f, auto& iso) { return Put(f, "deep.iso", iso); },
     "folders nested too deep: /DATA", disc::Limits{.depth = 0}},
    {"FoldersTooLarge", [](auto& f, auto& iso) { return Put(f, "walk.iso", iso); },
     "the folders are too large to read (over 4096 bytes in all)", disc::Limits{.walkBytes = 4096}},
    {"CueGarbage", [](auto& f, auto&) { return Put(f, "a.cue", "hello world\n"); },
     "not a cue sheet: line 1: unknown command HELLO"},
    {"CueBinary", [](auto& f, auto&) { return Put(f, "b.cue", "\x89PNG\r\n\x1a\n\x01\x02"); },
     "not a cue sheet: line 1: unknown command ?PNG"},
    {"CueNoTrack", [](auto& f, auto&) { return Put(f, "c.cue", "FILE \"x.bin\" BINARY\n"); },
     "not a cue sheet: it names no track"},
    {"CueMissingBin",
     [](auto& f, auto&) {
         return Put(f, "d.cue",
                    "FILE \"GONE.BIN\" BINARY\nTRACK 01 MODE1/2352\nINDEX 01 00:00:00\n");
     },
     "the cue sheet names GONE.BIN, which is missing"},
    {"CueLeavesItsFolder",
     [](auto& f, auto&) {
         // The expected reason gives only the last part of the path and reports it missing,
         // although the path as written climbs out of the sheet's folder.
         return Put(f, "e.cue",
                    "FILE \"../../../../../../etc/passwd\" BINARY\n"
                    "TRACK 01 MODE1/2048\nINDEX 01 00:00:00\n");
     },
     "the cue sheet names passwd, which is missing"},
    {"CueAudioFirst",
     [](auto& f, auto& iso) {
         // The data is a good ISO image, so the refusal can only come from the track's type.
         Put(f, "music.bin", iso);
         return Put(f, "music.cue", "FILE music.bin BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n");
     },
     "not a CD-ROM: its first track is audio"},
    {"CueBinGarbage",
     [](auto& f, auto&) {
         // Forty whole raw sectors match the track's declared sector size, which leaves the
         // contents as the reason to refuse.
         Put(f, "junk.bin", Pattern(2352 * 40, 2));
         return Put(f, "junk.cue",
                    "FILE junk.bin BINARY\nTRACK 01 MODE1/2352\nINDEX 01 00:00:00\n");
     },
     "not a CD image"},
};

// GoogleTest finds this by argument-dependent lookup and prints the label in place of the struct's
// raw bytes.
void PrintTo(const Bad& bad, std::ostream* out) {
    *out << bad.label;
}

class DiscBadImageTest : public DiscDamageTest, public ::testing::WithParamInterface<Bad> {};

TEST_P(DiscBadImageTest, IsRefusedWithItsReason) {
    const Bad& bad = GetParam();
    const fs::path path = bad.make(dir, iso);
    std::string error;
    EXPECT_FALSE(disc::Image::Open(path.string(), error, bad.limits));
    EXPECT_EQ(error, bad.error);
}

INSTANTIATE_TEST_SUITE_P(Images, DiscBadImageTest, ::testing::ValuesIn(kBad),
                         [](const auto& info) { return std::string(info.param.label); });

// Every byte of the volume descriptor and of the root folder's records set to each of a few
// values: each image opens or is refused with one line, and each file of what opens reads
// whole or fails as a read.
TEST_F(DiscDamageTest, NoByteOfTheTreeMakesOpenOrReadMisbehave) {
    const std::size_t root = std::size_t(Le32(iso, 16 * 2048 + 156 + kExtent)) * 2048;
    const fs::path path = dir / "cd.iso";
    // Opening for both reading and writing keeps the existing contents, so single bytes can be
    // changed in place. Two sectors with four values per byte make 16384 images, too many to write
    // out whole.
    std::fstream image(path, std::ios::in | std::ios::out | std::ios::binary);
    int opened = 0, refused = 0;
    for (std::size_t start : {std::size_t(16 * 2048), root}) {
        for (std::size_t at = start; at < start + 2048; ++at) {
            for (char value : {'\x00', '\x01', '\x80', '\xFF'}) {
                // The flush is needed because Open reads the file through a handle of its own and
                // would not see a byte still in this stream's buffer.
                image.seekp(std::streamoff(at)).put(value).flush();
                std::string error;
                const std::unique_ptr<disc::Image> damaged = disc::Image::Open(path, error);
                // The byte is restored before either outcome is examined, so the next round starts
                // from the intact image even after the continue below.
                image.seekp(std::streamoff(at)).put(iso[at]).flush();
                if (!damaged) {
                    ++refused;
                    ASSERT_FALSE(error.empty()) << "byte " << at << " = " << int(value);
                    ASSERT_EQ(error.find('\n'), std::string::npos) << error;
                    continue;
                }
                ++opened;
                const std::optional<std::vector<disc::Entry>> entries = damaged->List("/");
                ASSERT_TRUE(entries);
                for (const disc::Entry& entry : *entries) {
                    if (entry.folder) continue;
                    std::string bytes(entry.size, '\0');
                    const long long got =
                        damaged->OpenFile(entry.name)->Read(0, bytes.data(), bytes.size());
                    // A count between 0 and the size would be a silent short read, which is
                    // neither of the permitted results. An empty file passes with 0.
                    ASSERT_TRUE(got == (long long)entry.size || got == -1)
                        << entry.name << " read " << got << " of " << entry.size;
                }
            }
        }
    }
    // The sweep must have reached both outcomes, or it tested nothing.
    EXPECT_GT(opened, 1000);
    EXPECT_GT(refused, 10);
}

} // namespace
