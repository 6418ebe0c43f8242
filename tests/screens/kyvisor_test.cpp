// The viewer on the virtual clock, with the browser and movie components as fakes: its two
// layouts, the files of a folder and of one file, what each kind of file is given to, the
// picture page, the buttons, the browser's history, the movie's size and full screen, and
// its closing back to the main screen.
#include "Exceptions.h"
#include "SysUtils.h"
#include "cabin_fixture.h"
#include "kymenu.h"
#include "kyvisor.h"

#include <algorithm>
#include <filesystem>
#include <optional>

using namespace cabin;

namespace {

// The program started on a CD of its own, the wrapper page's folder a private one.
class Viewer {
  public:
    explicit Viewer(int screenWidth = 1024) : runtime_("XDG_RUNTIME_DIR", temp.Root().c_str()) {
        WritePictures(cd);
        if (screenWidth != 1024) h.SetScreenSize(screenWidth, screenWidth * 3 / 4);
        cabin_.emplace(h, cd.Root());
    }
    void ShowFile(const AnsiString& file) { Show(file, ""); }
    void ShowFolder(const AnsiString& folder) { Show("", folder); }
    void Click(const AnsiString& region) {
        const TRect r = VisorFrm->Hot->GetRegionBounds(region);
        const TPoint p =
            VisorFrm->Hot->ClientToScreen({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
        h.Click(p.X, p.Y);
    }
    FakeWebView& Web() { return *h.Views().Web(); }
    FakeMovieView& Movie() { return *h.Views().Movie(); }
    // The URL the browser was last asked for.
    std::string LastUrl() {
        for (auto it = Web().log.rbegin(); it != Web().log.rend(); ++it)
            if (it->rfind("navigate ", 0) == 0) return it->substr(9);
        return {};
    }
    // The drive's URL of a file on the CD, named as the viewer names it.
    std::string FileUrl(const std::string& relative) { return "kyrel://d/" + relative; }
    std::string WrapperHostPath() { return temp.Path("kyrel/KYRV.HTM"); }
    // The picture page, on the temporary folder's own drive.
    static constexpr const char* kWrapperUrl = "kyrel://z/KYRV.HTM";

    Harness h;
    TempFolder cd;
    TempFolder temp;

  private:
    void Show(const AnsiString& file, const AnsiString& folder) {
        VisorFrm->ViewFile = file;
        VisorFrm->ViewFolder = folder;
        BackForm->ShowViewerScreen();
        h.Advance(50);
    }
    ScopedEnv runtime_;
    std::optional<Cabin> cabin_;
};

} // namespace

TEST(Viewer, FillsTheBackgroundInTheLayoutOfTheScreensWidth) {
    struct Case {
        int screenWidth;
        TRect viewer, browser;
        int hotLeft;
        // The buttons' boxes in window x: UP, DOWN, KYREL, CRUZ.
        int up[2], down[2], kyrel[2], cruz[2];
    } cases[] = {
        {640,
         {0, 0, 640, 480},
         {47, 55, 595, 437},
         -62,
         {74, 114},
         {127, 169},
         {248, 434},
         {504, 544}},
        {1024,
         {0, 0, 800, 600},
         {47, 55, 755, 557},
         0,
         {136, 176},
         {189, 231},
         {310, 496},
         {566, 606}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screenWidth);
        Viewer v(c.screenWidth);
        v.cd.Write("WEBS/INDEX.HTM", "<HTML></HTML>");
        v.ShowFile("D:\\WEBS\\INDEX.HTM");
        ASSERT_TRUE(VisorFrm->Visible());
        EXPECT_EQ(VisorFrm->BoundsRect(), c.viewer);
        EXPECT_EQ(FondoFrm->Width(), c.viewer.Right);
        EXPECT_EQ(VisorFrm->Browser->BoundsRect(), c.browser);
        EXPECT_EQ(VisorFrm->Hot->Left(), c.hotLeft);
        EXPECT_EQ(VisorFrm->Hot->Width(), 800);
        EXPECT_EQ(VisorFrm->Hot->Height(), c.viewer.Bottom);
        const std::pair<const char*, const int*> buttons[] = {
            {"UP", c.up}, {"DOWN", c.down}, {"KYREL", c.kyrel}, {"CRUZ", c.cruz}};
        for (auto [name, box] : buttons) {
            const TRect r = VisorFrm->Hot->GetRegionBounds(name);
            EXPECT_EQ(r.Left + c.hotLeft, box[0]) << name;
            EXPECT_EQ(r.Right + c.hotLeft, box[1]) << name;
        }
        // The browser's component lies where the control is, on the background's window.
        EXPECT_TRUE(v.Web().showing);
        EXPECT_EQ(v.Web().place.Left, VisorFrm->Left() + 47);
    }
}

TEST(Viewer, AFolderIsSteppedThroughFileByFileWithoutWrapping) {
    Viewer v;
    v.cd.Write("ART/GALERIA/A.JPG");
    v.cd.Write("ART/GALERIA/B.gif");
    v.cd.Write("ART/GALERIA/C.TXT");
    v.cd.Folder("ART/GALERIA/SUB");
    v.ShowFolder("D:\\ART\\GALERIA");
    // Every entry but the folder, in the order the folder gives them.
    std::vector<AnsiString> names;
    for (const AnsiString& f : *VisorFrm->Files) names.push_back(ExtractFileName(f));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<AnsiString>{"A.JPG", "B.gif", "C.TXT"}));
    EXPECT_EQ((*VisorFrm->Files)[0].rfind("D:\\ART\\GALERIA\\", 0), 0u);

