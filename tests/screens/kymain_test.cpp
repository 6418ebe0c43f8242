// The main cabin screen on the virtual clock: the start-up, the selector, the lever, the eye,
// the lights, the clock, switching off through the exit screen, and the program's start.
#include "cabin_fixture.h"
#include "kyabout.h"
#include "kymenu.h"
#include "kyrgn.h"
#include "kyvisor.h"

#include <cstdio>

using namespace cabin;

namespace {

// In the order the start-up lights them, which is also the order of the selections: the label at
// index i belongs to selection i + 1.
const char* const kLabels[] = {"EMANGA", "WEBS", "TOCALA", "ART", "JAPONES"};

// Lets time pass in small steps until the cabin reaches the state; returns the time then.
std::uint64_t UntilState(Harness& h, int state) {
    // At most 1000 steps of 10 ms, ten seconds of virtual time, so a state that never comes fails
    // the check below instead of hanging. The time returned is as fine as the step, and a cabin
    // already in the state costs no time.
    for (int i = 0; i < 1000 && MainFrm->PowerState != state; ++i) h.Advance(10);
    EXPECT_EQ(MainFrm->PowerState, state);
    return h.Now();
}

// The sounds asked for, by name, with the times they were asked for.
std::vector<std::uint64_t> TimesOf(Harness& h, const AnsiString& name) {
    std::vector<std::uint64_t> times;
    // Calls without a name are passed over, and the rest must match to the letter: the power
    // switch asks for "PALANCA" and the lever for "PALANCA.WAV", so the two are counted apart.
    for (const SoundCall& call : h.Sound().Calls())
        if (call.Name && *call.Name == name) times.push_back(call.TimeMs);
    return times;
}

// The fifteen lights as a row of 0 and 1, G1 first.
std::string Lights() {
    std::string row;
    // A light counts as lit only when rsLit is its whole state; with any other flag beside it, it
    // would read as 0.
    for (int i = 1; i <= 15; ++i)
        row += MainFrm->Hot->GetRegionState("G" + std::to_string(i)) == rsLit ? '1' : '0';
    return row;
}

// The point is in the background form's coordinates, as Centre gives them, and the cabin is seen
// through that form.
TColor At(Harness& h, TPoint p) {
    return h.PixelAt(*FondoFrm, p.X, p.Y);
}

} // namespace

TEST(Cabin, StartsOffWithOnlyTheSwitchClickableAndAsksNothing) {
    Harness h;
    Cabin c(h);
    EXPECT_EQ(MainFrm->PowerState, 0);
    EXPECT_EQ(MainFrm->Selection, 0);
    EXPECT_FALSE(SalirFrm->Visible());
    EXPECT_TRUE(h.Sound().Calls().empty());
    EXPECT_EQ(MainFrm->Hot->ImgName(), "D:\\BMP\\NEGRO.BMP");
    // Every region has the hand, which shows only over an active one: the switch.
    const THSRgnList& list = MainFrm->Hot->RgnList();
    // The switch alone has rsActive. The cursor flag is on all of them here, unlike after
    // switching off, when the other regions' states are plain 0.
    for (int i = 0; i < list.Count(); ++i) {
        const THSRgn& r = list.Items(i);
        EXPECT_EQ(r.State, r.Name == "ONOFF" ? rsActive | rsOwnCursor : rsOwnCursor) << r.Name;
        EXPECT_EQ(r.Cursor, crHandPoint) << r.Name;
    }
    EXPECT_EQ(At(h, Centre("EMANGA")), kOff);
    EXPECT_FALSE(MainFrm->Bola->Visible());
    EXPECT_FALSE(MainFrm->Temas->Visible());
    EXPECT_FALSE(MainFrm->Reloj->Visible());
}

