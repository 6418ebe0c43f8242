// The shared services: content directories, the browser command, launching, sounds, waits.
#include "Forms.h"
#include "Registry.h"
#include "Shell.h"
#include "Sound.h"
#include "WinPath.h"
#include "kylib.h"
#include "testing/Harness.h"

#include <gtest/gtest.h>

// Only the first character counts, with its case kept and no check that it is a letter: NC gives
// N: and 7 gives 7:. With no argument the root is the program's own folder.
TEST(ContentDirs, TheFirstArgumentsFirstCharacterIsTheDrive) {
    struct Case {
        std::vector<AnsiString> args;
        const char* root;
    } cases[] = {
        {{}, "C:\\KY\\"}, {{"E"}, "E:\\"}, {{"e:\\demo"}, "e:\\"},
        {{"NC"}, "N:\\"}, {{"7"}, "7:\\"}, {{"D", "nc"}, "D:\\"},
    };
    for (auto& c : cases) {
        SetCommandLine("C:\\KY\\FRONT.EXE", c.args);
        // Works out the folder globals from the command line, so it has to follow each
        // SetCommandLine.
        InitContentDirs();
        EXPECT_EQ(RootDir, c.root);
        EXPECT_EQ(SndDir, AnsiString(c.root) + "SND\\");
        EXPECT_EQ(BmpDir, AnsiString(c.root) + "BMP\\");
        EXPECT_EQ(JaponesDir, AnsiString(c.root) + "JAPONES\\");
    }
}

// The command is cut after .EXE, in either case, and not at the first space, so a path through
// PROGRAM FILES stays whole. With no .EXE in it the whole text is the program. A command holding
// %1 loses all its arguments, even the -h before it.
TEST(FindBrowserCommand, SplitsTheRegisteredCommand) {
    struct Case {
        const char* registered;
        const char* program;
        const char* arguments;
    } cases[] = {
        {"C:\\WEB\\VIEW.EXE", "C:\\WEB\\VIEW.EXE", ""},
        {"C:\\WEB\\VIEW.EXE -nohome", "C:\\WEB\\VIEW.EXE", "-nohome"},
        {"\"C:\\WEB\\VIEW.EXE\" \"%1\"", "C:\\WEB\\VIEW.EXE", ""},
        {"C:\\WEB\\VIEW.EXE -h \"%1\"", "C:\\WEB\\VIEW.EXE", ""},
        {"c:\\web\\view.exe -k", "c:\\web\\view.exe", "-k"},
        {"C:\\WEB\\VIEWER -x", "C:\\WEB\\VIEWER -x", ""},
        {"C:\\PROGRAM FILES\\WEB\\VIEW.EXE -x", "C:\\PROGRAM FILES\\WEB\\VIEW.EXE", "-x"},
    };
    for (auto& c : cases) {
        Harness h;
        // Two steps lead to the command: the extension names a file type, and the type's key holds
        // the command.
        h.Registry().SetValue(HKEY_CLASSES_ROOT, ".htm", "", "htmlfile");
        h.Registry().SetValue(HKEY_CLASSES_ROOT, "htmlfile\\shell\\open\\command", "",
                              c.registered);
        // Filled beforehand, so that an empty result shows the function cleared them.
        AnsiString program = "x", arguments = "x";
        FindBrowserCommand(program, arguments);
        EXPECT_EQ(program, c.program) << c.registered;
        EXPECT_EQ(arguments, c.arguments) << c.registered;
    }
}

TEST(OpenInBrowser, WithoutARegistrationNothingStarts) {
    Harness h;
    EXPECT_FALSE(OpenInBrowser("D:\\WEBS\\INDEX.HTM"));
    EXPECT_TRUE(h.Shell().ShellExecuteCalls().empty());
}