    std::vector<std::string> shown{v.LastUrl()};
    for (int i = 0; i < 3; ++i) {
        v.Click("DOWN");
        shown.push_back(v.LastUrl());
    }
    EXPECT_EQ(VisorFrm->FileIndex, 2);
    EXPECT_EQ(shown[2], shown[3]) << "DOWN at the last file does nothing";
    v.Click("UP");
    EXPECT_EQ(VisorFrm->FileIndex, 1);
    EXPECT_TRUE(v.h.Sound().Beeps().empty());
    // Pictures go through the page, anything else to the browser as it is.
    for (int i = 0; i < 3; ++i) {
        const AnsiString file = (*VisorFrm->Files)[i];
        const bool picture = ExtractFileExt(file) != ".TXT";
        const std::string expected = picture ? Viewer::kWrapperUrl : v.FileUrl("ART/GALERIA/C.TXT");
        EXPECT_EQ(shown[i], expected) << file;
    }
}

TEST(Viewer, ThePicturePageCentresThePictureOnBlack) {
    Viewer v;
    v.cd.Write("EMANGA/DIBUJOS/KIRA.jpg");
    v.ShowFile("D:\\EMANGA\\DIBUJOS\\KIRA.jpg");
    EXPECT_EQ(v.LastUrl(), Viewer::kWrapperUrl);
    EXPECT_EQ(
        ReadHostFile(v.WrapperHostPath()),
        "<HTML>\r\n"
        " <HEAD>\r\n"
        "   <TITLE>D:\\EMANGA\\DIBUJOS\\KIRA.jpg</TITLE>\r\n"
        " <BODY BGCOLOR=\"#000000\">\r\n"
        "   <TABLE WIDTH=\"100%\">\r\n"
        "     <TR>\r\n"
        "       <TD ALIGN=\"CENTER\"><IMG SRC=\"file:///D:\\EMANGA\\DIBUJOS\\KIRA.jpg\"></TD>\r\n"
        "     </TR>\r\n"
        "   </TABLE>\r\n"
        " </BODY>\r\n"
        "</HTML>\r\n");
    EXPECT_EQ(WrapperPagePath(), GetTempPath() + "KYRV.HTM");
}