TEST(Cabin, TheRegionTextIsTheCabinsOwn) {
    Harness h;
    Cabin c(h);
    const THSRgnList& list = MainFrm->Hot->RgnList();
    // An assertion that ends the test, because names[27] below would otherwise read past the end
    // of a shorter list.
    ASSERT_EQ(list.Count(), 28);
    std::vector<AnsiString> names;
    for (int i = 0; i < list.Count(); ++i) names.push_back(list.Items(i).Name);
    EXPECT_EQ(names[0], "PALANCA");
    EXPECT_EQ(names[12], "MONITOR");
    EXPECT_EQ(names[27], "G15");
    // Circles are read as centre and corner.
    EXPECT_EQ(MainFrm->Hot->GetRegionBounds("UP"), Rect(186, 397, 224, 435));
    // The box is 14 by 14 around (461, 43), and UP's is 38 by 38 around (205, 416). Taking a
    // centre and a corner as two opposite corners would give boxes of half that side.
    EXPECT_EQ(MainFrm->Hot->GetRegionBounds("G15"), Rect(454, 36, 468, 50));
}

TEST(Cabin, SwitchingOnPlaysTheWholeStartUp) {
    Harness h;
    Cabin c(h);
    const TPoint onoff = c.Screen("ONOFF");
    const std::uint64_t t = h.Now();
    // Press comes back only when the switch's handler is through, and the handler itself lets 100
    // ms of virtual time pass. That is why the clock has moved on before the button is released.
    h.Press(onoff.X, onoff.Y);
    // The lever sound at once; the cabin lights after a tenth of a second.
    EXPECT_EQ(TimesOf(h, "D:\\SND\\PALANCA"), std::vector<std::uint64_t>{t});
    EXPECT_EQ(h.Now(), t + 100);
    EXPECT_EQ(MainFrm->PowerState, 1);
    EXPECT_EQ(MainFrm->Hot->ImgName(), "D:\\BMP\\CABINAL.BMP");
    EXPECT_TRUE(MainFrm->Reloj->Visible());
    h.Release(onoff.X, onoff.Y);
    // A spot with no active region under it. Over an active one the hand would show, and the
    // checks for the hourglass now and the arrow at the end would say nothing about the form's own
    // cursor.
    const TPoint plain = MainFrm->ClientToScreen({150, 300});
    h.MoveTo(plain.X, plain.Y);
    EXPECT_EQ(h.ShownCursor(), crHourGlass);
    TBitmap shot = h.Snapshot(*FondoFrm);
    for (const char* label : kLabels)
        EXPECT_EQ(shot.Pixel(Centre(label).X, Centre(label).Y), kCabin);

    // One label more on each tick, each with its sound.
    std::vector<std::uint64_t> ticks;
    // State 2 is the first label and state 6 the fifth. In state 4, for example, the indices 0 to
    // 2 are lit (EMANGA, WEBS, TOCALA) and ART and JAPONES still look as the plain cabin does.
    for (int state = 2; state <= 6; ++state) {
        ticks.push_back(UntilState(h, state));
        shot = h.Snapshot(*FondoFrm);
        for (int i = 0; i < 5; ++i) {
            const TPoint p = Centre(kLabels[i]);
            EXPECT_EQ(shot.Pixel(p.X, p.Y), i <= state - 2 ? kLit : kCabin)
                << kLabels[i] << " in state " << state;
        }
        EXPECT_EQ(h.ShownCursor(), crHourGlass);
        EXPECT_EQ(MainFrm->Selection, 0);
    }
    // An exact match, which holds because the ticks fall on the 10 ms steps of UntilState. A sound
    // asked for between two ticks, or twice on one, would show up here.
    EXPECT_EQ(TimesOf(h, "D:\\SND\\LETRAS.WAV"), ticks);
    for (std::size_t i = 1; i < ticks.size(); ++i) EXPECT_EQ(ticks[i] - ticks[i - 1], 600u);

    // Ready on the sixth tick: the ball beside EMANGA, the monitor on section 0.
    EXPECT_EQ(UntilState(h, 7) - ticks.back(), 600u);
    EXPECT_EQ(h.ShownCursor(), crArrow);
    EXPECT_EQ(MainFrm->Selection, 1);
    EXPECT_EQ(MainFrm->Bola->BoundsRect(), Bounds(313, 83, 40, 40));
    EXPECT_TRUE(MainFrm->Bola->Visible());
    EXPECT_TRUE(MainFrm->Temas->Visible());
    EXPECT_EQ(MainFrm->Temas->FrameIndex(), 0);
    // Still five: the tick that makes the cabin ready lights no label and plays no letter sound.
    EXPECT_EQ(TimesOf(h, "D:\\SND\\LETRAS.WAV").size(), 5u);
    shot = h.Snapshot(*FondoFrm);
    for (const char* label : {"EMANGA", "WEBS", "TOCALA", "ART", "JAPONES"})
        EXPECT_EQ(shot.Pixel(Centre(label).X, Centre(label).Y), kLit) << label;
    // The ball shows over the cabin, which shows through its see-through parts.
    const TColor ball = shot.Pixel(333, 103);
    // The ball is animated, so the frame showing at this moment isn't fixed and any of its colours
    // will do. The pixel is the middle of its box: 313 + 20, 83 + 20.
    EXPECT_NE(std::find(kBallColors.begin(), kBallColors.end(), ball), kBallColors.end());
    EXPECT_EQ(shot.Pixel(314, 84), kCabin);
    // The monitor's frame is lit around the section's picture.
    EXPECT_EQ(shot.Pixel(569, 189), kThemeColors[0]);
    EXPECT_EQ(shot.Pixel(505, 135), kLit);

    // What a region needs to take a click and show the hand. The checks compare whole states, so a
    // flag too many fails as well as one missing.
    const std::uint8_t clickable = rsActive | rsOwnCursor;
    EXPECT_EQ(MainFrm->Hot->GetRegionState("ONOFF"), clickable);
    EXPECT_EQ(MainFrm->Hot->GetRegionState("PALANCA"), clickable);
    EXPECT_EQ(MainFrm->Hot->GetRegionState("EMAIL"), clickable | rsHoverLit);
    // rsRepeat is what the selector's two buttons have beyond the mail button's flags; they step
    // again while held.
    EXPECT_EQ(MainFrm->Hot->GetRegionState("UP"), clickable | rsHoverLit | rsRepeat);
    EXPECT_EQ(MainFrm->Hot->GetRegionState("DOWN"), clickable | rsHoverLit | rsRepeat);
    EXPECT_EQ(MainFrm->Hot->GetRegionState("CRUZ"), 0);
    EXPECT_EQ(MainFrm->Hot->GetRegionState("MONITOR"), rsLit);
}

