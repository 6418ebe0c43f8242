// The screens without a mouse: the keyboard's ring in reading order on every screen, Return
// and Space pressing as a click does (the same sounds, states and timing), Escape doing what
// each screen's own way back does, the menu's arrows; the regions' overlay; and what a
// screen reader is told.
#include "HotImg.h"
#include "cabin_fixture.h"
#include "kykeys.h"
#include "kymenu.h"
#include "kyvisor.h"

#include <optional>

using namespace cabin;

namespace {

// The program on a CD of its own whose sections each list two pages.
class Keys {
  public:
    Keys() {
        WritePictures(cd);
        for (const char* section : {"EMANGA", "WEBS", "SAM", "ART", "JAPONES"}) {
            cd.Write(std::string(section) + "/" + section + ".INI",
                     "Uno=UNO.HTM\r\nDos=DOS.HTM\r\n");
            cd.Write(std::string(section) + "/UNO.HTM", "<html></html>");
        }
        cabin.emplace(h, cd.Root());
    }
    // The clickable regions of the hot image, in the order Tab visits them.
    static std::vector<AnsiString> Order(THotImg& hot) {
        std::vector<AnsiString> names;
        for (THSRgn* rgn : hot.ClickableRegions()) names.push_back(rgn->Name);
        return names;
    }
    // Tab until the ring is on the region; false when it never comes.
    bool TabTo(THotImg& hot, const AnsiString& name) {
        for (int i = 0; i < 40; ++i) {
            h.Key(VK_TAB);
            if (hot.FocusedRgn() && hot.FocusedRgn()->Name == name) return true;
        }
        return false;
    }
    void OpenMenu() {
        cabin->PowerOn();
        cabin->Click("PALANCA");
        h.Advance(200);
        ASSERT_TRUE(MenuFrm->Visible());
    }
    void OpenViewer() {
        OpenMenu();
        MenuFrm->GList->SetItemIndex(0);
        const TRect r = MenuFrm->Hot->GetRegionBounds("PALANCA");
        const TPoint p = MenuFrm->ClientToScreen({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
        h.Click(p.X, p.Y);
        h.Advance(300);
        ASSERT_TRUE(VisorFrm->Visible());
    }
    std::vector<std::pair<AnsiString, std::uint64_t>> Sounds() {
        std::vector<std::pair<AnsiString, std::uint64_t>> out;
        for (const SoundCall& c : h.Sound().Calls())
            out.push_back({c.Name.value_or("-"), c.TimeMs});
        return out;
    }

    Harness h;
    TempFolder cd;
    std::optional<Cabin> cabin;
};

// The ready cabin's buttons: the mail button and the lights in the top row, the power switch
// and the eye, then the selector and the lever along the bottom.
const std::vector<AnsiString> kReadyCabin = {"EMAIL", "ONOFF", "OJO", "UP", "DOWN", "PALANCA"};

} // namespace

TEST(Keyboard, TabMovesTheRingInReadingOrderOnEveryScreen) {
    Keys k;
    EXPECT_EQ(Keys::Order(*MainFrm->Hot), std::vector<AnsiString>{"ONOFF"}) << "the cabin off";
    k.cabin->PowerOn();
    EXPECT_EQ(Keys::Order(*MainFrm->Hot), kReadyCabin);
    // Forward through all of them and round again; backward from the first is the last.
    for (const AnsiString& name : kReadyCabin) {
        k.h.Key(VK_TAB);
        ASSERT_TRUE(MainFrm->Hot->FocusedRgn());
        EXPECT_EQ(MainFrm->Hot->FocusedRgn()->Name, name);
    }
    k.h.Key(VK_TAB);
    EXPECT_EQ(MainFrm->Hot->FocusedRgn()->Name, kReadyCabin.front());
    k.h.Key(VK_TAB, ssShift);
    EXPECT_EQ(MainFrm->Hot->FocusedRgn()->Name, kReadyCabin.back());

    k.cabin->Click("PALANCA");
    k.h.Advance(200);
    EXPECT_EQ(Keys::Order(*MenuFrm->Hot),
              (std::vector<AnsiString>{"EMAIL", "UP", "DOWN", "PALANCA", "CRUZ"}));
    k.h.Key(VK_TAB);
    EXPECT_EQ(MenuFrm->Hot->FocusedRgn()->Name, "EMAIL") << "the menu in front of the cabin";
}

TEST(Keyboard, TheViewerAndTheExitScreenHaveTheirRingsToo) {
    Keys k;
    k.OpenViewer();
    EXPECT_EQ(Keys::Order(*VisorFrm->Hot),
              (std::vector<AnsiString>{"UP", "DOWN", "KYREL", "CRUZ"}));
    k.h.Key(VK_TAB, ssShift);
    EXPECT_EQ(VisorFrm->Hot->FocusedRgn()->Name, "CRUZ");
    k.h.Key(VK_RETURN);
    k.h.Advance(300);
    EXPECT_FALSE(VisorFrm->Visible());

    // The exit screen takes the keys while it waits for its answer.
    k.h.Key(VK_ESCAPE); // the menu goes
    k.h.Advance(200);
    std::vector<AnsiString> exitOrder;
    k.h.WhenIdle([&] {
        exitOrder = Keys::Order(*SalirFrm->Hot);
        k.h.Key(VK_TAB);
        k.h.Key(VK_TAB);
        k.h.Key(VK_SPACE);
    });
    ASSERT_TRUE(k.TabTo(*MainFrm->Hot, "ONOFF"));
    k.h.Key(VK_RETURN);
    EXPECT_EQ(exitOrder, (std::vector<AnsiString>{"SI", "NO"}));
    EXPECT_EQ(SalirFrm->ModalResult(), mrNo) << "Tab, Tab: NO";
}

// Before the first Tab nothing of the keyboard shows; after it the ring does.
TEST(Keyboard, TheRingShowsOnlyAfterTheFirstTab) {
    Keys k;
    k.cabin->PowerOn();
    const TRect box = MainFrm->Hot->GetRegionBounds("EMAIL");
    const TBitmap before = k.h.Snapshot(*FondoFrm);
    k.h.Key(VK_RETURN);
    k.h.Key(VK_SPACE);
    k.h.Key(VK_DOWN);
    EXPECT_EQ(MainFrm->Hot->FocusedRgn(), nullptr);
    const TPoint corner = MainFrm->ClientToScreen({box.Left, box.Top});
    const TPoint at{corner.X - FondoFrm->Left(), corner.Y - FondoFrm->Top()};
    EXPECT_EQ(k.h.PixelAt(*FondoFrm, at.X, at.Y), before.Pixel(at.X, at.Y));
    k.h.Key(VK_TAB);
    EXPECT_EQ(k.h.PixelAt(*FondoFrm, at.X, at.Y), RGB(255, 255, 0));
    EXPECT_EQ(k.h.PixelAt(*FondoFrm, at.X + 1, at.Y + 1), RGB(255, 255, 0));
}

// Return and Space on a region are a click on it: the same sounds at the same times, the
// same states, the same screen after, for the lever, the selector and the power switch.
TEST(Keyboard, ReturnAndSpacePressAsAClickDoes) {
    for (unsigned key : {VK_RETURN, VK_SPACE}) {
        for (const char* region : {"DOWN", "UP", "PALANCA", "ONOFF"}) {
            SCOPED_TRACE(std::string(region) + (key == VK_RETURN ? " Return" : " Space"));
            auto run = [&](bool byKey) {
                Keys k;
                k.cabin->PowerOn();
                // Switching off asks on the exit screen: NO, at once.
                if (std::string(region) == "ONOFF")
                    k.h.WhenIdle([] { SalirFrm->SetModalResult(mrNo); });
                if (byKey) {
                    EXPECT_TRUE(k.TabTo(*MainFrm->Hot, region));
                    k.h.Key(key);
                } else {
                    k.cabin->Click(region);
                }
                k.h.Advance(1500);
                std::vector<std::uint8_t> states;
                for (int i = 0; i < MainFrm->Hot->RgnList().Count(); ++i)
                    states.push_back(MainFrm->Hot->RgnList().Items(i).State);
                return std::make_tuple(k.Sounds(), states, MainFrm->Selection, MainFrm->PowerState,
                                       MenuFrm->Visible(), SalirFrm->Visible());
            };
            EXPECT_EQ(run(true), run(false));
        }
    }
}

TEST(Keyboard, EscapeDoesWhatEachScreensWayBackDoes) {
    {
        Keys k;
        k.cabin->PowerOn();
        const auto sounds = k.Sounds();
        k.h.Key(VK_ESCAPE);
        k.h.Advance(500);
        EXPECT_EQ(k.Sounds(), sounds) << "the cabin's CERRAR is dark: nothing";
        EXPECT_EQ(MainFrm->PowerState, 7);
    }
    {
        Keys k;
        k.OpenMenu();
        const std::size_t before = k.h.Sound().Calls().size();
        k.h.Key(VK_ESCAPE);
        k.h.Advance(200);
        EXPECT_FALSE(MenuFrm->Visible()) << "VOLVER";
        ASSERT_EQ(k.h.Sound().Calls().size(), before + 1);
        EXPECT_EQ(k.h.Sound().Calls().back().Name, "D:\\SND\\BOTON.WAV");
    }
    {
        Keys k;
        k.OpenViewer();
        k.h.Key(VK_ESCAPE);
        k.h.Advance(300);
        EXPECT_FALSE(VisorFrm->Visible()) << "CRUZ";
        EXPECT_TRUE(MenuFrm->Visible());
    }
    {
        Keys k;
        k.cabin->PowerOn();
        k.h.WhenIdle([&] { k.h.Key(VK_ESCAPE); });
        ASSERT_TRUE(k.TabTo(*MainFrm->Hot, "ONOFF"));
        k.h.Key(VK_RETURN);
        EXPECT_EQ(SalirFrm->ModalResult(), mrNo) << "NO";
        EXPECT_FALSE(SalirFrm->Visible());
    }
}

TEST(Keyboard, UpAndDownInTheMenuAreSubirAndBajar) {
    Keys k;
    k.OpenMenu();
    const int first = MenuFrm->GList->ItemIndex();
    const std::size_t before = k.h.Sound().Calls().size();
    k.h.Key(VK_DOWN);
    k.h.Advance(200);
    EXPECT_EQ(MenuFrm->GList->ItemIndex(), first + 1);
    k.h.Key(VK_UP);
    k.h.Advance(200);
    EXPECT_EQ(MenuFrm->GList->ItemIndex(), first);
    EXPECT_EQ(k.h.Sound().Calls().size(), before + 2);
    // On the cabin the arrows are not the selector's: the selection stays.
    k.h.Key(VK_ESCAPE);
    k.h.Advance(200);
    const int selection = MainFrm->Selection;
    k.h.Key(VK_DOWN);
    k.h.Advance(200);
    EXPECT_EQ(MainFrm->Selection, selection);
}

// The overlay draws every region's outline exactly where the region is, with its index and
// name inside it, and goes without a trace.
TEST(Overlay, OutlinesEveryRegionWhereItIs) {
    Keys k;
    k.cabin->PowerOn();
    const TBitmap before = k.h.Snapshot(*FondoFrm);
    TCustomHotZone::SetRegionOverlay(true);
    k.h.Dispatch();
    const TBitmap shown = k.h.Snapshot(*FondoFrm);
    const TPoint at = MainFrm->OriginInTopLevel();
    int outlined = 0;
    for (int i = 0; i < MainFrm->Hot->RgnList().Count(); ++i) {
        const THSRgn& rgn = MainFrm->Hot->RgnList().Items(i);
        const Region outline = rgn.Rgn->Outline();
        for (const TRect& r : outline.Rects())
            for (int y = r.Top; y < r.Bottom; ++y)
                for (int x = r.Left; x < r.Right; ++x)
                    // Where the screen's shape shows it.
                    if (MainFrm->HitsWindow(x, y)) {
                        ASSERT_EQ(shown.Pixel(at.X + x, at.Y + y), RGB(255, 0, 0))
                            << rgn.Name << " at " << x << "," << y;
                    }
        ++outlined;
    }
    EXPECT_EQ(outlined, 28);
    TCustomHotZone::SetRegionOverlay(false);
    k.h.Dispatch();
    const TBitmap after = k.h.Snapshot(*FondoFrm);
    for (int y = 0; y < after.Height(); ++y)
        for (int x = 0; x < after.Width(); ++x)
            ASSERT_EQ(after.Pixel(x, y), before.Pixel(x, y)) << x << "," << y;
}

// What a screen reader is told: the screen in front as a named window, its buttons named as
// the picture labels them in reading order with their states, the menu's list of titles with
// the selected one, the clock as a label; and a press does what a click does.
TEST(Accessible, TheScreenInFrontItsButtonsItsListAndAPressThatClicks) {
    Keys k;
    auto describe = [] {
        std::vector<TAccessible> nodes;
        FondoFrm->DescribeContents(nodes);
        return nodes;
    };
    auto names = [](const TAccessible& window, TAccessible::TRole role) {
        std::vector<AnsiString> out;
        for (const TAccessible& n : window.children)
            if (n.role == role) out.push_back(n.name);
        return out;
    };
    std::vector<TAccessible> nodes = describe();
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0].role, TAccessible::Window);
    EXPECT_EQ(nodes[0].name, "Cabina");
    EXPECT_EQ(names(nodes[0], TAccessible::Button), std::vector<AnsiString>{"Potencia"});
    // Pressed through the reader, the switch powers the cabin on, as a click would.
    for (TAccessible& n : nodes[0].children)
        if (n.name == "Potencia") n.press();
    k.h.Advance(4000);
    EXPECT_EQ(MainFrm->PowerState, 7);

