#pragma once
// The viewer screen. For now a stand-in that the section menu can open: it takes the file or
// folder to show, shows nothing, and closes at its first paint, returning to the main screen
// as the viewer does when it has no file to show.
#include "Forms.h"

class TVisorFrm : public TForm {
  public:
    TVisorFrm();
    // The shape last given to the window (owned by the window), or null.
    const Region* WindowRegion = nullptr;
    // What the section menu asks to be shown: one file, or the files of a folder (which
    // wins when both are set).
    AnsiString ViewFile;
    AnsiString ViewFolder;

    // Lays the viewer out for the screen's width: the large layout on screens at least
    // 800 pixels wide, the small one otherwise.
    void ArrangeViewer();
    void FormShow(TObject* Sender);
    void FormPaint(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
};

extern TVisorFrm* VisorFrm;
