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
    std::string Url(const std::string& relative) { return "file://" + root.Path(relative); }
};

} // namespace

TEST(WebAddress, BecomesTheUrlOfTheFileItNamesInAnyCase) {
    Cd cd;
    struct Case {
        const char* address;
        std::string url;
    } cases[] = {
        {"D:\\WEBS\\SITIO\\INDEX.HTM", cd.Url("webs/sitio/index.htm")},
        {"d:/webs/Sitio/Index.htm", cd.Url("webs/sitio/index.htm")},
        {"file:///D:/WEBS/SITIO/INDEX.HTM", cd.Url("webs/sitio/index.htm")},
        {"FILE:///D:\\WEBS\\SITIO\\INDEX.HTM", cd.Url("webs/sitio/index.htm")},
        {"file:///D:/WEBS/SITIO/INDEX%2EHTM", cd.Url("webs/sitio/index.htm")},
        // Blanks and signs that mean something in a URL are escaped.
        {"D:\\MY WEB\\A#1.HTM", "file://" + cd.root.Root() + "/my%20web/a%231.htm"},
        // A missing file is the page's affair: its URL is given all the same.
        {"D:\\WEBS\\NUEVO.HTM", cd.Url("webs/NUEVO.HTM")},
        {"http://example.invalid/a b", "http://example.invalid/a b"},
        {"HTTPS://example.invalid/", "HTTPS://example.invalid/"},
        {"", "about:blank"},
        // Nowhere to go: an unmapped drive, a missing folder on the way, a URL of no drive.
        {"Q:\\X.HTM", ""},
        {"D:\\NO\\X.HTM", ""},
        {"file:///X.HTM", ""},
        {"\\\\server\\share\\X.HTM", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(WebAddressToUrl(c.address), c.url) << c.address;
}

TEST(WebAddress, TheEnginesFileUrlsAreFoundAsTheCdsFiles) {
    Cd cd;
    const std::string index = cd.root.Path("webs/sitio/index.htm");
    struct Case {
        std::string url, file;
    } cases[] = {
        {cd.Url("webs/sitio/index.htm"), index},
        // A link written in the CD's upper case, resolved by the engine against the page.
        {"file://" + cd.root.Root() + "/WEBS/SITIO/INDEX.HTM", index},
        {"file:///D:/WEBS/SITIO/INDEX.HTM", index},
        {"file:///d:/webs/sitio/INDEX.HTM?x=1#arriba", index},
        {"file://localhost/D:/WEBS/SITIO/INDEX.HTM", index},
        {"file:///D:/MY%20WEB/A%231.HTM", cd.root.Path("my web/a#1.htm")},
        {"file:///D:/WEBS/OTRA.HTM", ""},
        {"file:///Q:/X.HTM", ""},
        {"http://example.invalid/D:/WEBS/SITIO/INDEX.HTM", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(HostFileOfUrl(c.url), c.file) << c.url;
}

TEST(WebBrowser, AnAddressThatLeadsNowhereRaisesAndReachesNoPage) {
    Cd cd;
    TForm form;
    TWebBrowser1 browser(&form);
    EXPECT_THROW(browser.Navigate("Q:\\X.HTM"), EOleError);
    browser.Navigate("D:\\WEBS\\SITIO\\INDEX.HTM");
    EXPECT_EQ(cd.h.Views().Web()->log,
              (std::vector<std::string>{"navigate " + cd.Url("webs/sitio/index.htm")}));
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
    EXPECT_EQ(view.log.back(), "open " + cd.root.Path("video/tobi.avi"));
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
    EXPECT_EQ(view.log, (std::vector<std::string>{"open " + cd.root.Path("video/tobi.avi"),
                                                  "run full screen", "run", "open ", "open "}));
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