// Whatever a picture's name holds, the page shows that picture: the address is escaped as
// URLs escape, the title as markup does, and a plain name is written as it stands.
TEST(Viewer, ThePicturePageNamesAnyPictureSoThatItIsFound) {
    struct Case {
        AnsiString picture, title, address;
    } cases[] = {
        {"D:\\ART\\PLAIN_1-2.JPG", "D:\\ART\\PLAIN_1-2.JPG", "D:\\ART\\PLAIN_1-2.JPG"},
        {"D:\\ART\\N#1.JPG", "D:\\ART\\N#1.JPG", "D:\\ART\\N%231.JPG"},
        {"D:\\ART\\A%41.JPG", "D:\\ART\\A%41.JPG", "D:\\ART\\A%2541.JPG"},
        {"D:\\ART\\\"><B>.JPG", "D:\\ART\\&quot;&gt;&lt;B&gt;.JPG", "D:\\ART\\%22%3E%3CB%3E.JPG"},
        {"D:\\ART\\A&B.JPG", "D:\\ART\\A&amp;B.JPG", "D:\\ART\\A%26B.JPG"},
        {"D:\\ART\\A\xD1O.JPG", "D:\\ART\\A\xD1O.JPG", "D:\\ART\\A%C3%91O.JPG"},
        {"D:\\MI ARTE\\FOTO.JPG", "D:\\MI ARTE\\FOTO.JPG", "D:\\MI%20ARTE\\FOTO.JPG"},
    };
    Viewer v;
    for (const Case& c : cases) {
        AnsiString page;
        WriteWrapperPage(c.picture, page);
        const std::string text = ReadHostFile(v.WrapperHostPath());
        EXPECT_NE(text.find("   <TITLE>" + c.title + "</TITLE>\r\n"), std::string::npos) << text;
        EXPECT_NE(text.find("<IMG SRC=\"file:///" + c.address + "\"></TD>\r\n"), std::string::npos)
            << text;
    }
}

// Without a temporary folder the picture page has no place: the file-creation error, as when
// it cannot be written, and nothing written on the CD.
TEST(Viewer, WithoutATemporaryFolderThePicturePageCannotBeCreated) {
    Viewer v;
    v.cd.Write("ART/FOTO.JPG");
    v.cd.Write("NADA", "not a folder");
    ScopedEnv run("XDG_RUNTIME_DIR", nullptr), cache("XDG_CACHE_HOME", v.cd.Path("NADA/x").c_str());
    EXPECT_EQ(WrapperPagePath(), "");
    AnsiString page;
    try {
        WriteWrapperPage("D:\\ART\\FOTO.JPG", page);
        ADD_FAILURE() << "the page was written";
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.Message(), "Cannot create file \"KYRV.HTM\"");
    }
    EXPECT_FALSE(std::filesystem::exists(v.cd.Path("KYRV.HTM")));
}

