#pragma once
// The section menu screen: the cabin with a list of one section's items laid over it. The
// cabin's lever opens it inside the cabin for a section; UP and DOWN move the highlight,
// the lever starts the highlighted item (in the viewer screen or through the shell), CRUZ
// closes the menu and EMAIL opens a mail message to the CD's contact address. The lights
// blink, the monitor flickers with the section's picture and the LED clock runs meanwhile.
#include "Forms.h"
#include "GifAnimator.h"
#include "Glist.h"
#include "HotImg.h"
#include "Marquee.h"
#include "Strings.h"

#include <cstdint>
#include <memory>

// The address EMAIL writes to: a setting of the build (KYREL_CONTACT_ADDRESS).
extern const char* const ContactAddress;

class TMenuFrm : public TForm {
  public:
    TMenuFrm();
    ~TMenuFrm() override;

    std::unique_ptr<THotImg> Hot;
    std::unique_ptr<TMarquee> Reloj;
    // The titles of the section's catalog.
    std::unique_ptr<TGList> GList;
    // The section's picture on the monitor, one frame a section.
    std::unique_ptr<TRxGIFAnimator> Temas;
    // The lights, the clock and the monitor's flicker, once a second while shown.
    std::unique_ptr<TTimer> Timer;

    // The catalog of the section shown: entry i has title Titles[i] and starts Targets[i]
    // ("*": an entry that starts nothing). Made by FormCreate, freed by FormDestroy.
    std::unique_ptr<TStringList> Titles;
    std::unique_ptr<TStringList> Targets;
    // The shape last given to the window (owned by the window), or null.
    const Region* WindowRegion = nullptr;
    // 0 EMANGA, 1 WEBS, 2 SAM (the cabin's TOCALA), 3 ART, 4 JAPONES. Set by the cabin
    // before it shows the menu.
    std::uint8_t Section = 0;

    void FormCreate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormHide(TObject* Sender);
    void HotHit(TObject* Sender, const AnsiString& Id);
    void TimerTimer(TObject* Sender);

    // Reads the section's catalog into Titles and Targets. A catalog that cannot be read
    // raises the platform's file-open error (naming the file) and leaves both empty.
    void LoadCatalog();
    // Has the viewer make ready what the section's items need.
    void PrepareViewer();

  private:
    // The lever: starts the highlighted entry the way its section starts things.
    void StartItem();
};

// Hands a file to the shell's default action, in the file's own folder.
void LaunchFile(const AnsiString& Path);

// The content sections, 0 to 4, as the cabin's selector numbers them.
inline constexpr int kSections = 5;
// The directory a section's catalog and targets are in; empty outside 0 to 4.
AnsiString SectionDir(int section);
// The section's catalog file; empty (a path no read finds) outside 0 to 4.
AnsiString CatalogPath(int section);
// Whether the section's targets are folders, whose files the viewer browses, or files.
bool SectionTargetsFolders(int section);

extern TMenuFrm* MenuFrm;