TEST(Cabin, TheSwitchIsDeadDuringTheStartUp) {
    Harness h;
    Cabin c(h);
    c.Click("ONOFF");
    // Each round clicks right after the state is reached, well before the next tick, so a changed
    // state could only come from the click.
    for (int state = 1; state <= 6; ++state) {
        UntilState(h, state);
        c.Click("ONOFF");
        EXPECT_EQ(MainFrm->PowerState, state);
    }
    UntilState(h, 7);
    // The one sound is that of the click that switched the cabin on; the six clicks after it asked
    // for none.
    EXPECT_EQ(TimesOf(h, "D:\\SND\\PALANCA").size(), 1u);
    EXPECT_FALSE(SalirFrm->Visible());
}

TEST(Cabin, TheBallStandsBesideEachSectionAndTheMonitorShowsIt) {
    struct Case {
        int selection;
        TPoint ball;
    } cases[] = {
        {1, {313, 83}}, {2, {325, 134}}, {3, {315, 174}}, {4, {346, 231}}, {5, {315, 276}}};
    Harness h;
    Cabin c(h);
    c.PowerOn();
    // The cabin gets ready on selection 1, so the first case needs no click and each later one a
    // single DOWN.
    for (const Case& k : cases) {
        while (MainFrm->Selection != k.selection) c.Click("DOWN");
        EXPECT_EQ(MainFrm->Bola->BoundsRect(), Bounds(k.ball.X, k.ball.Y, 40, 40)) << k.selection;
        // Selections count from 1 and the monitor's frames from 0; selection 0 is the cabin
        // switched off.
        EXPECT_EQ(MainFrm->Temas->FrameIndex(), k.selection - 1);
        const TBitmap shot = h.Snapshot(*FondoFrm);
        const TColor ball = shot.Pixel(k.ball.X + 20, k.ball.Y + 20);
        EXPECT_NE(std::find(kBallColors.begin(), kBallColors.end(), ball), kBallColors.end())
            << k.selection;
        EXPECT_EQ(shot.Pixel(569, 189), kThemeColors[std::size_t(k.selection - 1)]);
    }
}

