#include "kyvisor.h"

#include "Exceptions.h"
#include "FileUrl.h"
#include "Sound.h"
#include "SysUtils.h"
#include "WinPath.h"
#include "kyfiles.h"
#include "kylib.h"
#include "kymaps.h"
#include "kyrgn.h"
#include "kyscreen.h"

#include <cstdio>

TVisorFrm* VisorFrm = nullptr;

namespace {

constexpr std::size_t kMaxPath = 260;
constexpr const char* kWrapperPageName = "KYRV.HTM";

// The page's lines; %s stands for the picture's path.
const char* const kWrapperLines[] = {
    "<HTML>",
    " <HEAD>",
    "   <TITLE>%s</TITLE>",
    " <BODY BGCOLOR=\"#000000\">",
    "   <TABLE WIDTH=\"100%\">",
    "     <TR>",
    "       <TD ALIGN=\"CENTER\"><IMG SRC=\"file:///%s\"></TD>",
    "     </TR>",
    "   </TABLE>",
    " </BODY>",
    "</HTML>",
};

// The picture's path as the page's address writes it: any name finds its picture (a "#",
// "%" or blank stays part of it, a quote or "<" ends nothing), and a plain one is written as
// it stands, backslashes and all.
AnsiString PictureAddress(const AnsiString& picture) {
    // The second argument lists the characters left as they are, so D:\A B.GIF becomes
    // D:\A%20B.GIF with its colon and backslash kept.
    return PercentEncoded(AnsiToUtf8(picture), "\\:/!$'()*+,;=@");
}

// The picture's path as the page's text shows it.
AnsiString PictureTitle(const AnsiString& picture) {
    AnsiString out;
    for (char c : picture) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

AnsiString WithPicture(const char* line, const AnsiString& picture) {
    AnsiString s = line;
    auto at = s.find("%s");
    if (at == AnsiString::npos) return s;
    // Two template lines hold a %s: the IMG line, known by its SRC=, needs the address form, and
    // the TITLE line needs the escaped text.
    const bool address = s.find("SRC=") != AnsiString::npos;
    s.replace(at, 2, address ? PictureAddress(picture) : PictureTitle(picture));
    return s;
}

// A control the system may not have: made when it can be, else left out.
template <class T> std::unique_ptr<T> MakeIfPossible(TWinControl* parent) {
    try {
        return std::make_unique<T>(parent);
    } catch (const EOleError&) {
        // Only EOleError means the control is absent; another exception leaves the form's
        // constructor.
        return nullptr;
    }
}

} // namespace

AnsiString WrapperPagePath() {
    AnsiString temp = GetTempPath();
    // Without a temporary folder the page has no place: never the CD's folder.
    if (temp.empty()) return {};
    if (temp.size() > kMaxPath) temp.resize(kMaxPath);
    return AddPathDelimiter(temp) + kWrapperPageName;
}

void WriteWrapperPage(const AnsiString& Picture, AnsiString& Page) {
    Page = WrapperPagePath();
    // An empty path would otherwise reach SaveToFile, so it is reported as a file that could not
    // be created.
    if (Page.empty()) throw EFCreateError(CreateErrorText(kWrapperPageName));
    TStringList lines;
    for (const char* line : kWrapperLines) lines.Add(WithPicture(line, Picture));
    lines.SaveToFile(Page);
}

// Handlers are only attached here. Files does not exist until FormCreate has run, so the form must
// not be shown or painted before that.
TVisorFrm::TVisorFrm()
    : Hot(std::make_unique<THotImg>(this)), Browser(MakeIfPossible<TWebBrowser1>(this)),
      Movie(MakeIfPossible<TActiveMovie>(this)) {
    SetScreenForm(*this, "VisorFrm");
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnDestroy = [this](TObject* s) { FormDestroy(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnHide = [this](TObject* s) { FormHide(s); };
    OnPaint = [this](TObject* s) { FormPaint(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };

    SetScreenHot(*Hot, {0, 0, 629, 509}, kyfiles::VisorL, kyfiles::VisorH, VisorRegionText,
                 [this](TObject* s, const AnsiString& id) { HotHit(s, id); });

    if (Browser) {
        Browser->Name = "Browser";
        // These bounds are provisional, as ArrangeViewer sets new ones at each showing.
        Browser->SetBounds(52, 60, 541, 381);
        Browser->OnCommandStateChange = [this](TObject* s, int command, bool enable) {
            BrowserCommandStateChange(s, command, enable);
        };
    }
    if (Movie) {
        Movie->Name = "Movie";
        Movie->SetBounds(60, 64, 266, 74);
        Movie->OnOpenComplete = [this](TObject* s) { MovieOpenComplete(s); };
    }
}

TVisorFrm::~TVisorFrm() {
    // Freed by anyone else than the application, it runs its destroy handler whole too.
    BeforeDestruction();
}

void TVisorFrm::FormCreate(TObject*) {
    SetColor(clBlack);
    Files = std::make_unique<TStringList>();
    Hot->SetAllRegionCursors(crHandPoint);
    ViewFolder.clear();
    ViewFile.clear();
    FileMask = "*.*";
    FileIndex = 0;
    WindowRegion = nullptr;
    CanGoBack = false;
    CanGoForward = false;
}

void TVisorFrm::FormDestroy(TObject*) {
    Files.reset();
}

// The hot image stays 800 wide in both layouts. In a 640 window its left edge is at -62, which
// hides 62 pixels on the left and 800 - 62 - 640 = 98 on the right. The browser then measures 548
// x 382, against 708 x 502 in the large layout.
void TVisorFrm::ArrangeViewer() {
    if (Screen->Width() >= 800) {
        SetBounds(0, 0, 800, 600);
        Hot->SetLeft(0);
    } else {
        SetBounds(0, 0, 640, 480);
        Hot->SetLeft(-62);
    }
    Hot->SetWidth(800);
    HRGN shape = CreateScreenRegion(Width(), Height());
    // The pointer is noted before the move, because the window owns the shape afterwards and the
    // local handle no longer does.
    WindowRegion = shape.get();
    SetWindowRgn(this, std::move(shape), true);
    Hot->SetTop(0);
    Hot->SetHeight(Height());
    if (Browser) Browser->SetBounds(47, 55, Width() - 92, Height() - 98);
}

void TVisorFrm::FormShow(TObject*) {
    ArrangeViewer();
    // Files left from an earlier showing must go first. An empty folder leaves the list empty and
    // nothing is shown, whereas an empty ViewFile still counts as one entry.
    Files->Clear();
    if (!ViewFolder.empty())
        ListFolder();
    else
        Files->Add(ViewFile);
    FileIndex = 0;
    if (Files->Count() > 0) ShowFile((*Files)[0]);
}

void TVisorFrm::ListFolder() {
    if (FileMask.empty()) FileMask = "*.*";
    // A backslash is added without a look at the folder's end, so ViewFolder is expected without
    // one: D:\FOTOS gives D:\FOTOS\A.JPG.
    const AnsiString prefix = ViewFolder + "\\";
    TSearchRec found;
    int status = FindFirst(prefix + FileMask, faAnyFile, found);
    while (status == 0) {
        // faAnyFile also returns folders, including "." and "..", which must not become entries to
        // step through.
        if ((found.Attr & faDirectory) == 0) Files->Add(prefix + found.Name);
        status = FindNext(found);
    }
    FindClose(found);
}

bool ShowsAsMovie(const AnsiString& path) {
    // The comparison ignores case, so clip.avi counts; other extensions go to the browser.
    return UpperCase(ExtractFileExt(path)) == ".AVI";
}

void TVisorFrm::PrepareFor(bool pages, bool movies) {
    // One after the other, the movie player first: both load large libraries, and the loader
    // loads one library at a time for the whole program. The movie player's loads on a thread
    // of its own while the GUI thread has nothing to load; the browser's, loaded on the GUI
    // thread, and the engine's start after it, would wait there for the player's to end.
    auto page = [this, pages] {
        if (pages && Browser) Browser->PrepareWhenIdle();
    };
    if (movies && Movie && !Movie->Preparing())
        Movie->PrepareWhenIdle(page);
    else
        page();
}

void TVisorFrm::ShowFile(const AnsiString& Path) {
    const AnsiString ext = UpperCase(ExtractFileExt(Path));
    if (ShowsAsMovie(Path)) {
        // One control is hidden before the other appears, because HotHit reads their visibility to
        // decide what its buttons do.
        if (Browser) Browser->SetVisible(false);
        if (!Movie) {
            MessageBeep(0);
            return;
        }
        if (!Movie->Visible()) Movie->Show();
        // Waiting messages are handled before the file is loaded, so other handlers can run in the
        // middle of this method.
        Application->ProcessMessages();
        Movie->SetFileName(Path);
        return;
    }
    if (Movie) Movie->SetVisible(false);
    if (Browser) Browser->Show();
    // Only these two extensions get the centring page; a .BMP, a .JPEG or an empty path goes to
    // the browser directly.
    if (ext == ".JPG" || ext == ".GIF") {
        AnsiString page;
        WriteWrapperPage(Path, page);
        NavigateTo(page);
    } else {
        NavigateTo(Path);
    }
}

void TVisorFrm::NavigateTo(const AnsiString& Address) {
    if (!Browser) {
        // Nothing to show it with; the blank page of a closing viewer is no loss.
        if (!Address.empty()) MessageBeep(0);
        return;
    }
    try {
        Browser->Navigate(Address);
    } catch (const std::exception&) {
        MessageBeep(0);
    }
}

void TVisorFrm::StopPlayback() {
    if (Browser) Browser->Stop();
    // A movie control that has not been given a file yet has nothing to stop.
    if (Movie && !Movie->FileName().empty()) Movie->Stop();
}

void TVisorFrm::HotHit(TObject*, const AnsiString& Id) {
    if (Id == "CRUZ") {
        StopPlayback();
        // The empty path takes the browser branch, which hides the movie and replaces the page
        // before the window closes.
        ShowFile("");
        if (Parent()) Parent()->Invalidate();
        Close();
    }
    if (Id == "KYREL") {
        if (MovieVisible()) {
            Movie->Pause();
            Movie->SetFullScreenMode(true);
            Movie->Run();
            Movie->SetFullScreenMode(false);
        }
        // The entry from Files is passed on, so a picture opens by itself and not through its
        // centring page.
        if (BrowserVisible()) OpenInBrowser((*Files)[FileIndex]);
    }
    if (Id == "DOWN") {
        // A lone file in the browser turns DOWN and UP into history steps. Otherwise they move
        // through Files without wrapping: with three files DOWN stops at index 2 and UP at 0.
        if (BrowserVisible() && Files->Count() == 1) {
            BrowserForward();
        } else if (FileIndex < Files->Count() - 1) {
            ++FileIndex;
            StopPlayback();
            ShowFile((*Files)[FileIndex]);
        }
    }
    if (Id == "UP") {
        if (BrowserVisible() && Files->Count() == 1) {
            BrowserBack();
        } else if (FileIndex > 0) {
            --FileIndex;
            StopPlayback();
            ShowFile((*Files)[FileIndex]);
        }
    }
}

// HotHit calls this only while the browser is visible, so Browser is not null here.
void TVisorFrm::BrowserBack() {
    if (CanGoBack)
        Browser->GoBack();
    else
        MessageBeep(0);
}

void TVisorFrm::BrowserForward() {
    if (CanGoForward)
        Browser->GoForward();
    else
        MessageBeep(0);
}

void TVisorFrm::BrowserCommandStateChange(TObject*, int Command, bool Enable) {
    if (Command == CSC_NAVIGATEFORWARD) CanGoForward = Enable;
    if (Command == CSC_NAVIGATEBACK) CanGoBack = Enable;
}

void TVisorFrm::MovieOpenComplete(TObject*) {
    Movie->SetLeft((Hot->Width() - Movie->Width()) / 2);
    Movie->SetTop((Hot->Height() - Movie->Height()) / 2);
}

void TVisorFrm::FormPaint(TObject*) {
    // A folder without a matching file ends here: the viewer closes itself when it is first
    // painted.
    if (Files->Count() > 0) return;
    if (Parent()) Parent()->Invalidate();
    Close();
}

void TVisorFrm::FormHide(TObject*) {
    StopPlayback();
}

void TVisorFrm::FormClose(TObject*, TCloseAction& Action) {
    // The return to the main screen belongs only to a close that hides the form, and it needs a
    // background window to show it.
    if (Action != caHide || !BackForm) return;
    const AnsiString page = WrapperPagePath();
    // Each picture overwrites the same page, so one deletion clears them all; after movies alone
    // there may be none.
    if (!page.empty() && FileExists(page)) DeleteFile(page);
    Application->ProcessMessages();
    BackForm->ShowMainScreen();
}
