// The browser check at start: when it runs, the question it asks, and what each answer
// does, with the browser's class present or not.
#include "Program.h"
#include "WebBrowser.h"
#include "WinPath.h"
#include "inscheck.h"
#include "kyfondo.h"
#include "testing/Fixtures.h"
#include "testing/Harness.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Registers the browser's class with null, after which BrowserControlAvailable answers false. Each
// test calls it once its Harness exists.
void WithoutBrowser() {
    RegisterNativeViewClass(kWebBrowserClassId, nullptr);
}

} // namespace

// The switch is found as a piece of text, in upper or lower case, anywhere in the first two
// arguments: SYNC and dance both hold NC and skip the question, N C does not, and an NC in third
// place has no effect.
TEST(CheckBrowser, TheSwitchInTheFirstOrSecondArgumentSkipsIt) {
    struct Case {
        std::vector<AnsiString> arguments;
        bool asks;
    } cases[] = {
        {{"NC"}, false}, {{"D", "nc"}, false}, {{"SYNC"}, false},        {{"D", "dance"}, false},
        {{"D"}, true},   {{}, true},           {{"D", "X", "NC"}, true}, {{"N C"}, true},
    };
    for (const Case& c : cases) {
        Harness h;
        WithoutBrowser();
        SetCommandLine("D:\\KYREL.EXE", c.arguments);
        CheckBrowser();
        EXPECT_EQ(h.Dialogs().shown.size(), c.asks ? 1u : 0u)
            << (c.arguments.empty() ? "" : c.arguments[0]);
    }
}

TEST(CheckBrowser, WithTheBrowserThereNothingIsAskedAndNoBrowserStays) {
    Harness h;
    SetCommandLine("D:\\KYREL.EXE", {"D"});
    EXPECT_TRUE(BrowserControlAvailable());
    CheckBrowser();
    EXPECT_TRUE(h.Dialogs().shown.empty());
    // The one made to ask is gone again.
    EXPECT_TRUE(h.Views().webs.empty());
    // The same Harness now gives the other answer, so availability is looked up at the call and
    // not remembered from the first one.
    WithoutBrowser();
    EXPECT_FALSE(BrowserControlAvailable());
}

TEST(CheckBrowser, AsksInWindows1252WithCarriageReturnsAndTheQuestionIcon) {
    Harness h;
    WithoutBrowser();
    SetCommandLine("D:\\KYREL.EXE", {"D"});
    CheckBrowser();
    ASSERT_EQ(h.Dialogs().shown.size(), 1u);
    const auto& box = h.Dialogs().shown[0];
    // The texts are Windows-1252 bytes: F3 is the accented o, BF the opening question mark. A hex
    // escape takes in every hex digit that follows, so these two end where they should only
    // because n and Q are not hex digits.
    EXPECT_EQ(box.caption, "Instalaci\xF3n de Kyrel");
    EXPECT_EQ(box.text, "Es necesario instalar Microsoft Internet Explorer 3.02 o superior.\r"
                        "Es suficiente con instalar el explorador y las extensiones multimedia.\r"
                        "\r"
                        "\xBFQuiere instalar Microsoft Internet Explorer 4.01 en su ordenador?");
    // 35 is MB_YESNOCANCEL (3) plus MB_ICONQUESTION (32).
    EXPECT_EQ(box.flags, 35u);
}

TEST(CheckBrowser, YesStartsTheInstallerBesideTheProgramAndClosesTheProgramAtOnce) {
    struct Case {
        int answer;
        bool installs;
    } cases[] = {{IDYES, true}, {IDNO, false}, {IDCANCEL, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        Harness h;
        TempFolder cd, other;
        WithoutBrowser();
        DriveMap().Map('D', cd.Root());
        DriveMap().Map('E', other.Root());
        // The answer has to be waiting before StartProgram, during which the box is shown and
        // answered.
        h.Dialogs().answers.push_back(c.answer);
        // The content is elsewhere; the installer is the program's own.
        SetCommandLine("D:\\KYREL.EXE", {"E"});
        StartProgram();
        if (c.installs) {
            ASSERT_EQ(h.Shell().WinExecCalls().size(), 1u);
            EXPECT_EQ(h.Shell().WinExecCalls()[0].CommandLine, "D:\\IE401\\IE4SETUP.EXE");
            EXPECT_EQ(h.Shell().WinExecCalls()[0].ShowCmd, SW_SHOWNORMAL);
        } else {
            EXPECT_TRUE(h.Shell().WinExecCalls().empty());
        }
        // The forms are made either way; the posted close ends the program when its loop
        // runs.
        ASSERT_NE(FondoFrm, nullptr);
        Application->MainForm()->Show();
        h.Dispatch();
        // Cancel counts as No: the program goes on without the browser.
        EXPECT_EQ(Application->Terminated(), c.installs);
    }
}