TEST(Cabin, UpAndDownWrapAroundWithAClick) {
    struct Case {
        int from;
        const char* button;
        int to;
    } cases[] = {{1, "UP", 5}, {3, "UP", 2}, {5, "DOWN", 1}, {2, "DOWN", 3}};
    for (const Case& k : cases) {
        // A cabin of its own for each case, so that every one begins at selection 1 and DOWN
        // reaches the starting point in at most four clicks.
        Harness h;
        Cabin c(h);
        c.PowerOn();
        while (MainFrm->Selection != k.from) c.Click("DOWN");
        // The clicks that led to the starting point made the same sound; without this they would
        // be counted with the one under test.
        h.Sound().ClearCalls();
        c.Click(k.button);
        EXPECT_EQ(MainFrm->Selection, k.to) << k.button << " from " << k.from;
        EXPECT_EQ(TimesOf(h, "D:\\SND\\BOTON.WAV").size(), 1u);
    }
}

TEST(Cabin, HoldingUpStepsEveryQuarterSecondWithAClickEachTime) {
    Harness h;
    Cabin c(h);
    c.PowerOn();
    h.Sound().ClearCalls();
    const TPoint up = c.Screen("UP");
    const std::uint64_t t = h.Now();
    h.Press(up.X, up.Y);
    // The first step comes with the press itself and the others at 250, 500 and 750 ms. The
    // release at 800 falls before the fifth, due at 1000, and the further second below shows that
    // nothing is left running.
    h.Advance(800);
    h.Release(up.X, up.Y);
    EXPECT_EQ(TimesOf(h, "D:\\SND\\BOTON.WAV"),
              (std::vector<std::uint64_t>{t, t + 250, t + 500, t + 750}));
    EXPECT_EQ(MainFrm->Selection, 2); // 1, then 5, 4, 3, 2
    h.Advance(1000);
    EXPECT_EQ(TimesOf(h, "D:\\SND\\BOTON.WAV").size(), 4u);
}

TEST(Cabin, TheLeverIsPulledWithItsSoundAndGoesBack) {
    Harness h;
    Cabin c(h);
    c.PowerOn();
    h.Sound().ClearCalls();
    const TPoint lever = c.Screen("PALANCA");
    const std::uint64_t t = h.Now();
    bool litMeanwhile = false;
    // Set before the click, because Click returns only after the lever has gone back at t + 150.
    // Halfway through, both the state and the pixel on the form are looked at, so a lever marked
    // as lit but not redrawn would fail.
    h.At(t + 75, [&] {
        litMeanwhile = (MainFrm->Hot->GetRegionState("PALANCA") & rsLit) &&
                       h.PixelAt(*FondoFrm, Centre("PALANCA").X, Centre("PALANCA").Y) == kLit;
    });
    h.Click(lever.X, lever.Y);
    EXPECT_TRUE(litMeanwhile);
    EXPECT_EQ(h.Now(), t + 150);
    EXPECT_EQ(TimesOf(h, "D:\\SND\\PALANCA.WAV"), std::vector<std::uint64_t>{t});
    EXPECT_EQ(MainFrm->Hot->GetRegionState("PALANCA"), rsActive | rsOwnCursor);
    // The lever opened the selected section's menu over the cabin; beneath it the cabin's
    // lever is back.
    EXPECT_TRUE(MenuFrm->Visible());
    EXPECT_EQ(MenuFrm->Section, 0);
    EXPECT_EQ(h.PixelAt(*FondoFrm, Centre("PALANCA").X, Centre("PALANCA").Y), kMenu);
    // The menu lies over the lever, so the cabin's own picture there can be read only once the
    // menu is gone.
    MenuFrm->Hide();
    EXPECT_EQ(h.PixelAt(*FondoFrm, Centre("PALANCA").X, Centre("PALANCA").Y), kCabin);
}

