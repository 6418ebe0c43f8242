// kyrel --check over the demo CD and over a copy of it with one fault in each kind of file the
// program reads: the clean CD lists nothing, the damaged one lists each fault, once, by name.
#include "RunKyrel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The newline that ends the text adds no empty line, so the size of the result is the number of
// lines printed.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Creates the file when there is none. The stream is a temporary, closed at the end of the
// statement, so the bytes are in place before kyrel starts.
void Replace(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

} // namespace

TEST(KyrelCheck, TheDemoCdIsClean) {
    // Named, and as the CD the program would run when none is named.
    for (const char* args : {"--check " KYREL_CD, "--check"}) {
        e2e::Run run;
        // With both variables removed, the check has to work with no display and no Qt platform
        // chosen for it.
        const e2e::Outcome r = run.Start(args, "-u DISPLAY -u QT_QPA_PLATFORM");
        EXPECT_EQ(r.exitCode, 0) << args;
        // The output holds stderr as well, so a stray warning fails this too.
        EXPECT_EQ(r.output, "") << args;
    }
}

TEST(KyrelCheck, ADamagedCopyListsEachFault) {
    e2e::Run run;
    const fs::path cd = run.File("cd");
    // The damage is done to a copy, since the demo CD itself is shared with the other tests.
    fs::copy(KYREL_CD, cd, fs::copy_options::recursive);

    struct Fault {
        const char* what;
        // Holds cd by reference and does nothing until the loop below calls it.
        std::function<void()> make;
        const char* line; // what the check must say about it
    } faults[] = {
        {"missing frame", [&] { fs::remove(cd / "BMP/MARCO.BMP"); }, "BMP\\MARCO.BMP: missing"},
        // Read both beside the program and from the content's folder, here one file.
        {"missing cabin", [&] { fs::remove(cd / "BMP/CABINAL.BMP"); }, "BMP\\CABINAL.BMP: missing"},
        {"missing viewer", [&] { fs::remove(cd / "BMP/VISORL.BMP"); }, "BMP\\VISORL.BMP: missing"},
        {"empty highlighted picture", [&] { Replace(cd / "BMP/CABINAH.BMP", ""); },
         "BMP\\CABINAH.BMP: empty"},
        {"text for a picture", [&] { Replace(cd / "BMP/MENUL.BMP", "not a picture\n"); },
         "BMP\\MENUL.BMP: not a BMP picture: not a bitmap"},
        {"cut short GIF", [&] { fs::resize_file(cd / "BMP/TEMAS.GIF", 20); },
         "BMP\\TEMAS.GIF: not a GIF picture: GIF image is not valid"},
        {"a bitmap for a sound",
         [&] {
             // BOTON.WAV is already there, and without overwrite_existing the copy would throw.
             fs::copy_file(cd / "BMP/FLECHA.BMP", cd / "SND/BOTON.WAV",
                           fs::copy_options::overwrite_existing);
         },
         "SND\\BOTON.WAV: not a sound the player reads"},
        {"a folder for a sound",
         [&] {
             // The file has to go first, as a folder cannot be made under a name in use.
             fs::remove(cd / "SND/FALLO.WAV");
             fs::create_directory(cd / "SND/FALLO.WAV");
         },
         "SND\\FALLO.WAV: is a folder, not a file"},
        {"a named pipe for a picture",
         [&] {
             // mkfifo also fails on a name in use. Opening a pipe that nobody writes to would
             // block, so a check that tried to read it would hang until Start's timeout ended it.
             fs::remove(cd / "BMP/SALIRL.BMP");
             ::mkfifo((cd / "BMP/SALIRL.BMP").c_str(), 0644);
         },
         "BMP\\SALIRL.BMP: unreadable: not a file"},
        {"a missing catalog", [&] { fs::remove(cd / "WEBS/WEBS.INI"); }, "WEBS\\WEBS.INI: missing"},
        {"a missing catalog target", [&] { fs::remove(cd / "EMANGA/CAPITULO/CAP2.HTM"); },
         "EMANGA\\CAPITULO\\CAP2.HTM: missing (EMANGA\\EMANGA.INI line 3: Cap\xC3\xADtulo 2: La "
         "se\xC3\xB1"
         "al misteriosa=CAPITULO\\CAP2.HTM)"},
        {"a file for a gallery",
         [&] {
             // ROBOTS is a folder in the copy, so it is removed with its contents before a plain
             // file takes its name.
             fs::remove_all(cd / "ART/ROBOTS");
             Replace(cd / "ART/ROBOTS", "x");
         },
         "ART\\ROBOTS: is a file, not a folder (ART\\ART.INI line 4: Retratos de robots=ROBOTS)"},
    };
    // All the faults are made before a single run. Each one touches a different path, and the
    // catalogs that name CAP2.HTM and ROBOTS stay whole, so no fault hides another.
    for (Fault& fault : faults) fault.make();

    const e2e::Outcome r =
        run.Start("--check " + cd.string(), "-u DISPLAY -u QT_QPA_PLATFORM -u KYREL_AO");
    EXPECT_EQ(r.exitCode, 1);
    // Whole lines are compared, not parts of them. Each expected line must come exactly once and
    // the total must equal the number of faults, so together they rule out repeats and any extra
    // line.
    const std::vector<std::string> lines = Lines(r.output);
    for (const Fault& fault : faults)
        EXPECT_EQ(std::count(lines.begin(), lines.end(), fault.line), 1) << fault.what << "\n"
                                                                         << r.output;
    EXPECT_EQ(lines.size(), std::size(faults)) << r.output;
}

