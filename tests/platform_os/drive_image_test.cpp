// A CD image as a drive: its names found in any case whichever names it records, its files
// read, listed and looked into as a folder's are, never written; a raw image through its cue
// sheet; a bad image refused with its name and why; and a file of it given to a desktop
// program as a copy that goes with the namespace.
#include "DiscFixtures.h"
#include "DriveFile.h"
#include "Exceptions.h"
#include "Shell.h"
#include "SysUtils.h"
#include "System.h"
#include "WinPath.h"
#include "testing/Fixtures.h"
#include "testing/NamespaceGuard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

class ImageDrive : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!disc_test::HaveGenisoimage()) GTEST_SKIP() << "genisoimage is missing";
    }
    // The tree made into an image with the options and given as drive E:; false on failure.
    bool Mount(const std::vector<std::string>& options, const std::string& name = "cd.iso") {
        const std::string image = work_.Path(name);
        if (!disc_test::MakeIso(work_.Path("tree"), image, options)) return false;
        return Map('E', image);
    }
    // Maps Letter to a folder or an image as the command line does; false when refused.
    bool Map(char letter, const std::string& source) {
        std::string option = std::string(1, letter) + "=" + source;
        char program[] = "kyrel", drive[] = "--drive";
        char* argv[] = {program, drive, option.data()};
        error_ = ParseCommandLine(3, argv, work_.Folder("bundled"));
        return !error_;
    }

    NamespaceGuard guard_;
    TempFolder work_;
    TCommandLineError error_;
};

// Whichever names the disc records, a path in any case finds the file, and a folder lists
// the names the disc gives: Joliet's before Rock Ridge's before the plain ones.
TEST_F(ImageDrive, EachKindOfNameIsFoundInAnyCase) {
    work_.Write("tree/Docs/Leeme.txt", "uno");
    work_.Write("tree/Docs/Una página larga.htm", "dos");
    const struct {
        std::vector<std::string> options;
        AnsiString path;
        std::vector<AnsiString> listed;
    } cases[] = {
        {{}, "e:\\docs\\leeme.txt", {"LEEME.TXT", "UNA_P__G.HTM"}},
        {{"-iso-level", "3"}, "E:\\DOCS\\LEEME.TXT", {"LEEME.TXT", "UNA_P__GINA_LARGA.HTM"}},
        {{"-J"}, "E:\\DOCS\\UNA P\xC1GINA LARGA.HTM", {"Leeme.txt", "Una p\xE1gina larga.htm"}},
        {{"-R"}, "E:\\docs\\una p\xE1gina larga.HTM", {"Leeme.txt", "Una p\xE1gina larga.htm"}},
        {{"-J", "-R"}, "E:\\Docs\\Leeme.TXT", {"Leeme.txt", "Una p\xE1gina larga.htm"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.options));
        ASSERT_TRUE(Mount(c.options)) << error_.text;
        EXPECT_TRUE(FileExists(c.path));
        EXPECT_TRUE(DirectoryExists("E:\\DOCS"));
        std::vector<AnsiString> names;
        TSearchRec f;
        for (int status = FindFirst("E:\\DOCS\\*.*", faAnyFile, f); status == 0;
             status = FindNext(f))
            if (!(f.Attr & faDirectory)) names.push_back(f.Name);
        FindClose(f);
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.listed);
    }
}