TEST(Cabin, TheLeverOpensTheMenuForTheSelectedSection) {
    Harness h;
    Cabin c(h);
    c.PowerOn();
    for (int selection = 1; selection <= 5; ++selection) {
        while (MainFrm->Selection != selection) c.Click("DOWN");
        c.Click("PALANCA");
        EXPECT_TRUE(MenuFrm->Visible()) << selection;
        EXPECT_EQ(MenuFrm->Parent(), MainFrm);
        EXPECT_EQ(MenuFrm->Section, selection - 1);
        // Hidden before the next round, since the menu covers the place where the lever is
        // clicked.
        MenuFrm->Hide();
    }
}

TEST(Cabin, TheEyeLightsForFiftyTo249MillisecondsAndCannotBeClickedMeanwhile) {
    Harness h;
    Cabin c(h);
    c.PowerOn();
    const TPoint eye = c.Screen("OJO");
    int eyeHits = 0;
    // The capture copies the form's own handler before the assignment replaces it. The count is
    // taken first and the hit then passed on, so the eye still behaves as it does in the program.
    MainFrm->Hot->OnHit = [&, screen = MainFrm->Hot->OnHit](TObject* s, const AnsiString& id) {
        eyeHits += id == "OJO";
        screen(s, id);
    };
    std::uint64_t shortest = 1000, longest = 0;
    for (int i = 0; i < 40; ++i) {
        // A tick may have lit the eye; it is clickable once a tick leaves it dark.
        while (MainFrm->Hot->GetRegionState("OJO") != (rsActive | rsOwnCursor)) h.Advance(100);
        const std::uint64_t t = h.Now();
        bool litAndDead = false;
        // 20 ms lies within even the shortest lighting of 50 ms. The second click therefore lands
        // while the first press is still being handled, and must add no hit.
        h.At(t + 20, [&] {
            const int hits = eyeHits;
            h.Click(eye.X, eye.Y);
            litAndDead = MainFrm->Hot->GetRegionState("OJO") == rsLit && eyeHits == hits;
        });
        // Press returns when the eye goes dark again, so the clock's difference is the time it was
        // lit.
        h.Press(eye.X, eye.Y);
        const std::uint64_t lit = h.Now() - t;
        h.Release(eye.X, eye.Y);
        EXPECT_TRUE(litAndDead) << i;
        EXPECT_EQ(MainFrm->Hot->GetRegionState("OJO"), rsActive | rsOwnCursor);
        shortest = std::min(shortest, lit);
        longest = std::max(longest, lit);
    }
    EXPECT_GE(shortest, 50u);
    EXPECT_LE(longest, 249u);
    // A fixed duration would satisfy the two bounds above; the spread over the 40 rounds shows
    // that it varies.
    EXPECT_GT(longest - shortest, 100u);
}

