#pragma once
// The viewer screen: shows the CD's movies, pictures and pages inside the background
// window, in a frame with four buttons. UP and DOWN step through the folder's files (or,
// for a single page, through the browser's history), KYREL plays the movie on the whole
// screen or opens the shown file in the user's own web browser, and CRUZ returns to the
// main screen with the menu still open on it. Pictures are shown through a small page,
// written to the temporary folder, that centres them on black.
#include "ActiveMovie.h"
#include "Forms.h"
#include "HotImg.h"
#include "Strings.h"
#include "WebBrowser.h"

#include <memory>

class TVisorFrm : public TForm {
  public:
    TVisorFrm();
    ~TVisorFrm() override;

    std::unique_ptr<THotImg> Hot;
    // Null when the system cannot make the control: what it would show is then beeped at.
    std::unique_ptr<TWebBrowser1> Browser;
    std::unique_ptr<TActiveMovie> Movie;

    // What the section menu asks to be shown: one file, or the files of a folder (which
    // wins when both are set).
    AnsiString ViewFile;
    AnsiString ViewFolder;
    // The mask of the folder's listing.
    AnsiString FileMask;
    // The full paths stepped through, and the index of the one shown. Made by FormCreate.
    std::unique_ptr<TStringList> Files;
    int FileIndex = 0;
    // The browser's last word on whether it can go back or forward.
    bool CanGoBack = false;
    bool CanGoForward = false;
    // The shape last given to the window (owned by the window), or null.
    const Region* WindowRegion = nullptr;

    // Lays the viewer out for the screen's width: 800 x 600 on screens at least 800 pixels
    // wide, else 640 x 480 with the frame's picture cut on both sides.
    void ArrangeViewer();
    // Starts, while the program is idle, what showing pages (and pictures) or movies needs,
    // so that the viewer opens without waiting for it.
    void PrepareFor(bool pages, bool movies);

    void FormCreate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormHide(TObject* Sender);
    void FormPaint(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void HotHit(TObject* Sender, const AnsiString& Id);
    void MovieOpenComplete(TObject* Sender);
    void BrowserCommandStateChange(TObject* Sender, int Command, bool Enable);

  private:
    void StopPlayback();
    void ShowFile(const AnsiString& Path);
    void NavigateTo(const AnsiString& Address);
    void ListFolder();
    void BrowserBack();
    void BrowserForward();
    bool BrowserVisible() const { return Browser && Browser->Visible(); }
    bool MovieVisible() const { return Movie && Movie->Visible(); }
};

// Whether the viewer plays the file as a movie (else it shows it in the browser).
bool ShowsAsMovie(const AnsiString& path);

// The page that shows a picture: KYRV.HTM in the temporary folder; empty when there is no
// temporary folder.
AnsiString WrapperPagePath();
// Writes the page for the picture (its path as Files holds it) and gives the page's path.
// Raises the platform's file-creation error when it cannot be written.
void WriteWrapperPage(const AnsiString& Picture, AnsiString& Page);

extern TVisorFrm* VisorFrm;