TEST_F(ImageDrive, ReadsAndListsAsAFolderAndIsNeverWritten) {
    const std::string big = disc_test::Pattern(300 * 1024 + 77, 3);
    work_.Write("tree/Bmp/CabinAL.bmp", big);
    work_.Write("tree/Bmp/Vacio.txt", "");
    work_.Folder("tree/Bmp/Sub");
    ASSERT_TRUE(Mount({"-J", "-R"})) << error_.text;

    const auto bytes = ReadFileBytes("E:\\BMP\\CABINAL.BMP");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), big);
    auto file = OpenDriveFile("E:\\bmp\\cabinal.bmp");
    ASSERT_TRUE(file);
    char at[16];
    ASSERT_EQ(file->Read(200000, at, sizeof at), 16);
    EXPECT_EQ(std::string(at, 16), big.substr(200000, 16));
    EXPECT_EQ(file->Read(big.size(), at, sizeof at), 0);

    const struct {
        AnsiString path;
        TFileStatus::Kind kind;
        std::uint64_t size;
    } statuses[] = {
        {"E:\\BMP\\CABINAL.BMP", TFileStatus::File, big.size()},
        {"E:\\BMP\\VACIO.TXT", TFileStatus::File, 0},
        {"E:\\BMP\\SUB", TFileStatus::Folder, 0},
        {"E:\\", TFileStatus::Folder, 0},
        {"E:\\BMP\\NADA.BMP", TFileStatus::Missing, 0},
        {"E:\\NADA\\X.BMP", TFileStatus::Missing, 0},
        {"E:\\BMP\\..\\..\\BMP\\CABINAL.BMP", TFileStatus::File, big.size()},
    };
    for (const auto& s : statuses) {
        const TFileStatus status = FileStatus(s.path);
        EXPECT_EQ(status.kind, s.kind) << s.path;
        EXPECT_EQ(status.size, s.size) << s.path;
    }
    TSearchRec f;
    ASSERT_EQ(FindFirst("E:\\BMP\\SU*", faAnyFile, f), 0);
    EXPECT_EQ(f.Name, "Sub");
    EXPECT_EQ(f.Attr, faDirectory | faReadOnly);
    FindClose(f);

    // An image is never changed, and has no host file to give.
    EXPECT_THROW(WriteFileBytes("E:\\BMP\\NUEVO.TXT", std::string_view("x")), EFCreateError);
    EXPECT_THROW(WriteFileBytes("E:\\BMP\\CABINAL.BMP", std::string_view("x")), EFCreateError);
    EXPECT_FALSE(DeleteFile("E:\\BMP\\CABINAL.BMP"));
    EXPECT_FALSE(CreateDir("E:\\NUEVA"));
    EXPECT_EQ(HostPath("E:\\BMP\\CABINAL.BMP"), std::nullopt);
    EXPECT_EQ(ReadFileBytes("E:\\BMP\\CABINAL.BMP").size(), big.size());
}

// A file read through from any place in it counts the bytes from there to its end, on a
// folder and on an image alike; cut since it was opened, a folder's file counts what is left,
// and an image's whose sectors are gone is a read error.
TEST_F(ImageDrive, AFileIsReadThroughToItsEndOnAFolderAndOnAnImage) {
    const std::string big = disc_test::Pattern(300 * 1024 + 77, 5);
    const std::string host = work_.Write("tree/CABINAL.BMP", big);
    ASSERT_TRUE(Mount({"-J"})) << error_.text;
    ASSERT_TRUE(DriveMap().Map('F', work_.Path("tree")));
    const long long size = static_cast<long long>(big.size());
    for (const char* path : {"E:\\CABINAL.BMP", "F:\\CABINAL.BMP"}) {
        auto file = OpenDriveFile(path);
        ASSERT_TRUE(file) << path;
        for (const long long from : {0LL, 4096LL, size - 1, size, size + 10})
            EXPECT_EQ(file->ReadThrough(std::uint64_t(from)), std::max(0LL, size - from))
                << path << " from " << from;
    }
    auto onFolder = OpenDriveFile("F:\\CABINAL.BMP");
    auto onImage = OpenDriveFile("E:\\CABINAL.BMP");
    ASSERT_TRUE(onFolder && onImage);
    fs::resize_file(host, 1000);
    fs::resize_file(work_.Path("cd.iso"), 40 * 2048);
    EXPECT_EQ(onFolder->ReadThrough(0), 1000);
    EXPECT_EQ(onImage->ReadThrough(0), -1);
}

