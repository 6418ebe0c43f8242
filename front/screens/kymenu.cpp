#include "kymenu.h"

#include "Exceptions.h"
#include "Random.h"
#include "Shell.h"
#include "SysUtils.h"
#include "WinPath.h"
#include "kyfiles.h"
#include "kylib.h"
#include "kymaps.h"
#include "kymenu_catalog.h"
#include "kyrgn.h"
#include "kyscreen.h"
#include "kytime.h"
#include "kyvisor.h"

// The build gives the address (front/screens/CMakeLists.txt), so that it has one home.
#ifndef KYREL_CONTACT_ADDRESS
#error "KYREL_CONTACT_ADDRESS is set by the build"
#endif

const char* const ContactAddress = KYREL_CONTACT_ADDRESS;

TMenuFrm* MenuFrm = nullptr;

namespace {

constexpr int kLights = 15;
// What the menu shows before its first catalog.
const char* const kPlaceholders[] = {"Item1", "Item2", "Item3"};

constexpr std::uint8_t kClickable = rsActive | rsOwnCursor;

// The section's picture travels with the program, beside its screens' bitmaps, as the
// cabin's does. Without it the monitor only lights its frame.
void LoadPicture(TRxGIFAnimator& animator, const char* file) {
    try {
        animator.Image().LoadFromFile(ExtractFilePath(ParamStr(0)) + "BMP\\" + file);
    } catch (const Exception&) {
    }
}

// The viewer is shown for a file or a folder; the other of the two is emptied.
void View(const AnsiString& file, const AnsiString& folder) {
    if (VisorFrm) {
        VisorFrm->ViewFolder = folder;
        VisorFrm->ViewFile = file;
    }
    if (BackForm) BackForm->ShowViewerScreen();
}

} // namespace