TEST(Cabin, TheLightsAndTheEyeBlinkTheSameWayInEveryRun) {
    // From the generator's seed 0 at program start, the first eight ticks after switching
    // on: the eye, then the lights G1 to G15.
    const struct {
        // In the first row, for instance, the lights G3, G4, G6, G8 and G15 are lit and the eye is
        // dark.
        bool eye;
        const char* lights;
    } expected[] = {
        {false, "001101010000001"}, {false, "101000101010100"}, {false, "100000000000000"},
        {false, "001000001010000"}, {false, "000100000000000"}, {false, "100100100001000"},
        {true, "000000000010000"},  {true, "000000001011011"},
    };
    Harness h;
    Cabin c(h);
    c.Click("ONOFF");
    for (int tick = 0; tick < 8; ++tick) {
        const int state = MainFrm->PowerState;
        // A tick draws random numbers, so a changed seed tells that one has passed. PowerState
        // can't serve for this: it stays at 7 from the sixth tick on, while the lights go on
        // blinking.
        const std::uint32_t seed = RandSeed();
        while (RandSeed() == seed) h.Advance(10);
        // The click left the state at 1, so the first six ticks lead to 2 up to 7 and the last two
        // stay there.
        EXPECT_EQ(MainFrm->PowerState, std::min(state + 1, 7));
        EXPECT_EQ(MainFrm->Hot->GetRegionState("OJO") == rsLit, expected[tick].eye) << tick;
        EXPECT_EQ(Lights(), expected[tick].lights) << tick;
        // Each shows as its state says, whether it changed at this tick or stayed.
        for (int i = 1; i <= 15; ++i)
            EXPECT_EQ(At(h, Centre("G" + std::to_string(i))),
                      expected[tick].lights[i - 1] == '1' ? kLit : kCabin)
                << tick << " G" << i;
        EXPECT_EQ(At(h, Centre("OJO")), expected[tick].eye ? kLit : kCabin) << tick;
    }
}

TEST(Cabin, AboutOneLightInFiveIsLit) {
    Harness h;
    Cabin c(h);
    c.PowerOn();
    int lights = 0, eyes = 0;
    constexpr int kTicks = 2000;
    for (int i = 0; i < kTicks; ++i) {
        // One tick's length, so each round reads a fresh draw.
        h.Advance(600);
        const std::string row = Lights();
        lights += int(std::count(row.begin(), row.end(), '1'));
        eyes += MainFrm->Hot->GetRegionState("OJO") == rsLit;
    }
    // 30,000 readings of the lights against 2,000 of the eye. With a chance of one in five the
    // shares scatter by about 0.002 and 0.009, hence the wider margin for the eye.
    EXPECT_NEAR(lights / (15.0 * kTicks), 0.2, 0.02);
    EXPECT_NEAR(eyes / double(kTicks), 0.2, 0.04);
    // The lights are drawn as their states say.
    const TBitmap shot = h.Snapshot(*FondoFrm);
    for (int i = 1; i <= 15; ++i) {
        const AnsiString name = "G" + std::to_string(i);
        const TPoint p = Centre(name);
        EXPECT_EQ(shot.Pixel(p.X, p.Y), MainFrm->Hot->GetRegionState(name) == rsLit ? kLit : kCabin)
            << name;
    }
}

TEST(Cabin, TheClockShowsTheTimeSinceTheStartAndBeginsAgainAfterAnHour) {
    struct Case {
        std::uint64_t afterMs; // since the program started
        const char* shows;
    } cases[] = {{65'000, "01:05"}, {599'000, "09:59"}, {3'599'000, "59:59"}, {3'600'000, "00:00"}};
    Harness h;
    // Taken before the cabin is made, because the clock counts from the program's start and not
    // from switching on.
    const std::uint64_t start = h.Now();
    Cabin c(h);
    c.PowerOn();
    // The cases share one running clock and must stand in rising order: the time to advance is an
    // unsigned difference, which would wrap to a huge number for a moment already past.
    for (const Case& k : cases) {
        // The clock is set on each tick; the last tick before the check lies less than a tick
        // after the moment.
        h.Advance(start + k.afterMs + 599 - h.Now());
        // For 65,000 ms the check is made at 65,599. The last tick then lies between 65,000 and
        // 65,599, and all of that span reads 01:05.
        EXPECT_EQ(MainFrm->Reloj->Caption(), k.shows) << k.afterMs;
    }
}