TEST(OpenInBrowser, HandsTheShellTheProgramAndTheFileAddress) {
    Harness h;
    h.Registry().SetValue(HKEY_CLASSES_ROOT, ".htm", "", "htmlfile");
    h.Registry().SetValue(HKEY_CLASSES_ROOT, "htmlfile\\shell\\open\\command", "",
                          "C:\\WEB\\VIEW.EXE -nohome");
    EXPECT_TRUE(OpenInBrowser("D:\\MY WEBS\\INDEX.HTM"));
    ASSERT_EQ(h.Shell().ShellExecuteCalls().size(), 1u);
    const auto& call = h.Shell().ShellExecuteCalls()[0];
    EXPECT_EQ(call.File, "C:\\WEB\\VIEW.EXE");
    EXPECT_EQ(call.Parameters, "-nohome file://D:\\MY WEBS\\INDEX.HTM");
    EXPECT_FALSE(call.Verb.has_value());
    EXPECT_EQ(call.ShowCmd, SW_SHOWNOACTIVATE);
    // ShellExecute reports failure with values of 32 or less, so 2 here and 31 in the mail test
    // must both come back as false.
    h.Shell().SetShellExecuteResult(2);
    EXPECT_FALSE(OpenInBrowser("D:\\X.HTM"));
}

TEST(SendMail, PassesTheAddressAndSubjectUnencoded) {
    Harness h;
    EXPECT_TRUE(SendMail("kyrel@example.org"));
    ASSERT_EQ(h.Shell().ShellExecuteCalls().size(), 1u);
    const auto& call = h.Shell().ShellExecuteCalls()[0];
    // The space in the subject goes out as a space, not as %20.
    EXPECT_EQ(call.File, "mailto:kyrel@example.org?subject=CD KYREL");
    EXPECT_EQ(call.Parameters, "");
    EXPECT_EQ(call.Directory, "");
    EXPECT_EQ(call.ShowCmd, SW_SHOWNOACTIVATE);
    h.Shell().SetShellExecuteResult(31);
    EXPECT_FALSE(SendMail("kyrel@example.org"));
}

// Name and parameters are each cut on their own, and the call still goes ahead and succeeds.
TEST(ShellRun, TextsLongerThan255CharactersAreCut) {
    Harness h;
    AnsiString longName(300, 'a');
    EXPECT_EQ(ShellRun(longName, AnsiString(400, 'p'), "", 1), kShellExecuteStarted);
    const auto& call = h.Shell().ShellExecuteCalls().at(0);
    EXPECT_EQ(call.File->size(), 255u);
    EXPECT_EQ(call.Parameters->size(), 255u);
}

TEST(StripQuotesAndAddPathDelimiter, Examples) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Quotes go from both ends, however many there are: three quotes alone leave nothing. One in
    // the middle, as in x"y, stays.
    for (Case c : {Case{"\"a b\"", "a b"}, Case{"\"\"\"", ""}, Case{"", ""}, Case{"x\"y", "x\"y"},
                   Case{"\"\"x", "x"}})
        EXPECT_EQ(StripQuotes(c.in), c.out) << c.in;
    // A single letter is taken as a drive and gets a colon and a backslash, while 7 gets just the
    // backslash. An empty text, a bare C: and a path already ending in a backslash stay as they
    // are.
    for (Case c :
         {Case{"C", "C:\\"}, Case{"c", "c:\\"}, Case{"C:", "C:"}, Case{"C:\\TEMP", "C:\\TEMP\\"},
          Case{"7", "7\\"}, Case{"", ""}, Case{"C:\\", "C:\\"}})
        EXPECT_EQ(AddPathDelimiter(c.in), c.out) << c.in;
}