// A raw image of 2352-byte sectors is a CD through its cue sheet, named as the sheet or as
// the track file beside it.
TEST_F(ImageDrive, ARawImageIsACdThroughItsCueSheet) {
    work_.Write("tree/Snd/Boton.wav", "RIFF....WAVE");
    ASSERT_TRUE(disc_test::MakeIso(work_.Path("tree"), work_.Path("cd.iso"), {"-J", "-R"}));
    work_.Write("raw/Disco.BIN", disc_test::RawSectors(ReadHostFile(work_.Path("cd.iso")), 1));
    work_.Write("raw/disco.cue", "FILE \"DISCO.BIN\" BINARY\n  TRACK 01 MODE1/2352\n"
                                 "    INDEX 01 00:00:00\n");
    for (const char* source : {"raw/disco.cue", "raw/Disco.BIN"}) {
        ASSERT_TRUE(Map('E', work_.Path(source))) << error_.text;
        const auto bytes = ReadFileBytes("E:\\SND\\BOTON.WAV");
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "RIFF....WAVE") << source;
    }
}

// What is no CD image is refused at once, with the image's name and why, as status 1.
TEST_F(ImageDrive, ABadImageIsRefusedWithItsNameAndWhy) {
    work_.Write("tree/A.TXT", disc_test::Pattern(100000, 1));
    ASSERT_TRUE(disc_test::MakeIso(work_.Path("tree"), work_.Path("good.iso"), {}));
    const std::string iso = ReadHostFile(work_.Path("good.iso"));
    const struct {
        const char* name;
        std::string content;
        const char* why;
    } cases[] = {
        {"empty.iso", "", "not a CD image"},
        {"text.iso", "Hola, esto no es un disco.\n", "not a CD image"},
        {"cut.iso", iso.substr(0, iso.size() - 40000), "truncated"},
        {"half.cue", "FILE \"GONE.BIN\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n",
         "the cue sheet names GONE.BIN, which is missing"},
    };
    for (const auto& c : cases) {
        const std::string path = work_.Write(c.name, c.content);
        EXPECT_FALSE(Map('E', path)) << c.name;
        EXPECT_EQ(error_.status, 1) << c.name;
        EXPECT_EQ(error_.text.rfind(path + ": ", 0), 0u) << error_.text;
        EXPECT_NE(error_.text.find(c.why), std::string::npos) << error_.text;
        EXPECT_EQ(error_.text.find('\n'), std::string::npos) << error_.text;
    }
}

// A desktop program cannot read an image: the file is copied to the private temporary
// folder, a page with its folder, and the copies go with the namespace.
TEST_F(ImageDrive, AFileForADesktopProgramIsCopiedOutAndRemovedAfter) {
    ScopedEnv runtime("XDG_RUNTIME_DIR", work_.Folder("run").c_str());
    ::chmod(work_.Path("run").c_str(), 0700);
    work_.Write("tree/Webs/Sitio/Index.htm", "<html><img src='img/a.gif'></html>");
    work_.Write("tree/Webs/Sitio/Img/A.gif", "GIF89a");
    work_.Write("tree/Webs/Otro.txt", "otro");
    ASSERT_TRUE(Mount({"-J", "-R"})) << error_.text;
    std::string folder;
    {
        NamespaceGuard inner;
        const auto page = HostFileFor("E:\\WEBS\\SITIO\\INDEX.HTM");
        ASSERT_TRUE(page);
        EXPECT_EQ(ReadHostFile(*page), "<html><img src='img/a.gif'></html>");
        const fs::path site = fs::path(*page).parent_path();
        EXPECT_EQ(ReadHostFile((site / "Img/A.gif").string()), "GIF89a");
        EXPECT_FALSE(fs::exists(site.parent_path() / "Otro.txt")) << "only the page's folder";
        EXPECT_EQ(site.string().rfind(work_.Path("run/kyrel/"), 0), 0u) << site;
        const auto text = HostFileFor("E:\\WEBS\\OTRO.TXT");
        ASSERT_TRUE(text);
        EXPECT_EQ(ReadHostFile(*text), "otro");
        EXPECT_EQ(HostArgument("E:\\WEBS\\OTRO.TXT"), *text);
        EXPECT_EQ(HostFileFor("E:\\WEBS\\NADA.TXT"), std::nullopt);
        EXPECT_EQ(HostFileFor("E:\\WEBS"), std::nullopt);
        folder = site.parent_path().parent_path().parent_path().string();
        ASSERT_TRUE(fs::exists(folder));
        System().Namespace().extracted.reset();
    }
    EXPECT_FALSE(fs::exists(folder));
}

} // namespace