TEST(Cabin, SwitchingOffOpensTheExitScreenOverTheCabin) {
    Harness h;
    Cabin c(h);
    c.PowerOn();
    const TPoint onoff = c.Screen("ONOFF");
    const std::uint64_t t = h.Now();
    TRect placed;
    bool modal = false;
    TColor cabin = 0, dialog = 0;
    // Everything that happens while the exit screen is open has to be scheduled before the press,
    // which doesn't return until the screen is answered. The findings go into locals and are
    // checked afterwards.
    h.At(t + 100, [&] { h.Release(onoff.X, onoff.Y); });
    h.At(t + 300, [&] {
        placed = SalirFrm->BoundsRect();
        modal = SalirFrm->Visible() && SalirFrm->Modal();
        cabin = h.PixelAt(*FondoFrm, Centre("EMANGA").X, Centre("EMANGA").Y);
        dialog = h.PixelAt(*SalirFrm, 20, 20);
        const TPoint no = Cabin::SalirPoint("NO");
        h.Click(no.X, no.Y);
    });
    h.Press(onoff.X, onoff.Y);
    EXPECT_EQ(placed, Bounds(360, 232, 296, 234));
    EXPECT_TRUE(modal);
    // The cabin is already dark behind the question, before any answer is given.
    EXPECT_EQ(cabin, kOff);
    EXPECT_EQ(dialog, kSalir);
    EXPECT_EQ(SalirFrm->ModalResult(), mrNo);
    // One for switching on and one for switching off; both use the switch's sound without the
    // extension.
    EXPECT_EQ(TimesOf(h, "D:\\SND\\PALANCA").size(), 2u);
}

TEST(Cabin, NoLeavesTheCabinDarkAndASecondPowerOnStartsItAllAgain) {
    Harness h;
    Cabin c(h);
    c.PowerOn();
    ASSERT_EQ(c.PowerOff("NO"), mrNo);
    EXPECT_FALSE(SalirFrm->Visible());
    EXPECT_FALSE(Application->Terminated());
    EXPECT_EQ(MainFrm->PowerState, 0);
    EXPECT_EQ(MainFrm->Selection, 0);
    EXPECT_FALSE(MainFrm->Bola->Visible());
    EXPECT_FALSE(MainFrm->Temas->Visible());
    EXPECT_FALSE(MainFrm->Reloj->Visible());
    const THSRgnList& list = MainFrm->Hot->RgnList();
    for (int i = 0; i < list.Count(); ++i)
        EXPECT_EQ(list.Items(i).State, list.Items(i).Name == "ONOFF" ? rsActive | rsOwnCursor : 0)
            << list.Items(i).Name;
    // More than three ticks' time, so a light that still blinked in the dark cabin would have had
    // its chance to show.
    h.Advance(2000);
    EXPECT_EQ(At(h, Centre("EMANGA")), kOff);
    EXPECT_EQ(At(h, Centre("G1")), kOff);
    h.Sound().ClearCalls();
    for (const char* dead : {"UP", "DOWN", "PALANCA", "OJO"}) c.Click(dead);
    EXPECT_TRUE(h.Sound().Calls().empty());

    c.PowerOn();
    // The sounds were cleared after switching off, so these five belong to the second start-up
    // alone.
    EXPECT_EQ(TimesOf(h, "D:\\SND\\LETRAS.WAV").size(), 5u);
    EXPECT_EQ(MainFrm->Selection, 1);
    EXPECT_EQ(At(h, Centre("JAPONES")), kLit);
}

TEST(Cabin, SiEndsTheProgram) {
    Harness h;
    Cabin c(h);
    c.PowerOn();
    ASSERT_EQ(c.PowerOff("SI"), mrYes);
    EXPECT_TRUE(Application->Terminated());
    EXPECT_FALSE(MainFrm->Visible());
    // With the timer stopped, no tick comes after the program's end.
    EXPECT_FALSE(MainFrm->Timer->Enabled());
    EXPECT_EQ(TimesOf(h, "D:\\SND\\MATANE.WAV").size(), 1u);
}

