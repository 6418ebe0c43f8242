// ISO 9660 images made by genisoimage from a tree the test writes: the names each kind of
// image gives, the files' bytes, reads at any offset and from several threads.
#include "DiscFixtures.h"
#include "DiscImage.h"
#include "DiscTestSupport.h"

#include <gtest/gtest.h>

#include <random>
#include <thread>

using namespace disc_test;

namespace {

// One way of making the image and what it must then show. The inner and big paths have no leading
// slash, so the test can try both forms.
struct Variant {
    const char* label;
    std::vector<std::string> options;
    // The order is that of std::sort on bytes, where capitals come before small letters; that puts
    // noext after SUB.
    std::vector<std::string> root; // sorted
    std::string inner;             // the path of SUB/Inner.dat on the image
    std::string big;               // and of Data/big.bin
};

// Level 1 cuts names to eight characters and a three-character extension, with spaces turned into
// underscores: "Mixed Case Long Name.txt" becomes MIXED_CA.TXT. The version suffix ;1 that
// RecordOffset needs is absent from the names an image lists.
const std::vector<std::string> kPlainLevel1 = {"DATA",  "EMPTY.TXT",  "MIXED_CA.TXT",
                                               "NOEXT", "README.TXT", "SUB"};
// From level 2 on, the 24 characters of the long name fit, but they are still converted to
// capitals and underscores.
const std::vector<std::string> kPlainLevel2 = {"DATA",  "EMPTY.TXT",  "MIXED_CASE_LONG_NAME.TXT",
                                               "NOEXT", "README.TXT", "SUB"};
const std::vector<std::string> kAsWritten = {"Data",       "EMPTY.TXT", "Mixed Case Long Name.txt",
                                             "README.TXT", "SUB",       "noext"};

const Variant kVariants[] = {
    {"Level1", {"-iso-level", "1"}, kPlainLevel1, "SUB/INNER.DAT", "DATA/BIG.BIN"},
    {"Level2", {"-iso-level", "2"}, kPlainLevel2, "SUB/INNER.DAT", "DATA/BIG.BIN"},
    {"Level3", {"-iso-level", "3"}, kPlainLevel2, "SUB/INNER.DAT", "DATA/BIG.BIN"},
    {"Joliet", {"-J"}, kAsWritten, "SUB/Inner.dat", "Data/big.bin"},
    {"RockRidge", {"-R"}, kAsWritten, "SUB/Inner.dat", "Data/big.bin"},
    {"RationalRockRidge", {"-r"}, kAsWritten, "SUB/Inner.dat", "Data/big.bin"},
    {"JolietAndRockRidge", {"-J", "-R"}, kAsWritten, "SUB/Inner.dat", "Data/big.bin"},
};

class DiscImageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!HaveGenisoimage()) GTEST_SKIP() << "genisoimage is not installed";
    }
    // An image of the sample tree made with the options.
    std::string Make(const std::vector<std::string>& options, const std::string& name = "cd.iso") {
        // The check is an EXPECT because a function that returns a value cannot use ASSERT. If the
        // tool fails, the path is returned all the same and OpenImage reports the next failure.
        // Files added to the tree must be written before this call.
        const fs::path image = dir / name;
        EXPECT_TRUE(MakeIso(tree.root, image, options));
        return image.string();
    }
    // Declared in the order they depend on each other: the folder, its path, then the tree written
    // into it.
    TempFolder temp;
    const fs::path dir{temp.Root()};
    SampleTree tree{dir / "tree"};
};

void PrintTo(const Variant& variant, std::ostream* out) {
    *out << variant.label;
}

class DiscVariantTest : public DiscImageTest, public ::testing::WithParamInterface<Variant> {};

