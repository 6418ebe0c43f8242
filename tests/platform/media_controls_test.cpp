// The browser and movie controls over their components: the addresses the browser is given
// and the files its pages' addresses are found as, the movie's file and size, and the
// default beep.
#include "ActiveMovie.h"
#include "Sound.h"
#include "SoundOutput.h"
#include "WebBrowser.h"
#include "testing/Fixtures.h"
#include "testing/Harness.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A CD as drive D: whose names are in lower case, as a copied CD may have them.
struct Cd {
    Harness h;
    TempFolder root;
    Cd() {
        root.Write("webs/sitio/index.htm");
        root.Write("my web/a#1.htm");
        DriveMap().Map('D', root.Root());
    }
};

} // namespace

TEST(WebAddress, BecomesTheDriveUrlOfThePathAsTheCdNamesIt) {
    Cd cd;
    struct Case {
        const char* address;
        std::string url;
    } cases[] = {
        {"D:\\WEBS\\SITIO\\INDEX.HTM", "kyrel://d/WEBS/SITIO/INDEX.HTM"},
        {"d:/webs/Sitio/Index.htm", "kyrel://d/webs/Sitio/Index.htm"},
        {"file:///D:/WEBS/SITIO/INDEX.HTM", "kyrel://d/WEBS/SITIO/INDEX.HTM"},
        {"FILE:///D:\\WEBS\\SITIO\\INDEX.HTM", "kyrel://d/WEBS/SITIO/INDEX.HTM"},
        {"file:///D:/WEBS/SITIO/INDEX%2EHTM", "kyrel://d/WEBS/SITIO/INDEX.HTM"},
        {"D:\\WEBS\\..\\..\\WEBS\\SITIO\\INDEX.HTM", "kyrel://d/WEBS/SITIO/INDEX.HTM"},
        // Blanks, signs that mean something in a URL and letters beyond ASCII are escaped.
        {"D:\\MY WEB\\A#1.HTM", "kyrel://d/MY%20WEB/A%231.HTM"},
        {"D:\\MY WEB\\A%41?\xE9.HTM", "kyrel://d/MY%20WEB/A%2541%3F%C3%A9.HTM"},
        // A missing file is the page's affair: its URL is given all the same.
        {"D:\\WEBS\\NUEVO.HTM", "kyrel://d/WEBS/NUEVO.HTM"},
        {"http://example.invalid/a b", "http://example.invalid/a b"},
        {"HTTPS://example.invalid/", "HTTPS://example.invalid/"},
        {"", "about:blank"},
        // Nowhere to go: an unmapped drive, a missing folder on the way, a URL of no drive.
        {"Q:\\X.HTM", ""},
        {"D:\\NO\\X.HTM", ""},
        {"file:///X.HTM", ""},
        {"file:///etc/passwd", ""},
        {"\\\\server\\share\\X.HTM", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(WebAddressToUrl(c.address), c.url) << c.address;
}

TEST(WebAddress, ADriveUrlNamesTheWindowsPathOfItsFile) {
    struct Case {
        std::string url;
        AnsiString path;
    } cases[] = {
        {"kyrel://d/WEBS/SITIO/INDEX.HTM", "D:\\WEBS\\SITIO\\INDEX.HTM"},
        {"kyrel://d/webs/img/Foto.Gif?x=1#arriba", "D:\\webs\\img\\Foto.Gif"},
        {"kyrel://z/KYRV.HTM", "Z:\\KYRV.HTM"},
        {"kyrel://d/MY%20WEB/A%2541%3F%C3%A9.HTM", "D:\\MY WEB\\A%41?\xE9.HTM"},
        {"kyrel://d", "D:\\"},
        {"kyrel://d/", "D:\\"},
        {"kyrel://dd/X.HTM", ""},
        {"kyrel://7/X.HTM", ""},
        {"file:///D:/WEBS/SITIO/INDEX.HTM", ""},
        {"http://example.invalid/D:/X.HTM", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(WinPathOfDriveUrl(c.url), c.path) << c.url;
}

TEST(WebBrowser, AnAddressThatLeadsNowhereRaisesAndReachesNoPage) {
    Cd cd;
    TForm form;
    TWebBrowser1 browser(&form);
    EXPECT_THROW(browser.Navigate("Q:\\X.HTM"), EOleError);
    browser.Navigate("D:\\WEBS\\SITIO\\INDEX.HTM");
    EXPECT_EQ(cd.h.Views().Web()->log,
              (std::vector<std::string>{"navigate kyrel://d/WEBS/SITIO/INDEX.HTM"}));
    // The engine's reports reach the handler from the queue.
    std::vector<std::pair<int, bool>> reports;
    browser.OnCommandStateChange = [&](TObject* sender, int command, bool enable) {
        EXPECT_EQ(sender, &browser);
        reports.push_back({command, enable});
    };
    cd.h.Views().Web()->Report(CSC_NAVIGATEBACK, true);
    EXPECT_TRUE(reports.empty());
    cd.h.Dispatch();
    EXPECT_EQ(reports, (std::vector<std::pair<int, bool>>{{CSC_NAVIGATEBACK, true}}));
}

// The view shows only the drives: a web or mail address the user clicks, or the program
// asks for, goes to the desktop's programs, each as one argument; no other kind goes anywhere.
TEST(WebBrowser, WebAndMailAddressesGoToTheDesktopAndNothingElseDoes) {
    Cd cd;
    TForm form;
    TWebBrowser1 browser(&form);
    FakeWebView& view = *cd.h.Views().Web();
    for (const char* url : {"https://example.invalid/a%20b?c=1", "http://example.invalid/",
                            "mailto:alguien@example.invalid?subject=CD%20KYREL",
                            "ftp://example.invalid/", "javascript:alert(1)", "file:///etc/passwd"})
        view.ClickLinkToOutside(url);
    EXPECT_TRUE(cd.h.Shell().ShellExecuteCalls().empty()); // from the queue only
    cd.h.Dispatch();
    browser.Navigate("http://example.invalid/programa");
    std::vector<AnsiString> opened;
    for (const ShellExecuteCall& call : cd.h.Shell().ShellExecuteCalls()) {
        EXPECT_FALSE(call.Verb);
        EXPECT_FALSE(call.Parameters);
        opened.push_back(call.File.value_or("(none)"));
    }
    EXPECT_EQ(opened, (std::vector<AnsiString>{"https://example.invalid/a%20b?c=1",
                                               "http://example.invalid/",
                                               "mailto:alguien@example.invalid?subject=CD%20KYREL",
                                               "http://example.invalid/programa"}));
    EXPECT_TRUE(view.log.empty());
}

TEST(WebBrowser, AClassThatIsMissingCannotBeMade) {
    Harness h;
    RegisterNativeViewClass(kWebBrowserClassId, nullptr);
    TForm form;
    EXPECT_THROW(TWebBrowser1 browser(&form), EOleError);
    // A class that is there but makes something else is no browser either.
    RegisterNativeViewClass(kWebBrowserClassId,
                            [&] { return std::make_unique<FakeMovieView>(h.Views()); });
    EXPECT_THROW(TWebBrowser1 browser(&form), EOleError);
}

TEST(ActiveMovie, OpensByWindowsPathAndTakesTheMoviesSizeBeforeItTells) {
    Cd cd;
    cd.root.Write("video/tobi.avi");
    TForm form;
    TActiveMovie movie(&form);
    movie.SetBounds(10, 20, 266, 74);
    FakeMovieView& view = *cd.h.Views().Movie();
    int sizeWhenTold = 0;
    movie.OnOpenComplete = [&](TObject*) { sizeWhenTold = movie.Width() * 1000 + movie.Height(); };
    movie.SetFileName("D:\\VIDEO\\TOBI.AVI");
    EXPECT_EQ(movie.FileName(), "D:\\VIDEO\\TOBI.AVI");
    EXPECT_EQ(view.log.back(), "open D:\\VIDEO\\TOBI.AVI");
    view.Opened(320, 240);
    cd.h.Dispatch();
    EXPECT_EQ(sizeWhenTold, 320 * 1000 + 240 + FakeMovieView::kBarHeight);
    EXPECT_EQ(movie.Left(), 10);
    // Full screen is read when the movie is run.
    movie.SetFullScreenMode(true);
    movie.Run();
    movie.SetFullScreenMode(false);
    movie.Run();
    movie.SetFileName("Q:\\NADA.AVI");
    movie.SetFileName("");
    EXPECT_EQ(view.log, (std::vector<std::string>{"open D:\\VIDEO\\TOBI.AVI", "run full screen",
                                                  "run", "open Q:\\NADA.AVI (nothing)", "open "}));
    EXPECT_EQ(movie.FileName(), "");
}

TEST(MessageBeep, IsAShortChimeThatReplacesTheSoundPlaying) {
    const PcmSound chime = BeepSound();
    EXPECT_GE(chime.LengthMs(), 100u);
    EXPECT_LE(chime.LengthMs(), 300u);
    // Audible at the start, faded out at the end, never clipped.
    auto peak = [&](std::size_t from, std::size_t to) {
        int p = 0;
        for (std::size_t i = from; i < to; ++i) p = std::max(p, std::abs(int(chime.Samples[i])));
        return p;
    };
    const std::size_t n = chime.Samples.size();
    EXPECT_GT(peak(0, n / 10), 5000);
    EXPECT_LT(peak(n - n / 10, n), 500);
    EXPECT_LT(peak(0, n), 32767);

    Harness h;
    EXPECT_TRUE(MessageBeep(0));
    EXPECT_TRUE(MessageBeep(0xFFFFFFFF));
    EXPECT_EQ(h.Sound().Beeps().size(), 2u);
}