TEST(Cabin, WithoutItsAnimatedPicturesItStillGetsReady) {
    TempFolder cd;
    // The four still pictures only. NEGRO.BMP, the one name beginning with N, gets the colour of
    // the cabin switched off and the others that of the cabin lit.
    for (const char* file : {"MARCO.BMP", "NEGRO.BMP", "CABINAL.BMP", "CABINAH.BMP"})
        cd.Write(std::string("BMP/") + file, MakeBmp(640, 480, file[0] == 'N' ? kOff : kCabin));
    Harness h;
    Cabin c(h, cd.Root());
    c.PowerOn();
    EXPECT_TRUE(MainFrm->Bola->Image().Empty());
    // The ball's place and size are the same as with its picture, so they don't depend on the
    // file. At its middle the cabin shows through.
    EXPECT_EQ(MainFrm->Bola->BoundsRect(), Bounds(313, 83, 40, 40));
    EXPECT_EQ(h.PixelAt(*FondoFrm, 333, 103), kCabin);
    c.Click("DOWN");
    EXPECT_EQ(MainFrm->Selection, 2);
}

TEST(Program, CreatesTheFormsInOrderAndShowsTheCabinInTheBackground) {
    Harness h;
    Cabin c(h);
    EXPECT_EQ(Application->MainForm(), FondoFrm);
    const auto& tops = Application->TopLevels();
    // A window's position in the application's list, for comparing which of two comes first.
    auto place = [&](TWinControl* w) {
        return std::find(tops.begin(), tops.end(), w) - tops.begin();
    };
    EXPECT_LT(place(SalirFrm), place(VisorFrm));
    EXPECT_LT(place(VisorFrm), place(AboutDlg));
    EXPECT_EQ(MainFrm->Parent(), FondoFrm);
    EXPECT_TRUE(MainFrm->Visible());
    EXPECT_EQ(MainFrm->BoundsRect(), Bounds(0, 0, 640, 480));
    ASSERT_NE(MainFrm->WindowRgn(), nullptr);
    EXPECT_EQ(*MainFrm->WindowRgn(), *CreateScreenRegion(640, 480));
    // Here the pointers are compared, the same object and not just an equal shape; the line before
    // compares the shapes.
    EXPECT_EQ(MainFrm->WindowRegion, MainFrm->WindowRgn());
    EXPECT_TRUE(MainFrm->Timer->Enabled());
    EXPECT_EQ(SalirFrm->Parent(), nullptr);
    EXPECT_FALSE(SalirFrm->Visible());
    // The frames give way to the background, whatever the pictures said.
    for (TRxGIFAnimator* a : {MainFrm->Bola.get(), MainFrm->Temas.get()}) {
        // Without a frame the loop below would pass having checked nothing. Giving way to the
        // background means a frame is cleared before the next is drawn, so one section's picture
        // leaves nothing behind under another's.
        ASSERT_GT(a->Image().Count(), 0);
        for (int i = 0; i < a->Image().Count(); ++i)
            EXPECT_EQ(a->Image().Frames(i).DisposalMethod(), dmRestoreBackground);
    }
}

TEST(Program, RunsUntilTheCabinIsSwitchedOffWithSi) {
    Harness h;
    Cabin c(h);
    const std::uint64_t t = h.Now();
    const TPoint onoff = c.Screen("ONOFF");
    h.At(t + 1000, [&] { h.Click(onoff.X, onoff.Y); });
    // By now the start-up is over: six ticks of 600 ms after t + 1100 end by about t + 4700. Any
    // earlier and the switch would be dead. The release is an event of its own because the press
    // is held up until SI is clicked.
    h.At(t + 6000, [&] { h.Press(onoff.X, onoff.Y); });
    h.At(t + 6100, [&] { h.Release(onoff.X, onoff.Y); });
    h.At(t + 6500, [&] {
        const TPoint si = Cabin::SalirPoint("SI");
        h.Click(si.X, si.Y);
    });
    // Run keeps control until the program ends, so all the clicks had to be scheduled ahead of it.
    Application->Run();
    EXPECT_TRUE(Application->Terminated());
    EXPECT_EQ(SalirFrm->ModalResult(), mrYes);
    // SI is clicked at t + 6500, so at least one more second passes before the program is gone.
    EXPECT_GE(h.Now(), t + 7500);
}