TEST(KyrelCheck, AFileTheUserCannotReadIsNamed) {
    // Permission bits do not stop root from reading, so the fault could not be made.
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    e2e::Run run;
    const fs::path cd = run.File("cd");
    fs::copy(KYREL_CD, cd, fs::copy_options::recursive);
    // Only the file loses its permissions. Its folder stays writable, so the copy can still be
    // deleted afterwards.
    fs::permissions(cd / "SND/MATANE.WAV", fs::perms::none);
    const e2e::Outcome r = run.Start("--check " + cd.string(), "-u DISPLAY -u QT_QPA_PLATFORM");
    EXPECT_EQ(r.exitCode, 1);
    // Compared as a whole: the one unreadable sound is named and nothing else is listed.
    EXPECT_EQ(r.output, "SND\\MATANE.WAV: unreadable: Permission denied\n");
}

// The program is not linked to libsndfile but opens it when it runs, so a machine without it
// (here files under its names that cannot load) starts all the same and reads no sound.
TEST(KyrelCheck, WithoutLibsndfileNoSoundReads) {
    e2e::Run run;
    const fs::path libs = run.File("libs");
    fs::create_directory(libs);
    // The loader looks in LD_LIBRARY_PATH before the system's folders, so a lookup by either name
    // meets a one-byte file that is no library.
    for (const char* name : {"libsndfile.so.1", "libsndfile.so"}) Replace(libs / name, "x");
    const e2e::Outcome r = run.Start("--check " KYREL_CD, "-u DISPLAY -u QT_QPA_PLATFORM "
                                                          "LD_LIBRARY_PATH=" +
                                                              libs.string());
    EXPECT_EQ(r.exitCode, 1);
    // The CD is undamaged, so only the five sounds may be listed. The pictures and catalogs must
    // still pass without the library.
    EXPECT_EQ(r.output, "SND\\PALANCA.WAV: not a sound the player reads\n"
                        "SND\\BOTON.WAV: not a sound the player reads\n"
                        "SND\\LETRAS.WAV: not a sound the player reads\n"
                        "SND\\FALLO.WAV: not a sound the player reads\n"
                        "SND\\MATANE.WAV: not a sound the player reads\n");
}

TEST(KyrelCheck, NoFolderOrMoreArgumentsIsABadCommandLine) {
    e2e::Run run;
    // A folder that does not exist, an argument after the folder, and one before --check.
    for (const std::string& args :
         {"--check " + run.File("none"), std::string("--check " KYREL_CD " E"),
          std::string("E --check " KYREL_CD)}) {
        const e2e::Outcome r = run.Start(args, "-u DISPLAY -u QT_QPA_PLATFORM");
        // 2 sets a bad command line apart from 1, which the tests above expect when the check ran
        // and found faults.
        EXPECT_EQ(r.exitCode, 2) << args << ": " << r.output;
        // Only the program's prefix is looked for, which leaves the wording of the message free.
        EXPECT_NE(r.output.find("kyrel: "), std::string::npos) << args << ": " << r.output;
    }
}
