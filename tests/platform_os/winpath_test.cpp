// The drive map: Windows paths to host paths and back.
#include "Exceptions.h"
#include "SysUtils.h"
#include "WinPath.h"
#include "testing/Fixtures.h"
#include "testing/NamespaceGuard.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class WinPathTest : public ::testing::Test {
  protected:
    void SetUp() override {
        tree_.Write("Bmp/CabinAL.bmp");
        tree_.Write("snd/Boton.WAV");
        tree_.Write("Ñandú/Año.txt"); // UTF-8 on the host
        tree_.Write("dup/A.TXT");
        tree_.Write("dup/a.txt");
        tree_.Write("dup/b.TXT");
        tree_.Write("dup/C.txt");
        tree_.Write("dup/c.TXT");
        tree_.Write("dup/D.txt");
        tree_.Write("dup/D.TXT");
        DriveMap().Map('e', tree_.Root());
        SetCommandLine("E:\\KYREL.EXE", {});
    }
    std::string P(const std::string& relative) const { return tree_.Path(relative); }

    NamespaceGuard guard_;
    TempFolder tree_;
};

TEST_F(WinPathTest, FindsEachComponentWithoutRegardToCase) {
    struct Case {
        AnsiString win;
        std::optional<std::string> host;
    };
    const Case cases[] = {
        {"E:\\BMP\\CABINAL.BMP", P("Bmp/CabinAL.bmp")},
        {"e:/bmp/cabinal.BMP", P("Bmp/CabinAL.bmp")},
        {"E:\\BMP\\", P("Bmp")},
        {"E:\\", tree_.Root()},
        {"E:\\\xD1"
         "AND\xDA\\A\xD1O.TXT",
         P("Ñandú/Año.txt")},                       // Windows-1252, upper case
        {"BMP\\CABINAL.BMP", P("Bmp/CabinAL.bmp")}, // from the current folder E:\ .
        {"\\SND\\BOTON.WAV", P("snd/Boton.WAV")},
        {"E:SND\\BOTON.WAV", P("snd/Boton.WAV")},
        {"E:\\BMP\\..\\SND\\.\\BOTON.WAV", P("snd/Boton.WAV")},
        {"E:\\..\\..\\BMP\\CABINAL.BMP", P("Bmp/CabinAL.bmp")}, // ".." stops at the root
        {"E:\\SND\\Nuevo.wav", P("snd/Nuevo.wav")},             // missing last: as written
        {"E:\\NUEVA\\X.TXT", std::nullopt},                     // missing folder
        {"E:\\BMP\\CABINAL.BMP\\X", std::nullopt},              // a file is no folder
        {"Q:\\X.TXT", std::nullopt},                            // unmapped drive
        {"7:\\X.TXT", std::nullopt},                            // no drive letter
        {"\\\\server\\share\\X.TXT", std::nullopt},
        {"", std::nullopt},
        {"E:\\DUP\\a.txt", P("dup/a.txt")}, // the exact spelling wins
        {"E:\\DUP\\A.txt", P("dup/A.TXT")}, // else the first in byte order
        {"E:\\DUP\\B.txt", P("dup/b.TXT")},
        {"E:\\DUP\\c.Txt", P("dup/C.txt")}, // none in capitals: the folder is read
        {"E:\\dup\\d.txt", P("dup/D.TXT")}, // in capitals, first without reading it
    };
    for (const auto& c : cases) EXPECT_EQ(HostPath(c.win), c.host) << c.win;
}

TEST_F(WinPathTest, NoLetterStandsForTheHostsRoot) {
    // Replaces the whole map, dropping the E: that SetUp made, so that no drive is left to hold
    // any host path.
    DriveMap() = TDriveMap();
    for (char l = 'A'; l <= 'Z'; ++l) EXPECT_FALSE(DriveMap().Folder(l)) << l;
    EXPECT_EQ(WinPathFromHost("/usr/bin/env"), "");
}

