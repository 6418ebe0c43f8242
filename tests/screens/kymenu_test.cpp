// The section menu on the virtual clock: its catalogs read by the rules of the catalog
// file, the menu opened by the cabin's lever for each section, the list's buttons, the
// lever on headings, missing files and empty lists, the viewer and the shell, EMAIL, CRUZ,
// a catalog that cannot be read, the lights, the monitor and the clock, and the comic face.
#include "SysUtils.h"
#include "cabin_fixture.h"
#include "kyabout.h"
#include "kymenu.h"
#include "kyrgn.h"
#include "kyvisor.h"

#include <QFont>
#include <QFontInfo>

#include <cstdio>
#include <filesystem>
#include <optional>

using namespace cabin;

namespace {

// Indexed by section number, 0 to 4, so the order here must match the names arrays in
// SectionCatalog and Titles. The paths are relative to the root of the CD folder; the program sees
// the same files under drive D.
const char* const kCatalogs[] = {"EMANGA/EMANGA.INI", "WEBS/WEBS.INI", "SAM/SAM.INI", "ART/ART.INI",
                                 "JAPONES/JAPONES.INI"};

// A catalog for each section whose first title names the section, so that the list
// shown tells which catalog was read.
std::string SectionCatalog(int section) {
    // The array is read without a range check, so section must be 0 to 4. SectionCatalog(1) starts
    // with "-- Webs --", which has no equals sign and so loads as a heading with the target "*",
    // followed by "Webs 1=ITEM1.TXT" to "Webs 3=ITEM3.TXT": four titles and four targets.
    const char* names[] = {"Emanga", "Webs", "Sam", "Art", "Japones"};
    std::string text = std::string("-- ") + names[section] + " --\r\n";
    for (int i = 1; i <= 3; ++i)
        text += std::string(names[section]) + " " + std::to_string(i) + "=ITEM" +
                std::to_string(i) + ".TXT\r\n";
    return text;
}

// Copies the strings into a vector, so that one comparison covers their number, their order and
// their content, and a failure prints both lists.
std::vector<AnsiString> Lines(const TStrings& list) {
    return std::vector<AnsiString>(list.begin(), list.end());
}

// The titles of SectionCatalog.
std::vector<AnsiString> Titles(int section) {
    // Written out a second time, and not parsed from SectionCatalog, so that an expected value
    // does not rest on the reader under test. A change to the names or to the number of items must
    // be made in both functions.
    const char* names[] = {"Emanga", "Webs", "Sam", "Art", "Japones"};
    std::vector<AnsiString> titles{std::string("-- ") + names[section] + " --"};
    for (int i = 1; i <= 3; ++i)
        titles.push_back(std::string(names[section]) + " " + std::to_string(i));
    return titles;
}

// The result follows the order of the calls, and its size is the number of times the sound was
// asked for. Name may be empty, so it is tested before it is dereferenced; a call without a name
// is skipped.
std::vector<std::uint64_t> TimesOf(Harness& h, const AnsiString& name) {
    std::vector<std::uint64_t> times;
    for (const SoundCall& call : h.Sound().Calls())
        if (call.Name && *call.Name == name) times.push_back(call.TimeMs);
    return times;
}

// A region's centre on the menu, in screen coordinates.
TPoint MenuPoint(const AnsiString& region) {
    // The region's bounds are taken as client coordinates of the form, which holds as long as Hot
    // starts at the form's top left corner.
    const TRect r = MenuFrm->Hot->GetRegionBounds(region);
    return MenuFrm->ClientToScreen({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
}

// The middle of a row of the list, in screen coordinates.
TPoint RowPoint(int row) {
    // Rows count from the top of the visible list, so a row equals an item index only while
    // TopIndex is 0. The 60 pixels to the right clear the bullet. With rows of 16 pixels and the
    // list's top at 108, row 2 gives 108 + 32 + 8 = 148.
    return MenuFrm->ClientToScreen(
        {MenuFrm->GList->Left() + 60, MenuFrm->GList->Top() + row * MenuFrm->GList->ItemHeight() +
                                          MenuFrm->GList->ItemHeight() / 2});
}

// The lights of the menu as a row of 0 and 1, G1 first.
std::string Lights() {
    // The comparison is with rsLit exactly, not a test of one bit: a light that had another flag
    // set as well would count as dark.
    std::string row;
    for (int i = 1; i <= 15; ++i)
        row += MenuFrm->Hot->GetRegionState("G" + std::to_string(i)) == rsLit ? '1' : '0';
    return row;
}

// A CD of its own (the pictures of the screens and a catalog for every section), the
// program started on it, and the cabin switched on, as a user finds it before the lever.
class Menu {
  public:
    // The pictures and catalogs are written before the cabin is created, because the program looks
    // for its pictures as it starts. With catalogs false the CD has pictures alone, for the tests
    // of a catalog that is missing.
    explicit Menu(bool catalogs = true) {
        WritePictures(cd);
        if (catalogs)
            for (int s = 0; s < 5; ++s) cd.Write(kCatalogs[s], SectionCatalog(s));
        cabin_.emplace(h, cd.Root());
        cabin_->PowerOn();
    }

    // Moves the cabin's selector to the section and pulls its lever.
    void Open(int section) {
        while (MainFrm->Selection != section + 1) cabin_->Click("DOWN");
        // The selector counts from 1 and the sections from 0, so Open(4) stops at Selection 5. The
        // menu covers the cabin while it is shown, so a test that opens a second section clicks
        // CRUZ first.
        cabin_->Click("PALANCA");
    }
    // The click goes in by screen position through the harness, so it also tests that the region
    // lies where it should and answers the mouse, which a direct call of the handler would not.
    void Click(const AnsiString& region) {
        const TPoint p = MenuPoint(region);
        h.Click(p.X, p.Y);
    }
    void ClickRow(int row) {
        const TPoint p = RowPoint(row);
        h.Click(p.X, p.Y);
    }
    // Writes a section's catalog, with the bytes as given.
    void Catalog(int section, const std::string& bytes) { cd.Write(kCatalogs[section], bytes); }

    Harness h;
    TempFolder cd;

  private:
    // Declared last, so it is destroyed first, while the harness and the folder still exist. It is
    // optional because the constructor has to fill the CD before the cabin can start on it.
    std::optional<Cabin> cabin_;
};

} // namespace

// ---------------------------------------------------------------- the catalog file

TEST(Catalog, LinesBecomeTitlesAndTargetsByTheCatalogsRules) {
    // The two lists run in parallel: titles[i] and targets[i] come from the same catalog entry.
    // The text in what is printed when a case fails.
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<AnsiString> titles, targets;
    };
    // The rules behind the cases: CR, LF or the pair ends a line; a line holding nothing but codes
    // up to 32 is dropped; the first equals sign splits the rest, so "A=B=C" gives "A" and "B=C";
    // without a sign the target is "*". Byte 0xA0 is 160 and stays, so bytes must be compared as
    // unsigned: as a signed char it would be -96 and pass for a blank. Strings with a NUL inside
    // are built with a length, since construction from a plain literal would stop at the NUL.
    const std::vector<Case> cases = {
        {"CR LF", "Uno=A.HTM\r\nDos=B.HTM\r\n", {"Uno", "Dos"}, {"A.HTM", "B.HTM"}},
        {"LF only", "Uno=A.HTM\nDos=B.HTM\n", {"Uno", "Dos"}, {"A.HTM", "B.HTM"}},
        {"CR only", "Uno=A.HTM\rDos=B.HTM\r", {"Uno", "Dos"}, {"A.HTM", "B.HTM"}},
        {"line ends mixed",
         "Uno=A\r\nDos=B\rTres=C\nCuatro=D",
         {"Uno", "Dos", "Tres", "Cuatro"},
         {"A", "B", "C", "D"}},
        {"no line end after the last", "Uno=A.HTM", {"Uno"}, {"A.HTM"}},
        {"a NUL ends the text",
         std::string("Uno=A\r\nDos=B\0Tres=C\r\n", 22),
         {"Uno", "Dos"},
         {"A", "B"}},
        {"a NUL at the start", std::string("\0Uno=A\r\n", 8), {}, {}},
        {"empty lines skipped", "\r\n\r\nUno=A\r\n\r\n\nDos=B\r\n\r\n", {"Uno", "Dos"}, {"A", "B"}},
        {"lines of blanks and tabs skipped", "  \t \r\nUno=A\r\n\t\r\n", {"Uno"}, {"A"}},
        {"control characters count as blank", "\x01\x1f \x7f\r\n", {"\x01\x1f \x7f"}, {"*"}},
        {"codes up to 32 only", "\x01\x02\x1f\x20\r\nUno=A\r\n", {"Uno"}, {"A"}},
        {"a no-break space is no blank", "\xa0\r\n", {"\xa0"}, {"*"}},
        {"a title alone is a heading", "Cabecera\r\n", {"Cabecera"}, {"*"}},
        {"a leading blank stays in a heading", " Cabecera\r\n", {" Cabecera"}, {"*"}},
        {"two equals signs", "A=B=C\r\n", {"A"}, {"B=C"}},
        {"a leading equals sign", "=X.HTM\r\n", {""}, {"X.HTM"}},
        {"a trailing equals sign", "Titulo=\r\n", {"Titulo"}, {""}},
        {"a lone equals sign", "=\r\n", {""}, {""}},
        {"blanks beside the sign stay", " Uno = A.HTM \r\n", {" Uno "}, {" A.HTM "}},
        {"tabs beside the sign stay", "Uno\t=\tA\r\n", {"Uno\t"}, {"\tA"}},
        {"a target of its own asterisk", "Pronto=*\r\n", {"Pronto"}, {"*"}},
        {"an INI header is a heading", "[Seccion]\r\n", {"[Seccion]"}, {"*"}},
        {"a comment is a heading", "; nota\r\n", {"; nota"}, {"*"}},
        {"a comment with a sign is an entry", "; a=b\r\n", {"; a"}, {"b"}},
        {"file order and duplicates kept",
         "B=2\r\nA=1\r\nB=2\r\nB=2\r\n",
         {"B", "A", "B", "B"},
         {"2", "1", "2", "2"}},
        {"subfolders in the target", "Uno=CAP\\CAP1.HTM\r\n", {"Uno"}, {"CAP\\CAP1.HTM"}},
        {"Windows-1252 bytes as they are",
         "Cap\xedtulo \x97 1=CAP\xc1.HTM\r\n",
         {"Cap\xedtulo \x97 1"},
         {"CAP\xc1.HTM"}},
        {"an empty file", "", {}, {}},
        {"only blank lines", "\r\n \r\n\t\n", {}, {}},
        // The catalog Part's own example: five lines, four entries.
        {"the example",
         "Primero=UNO.HTM\r\n\r\nunas palabras\r\nSegundo=SUB\\DOS.HTM\r\nNada=*\r\n",
         {"Primero", "unas palabras", "Segundo", "Nada"},
         {"UNO.HTM", "*", "SUB\\DOS.HTM", "*"}},
    };
    // One menu serves all the cases, so each load must also replace what the case before it left
    // in both lists. Titles or targets that were added to instead of replaced would fail the next
    // comparison.
    Menu m;
    for (const Case& k : cases) {
        // The file is written afresh before each load, since LoadCatalog reads it when called. The
        // menu stays hidden: Section and LoadCatalog are enough to fill Titles and Targets.
        m.Catalog(1, k.bytes);
        MenuFrm->Section = 1;
        MenuFrm->LoadCatalog();
        EXPECT_EQ(Lines(*MenuFrm->Titles), k.titles) << k.what;
        EXPECT_EQ(Lines(*MenuFrm->Targets), k.targets) << k.what;
    }
}

TEST(Catalog, EachSectionReadsTheCatalogInItsOwnDirectory) {
    Menu m;
    // A catalog named after the cabin's label would be the wrong one for section 2.
    m.cd.Write("TOCALA/TOCALA.INI", "Equivocado=NO.TXT\r\n");
    m.cd.Write("SAM/TOCALA.INI", "Equivocado=NO.TXT\r\n");
    for (int s = 0; s < 5; ++s) {
        MenuFrm->Section = std::uint8_t(s);
        MenuFrm->LoadCatalog();
        TStringList expected;
        // SetText cuts the catalog into lines. The first has no equals sign, so the whole line is
        // the title and can be compared as it stands. The first file name is therefore Targets[1],
        // after the heading's "*".
        expected.SetText(SectionCatalog(s));
        // An ASSERT, because the checks below index into the lists and must not run on lists that
        // came out too short.
        ASSERT_EQ(MenuFrm->Titles->Count(), 4) << s;
        EXPECT_EQ((*MenuFrm->Titles)[0], expected[0]) << s;
        EXPECT_EQ((*MenuFrm->Targets)[1], "ITEM1.TXT") << s;
    }
}

TEST(Catalog, AMissingCatalogRaisesTheFileOpenErrorNamingItAndEmptiesTheLists) {
    struct Case {
        int section;
        const char* message;
    } cases[] = {{0, "Cannot open file \"D:\\EMANGA\\EMANGA.INI\""},
                 {2, "Cannot open file \"D:\\SAM\\SAM.INI\""},
                 {3, "Cannot open file \"D:\\ART\\ART.INI\""},
                 // No section: no path, and the read of nothing fails all the same.
                 {5, "Cannot open file \"\""}};
    // No catalogs are written at the start, so sections 0, 2 and 3 have no file to read. Section 1
    // gets one inside the loop.
    Menu m(false);
    for (const Case& k : cases) {
        // A good catalog is loaded first in each pass, so that the lists hold one entry when the
        // failing load begins. Without it the check that they end up empty would prove nothing.
        m.Catalog(1, "Uno=A\r\n");
        MenuFrm->Section = 1;
        MenuFrm->LoadCatalog();
        ASSERT_EQ(MenuFrm->Titles->Count(), 1);
        MenuFrm->Section = std::uint8_t(k.section);
        // Caught by hand, and not with EXPECT_THROW, because the message has to be compared too.
        // ADD_FAILURE is reached only if the load returns without an error.
        try {
            MenuFrm->LoadCatalog();
            ADD_FAILURE() << "no error for section " << k.section;
        } catch (const EFOpenError& e) {
            EXPECT_EQ(e.Message(), k.message);
        }
        EXPECT_EQ(MenuFrm->Titles->Count(), 0) << k.section;
        EXPECT_EQ(MenuFrm->Targets->Count(), 0) << k.section;
    }
    // A folder where the catalog should be cannot be read either.
    m.cd.Write("ART/ART.INI/X", "");
    // The path with ART.INI as a folder could be made because this CD never had a file of that
    // name.
    MenuFrm->Section = 3;
    EXPECT_THROW(MenuFrm->LoadCatalog(), EFOpenError);
}

TEST(Catalog, TheDemoCdsCatalogsNameWhatIsOnIt) {
#ifndef KYREL_CD
    // KYREL_CD is a macro from the build that gives the folder of the demo CD. Without it there is
    // nothing to check, so the test is reported as skipped and not as passed.
    GTEST_SKIP() << "the demo CD is not built";
#else
    Harness h;
    Cabin c(h, KYREL_CD);
    ASSERT_TRUE(h.Dialogs().shown.empty());
    // In section order, like kCatalogs. The targets are joined directly to these paths below, so
    // each must end in a separator.
    const AnsiString dirs[] = {EmangaDir, WebsDir, SamDir, ArtDir, JaponesDir};
    for (int s = 0; s < 5; ++s) {
        MenuFrm->Section = std::uint8_t(s);
        MenuFrm->LoadCatalog();
        EXPECT_GT(MenuFrm->Titles->Count(), 3) << s;
        EXPECT_EQ((*MenuFrm->Targets)[0], "*") << "each begins with a heading: " << s;
        for (int i = 0; i < MenuFrm->Targets->Count(); ++i) {
            const AnsiString& t = (*MenuFrm->Targets)[i];
            const AnsiString& title = (*MenuFrm->Titles)[i];
            // Nothing that the reader would keep and a person would not see.
            EXPECT_EQ(Trim(title), title) << s << ": " << title;
            EXPECT_EQ(Trim(t), t) << s << ": " << title;
            // The asterisk marks a heading, which names nothing on the disc. Past this point a
            // target of section 3 must be a folder, since that section browses folders, and a
            // target of the other sections must be a file.
            if (t == "*") continue;
            if (s == 3)
                EXPECT_TRUE(DirectoryExists(dirs[s] + t)) << dirs[s] + t;
            else
                EXPECT_TRUE(FileExists(dirs[s] + t)) << dirs[s] + t;
        }
    }
#endif
}

// ---------------------------------------------------------------- the screen

TEST(MenuScreen, IsCreatedHiddenWithItsRegionsAndPlaceholders) {
    Menu m;
    EXPECT_FALSE(MenuFrm->Visible());
    EXPECT_EQ(MenuFrm->Parent(), MainFrm);
    EXPECT_EQ(MenuFrm->BoundsRect(), Bounds(0, 0, 640, 480));
    EXPECT_EQ(MenuFrm->Section, 0);
    EXPECT_FALSE(MenuFrm->Timer->Enabled());
    EXPECT_EQ(MenuFrm->Timer->Interval(), 1000);
    EXPECT_EQ(MenuFrm->Hot->RepDelay(), 150);
    // The stored names of the authoring machine, found by name beside the program.
    EXPECT_EQ(MenuFrm->Hot->ImgName(), "D:\\BMP\\menul.bmp");
    EXPECT_EQ(MenuFrm->Hot->ImgHName(), "D:\\BMP\\menuh.bmp");
    // GList has its own items, apart from Titles and Targets, which start empty. The three
    // placeholders therefore stay until a catalog has been loaded, and they have no targets behind
    // them.
    EXPECT_EQ(Lines(MenuFrm->GList->Items()), (std::vector<AnsiString>{"Item1", "Item2", "Item3"}));
    EXPECT_EQ(MenuFrm->Titles->Count(), 0);
    EXPECT_EQ(MenuFrm->Targets->Count(), 0);
    EXPECT_EQ(MenuFrm->GList->BoundsRect(), Bounds(168, 108, 305, 194));
    EXPECT_EQ(MenuFrm->GList->HiColor(), clLime);
    EXPECT_EQ(MenuFrm->GList->Font.Color, clWhite);
    // By the VCL's convention a negative height measures the characters without their internal
    // leading; a positive one would include it and give smaller letters.
    EXPECT_EQ(MenuFrm->GList->Font.Height, -13);
    EXPECT_EQ(MenuFrm->GList->Font.Style, unsigned(fsBold));
    EXPECT_EQ(MenuFrm->GList->Bullet().Width(), 12);
    EXPECT_EQ(MenuFrm->Temas->BoundsRect(), Bounds(531, 164, 77, 51));
    EXPECT_EQ(MenuFrm->Reloj->BoundsRect(), Bounds(162, 343, 69, 29));

    const THSRgnList& list = MenuFrm->Hot->RgnList();
    // Six named regions and fifteen lights. G1 is at index 6, so G15 is at 20. The ASSERT keeps
    // the indexing below inside the list.
    ASSERT_EQ(list.Count(), 21);
    const char* order[] = {"PALANCA", "EMAIL", "UP", "DOWN", "CRUZ", "MONITOR", "G1"};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(list.Items(i).Name, order[i]);
    EXPECT_EQ(list.Items(20).Name, "G15");
    for (int i = 0; i < list.Count(); ++i) {
        const THSRgn& r = list.Items(i);
        // The hand everywhere, but only the five buttons show it: the rest are inert.
        std::uint8_t state = 0;
        // The state is a set of bits: 9 is 8 + 1, 13 adds 4 to it, and 29 adds 16 to 13. UP and
        // DOWN are the two that repeat while held. MONITOR and the lights keep 0.
        if (r.Name == "UP" || r.Name == "DOWN") state = 29;
        if (r.Name == "PALANCA") state = 9;
        if (r.Name == "CRUZ" || r.Name == "EMAIL") state = 13;
        EXPECT_EQ(r.State, state) << r.Name;
        EXPECT_EQ(r.Cursor, crHandPoint) << r.Name;
    }
}

TEST(MenuScreen, TheLeverOpensEachSectionWithItsPictureAndCatalog) {
    Menu m;
    for (int s = 0; s < 5; ++s) {
        // On the first pass the menu is still hidden and there is nothing to close. Later the menu
        // of the section before covers the cabin's selector and lever, so it has to go first.
        if (MenuFrm->Visible()) m.Click("CRUZ");
        m.Open(s);
        ASSERT_TRUE(MenuFrm->Visible()) << s;
        EXPECT_EQ(MenuFrm->Section, s);
        EXPECT_EQ(MenuFrm->Parent(), MainFrm);
        EXPECT_TRUE(MenuFrm->Timer->Enabled());
        EXPECT_TRUE(MenuFrm->Temas->Visible());
        EXPECT_EQ(MenuFrm->Temas->FrameIndex(), s);
        EXPECT_EQ(MenuFrm->Hot->GetRegionState("MONITOR"), rsLit);
        ASSERT_NE(MenuFrm->WindowRgn(), nullptr);
        // The regions are compared by content, through the pointers. The next check compares the
        // pointers themselves: WindowRegion must be the very region that the window uses.
        EXPECT_EQ(*MenuFrm->WindowRgn(), *CreateScreenRegion(640, 480));
        EXPECT_EQ(MenuFrm->WindowRegion, MenuFrm->WindowRgn());
        TStringList expected;
        expected.SetText(SectionCatalog(s));
        ASSERT_EQ(MenuFrm->GList->Items().Count(), 4);
        EXPECT_EQ(MenuFrm->GList->Items()[0], expected[0]);
        EXPECT_EQ(MenuFrm->GList->ItemIndex(), 0);
        EXPECT_EQ(MenuFrm->GList->TopIndex(), 0);
        for (TRxGIFAnimator* a : {MenuFrm->Temas.get()})
            for (int i = 0; i < a->Image().Count(); ++i)
                EXPECT_EQ(a->Image().Frames(i).DisposalMethod(), dmRestoreBackground);
        // The menu covers the cabin, with the section's picture on its monitor and the
        // bullet beside the first title.
        const TBitmap shot = m.h.Snapshot(*FondoFrm);
        EXPECT_EQ(shot.Pixel(100, 400), kMenu) << s;
        // The centre of Temas: 531 + 77 / 2 = 569 across and 164 + 51 / 2 = 189 down. Its colour
        // tells which frame was really drawn, where FrameIndex tells only which was chosen.
        EXPECT_EQ(shot.Pixel(569, 189), kThemeColors[std::size_t(s)]) << s;
        EXPECT_EQ(shot.Pixel(505, 135), kMenuLit) << s;
        EXPECT_EQ(shot.Pixel(173, 112), kBullet) << s;
    }
}

TEST(MenuScreen, UpOnTheFirstTitleAndDownOnTheLastStayWithAClick) {
    struct Case {
        int from;
        const char* button;
        int to;
    } cases[] = {{0, "UP", 0}, {3, "DOWN", 3}, {1, "UP", 0}, {2, "DOWN", 3}};
    Menu m;
    m.Open(0);
    for (const Case& k : cases) {
        // The start is set directly, so no case depends on where the one before it ended. The
        // sounds are cleared afterwards, so that only the button's own click is counted. With four
        // titles the last index is 3.
        MenuFrm->GList->SetItemIndex(k.from);
        m.h.Sound().ClearCalls();
        m.Click(k.button);
        EXPECT_EQ(MenuFrm->GList->ItemIndex(), k.to) << k.button << " from " << k.from;
        EXPECT_EQ(TimesOf(m.h, "D:\\SND\\BOTON.WAV").size(), 1u) << k.button << " from " << k.from;
        EXPECT_EQ(m.h.Sound().Calls().size(), 1u);
    }
}

TEST(MenuScreen, TheHighlightMovesOnTheScreen) {
    Menu m;
    m.Open(0);
    m.Click("DOWN");
    m.h.Advance(10);
    const TBitmap shot = m.h.Snapshot(*FondoFrm);
    // The bullet is 12 pixels wide from the list's left edge at 168, so x 173 lies in it. Rows are
    // 16 pixels high: the bullet seen at y 112 for row 0 must be gone from there and appear at 128
    // for row 1.
    EXPECT_EQ(shot.Pixel(173, 112), kMenu);
    EXPECT_EQ(shot.Pixel(173, 128), kBullet);
    // The highlighted title is written in lime; the others in white.
    auto has = [&](int row, TColor colour) {
        // Looks for one pixel of exactly this colour in the row. The columns run from 181, just
        // past the bullet (168 + 12 = 180), to 472, the last before the list's right edge at 168 +
        // 305 = 473.
        for (int y = 108 + row * 16; y < 124 + row * 16; ++y)
            for (int x = 181; x < 473; ++x)
                if (shot.Pixel(x, y) == colour) return true;
        return false;
    };
    // Each row is tested for both colours: finding lime alone would not show that the white title
    // had been painted over.
    EXPECT_TRUE(has(1, clLime));
    EXPECT_FALSE(has(1, clWhite));
    EXPECT_TRUE(has(0, clWhite));
    EXPECT_FALSE(has(0, clLime));
}

TEST(MenuScreen, HoldingUpStepsEvery150MillisecondsWithAClickEachTime) {
    Menu m;
    std::string catalog;
    // Twelve titles with the highlight starting at 9 leave room for the six steps expected, so the
    // top of the list does not interfere.
    for (int i = 0; i < 12; ++i) catalog += "T" + std::to_string(i) + "=F.TXT\r\n";
    m.Catalog(0, catalog);
    m.Open(0);
    MenuFrm->GList->SetItemIndex(9);
    m.h.Sound().ClearCalls();
    const TPoint up = MenuPoint("UP");
    const std::uint64_t t = m.h.Now();
    m.h.Press(up.X, up.Y);
    // The first step comes with the press itself and the others at 150, 300, 450, 600 and 750 ms.
    // The next would be due at 900, after the release at 800. Six steps take the highlight from 9
    // to 3.
    m.h.Advance(800);
    m.h.Release(up.X, up.Y);
    EXPECT_EQ(TimesOf(m.h, "D:\\SND\\BOTON.WAV"),
              (std::vector<std::uint64_t>{t, t + 150, t + 300, t + 450, t + 600, t + 750}));
    EXPECT_EQ(MenuFrm->GList->ItemIndex(), 3);
    // A further second after the release would bring more clicks if the repeat had not been
    // stopped.
    m.h.Advance(1000);
    EXPECT_EQ(TimesOf(m.h, "D:\\SND\\BOTON.WAV").size(), 6u);
}

TEST(MenuScreen, AClickOnATitleHighlightsItSilentlyAndTheLeverStartsIt) {
    Menu m;
    // The second target lies in a subfolder, so the folder handed to the shell can be told from
    // the section's own. Neither file is written to the CD, since section 2 starts its target
    // without a test.
    m.Catalog(2, "-- Sam --\r\nUno=UNO.TXT\r\nDos=MUSICA\\DOS.WAV\r\n");
    m.Open(2);
    m.h.Sound().ClearCalls();
    m.ClickRow(2);
    EXPECT_EQ(MenuFrm->GList->ItemIndex(), 2);
    EXPECT_TRUE(m.h.Sound().Calls().empty());
    EXPECT_TRUE(m.h.Shell().ShellExecuteCalls().empty());

    const std::uint64_t t = m.h.Now();
    bool pulledMeanwhile = false;
    // Set up before the click, because the click does not return until the lever is back: its
    // handler lets the virtual clock run past 75 ms, and this callback looks at the region
    // meanwhile. The lit flag is picked out with a mask, as other flags are set beside it.
    m.h.At(t + 75, [&] { pulledMeanwhile = MenuFrm->Hot->GetRegionState("PALANCA") & rsLit; });
    m.Click("PALANCA");
    EXPECT_TRUE(pulledMeanwhile);
    EXPECT_EQ(TimesOf(m.h, "D:\\SND\\PALANCA.WAV"), std::vector<std::uint64_t>{t});
    ASSERT_EQ(m.h.Shell().ShellExecuteCalls().size(), 1u);
    const ShellExecuteCall& call = m.h.Shell().ShellExecuteCalls()[0];
    EXPECT_EQ(call.Owner, Application);
    // No verb is passed, so the shell uses the default action for the file type.
    EXPECT_EQ(call.Verb, std::nullopt);
    EXPECT_EQ(call.File, "D:\\SAM\\MUSICA\\DOS.WAV");
    EXPECT_EQ(call.Parameters, std::nullopt);
    EXPECT_EQ(call.Directory, "D:\\SAM\\MUSICA\\");
    EXPECT_EQ(call.ShowCmd, SW_SHOWNORMAL);
    EXPECT_EQ(MenuFrm->Hot->GetRegionState("PALANCA"), rsActive | rsOwnCursor);
    EXPECT_TRUE(MenuFrm->Visible());
}

TEST(MenuScreen, TheLeverOnAHeadingBuzzesAndDoesNotMove) {
    Menu m;
    // Both ways to a heading: a line without an equals sign gets the target "*", and the second
    // line names it outright. The lever must treat the two alike.
    m.Catalog(0, "Cabecera\r\nPronto=*\r\n");
    m.Open(0);
    for (int row = 0; row < 2; ++row) {
        MenuFrm->GList->SetItemIndex(row);
        m.h.Sound().ClearCalls();
        const std::uint64_t t = m.h.Now();
        std::uint8_t meanwhile = 0;
        const TPoint lever = MenuPoint("PALANCA");
        // A pulled lever would be lit by now. Finding the resting state one millisecond after the
        // press shows that it did not move at all, not that it moved and came back.
        m.h.At(t + 1, [&] { meanwhile = MenuFrm->Hot->GetRegionState("PALANCA"); });
        // Pressed and released separately, so that the clock can be read between them. Still being
        // at t shows that the handler returned without the wait that goes with a real pull.
        m.h.Press(lever.X, lever.Y);
        EXPECT_EQ(m.h.Now(), t) << "no wait";
        m.h.Advance(10);
        m.h.Release(lever.X, lever.Y);
        EXPECT_EQ(meanwhile, rsActive | rsOwnCursor);
        EXPECT_EQ(TimesOf(m.h, "D:\\SND\\FALLO.WAV"), std::vector<std::uint64_t>{t});
        EXPECT_TRUE(TimesOf(m.h, "D:\\SND\\PALANCA.WAV").empty());
        EXPECT_EQ(m.h.PixelAt(*FondoFrm, 324, 416), kMenu);
    }
    EXPECT_TRUE(m.h.Shell().ShellExecuteCalls().empty());
}

TEST(MenuScreen, TheLeverOnAFileThatIsNotThereMovesAndSoundsAndNothingElse) {
    for (int section : {0, 1}) {
        Menu m;
        m.Catalog(section, "Falta=NO\\ESTA.HTM\r\n");
        m.Open(section);
        int viewerShows = 0;
        // The handler already in place is copied into show before the new one is assigned, and is
        // called after the count, so the viewer goes on behaving as it does in the program. Other
        // tests wrap OnShow in the same way.
        VisorFrm->OnShow = [&, show = VisorFrm->OnShow](TObject* s) {
            ++viewerShows;
            show(s);
        };
        m.h.Sound().ClearCalls();
        m.Click("PALANCA");
        m.h.Advance(100);
        EXPECT_EQ(TimesOf(m.h, "D:\\SND\\PALANCA.WAV").size(), 1u);
        // One sound in all, and it is the lever's: a missing file does not buzz as a heading does.
        EXPECT_EQ(m.h.Sound().Calls().size(), 1u);
        EXPECT_EQ(viewerShows, 0);
        EXPECT_EQ(VisorFrm->ViewFile, "");
        EXPECT_TRUE(m.h.Shell().ShellExecuteCalls().empty());
        EXPECT_TRUE(m.h.Dialogs().shown.empty());
        EXPECT_TRUE(MenuFrm->Visible());
    }
}

TEST(MenuScreen, SectionsZeroAndOneShowTheirFileInTheViewer) {
    for (int section : {0, 1}) {
        Menu m;
        const char* dir = section == 0 ? "EMANGA" : "WEBS";
        m.Catalog(section, "Uno=CAP\\CAP1.HTM\r\n");
        m.cd.Write(std::string(dir) + "/CAP/CAP1.HTM", "<HTML></HTML>");
        m.Open(section);
        // A value left from before, so that finding ViewFolder empty after the click proves that
        // opening a file clears it.
        VisorFrm->ViewFolder = "D:\\ALGO";
        bool pulledWhileShown = false, wide = false;
        VisorFrm->OnShow = [&, show = VisorFrm->OnShow](TObject* s) {
            // Both facts are recorded inside the show. By the time the click returns the lever is
            // at rest again, so reading its state afterwards would miss that it stayed pulled
            // while the viewer opened.
            pulledWhileShown = MenuFrm->Hot->GetRegionState("PALANCA") & rsLit;
            wide = FondoFrm->ViewerMode && FondoFrm->Width() == 800;
            show(s);
        };
        m.Click("PALANCA");
        EXPECT_EQ(VisorFrm->ViewFile, std::string("D:\\") + dir + "\\CAP\\CAP1.HTM");
        EXPECT_EQ(VisorFrm->ViewFolder, "");
        EXPECT_TRUE(pulledWhileShown);
        EXPECT_TRUE(wide);
        m.h.Advance(100);
        ASSERT_TRUE(VisorFrm->Visible());
        // The viewer turns the path into an address: the drive becomes a lower case letter and the
        // backslashes become slashes. The last log entry is looked at, after the clock has run on,
        // because the navigation may come later than the show.
        EXPECT_EQ(m.h.Views().Web()->log.back(),
                  "navigate kyrel://d/" + std::string(dir) + "/CAP/CAP1.HTM");
        // Closed, the viewer shows the menu again as it was.
        const TRect r = VisorFrm->Hot->GetRegionBounds("CRUZ");
        const TPoint cruz =
            VisorFrm->Hot->ClientToScreen({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
        m.h.Click(cruz.X, cruz.Y);
        m.h.Advance(100);
        EXPECT_FALSE(VisorFrm->Visible());
        EXPECT_FALSE(FondoFrm->ViewerMode);
        EXPECT_EQ(FondoFrm->Width(), 640);
        EXPECT_TRUE(MenuFrm->Visible());
        EXPECT_TRUE(MenuFrm->Timer->Enabled());
        EXPECT_EQ(m.h.PixelAt(*FondoFrm, 100, 400), kMenu);
        EXPECT_TRUE(m.h.Shell().ShellExecuteCalls().empty());
        EXPECT_TRUE(m.h.Dialogs().shown.empty());
        EXPECT_EQ(MenuFrm->Hot->GetRegionState("PALANCA"), rsActive | rsOwnCursor);
    }
}

// The viewer's engines are started while the menu shows a section that the viewer opens,
// for what that section's items need, and never before: not at the start, not for a section
// of programs and sounds, not for headings alone.
TEST(MenuScreen, TheViewerIsMadeReadyWhileTheMenuShowsWhatItWillOpen) {
    struct Case {
        int section;
        const char* catalog;
        int webSteps, movieSteps;
    };
    // The number of steps depends on what the titles name, not on the files being there, as none
    // of them is on the CD. A page or a folder of section 3 asks two steps of the browser, a film
    // one of the movie player, and a catalog with both asks for both. Sections 2 and 4 go to the
    // shell and need neither.
    const Case cases[] = {
        {0, "Uno=CAP\\CAP1.HTM\r\n", 2, 0},
        {1, "Peli=MOV\\PELI.AVI\r\n", 0, 1},
        {0, "Uno=CAP\\CAP1.HTM\r\nPeli=MOV\\PELI.AVI\r\n", 2, 1},
        {3, "Galeria=FOTOS\r\n", 2, 0},
        {2, "Juego=JUEGO.EXE\r\n", 0, 0},
        {4, "Sonido=SONIDO.WAV\r\n", 0, 0},
        {0, "-- Solo un titulo --\r\n", 0, 0},
    };
    for (const Case& c : cases) {
        Menu m;
        m.h.Advance(5000);
        // Both views exist before anything has been prepared: creating them and starting their
        // engines are separate steps. The ASSERTs also guard the pointers used below.
        ASSERT_NE(m.h.Views().Web(), nullptr);
        ASSERT_NE(m.h.Views().Movie(), nullptr);
        EXPECT_EQ(m.h.Views().Web()->prepared, 0) << "the cabin alone starts nothing";
        EXPECT_EQ(m.h.Views().Movie()->prepared, 0) << "the cabin alone starts nothing";
        m.Catalog(c.section, c.catalog);
        m.Open(c.section);
        m.h.Advance(100);
        EXPECT_EQ(m.h.Views().Web()->prepared, c.webSteps) << c.section << " " << c.catalog;
        EXPECT_EQ(m.h.Views().Movie()->prepared, c.movieSteps) << c.section << " " << c.catalog;
        // Shown again, the menu asks nothing more of what is ready.
        m.Click("CRUZ");
        // The counters add up over the whole run, so asking a second time would show as 4 browser
        // steps where 2 are expected.
        m.Open(c.section);
        m.h.Advance(100);
        EXPECT_EQ(m.h.Views().Web()->prepared, c.webSteps) << c.section << " " << c.catalog;
    }
}

// The movie player loads first, on a thread of its own, and the browser's steps wait for it
// to end: the loader loads one library at a time, and the GUI thread would wait for it.
TEST(MenuScreen, TheBrowserWaitsForTheMoviePlayerToLoad) {
    Menu m;
    m.h.Advance(5000);
    // Plays the part of the loading thread: while busy is set the browser must stay at 0 steps,
    // here for half a second. Once it is cleared, both steps follow within 100 ms.
    m.h.Views().Movie()->busy = true;
    m.Catalog(0, "Uno=CAP\\CAP1.HTM\r\nPeli=MOV\\PELI.AVI\r\n");
    m.Open(0);
    m.h.Advance(500);
    EXPECT_EQ(m.h.Views().Movie()->prepared, 1);
    EXPECT_EQ(m.h.Views().Web()->prepared, 0);
    m.h.Views().Movie()->busy = false;
    m.h.Advance(100);
    EXPECT_EQ(m.h.Views().Web()->prepared, 2);
}

// The lever pulled at once, while the steps are still to come, sounds, lights and opens the
// viewer at the same moments as when the engines were ready long before.
TEST(MenuScreen, TheLeverKeepsItsTimesWhileTheViewerIsMadeReady) {
    // Each run stores two distances from the moment the menu was opened: to the lever's sound and
    // to the viewer's show. Absolute times could not be compared, since the run prepared
    // beforehand spends 100 ms more before opening.
    std::vector<std::vector<std::uint64_t>> runs;
    for (bool readyBefore : {false, true}) {
        Menu m;
        m.Catalog(0, "Uno=CAP\\CAP1.HTM\r\n");
        m.cd.Write("EMANGA/CAP/CAP1.HTM", "<HTML></HTML>");
        if (readyBefore) {
            VisorFrm->PrepareFor(true, true);
            m.h.Advance(100);
            ASSERT_EQ(m.h.Views().Web()->prepared, 2);
        }
        std::uint64_t shown = 0;
        VisorFrm->OnShow = [&, show = VisorFrm->OnShow](TObject* s) {
            shown = m.h.Now();
            show(s);
        };
        m.Open(0);
        const std::uint64_t opened = m.h.Now();
        m.Click("PALANCA");
        m.h.Advance(300);
        // The last call is taken, so that an earlier pull with the same sound, such as one made to
        // open the menu, does not count. The ASSERT comes first because back() needs an element.
        const auto lever = TimesOf(m.h, "D:\\SND\\PALANCA.WAV");
        ASSERT_FALSE(lever.empty());
        runs.push_back({lever.back() - opened, shown - opened});
        EXPECT_EQ(m.h.Views().Web()->prepared, 2);
    }
    EXPECT_EQ(runs[0], runs[1]);
}

TEST(MenuScreen, SectionThreeBrowsesAFolderWithoutTestingIt) {
    Menu m;
    // Neither folder is on the CD. The second entry is used, so that the path also shows that the
    // highlight, and not the first title, decides what is opened.
    m.Catalog(3, "Galeria=PAISAJES\r\nNinguna=NO ESTA\r\n");
    m.Open(3);
    // The counterpart of the file case: a file name left from before must be cleared, so that the
    // viewer does not have a file and a folder at once.
    VisorFrm->ViewFile = "D:\\ALGO.HTM";
    int viewerShows = 0;
    VisorFrm->OnShow = [&, show = VisorFrm->OnShow](TObject* s) {
        ++viewerShows;
        show(s);
    };
    m.Click("DOWN");
    m.Click("PALANCA");
    // Checked straight after the click: the viewer is shown once even though the folder is
    // missing, which tells this section from 0 and 1. After 100 ms more it is hidden again, with
    // no message, and the menu is back.
    EXPECT_EQ(viewerShows, 1);
    EXPECT_EQ(VisorFrm->ViewFolder, "D:\\ART\\NO ESTA");
    EXPECT_EQ(VisorFrm->ViewFile, "");
    m.h.Advance(100);
    EXPECT_FALSE(VisorFrm->Visible());
    EXPECT_TRUE(MenuFrm->Visible());
    EXPECT_TRUE(m.h.Dialogs().shown.empty());
}

TEST(MenuScreen, SectionsTwoAndFourGoToTheShellWithoutATest) {
    // The files are not on the CD, yet the shell must be asked for both. The second target
    // contains a subfolder, which must also appear in the working folder.
    struct Case {
        int section;
        const char* target;
        const char* file;
        const char* folder;
    } cases[] = {
        {2, "LEEME.TXT", "D:\\SAM\\LEEME.TXT", "D:\\SAM\\"},
        {4, "CURSO\\NO ESTA.HTM", "D:\\JAPONES\\CURSO\\NO ESTA.HTM", "D:\\JAPONES\\CURSO\\"}};
    for (const Case& k : cases) {
        Menu m;
        m.Catalog(k.section, std::string("Uno=") + k.target + "\r\n");
        m.Open(k.section);
        // What the shell answers is not looked at.
        m.h.Shell().SetShellExecuteResult(SE_ERR_FNF);
        m.Click("PALANCA");
        ASSERT_EQ(m.h.Shell().ShellExecuteCalls().size(), 1u) << k.section;
        EXPECT_EQ(m.h.Shell().ShellExecuteCalls()[0].File, k.file);
        EXPECT_EQ(m.h.Shell().ShellExecuteCalls()[0].Directory, k.folder);
        EXPECT_TRUE(m.h.Dialogs().shown.empty());
        EXPECT_FALSE(VisorFrm->Visible());
        EXPECT_EQ(MenuFrm->Hot->GetRegionState("PALANCA"), rsActive | rsOwnCursor);
    }
}

TEST(MenuScreen, LaunchFileOpensTheFileInItsOwnFolder) {
    // The folder is the path up to and including the last backslash or colon. "D:LEEME.TXT"
    // therefore gives "D:", and a bare name gives an empty folder.
    struct Case {
        const char* path;
        const char* folder;
    } cases[] = {
        {"D:\\JAPONES\\VOCABUL.TXT", "D:\\JAPONES\\"}, {"D:LEEME.TXT", "D:"}, {"LEEME.TXT", ""}};
    // No Cabin is made here: LaunchFile works without the forms and needs just the shell that the
    // harness provides.
    Harness h;
    for (const Case& k : cases) {
        h.Shell().ClearCalls();
        LaunchFile(k.path);
        ASSERT_EQ(h.Shell().ShellExecuteCalls().size(), 1u);
        const ShellExecuteCall& call = h.Shell().ShellExecuteCalls()[0];
        EXPECT_EQ(call.File, k.path);
        EXPECT_EQ(call.Directory, k.folder);
        EXPECT_EQ(call.Verb, std::nullopt);
        EXPECT_EQ(call.Parameters, std::nullopt);
        EXPECT_EQ(call.ShowCmd, SW_SHOWNORMAL);
    }
}

TEST(MenuScreen, SectionThreeAfterSectionOneReplacesTheListAndResetsTheHighlight) {
    Menu m;
    m.Open(1);
    m.Click("DOWN");
    m.Click("DOWN");
    // Makes sure that the highlight really left the first title, so that finding it at 0 in
    // section 3 shows a reset.
    ASSERT_EQ(MenuFrm->GList->ItemIndex(), 2);
    m.Click("CRUZ");
    m.Open(3);
    EXPECT_EQ(Lines(MenuFrm->GList->Items()), Titles(3));
    EXPECT_EQ(MenuFrm->GList->ItemIndex(), 0);
    EXPECT_EQ(MenuFrm->Temas->FrameIndex(), 3);
    EXPECT_EQ(m.h.PixelAt(*FondoFrm, 569, 189), kThemeColors[3]);
}

TEST(MenuScreen, EmailAsksTheShellForAMessageToTheContactAddress) {
    Menu m;
    m.Open(0);
    m.h.Sound().ClearCalls();
    m.Click("EMAIL");
    ASSERT_EQ(m.h.Shell().ShellExecuteCalls().size(), 1u);
    // The subject keeps its blank as it is; the test expects no percent escape in the address
    // handed to the shell.
    EXPECT_EQ(m.h.Shell().ShellExecuteCalls()[0].File,
              std::string("mailto:") + ContactAddress + "?subject=CD KYREL");
    EXPECT_EQ(AnsiString(ContactAddress), KYREL_CONTACT_ADDRESS_EXPECTED);
    // EMAIL makes no sound, unlike UP, DOWN and CRUZ, which click, and the lever.
    EXPECT_TRUE(m.h.Sound().Calls().empty());
    // A mail client that cannot be started says nothing.
    m.h.Shell().SetShellExecuteResult(SE_ERR_NOASSOC);
    m.Click("EMAIL");
    EXPECT_EQ(m.h.Shell().ShellExecuteCalls().size(), 2u);
    EXPECT_TRUE(m.h.Dialogs().shown.empty());
}

TEST(MenuScreen, CruzClosesTheMenuAndTheCabinIsSeenAgain) {
    Menu m;
    m.Open(4);
    m.h.Sound().ClearCalls();
    m.Click("CRUZ");
    EXPECT_FALSE(MenuFrm->Visible());
    EXPECT_FALSE(MenuFrm->Timer->Enabled());
    EXPECT_EQ(TimesOf(m.h, "D:\\SND\\BOTON.WAV").size(), 1u);
    m.h.Advance(10);
    EXPECT_EQ(m.h.PixelAt(*FondoFrm, 100, 400), kCabin);
    // Closing the menu leaves the selector alone: 5 stands for section 4. That is why Open(4)
    // below needs no DOWN and goes straight to the lever.
    EXPECT_EQ(MainFrm->Selection, 5);
    // The lists keep their content until the next show.
    EXPECT_EQ(MenuFrm->Titles->Count(), 4);
    EXPECT_EQ(MenuFrm->GList->Items().Count(), 4);
    // The cabin's lever opens it again.
    m.Open(4);
    EXPECT_TRUE(MenuFrm->Visible());
}

TEST(MenuScreen, AMissingCatalogIsReportedAndThePlaceholdersStayOnTheFirstShow) {
    Menu m(false);
    m.Open(3);
    // The failed load ends in one message, but the rest of the show still happens: the form is
    // visible, its timer runs and the section's picture is chosen.
    ASSERT_EQ(m.h.Dialogs().shown.size(), 1u);
    EXPECT_EQ(m.h.Dialogs().shown[0].text, "Cannot open file \"D:\\ART\\ART.INI\"");
    EXPECT_EQ(m.h.Dialogs().shown[0].caption, "Kyrel");
    EXPECT_TRUE(MenuFrm->Visible());
    EXPECT_TRUE(MenuFrm->Timer->Enabled());
    EXPECT_EQ(MenuFrm->Temas->FrameIndex(), 3);
    // GList takes over the titles only after a successful load. Its items and Targets can thus
    // differ in length, here 3 against 0, so the lever must check for a target before it reads
    // one.
    EXPECT_EQ(Lines(MenuFrm->GList->Items()), (std::vector<AnsiString>{"Item1", "Item2", "Item3"}));
    EXPECT_EQ(MenuFrm->Titles->Count(), 0);
    EXPECT_EQ(MenuFrm->Targets->Count(), 0);
    // The lever on a placeholder starts nothing: it buzzes as on a heading.
    m.h.Sound().ClearCalls();
    m.Click("PALANCA");
    EXPECT_EQ(TimesOf(m.h, "D:\\SND\\FALLO.WAV").size(), 1u);
    EXPECT_TRUE(TimesOf(m.h, "D:\\SND\\PALANCA.WAV").empty());
    EXPECT_FALSE(VisorFrm->Visible());
    EXPECT_EQ(m.h.Dialogs().shown.size(), 1u);
    // The menu goes on: its lights tick, CRUZ closes it.
    const std::uint32_t seed = RandSeed();
    // A tick draws random numbers and so moves the seed on. That shows the timer at work without
    // relying on which lights happen to change.
    m.h.Advance(1000);
    EXPECT_NE(RandSeed(), seed);
    m.Click("CRUZ");
    EXPECT_FALSE(MenuFrm->Visible());
}

TEST(MenuScreen, ACatalogThatFailsAfterAnEarlierShowLeavesTheListWithoutTargets) {
    Menu m;
    m.Open(1);
    m.Click("CRUZ");
    // A folder where the catalog should be.
    std::filesystem::remove(m.cd.Root() + "/ART/ART.INI");
    // The file had to be removed first: a folder cannot be created under a name that a file still
    // holds.
    m.cd.Write("ART/ART.INI/X", "");
    m.Open(3);
    ASSERT_EQ(m.h.Dialogs().shown.size(), 1u);
    EXPECT_NE(m.h.Dialogs().shown[0].text.find("D:\\ART\\ART.INI"), AnsiString::npos);
    // The list keeps the titles of the catalog shown before; none of them starts.
    EXPECT_EQ(Lines(MenuFrm->GList->Items()), Titles(1));
    EXPECT_EQ(MenuFrm->Temas->FrameIndex(), 3);
    // Four titles are shown and Targets is empty, so each row in turn is an index without a
    // target. Each must buzz once and start nothing.
    for (int row = 0; row < 4; ++row) {
        MenuFrm->GList->SetItemIndex(row);
        m.h.Sound().ClearCalls();
        m.Click("PALANCA");
        EXPECT_EQ(TimesOf(m.h, "D:\\SND\\FALLO.WAV").size(), 1u) << row;
        EXPECT_EQ(m.h.Sound().Calls().size(), 1u) << row;
    }
    EXPECT_FALSE(VisorFrm->Visible());
    EXPECT_TRUE(m.h.Shell().ShellExecuteCalls().empty());
    EXPECT_EQ(m.h.Dialogs().shown.size(), 1u);
}

TEST(MenuScreen, TheLeverOnAnEmptyListStartsNothing) {
    // An empty file and one with nothing but blank lines both load without an error and give no
    // titles, so no message is expected, unlike for a missing catalog.
    for (const char* catalog : {"", "\r\n  \r\n"}) {
        Menu m;
        m.Catalog(2, catalog);
        m.Open(2);
        EXPECT_EQ(MenuFrm->GList->Items().Count(), 0);
        // Both buttons are tried while no index is valid. Their sounds are cleared afterwards,
        // which leaves the lever's buzz as the single call counted.
        m.Click("DOWN");
        m.Click("UP");
        m.h.Sound().ClearCalls();
        m.Click("PALANCA");
        EXPECT_EQ(TimesOf(m.h, "D:\\SND\\FALLO.WAV").size(), 1u);
        EXPECT_EQ(m.h.Sound().Calls().size(), 1u);
        EXPECT_TRUE(m.h.Shell().ShellExecuteCalls().empty());
        EXPECT_TRUE(m.h.Dialogs().shown.empty());
        EXPECT_EQ(MenuFrm->Hot->GetRegionState("PALANCA"), rsActive | rsOwnCursor);
    }
}

TEST(MenuScreen, TheLightsAndTheMonitorBlinkTheSameWayInEveryRun) {
    // From the generator's seed 0, the first eight ticks of the menu's timer: the monitor,
    // then the lights G1 to G15. Worked out from the generator's rule, not from the program.
    const struct {
        bool monitor;
        const char* lights;
    } expected[] = {
        {false, "000110101000000"}, {false, "010100010101010"}, {true, "010000000000000"},
        {true, "000100000101000"},  {true, "000010000000000"},  {true, "010010010000100"},
        {true, "100000000001000"},  {false, "100000000101101"},
    };
    Menu m;
    m.Open(0);
    // Seeded after the menu is open, so that numbers drawn while starting or opening do not shift
    // the sequence. The expected rows hold only if a tick draws the same numbers in the same
    // order: one draw more would change what follows it.
    SetRandSeed(0);
    for (int tick = 0; tick < 8; ++tick) {
        // The handler is called directly, so the eight ticks take no virtual time and none from
        // the timer can fall between them.
        MenuFrm->TimerTimer(MenuFrm->Timer.get());
        EXPECT_EQ(Lights(), expected[tick].lights) << tick;
        EXPECT_EQ(MenuFrm->Hot->GetRegionState("MONITOR") == rsLit, expected[tick].monitor) << tick;
        // The section's picture belongs to the monitor: it must be hidden whenever the monitor is
        // dark.
        EXPECT_EQ(MenuFrm->Temas->Visible(), expected[tick].monitor) << tick;
    }
    // The timer itself ticks once a second while the menu is shown, and not after.
    int ticks = 0;
    MenuFrm->Timer->OnTimer = [&, tick = MenuFrm->Timer->OnTimer](TObject* s) {
        ++ticks;
        tick(s);
    };
    // Five and a half seconds hold five ticks, with half a second to spare, so the count does not
    // hang on a tick that falls exactly on the limit.
    m.h.Advance(5500);
    EXPECT_EQ(ticks, 5);
    m.Click("CRUZ");
    m.h.Advance(5000);
    EXPECT_EQ(ticks, 5);
}

TEST(MenuScreen, TheLightsAreDrawnAsTheirStatesSayAndAboutOneInFiveIsLit) {
    Menu m;
    m.Open(0);
    int lights = 0, dark = 0;
    // Enough ticks to make the averages steady. 1500 ticks give 22500 states of lights, about 4500
    // of them lit, and about 500 ticks with a dark monitor. For independent draws the tolerances
    // are over 7 standard deviations for the lights and over 3 for the monitor.
    constexpr int kTicks = 1500;
    for (int i = 0; i < kTicks; ++i) {
        m.h.Advance(1000);
        const std::string row = Lights();
        lights += int(std::count(row.begin(), row.end(), '1'));
        dark += MenuFrm->Hot->GetRegionState("MONITOR") == 0;
    }
    EXPECT_NEAR(lights / (15.0 * kTicks), 0.2, 0.02);
    EXPECT_NEAR(dark / double(kTicks), 1 / 3.0, 0.04);
    const TBitmap shot = m.h.Snapshot(*FondoFrm);
    for (int i = 1; i <= 15; ++i) {
        const AnsiString name = "G" + std::to_string(i);
        const TRect r = MenuFrm->Hot->GetRegionBounds(name);
        // The region's bounds serve directly as positions in the picture, since the menu lies at
        // the top left corner and fills the screen.
        const TPoint p{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
        EXPECT_EQ(shot.Pixel(p.X, p.Y),
                  MenuFrm->Hot->GetRegionState(name) == rsLit ? kMenuLit : kMenu)
            << name;
    }
    const bool on = MenuFrm->Hot->GetRegionState("MONITOR") == rsLit;
    EXPECT_EQ(MenuFrm->Temas->Visible(), on);
    // With the monitor dark the picture is hidden, and the menu's own colour must show in its
    // place.
    EXPECT_EQ(shot.Pixel(569, 189), on ? kThemeColors[0] : kMenu);
    EXPECT_EQ(shot.Pixel(505, 135), on ? kMenuLit : kMenu);
}

TEST(MenuScreen, TheClockShowsMinutesAndSecondsSinceTheStart) {
    // The clock shows minutes within the hour, so it starts again at 00:00 after 3600 seconds.
    // 3725 seconds are 62 minutes and 5 seconds and show as 02:05. The times must rise from case
    // to case, since the clock is only moved forward.
    struct Case {
        std::uint64_t afterMs;
        const char* shows;
    } cases[] = {
        {65'000, "01:05"}, {3'599'000, "59:59"}, {3'600'000, "00:00"}, {3'725'000, "02:05"}};
    Menu m;
    // The program started when the harness did: no time passes while the CD is written.
    const std::uint64_t start = 1'000'000;
    m.Open(0);
    // Each case moves to an absolute time. For 65000 that is 1065999: the latest tick then lies
    // between 1065000 and 1065999, wherever in the second the ticks fall, and shows 65 seconds as
    // 01:05.
    for (const Case& k : cases) {
        // Ticks come a second apart; the one before the check lies less than a second after.
        m.h.Advance(start + k.afterMs + 999 - m.h.Now());
        EXPECT_EQ(MenuFrm->Reloj->Caption(), k.shows) << k.afterMs;
    }
}

TEST(MenuScreen, TheTitlesShowInTheComicFaceWhereItsSubstituteIsInstalled) {
    Menu m;
    // Both outcomes are checked: where the comic face is not listed, the menu must fall back to MS
    // Sans Serif before the rest is skipped.
    const bool comic = ScreenFonts().IndexOf("Comic Sans MS") >= 0;
    EXPECT_EQ(MenuFrm->GList->Font.Name, comic ? "Comic Sans MS" : "MS Sans Serif");
    if (!comic) GTEST_SKIP() << "no substitute for Comic Sans MS on this machine";
    // Size, colour and style stay as stored.
    EXPECT_EQ(MenuFrm->GList->Font.Height, -13);
    EXPECT_EQ(MenuFrm->GList->Font.Style, unsigned(fsBold));
}

TEST(MenuScreen, WithoutItsBulletTheMenuIsReportedAtStartAndStillWorks) {
    // The CD is made by hand, because Menu starts the cabin as soon as the pictures are written,
    // and the bullet has to be taken away between the two.
    TempFolder cd;
    WritePictures(cd);
    std::remove((cd.Root() + "/BMP/FLECHA.BMP").c_str());
    cd.Write("EMANGA/EMANGA.INI", "Uno=UNO.HTM\r\n");
    Harness h;
    std::optional<Cabin> c;
    c.emplace(h, cd.Root());
    // One message for the missing picture, and the program goes on: the form exists, with an empty
    // bullet, and the lever still opens it and fills its list.
    ASSERT_EQ(h.Dialogs().shown.size(), 1u);
    EXPECT_NE(h.Dialogs().shown[0].text.find("D:\\BMP\\FLECHA.BMP"), AnsiString::npos);
    EXPECT_TRUE(MenuFrm->GList->Bullet().Empty());
    EXPECT_EQ(MenuFrm->Section, 0);
    c->PowerOn();
    c->Click("PALANCA");
    EXPECT_TRUE(MenuFrm->Visible());
    EXPECT_EQ(Lines(MenuFrm->GList->Items()), std::vector<AnsiString>{"Uno"});
}

// ---------------------------------------------------------------- fonts and the program

// The fonts come out the same whether they are read when first wanted or on a thread of
// their own from the program's start, as the real program reads them. Each case runs in a
// process of its own, so the second reads them ahead indeed.
class TheScreenFonts : public ::testing::TestWithParam<bool> {};

TEST_P(TheScreenFonts, ComicSansMsIsListedAndDrawnAsComicNeueWhereThatIsInstalled) {
    // Qt needs its application object before fonts can be used, so this comes before the preload
    // and the first question about fonts.
    EnsureGuiForTests();
    // Filled only for the parameter true, before ScreenFonts is called, and kept to the end of the
    // test. With false the call to ScreenFonts below is what first reads the fonts.
    std::optional<TFontPreload> ahead;
    if (GetParam()) ahead.emplace();
    const TStringList fonts = ScreenFonts();
    EXPECT_GE(fonts.IndexOf("MS Sans Serif"), 0);
    if (fonts.IndexOf("Comic Neue") < 0) GTEST_SKIP() << "Comic Neue is not installed";
    EXPECT_GE(fonts.IndexOf("Comic Sans MS"), 0);
    EXPECT_EQ(QFontInfo(QFont("Comic Sans MS")).family(), "Comic Neue");
    // Draws the same words in the given face and returns all 200 x 24 = 4800 pixels. The
    // background is filled first, so that each pixel has a known value, and the clear brush keeps
    // the text from painting a box of its own.
    auto draw = [](const char* face) {
        TBitmap b(200, 24);
        b.Canvas().Brush.Color = clBlack;
        b.Canvas().FillRect(Rect(0, 0, 200, 24));
        b.Canvas().Brush.Style = bsClear;
        b.Canvas().Font.Name = face;
        b.Canvas().Font.Height = -13;
        b.Canvas().Font.Style = fsBold;
        b.Canvas().Font.Color = clWhite;
        b.Canvas().TextOut(2, 2, "Kira y Tobi");
        std::vector<TColor> pixels;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 200; ++x) pixels.push_back(b.Pixel(x, y));
        return pixels;
    };
    EXPECT_EQ(draw("Comic Sans MS"), draw("Comic Neue"));
    // Guards the comparison above: if the face made no difference to the drawing, the two pictures
    // would be equal for the wrong reason.
    EXPECT_NE(draw("Comic Sans MS"), draw("MS Sans Serif"));
}

// Bool() runs the test with false and with true; the lambda gives the two runs readable names in
// place of numbers.
INSTANTIATE_TEST_SUITE_P(ReadOnFirstUseOrAhead, TheScreenFonts, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Ahead" : "OnFirstUse"; });

TEST(Program, CreatesTheMenuAfterTheViewerAndBeforeTheAboutBox) {
    Harness h;
    // The start is carried out step by step here, and not through Cabin, so that the forms can be
    // looked at after they are created and before the main form is shown.
    BackForm = nullptr;
    SetRandSeed(0);
    DriveMap().Map('D', Cd().Root());
    SetCommandLine("D:\\KYREL.EXE", {"D", "NC"});
    InitUnits();
    CreateForms();
    const auto& tops = Application->TopLevels();
    // A form that is not in the list gets the list's size as its place. A missing menu would then
    // fail the second comparison below, as no place is greater than that.
    auto place = [&](TWinControl* w) {
        return std::find(tops.begin(), tops.end(), w) - tops.begin();
    };
    EXPECT_LT(place(VisorFrm), place(MenuFrm));
    EXPECT_LT(place(MenuFrm), place(AboutDlg));
    EXPECT_FALSE(MenuFrm->Visible());
    // Shown, the cabin takes the menu in.
    Application->MainForm()->Show();
    // Lets the pending messages of the show run before the parent is read. The order had to be
    // compared earlier, while the menu was still a top level form of its own.
    h.Dispatch();
    EXPECT_EQ(MenuFrm->Parent(), MainFrm);
    EXPECT_FALSE(MenuFrm->Visible());
    EXPECT_TRUE(h.Dialogs().shown.empty());
}