TEST(Viewer, TheExtensionDecidesWhatShowsTheFile) {
    struct Case {
        const char* file;
        bool page, movie;
    } cases[] = {
        {"X.JPG", true, false},   {"X.jpg", true, false},  {"X.Gif", true, false},
        {"X.JPEG", false, false}, {"X.HTM", false, false}, {"X", false, false},
        {"X.AVI", false, true},   {"X.avi", false, true},  {"DIR.JPG\\X", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Viewer v;
        std::string file = c.file;
        std::replace(file.begin(), file.end(), '\\', '/');
        v.cd.Write("V/" + file);
        v.ShowFile(std::string("D:\\V\\") + c.file);
        EXPECT_EQ(VisorFrm->Movie->Visible(), c.movie);
        EXPECT_EQ(VisorFrm->Browser->Visible(), !c.movie);
        if (c.movie) {
            EXPECT_EQ(v.Movie().log.back(), std::string("open D:\\V\\") + c.file);
        } else {
            EXPECT_EQ(v.LastUrl(), c.page ? Viewer::kWrapperUrl : v.FileUrl("V/" + file));
        }
    }
}

// With one file to show, UP and DOWN move in the browser's history instead: for a page, and
// for a folder holding exactly one picture.
TEST(Viewer, OneFileStepsThroughTheBrowsersHistoryAndBeepsAtItsEnds) {
    struct Case {
        const char* what;
        const char* file;   // on the CD
        const char* folder; // shown as a folder when not empty
    } cases[] = {
        {"one page", "WEBS/SITIO/INDEX.HTM", ""},
        {"a folder of one picture", "ART/SOLO/UNICA.JPG", "D:\\ART\\SOLO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Viewer v;
        v.cd.Write(c.file, "<HTML></HTML>");
        if (*c.folder) {
            v.ShowFolder(c.folder);
            ASSERT_EQ(VisorFrm->Files->Count(), 1);
        } else {
            std::string file = std::string("D:\\") + c.file;
            std::replace(file.begin(), file.end(), '/', '\\');
            v.ShowFile(file);
        }
        v.Web().log.clear();
        v.Click("UP");
        v.Click("DOWN");
        EXPECT_EQ(v.h.Sound().Beeps().size(), 2u);
        EXPECT_TRUE(v.Web().log.empty());
        v.Web().Report(CSC_NAVIGATEBACK, true);
        v.Web().Report(7, true); // not a command the viewer follows
        v.h.Dispatch();
        EXPECT_TRUE(VisorFrm->CanGoBack);
        EXPECT_FALSE(VisorFrm->CanGoForward);
        v.Click("UP");
        EXPECT_EQ(v.Web().log, (std::vector<std::string>{"back"}));
        v.Web().Report(CSC_NAVIGATEFORWARD, true);
        v.Web().Report(CSC_NAVIGATEBACK, false);
        v.h.Dispatch();
        v.Click("DOWN");
        v.Click("UP");
        EXPECT_EQ(v.Web().log, (std::vector<std::string>{"back", "forward"}));
        EXPECT_EQ(v.h.Sound().Beeps().size(), 3u);
        EXPECT_EQ(VisorFrm->FileIndex, 0);
    }
}

TEST(Viewer, AMovieIsCentredOnThePictureAndPlaysFullScreenWithKyrel) {
    struct Case {
        int screenWidth;
        int centreX; // in the window
    } cases[] = {{640, 400 - 62}, {1024, 400}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screenWidth);
        Viewer v(c.screenWidth);
        v.cd.Write("EMANGA/VIDEO/TOBI.AVI");
        v.ShowFile("D:\\EMANGA\\VIDEO\\TOBI.AVI");
        EXPECT_EQ(v.Movie().log, (std::vector<std::string>{"open D:\\EMANGA\\VIDEO\\TOBI.AVI"}));
        v.Movie().Opened(320, 240);
        v.h.Dispatch();
        TActiveMovie& movie = *VisorFrm->Movie;
        EXPECT_EQ(movie.Width(), 320);
        EXPECT_EQ(movie.Height(), 240 + FakeMovieView::kBarHeight);
        // Centred on the picture's 800 pixels as if it began at the window's left edge.
        EXPECT_EQ(movie.Left() + movie.Width() / 2, 400);
        EXPECT_EQ(VisorFrm->Hot->Left() + 400, c.centreX);
        EXPECT_EQ(movie.Top(), (VisorFrm->Height() - movie.Height()) / 2);

        v.Movie().log.clear();
        v.Click("UP");
        v.Click("DOWN");
        v.Click("KYREL");
        EXPECT_EQ(v.Movie().log, (std::vector<std::string>{"pause", "run full screen"}));
        EXPECT_FALSE(movie.FullScreenMode());
        EXPECT_TRUE(v.h.Shell().ShellExecuteCalls().empty());
    }
}

TEST(Viewer, KyrelOpensThePictureItselfInTheUsersBrowser) {
    Viewer v;
    v.h.Registry().SetValue(HKEY_CLASSES_ROOT, ".htm", "", "htmlfile");
    v.h.Registry().SetValue(HKEY_CLASSES_ROOT, "htmlfile\\shell\\open\\command", "",
                            "C:\\WEB\\VIEW.EXE");
    v.cd.Write("SAM/GUIA.JPG");
    v.ShowFile("D:\\SAM\\GUIA.JPG");
    v.Click("KYREL");
    ASSERT_EQ(v.h.Shell().ShellExecuteCalls().size(), 1u);
    EXPECT_EQ(v.h.Shell().ShellExecuteCalls()[0].Parameters, " file://D:\\SAM\\GUIA.JPG");
    EXPECT_TRUE(v.Movie().log.empty());
}

TEST(Viewer, CruzStopsEverythingRemovesThePageAndReturnsToTheMainScreen) {
    Viewer v;
    v.cd.Write("ART/UNO.JPG");
    v.ShowFile("D:\\ART\\UNO.JPG");
    ASSERT_TRUE(std::filesystem::exists(v.WrapperHostPath()));
    v.Web().log.clear();
    v.Click("CRUZ");
    v.h.Advance(50);
    // Stopped by CRUZ, then once more as the viewer hides.
    EXPECT_EQ(v.Web().log, (std::vector<std::string>{"stop", "navigate about:blank", "stop"}));
    EXPECT_FALSE(std::filesystem::exists(v.WrapperHostPath()));
    EXPECT_FALSE(VisorFrm->Visible());
    EXPECT_FALSE(FondoFrm->ViewerMode);
    EXPECT_EQ(FondoFrm->Width(), 640);
    EXPECT_TRUE(MainFrm->Visible());
    EXPECT_TRUE(v.h.Sound().Beeps().empty());
    // What the viewer was asked for stays for the next opening.
    EXPECT_EQ(VisorFrm->ViewFile, "D:\\ART\\UNO.JPG");
}

TEST(Viewer, AFolderWithNoFilesClosesAtTheFirstPaintSilently) {
    for (const char* folder : {"D:\\NO ESTA", "D:\\VACIA"}) {
        SCOPED_TRACE(folder);
        Viewer v;
        v.cd.Folder("VACIA/SUB");
        v.ShowFolder(folder);
        EXPECT_EQ(VisorFrm->Files->Count(), 0);
        EXPECT_FALSE(VisorFrm->Visible());
        EXPECT_TRUE(MainFrm->Visible());
        EXPECT_TRUE(v.h.Dialogs().shown.empty());
        EXPECT_TRUE(v.h.Sound().Beeps().empty());
    }
}

TEST(Viewer, WithoutTheControlsPagesAndMoviesBeep) {
    // The system has neither control: the viewer is made without them.
    Harness h;
    RegisterNativeViewClass(kWebBrowserClassId, nullptr);
    RegisterNativeViewClass(kActiveMovieClassId, nullptr);
    TempFolder cd;
    WritePictures(cd);
    cd.Write("A.HTM");
    cd.Write("B.AVI");
    Cabin cabin(h, cd.Root());
    EXPECT_EQ(VisorFrm->Browser, nullptr);
    EXPECT_EQ(VisorFrm->Movie, nullptr);
    for (const char* file : {"D:\\A.HTM", "D:\\B.AVI"}) {
        VisorFrm->ViewFile = file;
        VisorFrm->ViewFolder = "";
        BackForm->ShowViewerScreen();
        h.Advance(50);
        EXPECT_TRUE(VisorFrm->Visible()) << file;
        const TRect r = VisorFrm->Hot->GetRegionBounds("CRUZ");
        const TPoint p =
            VisorFrm->Hot->ClientToScreen({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
        h.Click(p.X, p.Y);
        EXPECT_FALSE(VisorFrm->Visible()) << file;
    }
    EXPECT_EQ(h.Sound().Beeps().size(), 2u);
}