// Runs once per entry of kVariants and compares the image with the strings in tree that the files
// were written from, so the expected bytes do not pass through the image reader.
TEST_P(DiscVariantTest, NamesSizesAndBytesAreThoseOfTheTree) {
    const Variant& variant = GetParam();
    const std::unique_ptr<disc::Image> image = OpenImage(Make(variant.options));
    ASSERT_TRUE(image);

    // The empty path and a lone slash both mean the root.
    EXPECT_EQ(SortedNames(*image, ""), variant.root);
    EXPECT_EQ(SortedNames(*image, "/"), variant.root);
    EXPECT_EQ(image->VolumeLabel(), "KYREL_TEST");
    EXPECT_EQ(ReadWhole(*image, "README.TXT"), tree.readme);
    EXPECT_EQ(ReadWhole(*image, "/" + variant.inner), tree.inner);
    EXPECT_EQ(ReadWhole(*image, variant.big), tree.big);
    EXPECT_EQ(ReadWhole(*image, "EMPTY.TXT"), "");

    const std::optional<disc::Entry> big = image->Stat(variant.big);
    ASSERT_TRUE(big);
    EXPECT_FALSE(big->folder);
    EXPECT_EQ(big->size, tree.big.size());
    const std::optional<disc::Entry> sub = image->Stat("SUB");
    ASSERT_TRUE(sub);
    EXPECT_TRUE(sub->folder);
    // A folder reports size 0, although its record on the disc holds the length of its list of
    // entries.
    EXPECT_EQ(sub->size, 0u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DiscVariantTest, ::testing::ValuesIn(kVariants),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(DiscImageTest, PathsNameFilesAndFoldersExactly) {
    const std::unique_ptr<disc::Image> image = OpenImage(Make({"-J", "-R"}));
    ASSERT_TRUE(image);

    const std::optional<disc::Entry> root = image->Stat("/");
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->folder);
    EXPECT_EQ(root->name, "");
    // A trailing slash after a folder's name is accepted.
    EXPECT_EQ(SortedNames(*image, "SUB/"), std::vector<std::string>{"Inner.dat"});
    EXPECT_TRUE(image->OpenFile("/SUB/Inner.dat"));

    EXPECT_FALSE(image->List("README.TXT")) << "a file is no folder";
    EXPECT_FALSE(image->List("NOPE"));
    EXPECT_FALSE(image->OpenFile("SUB")) << "a folder is no file";
    EXPECT_FALSE(image->OpenFile("sub/inner.dat")) << "lookup is by exact spelling";
    // A path that continues below a file finds nothing, and the parent name in the next check is
    // not resolved either.
    EXPECT_FALSE(image->Stat("README.TXT/x"));
    EXPECT_FALSE(image->Stat(".."));

    // The answer is the spelling on the image with a leading slash, whatever the case or form of
    // the question.
    EXPECT_EQ(disc::FindCaseless(*image, "sub/INNER.DAT"), "/SUB/Inner.dat");
    EXPECT_EQ(disc::FindCaseless(*image, "/"), "/");
    EXPECT_EQ(disc::FindCaseless(*image, "sub/missing"), std::nullopt);
}

TEST_F(DiscImageTest, CaselessLookupPrefersTheExactSpelling) {
    // The two names differ only in case, so the temporary folder must be on a case-sensitive file
    // system. Rock Ridge keeps both spellings, where plain names would both be capitals.
    WriteBytes(tree.root / "Twin.txt", "capital");
    WriteBytes(tree.root / "twin.txt", "small");
    const std::unique_ptr<disc::Image> image = OpenImage(Make({"-R"}));
    ASSERT_TRUE(image);

    EXPECT_EQ(disc::FindCaseless(*image, "twin.txt"), "/twin.txt");
    EXPECT_EQ(disc::FindCaseless(*image, "Twin.txt"), "/Twin.txt");
    EXPECT_EQ(ReadWhole(*image, "twin.txt"), "small");
}

TEST_F(DiscImageTest, JolietNamesComeBeforeRockRidgeNames) {
    const std::string name =
        "A rather long file name that goes on well past the sixty-four characters Joliet "
        "keeps.txt";
    // The name has 89 characters. Its first 64 end in "sixty-four ch", so the Joliet name loses
    // even the extension.
    WriteBytes(tree.root / name, "long");
    const std::unique_ptr<disc::Image> both = OpenImage(Make({"-J", "-R"}, "both.iso"));
    const std::unique_ptr<disc::Image> rock = OpenImage(Make({"-R"}, "rock.iso"));
    ASSERT_TRUE(both && rock);

    // The shortened name can only be found if the Joliet names were chosen, as Rock Ridge records
    // the full one. The second image has no Joliet names, so there the full name must work.
    EXPECT_EQ(ReadWhole(*both, name.substr(0, 64)), "long");
    EXPECT_EQ(ReadWhole(*rock, name), "long");
}

TEST_F(DiscImageTest, RockRidgeShowsAFolderNestedTooDeepWhereItBelongs) {
    // Plain ISO 9660 allows eight levels: genisoimage records the ninth level down in
    // rr_moved, and a child link where it belongs.
    const fs::path deep = dir / "deep";
    // The root counts as the first level, which makes d7 the eighth and d8 the folder that is
    // moved.
    const std::string path = "d1/d2/d3/d4/d5/d6/d7/d8/d9/d10/deep.txt";
    WriteBytes(deep / path, "deep\n");
    ASSERT_TRUE(MakeIso(deep, dir / "deep.iso", {"-R"}));
    const std::unique_ptr<disc::Image> image = OpenImage((dir / "deep.iso").string());
    ASSERT_TRUE(image);

    EXPECT_EQ(ReadWhole(*image, path), "deep\n");
    EXPECT_TRUE(image->Stat("d1/d2/d3/d4/d5/d6/d7/d8")->folder);
    // SortedNames gives an empty list both for an empty folder and for one that does not exist, so
    // either is accepted here.
    EXPECT_EQ(SortedNames(*image, "rr_moved"), std::vector<std::string>{});
}

TEST_F(DiscImageTest, ReadsAtAnyOffsetGiveTheSourceBytes) {
    const std::unique_ptr<disc::Image> image = OpenImage(Make({"-J"}));
    ASSERT_TRUE(image);
    const std::unique_ptr<disc::File> file = image->OpenFile("Data/big.bin");
    ASSERT_TRUE(file);
    ASSERT_EQ(file->Size(), tree.big.size());

    // The fixed seed repeats the same offsets and lengths on each run, so a failure can be
    // reproduced.
    std::mt19937 random(42);
    std::string buffer(200'000, '\0');
    for (int i = 0; i < 300; ++i) {
        // The file has 307277 bytes, and offsets run up to 4095 past its end. A read of 1000 bytes
        // at 307000 must return 277, and one that starts at or beyond the end must return 0.
        const std::uint64_t offset = random() % (tree.big.size() + 4096);
        const std::size_t n = random() % buffer.size();
        const long long got = file->Read(offset, buffer.data(), n);
        const std::size_t expected =
            offset >= tree.big.size() ? 0 : std::min<std::size_t>(n, tree.big.size() - offset);
        ASSERT_EQ(got, (long long)expected) << "at " << offset << ", " << n << " bytes";
        // The comparison is skipped for empty reads because string::compare throws when the offset
        // lies beyond the end of the source.
        if (expected > 0) {
            ASSERT_EQ(buffer.compare(0, expected, tree.big, offset, expected), 0)
                << "at " << offset << ", " << n << " bytes";
        }
    }
    // At the largest offset, adding the length would wrap round to a small number; the read must
    // still count as past the end.
    EXPECT_EQ(file->Read(~std::uint64_t(0), buffer.data(), 10), 0);
    EXPECT_EQ(file->Read(0, buffer.data(), 0), 0);
}

TEST_F(DiscImageTest, ReadsFromSeveralThreadsAtOnceGiveTheSourceBytes) {
    // Seed 9 differs from the seed 7 of big.bin, so bytes delivered from the wrong file do not
    // match.
    WriteBytes(tree.root / "other.bin", Pattern(150'000, 9));
    const std::unique_ptr<disc::Image> image = OpenImage(Make({"-R"}));
    ASSERT_TRUE(image);
    const std::unique_ptr<disc::File> shared = image->OpenFile("Data/big.bin");
    ASSERT_TRUE(shared);

    // Each thread opens its own File for other.bin and shares one File for big.bin with the rest,
    // alternating between them. This covers both several files on one image and one file used by
    // several threads. The result goes out through ok, so the expectations run on the main thread.
    auto reader = [&](std::uint32_t seed, bool& ok) {
        std::unique_ptr<disc::File> own = image->OpenFile("other.bin");
        const std::string other = Pattern(150'000, 9);
        std::mt19937 random(seed);
        std::string buffer(70'000, '\0');
        for (int i = 0; i < 200 && ok; ++i) {
            const bool mine = i % 2;
            disc::File& file = mine ? *own : *shared;
            const std::string& source = mine ? other : tree.big;
            const std::uint64_t offset = random() % source.size();
            // The offset is inside the file but the length may run past its end, so a short count
            // is valid and only the bytes received are compared.
            const long long got = file.Read(offset, buffer.data(), random() % buffer.size());
            ok = got >= 0 &&
                 buffer.compare(0, std::size_t(got), source, offset, std::size_t(got)) == 0;
        }
    };
    // Each thread writes its own element, so no lock is needed, and the elements are read only
    // after the joins.
    bool ok[4] = {true, true, true, true};
    std::vector<std::thread> threads;
    // std::ref is required because std::thread copies its arguments, and a copied bool cannot bind
    // to the reader's reference parameter.
    for (std::uint32_t t = 0; t < 4; ++t) threads.emplace_back(reader, t + 1, std::ref(ok[t]));
    for (std::thread& thread : threads) thread.join();
    for (bool each : ok) EXPECT_TRUE(each);
}

TEST_F(DiscImageTest, AFileOutlivesItsImage) {
    std::unique_ptr<disc::Image> image = OpenImage(Make({}));
    ASSERT_TRUE(image);
    std::unique_ptr<disc::File> file = image->OpenFile("README.TXT");
    // The image goes away before the first read, so the File must keep alive whatever it reads
    // from.
    image.reset();
    std::string text(tree.readme.size(), '\0');
    EXPECT_EQ(file->Read(0, text.data(), text.size()), (long long)text.size());
    EXPECT_EQ(text, tree.readme);
}

TEST_F(DiscImageTest, AnImageOfNoFilesHasAnEmptyRoot) {
    const fs::path empty = dir / "empty";
    fs::create_directories(empty);
    ASSERT_TRUE(MakeIso(empty, dir / "empty.iso", {"-J", "-R"}));
    const std::unique_ptr<disc::Image> image = OpenImage((dir / "empty.iso").string());
    ASSERT_TRUE(image);
    const std::optional<std::vector<disc::Entry>> root = image->List("/");
    // An empty folder gives a list with nothing in it, unlike a missing folder or a file, for
    // which List gives no list at all.
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->empty());
}

TEST_F(DiscImageTest, AFileInSeveralExtentsReadsAsOne) {
    // genisoimage splits only files of 4 GB, so the image is made with two files and the
    // first record is then marked as continued by the second, under the same name.
    const fs::path parts = dir / "parts";
    // The first part fills six sectors exactly, so no padding falls between the parts; the last
    // part may end inside a sector.
    const std::string head = Pattern(6 * 2048, 3), tail = Pattern(1000, 4);
    WriteBytes(parts / "PARTA.BIN", head);
    WriteBytes(parts / "PARTB.BIN", tail);
    const fs::path path = dir / "parts.iso";
    ASSERT_TRUE(MakeIso(parts, path, {}));
    std::string iso = ReadBytes(path);
    const std::size_t first = RecordOffset(iso, "PARTA.BIN;1");
    const std::size_t second = RecordOffset(iso, "PARTB.BIN;1");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    // Byte 25 holds the record's file flags, and bit 0x80 says that the file continues in the next
    // record.
    iso[first + 25] = char(iso[first + 25] | 0x80);
    // The name starts at byte 33, so its fifth letter changes and PARTB.BIN;1 becomes PARTA.BIN;1.
    // The length stays the same, so no other field needs changing.
    iso[second + 33 + 4] = 'A';
    WriteBytes(path, iso);

    const std::unique_ptr<disc::Image> image = OpenImage(path.string());
    ASSERT_TRUE(image);
    EXPECT_EQ(SortedNames(*image, ""), std::vector<std::string>{"PARTA.BIN"});
    // The sizes of both extents are added: 12288 + 1000 = 13288 bytes.
    EXPECT_EQ(image->Stat("PARTA.BIN")->size, head.size() + tail.size());
    EXPECT_EQ(ReadWhole(*image, "PARTA.BIN"), head + tail);
}

} // namespace