TEST(PlaySoundFile, PlaysFromTheSoundFolderWaitingOrNotAndStopsOnAnEmptyName) {
    Harness h;
    SetCommandLine("D:\\KYREL.EXE", {});
    InitContentDirs();
    PlaySoundFile("BOTON.WAV", true);
    PlaySoundFile("LETRAS.WAV", false);
    PlaySoundFile("", false);
    const auto& calls = h.Sound().Calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].Name, "D:\\SND\\BOTON.WAV");
    // The exact value matters: without SND_ASYNC the call waits for the sound to end.
    EXPECT_EQ(calls[0].Flags, SND_NODEFAULT);
    EXPECT_EQ(calls[1].Name, "D:\\SND\\LETRAS.WAV");
    EXPECT_EQ(calls[1].Flags, SND_ASYNC | SND_NODEFAULT);
    // The empty name is passed as null, which stops the sound being played, and not as the bare
    // folder. SND_ASYNC is left out although no wait was asked for.
    EXPECT_FALSE(calls[2].Name.has_value());
    EXPECT_EQ(calls[2].Flags, SND_NODEFAULT);
}

TEST(PlaySoundFile, AWaitingSoundReturnsAfterItHasPlayed) {
    Harness h;
    SetCommandLine("D:\\KYREL.EXE", {});
    InitContentDirs();
    h.Sound().SetDuration("MATANE.WAV", 2000);
    std::uint64_t start = h.Now();
    PlaySoundFile("MATANE.WAV", true);
    // The wait passes on the virtual clock, which moves by exactly the sound's length; the second
    // call, not waiting, leaves it at 2000.
    EXPECT_EQ(h.Now() - start, 2000u);
    PlaySoundFile("MATANE.WAV", false);
    EXPECT_EQ(h.Now() - start, 2000u);
}

TEST(DelayWithMessages, ZeroDispatchesPendingMessagesOnce) {
    Harness h;
    int runs = 0;
    Application->Post([&] { ++runs; });
    std::uint64_t start = h.Now();
    // A wait of zero is not skipped: the posted call runs, and the clock does not move.
    DelayWithMessages(0);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(h.Now(), start);
}

TEST(DelayWithMessages, TimersPaintsAndClicksRunDuringTheWait) {
    Harness h;
    TForm form;
    form.SetBounds(0, 0, 100, 100);
    form.Show();
    // Gets the first paint done before OnPaint is set; otherwise it would be counted with the ten
    // below.
    h.Dispatch();
    int ticks = 0, paints = 0, clicks = 0;
    TTimer timer;
    timer.SetInterval(100);
    timer.OnTimer = [&](TObject*) {
        ++ticks;
        form.Invalidate();
    };
    form.OnPaint = [&](TObject*) { ++paints; };
    form.OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++clicks; };
    std::uint64_t start = h.Now();
    h.At(start + 450, [&] { h.Click(50, 50); });
    DelayWithMessages(1000);
    EXPECT_EQ(h.Now() - start, 1000u);
    // Ticks fall at 100, 200 and so on up to 1000, so the one due at the very end of the wait
    // still runs, and so does the paint it asks for.
    EXPECT_EQ(ticks, 10);
    EXPECT_EQ(paints, 10);
    EXPECT_EQ(clicks, 1);
}

TEST(DelayWithMessages, EndsOnTimeWhenTheClockMovesBetweenReadings) {
    // On a busy machine every reading of the tick count finds it further on; the remainder
    // of the wait must end it then, never wrap into a wait for the next input.
    for (std::uint64_t step : {1u, 2u, 3u, 7u}) {
        // The mix of lengths and steps covers waits that are a multiple of the step, such as 6 by
        // 3, where a reading can land exactly on the end, and others, such as 1 by 7, where the
        // first step already jumps past it.
        for (int ms = 1; ms <= 40; ++ms) {
            Harness h;
            h.Time().SetMsPerReading(step);
            const std::uint64_t start = h.Now();
            DelayWithMessages(ms);
            // The slack is 20 readings' worth of clock: a wait of 1 ms at 7 ms a reading may take
            // up to 141 ms.
            EXPECT_LE(h.Now() - start, std::uint64_t(ms) + 20 * step) << ms << " ms, " << step;
        }
    }
}