    nodes = describe();
    EXPECT_EQ(names(nodes[0], TAccessible::Button),
              (std::vector<AnsiString>{"E-mail", "Potencia", "Sensor", "Subir", "Bajar", "Abrir"}));
    const auto clock = std::find_if(nodes[0].children.begin(), nodes[0].children.end(),
                                    [](const TAccessible& n) { return n.name == "Tiempo"; });
    ASSERT_NE(clock, nodes[0].children.end());
    EXPECT_EQ(clock->role, TAccessible::Label);
    EXPECT_EQ(clock->value, MainFrm->Reloj->Caption());
    k.h.Key(VK_TAB);
    k.h.Key(VK_TAB);
    nodes = describe();
    for (const TAccessible& n : nodes[0].children)
        EXPECT_EQ(n.focused, n.name == "Potencia") << n.name;

    k.cabin->Click("PALANCA");
    k.h.Advance(200);
    nodes = describe();
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0].name, "Men\xFA");
    const auto list =
        std::find_if(nodes[0].children.begin(), nodes[0].children.end(),
                     [](const TAccessible& n) { return n.role == TAccessible::List; });
    ASSERT_NE(list, nodes[0].children.end());
    EXPECT_EQ(list->name, "Contenido");
    ASSERT_EQ(list->children.size(), 2u);
    EXPECT_EQ(list->children[0].name, "Uno");
    EXPECT_TRUE(list->children[0].selected);
    EXPECT_FALSE(list->children[1].selected);
    EXPECT_EQ(list->value, "Uno");
}

TEST(Accessible, TheExitScreenSaysItsQuestion) {
    Keys k;
    k.cabin->PowerOn();
    std::vector<TAccessible> nodes;
    k.h.WhenIdle([&] {
        SalirFrm->DescribeContents(nodes);
        const TPoint no = Cabin::SalirPoint("NO");
        k.h.Click(no.X, no.Y);
    });
    k.cabin->Click("ONOFF");
    ASSERT_GE(nodes.size(), 3u);
    EXPECT_EQ(nodes[0].role, TAccessible::Label);
    EXPECT_EQ(nodes[0].value, "\xBFSalir? La cabina est\xE1 apagada. \xBFTe vas ya?");
    EXPECT_EQ(nodes[1].name, "S\xED");
    EXPECT_EQ(nodes[2].name, "No");
}