TMenuFrm::TMenuFrm()
    : Hot(std::make_unique<THotImg>(this)), Reloj(std::make_unique<TMarquee>(this)),
      GList(std::make_unique<TGList>(this)), Temas(std::make_unique<TRxGIFAnimator>(this)),
      Timer(std::make_unique<TTimer>()) {
    SetScreenForm(*this, "MenuFrm");
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnDestroy = [this](TObject* s) { FormDestroy(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnHide = [this](TObject* s) { FormHide(s); };

    SetScreenHot(*Hot, {0, 0, 640, 480}, kyfiles::MenuL, kyfiles::MenuH, MenuRegionText,
                 [this](TObject* s, const AnsiString& id) { HotHit(s, id); });

    Reloj->Name = "Reloj";
    Reloj->SetBounds(162, 343, 69, 29);
    Reloj->SetColor(clBlack);
    Reloj->SetCodePage(1252);
    Reloj->SetPipSize(2);
    Reloj->SetProgress(-1);
    Reloj->SetProgressMax(0);

    GList->Name = "GList";
    GList->SetBounds(168, 108, 305, 194);
    GList->SetItemHeight(16);
    GList->SetHiColor(clLime);
    GList->Font.Color = clWhite;
    GList->Font.Height = -13;
    GList->Font.Name = "MS Sans Serif";
    GList->Font.Style = fsBold;
    for (const char* item : kPlaceholders) GList->Items().Add(item);

    Temas->Name = "Temas";
    Temas->SetBounds(531, 164, 77, 51);
    Temas->SetTransparent(false);
    Temas->SetVisible(false);
    LoadPicture(*Temas, kyfiles::Temas.name);

    Timer->SetEnabled(false);
    Timer->OnTimer = [this](TObject* s) { TimerTimer(s); };
}

TMenuFrm::~TMenuFrm() {
    // Freed by anyone else than the application, it runs its destroy handler whole too.
    BeforeDestruction();
}

void TMenuFrm::FormCreate(TObject*) {
    SetBounds(0, 0, 640, 480);
    SetColor(clBlack);
    Hot->SetAllRegionCursors(crHandPoint);
    Hot->SetAllRegionStates(0);
    Hot->SetRegionState("UP", kClickable | rsHoverLit | rsRepeat);
    Hot->SetRegionState("DOWN", kClickable | rsHoverLit | rsRepeat);
    Hot->SetRegionState("PALANCA", kClickable);
    Hot->SetRegionState("CRUZ", kClickable | rsHoverLit);
    Hot->SetRegionState("EMAIL", kClickable | rsHoverLit);
    Titles = std::make_unique<TStringList>();
    Targets = std::make_unique<TStringList>();
    if (ScreenFonts().IndexOf("Comic Sans MS") >= 0) GList->Font.Name = "Comic Sans MS";
    // A bullet that cannot be read is reported by the platform and ends the creation here.
    TBitmap bullet;
    bullet.LoadFromFile(ScreenFilePath(kyfiles::Flecha));
    GList->SetBullet(bullet);
    Section = 0;
}

void TMenuFrm::FormDestroy(TObject*) {
    Targets.reset();
    Titles.reset();
}

void TMenuFrm::FormShow(TObject*) {
    HRGN shape = CreateScreenRegion(640, 480);
    WindowRegion = shape.get();
    SetWindowRgn(this, std::move(shape), true);
    // Each frame's area is cleared before the next is drawn, as on the cabin.
    for (int i = 0; i < Temas->Image().Count(); ++i)
        Temas->Image().Frames(i).SetDisposalMethod(dmRestoreBackground);
    Hot->SetRegionState("MONITOR", rsLit);
    Temas->Show();
    Timer->SetEnabled(true);
    Temas->SetFrameIndex(Section);
    // A catalog that cannot be read stops the show here: the list keeps what it showed.
    LoadCatalog();
    GList->Clear();
    for (const AnsiString& title : *Titles) GList->Items().Add(title);
    PrepareViewer();
}

void TMenuFrm::PrepareViewer() {
    // The viewer's engines start while the menu shows a section the viewer opens, so that
    // the lever finds them running; programs and sounds never need them, and a program that
    // never shows such a section never starts them.
    if (!VisorFrm) return;
    bool pages = false, movies = false;
    for (int i = 0; i < Targets->Count(); ++i) {
        const AnsiString& target = (*Targets)[i];
        if (target == "*") continue;
        if (Section == 0 || Section == 1) {
            (ShowsAsMovie(target) ? movies : pages) = true;
        } else if (SectionTargetsFolders(Section)) {
            pages = true; // a gallery's pictures
        }
    }
    VisorFrm->PrepareFor(pages, movies);
}

void TMenuFrm::FormHide(TObject*) {
    Timer->SetEnabled(false);
}

void TMenuFrm::LoadCatalog() {
    Titles->Clear();
    Targets->Clear();
    TStringList lines;
    lines.LoadFromFile(CatalogPath(Section));
    SplitCatalog(lines, *Titles, *Targets);
}

void TMenuFrm::HotHit(TObject*, const AnsiString& Id) {
    if (Id == "CRUZ") {
        PlaySoundFile(kyfiles::Boton.name, false);
        if (Parent()) Parent()->Invalidate();
        Close();
    }
    if (Id == "UP") {
        GList->SetItemIndex(GList->ItemIndex() - 1);
        PlaySoundFile(kyfiles::Boton.name, false);
    }
    if (Id == "DOWN") {
        GList->SetItemIndex(GList->ItemIndex() + 1);
        PlaySoundFile(kyfiles::Boton.name, false);
    }
    if (Id == "PALANCA") StartItem();
    if (Id == "EMAIL") SendMail(ContactAddress);
}

AnsiString SectionDir(int section) {
    switch (section) {
    case 0:
        return EmangaDir;
    case 1:
        return WebsDir;
    case 2:
        return SamDir;
    case 3:
        return ArtDir;
    case 4:
        return JaponesDir;
    default:
        return "";
    }
}

AnsiString CatalogPath(int section) {
    static const char* const names[kSections] = {"EMANGA.INI", "WEBS.INI", "SAM.INI", "ART.INI",
                                                 "JAPONES.INI"};
    if (section < 0 || section >= kSections) return "";
    return SectionDir(section) + names[section];
}

bool SectionTargetsFolders(int section) {
    return section == 3;
}

void TMenuFrm::StartItem() {
    // The highlight may stand on no entry: an empty catalog leaves the list empty, and one
    // that could not be read leaves the list showing lines that have no targets. Such a
    // pull is refused like a heading's, so nothing is looked up outside the catalog.
    const int index = GList->ItemIndex();
    if (index < 0 || index >= Targets->Count() || (*Targets)[index] == "*") {
        PlaySoundFile(kyfiles::Fallo.name, false);
        return;
    }
    const AnsiString target = (*Targets)[index];
    Hot->IncludeRegionState("PALANCA", rsLit);
    PlaySoundFile(kyfiles::Palanca.name, false);
    DelayWithMessages(150);
    switch (Section) {
    case 0:
    case 1: {
        const AnsiString path = SectionDir(Section) + target;
        if (FileExists(path)) View(path, "");
        break;
    }
    case 2:
    case 4:
        LaunchFile(SectionDir(Section) + target);
        break;
    case 3:
        View("", SectionDir(Section) + target);
        break;
    default:
        break;
    }
    Hot->ExcludeRegionState("PALANCA", rsLit);
}

void TMenuFrm::TimerTimer(TObject*) {
    // One chance in five, drawn afresh for every light.
    for (int i = 1; i <= kLights; ++i)
        Hot->SetRegionState("G" + IntToStr(i), Random(5) == 1 ? rsLit : 0);
    const int s = ElapsedSeconds();
    Reloj->SetCaption(ClockText(s));
    Reloj->Animate();
    // The monitor goes dark one tick in three and comes back on the next that spares it.
    if (Random(3) == 0) {
        Temas->SetVisible(false);
        Hot->SetRegionState("MONITOR", 0);
    } else if (!(Hot->GetRegionState("MONITOR") & rsLit)) {
        Hot->SetRegionState("MONITOR", rsLit);
        Temas->Show();
    }
}

void LaunchFile(const AnsiString& Path) {
    const AnsiString folder = ExtractFilePath(Path);
    ShellExecute(Application, nullptr, Path.c_str(), nullptr, folder.c_str(), SW_SHOWNORMAL);
}