// A disc's symbolic links lead only where the disc itself goes: one that points off the
// drive is a path that leads nowhere, for reading as for writing.
TEST_F(WinPathTest, ALinkThatLeavesTheDriveLeadsNowhere) {
    TempFolder outside;
    outside.Write("secret.txt", "x");
    outside.Folder("sub");
    namespace fs = std::filesystem;
    fs::create_symlink(outside.Path("secret.txt"), P("FUERA.TXT"));
    fs::create_directory_symlink(outside.Path("sub"), P("afuera"));
    fs::create_symlink(outside.Path("nada.txt"), P("ROTO.TXT"));
    fs::create_symlink(P("snd/Boton.WAV"), P("dentro.wav"));
    fs::create_symlink("..", P("snd/arriba"));
    const struct {
        const char* win;
        std::optional<std::string> host;
    } cases[] = {
        {"E:\\FUERA.TXT", std::nullopt},
        {"E:\\fuera.txt", std::nullopt}, // the link found by its name in capitals
        {"E:\\AFUERA\\NUEVO.TXT", std::nullopt},
        {"E:\\AFUERA", std::nullopt},
        {"E:\\ROTO.TXT", std::nullopt}, // would create a file where it points
        {"E:\\DENTRO.WAV", P("dentro.wav")},
        {"E:\\SND\\ARRIBA\\SND\\BOTON.WAV", P("snd/arriba/snd/Boton.WAV")},
        {"E:\\SND\\NUEVO.WAV", P("snd/NUEVO.WAV")},
    };
    for (const auto& c : cases) EXPECT_EQ(HostPath(c.win), c.host) << c.win;
    EXPECT_FALSE(FileExists("E:\\FUERA.TXT"));
    EXPECT_THROW(ReadFileBytes("E:\\FUERA.TXT"), EFOpenError);
}

TEST_F(WinPathTest, HostPathsComeBackUnderTheClosestDrive) {
    // F: now lies inside E:, so files under Bmp belong to both drives and the deeper one has to
    // win.
    DriveMap().Map('F', P("Bmp"));
    EXPECT_EQ(WinPathFromHost(P("Bmp/CabinAL.bmp")), "F:\\CabinAL.bmp");
    EXPECT_EQ(WinPathFromHost(P("Bmp")), "F:\\");
    EXPECT_EQ(WinPathFromHost(P("snd/Boton.WAV")), "E:\\snd\\Boton.WAV");
    // "." and ".." are folded away without x having to exist, and the closing slash is kept as a
    // backslash.
    EXPECT_EQ(WinPathFromHost(P("snd/../snd/./x/")), "E:\\snd\\x\\");
    EXPECT_EQ(WinPathFromHost(P("Ñandú/Año.txt")), "E:\\\xD1"
                                                   "and\xFA\\A\xF1o.txt");
    EXPECT_EQ(WinPathFromHost(P("Bmpx/y")), "E:\\Bmpx\\y"); // F: holds Bmp, not Bmpx
    EXPECT_EQ(WinPathFromHost("/usr/bin/env"), "");
}

TEST_F(WinPathTest, TheCurrentFolderStartsAtTheProgramsFolder) {
    EXPECT_EQ(GetCurrentDir(), "E:\\");
    EXPECT_TRUE(SetCurrentDir("e:\\bmp"));
    // The folder keeps the spelling it was set with, small drive letter included, and gains a
    // closing backslash.
    EXPECT_EQ(GetCurrentDir(), "e:\\bmp\\");
    EXPECT_EQ(HostPath("CABINAL.BMP"), P("Bmp/CabinAL.bmp"));
    EXPECT_EQ(HostPath("..\\SND\\BOTON.WAV"), P("snd/Boton.WAV"));
    // A failed change must leave the current folder as it was, which the next line checks.
    EXPECT_FALSE(SetCurrentDir("E:\\NOPE"));
    EXPECT_EQ(GetCurrentDir(), "e:\\bmp\\");
}

TEST_F(WinPathTest, ExpandFileNameResolvesAgainstTheCurrentFolder) {
    // Moves the current folder to C:\KY\, so the relative cases start there. SetUp gives C: no
    // host folder, so expansion works on the text alone.
    SetCommandLine("C:\\KY\\FRONT.EXE", {});
    struct Case {
        AnsiString in, out;
    };
    const Case cases[] = {
        {"SND\\A.WAV", "C:\\KY\\SND\\A.WAV"},
        {"..\\..\\..\\A", "C:\\A"},
        {"\\A\\B\\", "C:\\A\\B\\"},
        {"E:/x/./y/../z", "E:\\x\\z"},
        {"C:A", "C:\\KY\\A"},
        {"E:A", "E:\\A"},
        {"\\\\srv\\share", "\\\\srv\\share"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ExpandFileName(c.in), c.out) << c.in;
}

} // namespace
