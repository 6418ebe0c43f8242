// The exit screen on the virtual clock: where it sits, the farewell of SI, the quick NO, the
// talking mouth, a change of display while it is open, and a CD without its pictures.
#include "Compose.h"
#include "Sound.h"
#include "cabin_fixture.h"

using namespace cabin;

namespace {

// The exit screen alone, created as the program creates it, on the CD as drive D:.
void CreateSalir(const std::string& cd = Cd().Root()) {
    SetRandSeed(0);
    DriveMap().Map('D', cd);
    SetCommandLine("D:\\KYREL.EXE", {"D", "NC"});
    InitContentDirs();
    Application->CreateForm(SalirFrm);
}

// The point is in the picture's own coordinates. The pixel checks use it as it is, while a mouse
// test must first pass it through ClientToScreen.
TPoint MouthCentre() {
    const TRect r = SalirFrm->Hot->GetRegionBounds("BOCA");
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

// Shows the dialog and clicks the answer (a region name) after the given time.
TModalResult Answer(Harness& h, const AnsiString& region, std::uint64_t afterMs = 200) {
    // The click has to be queued before ShowModal, which returns only once the dialog is answered.
    // The region is captured by value because the lambda runs later, inside that call.
    h.At(h.Now() + afterMs, [&h, region] {
        const TPoint p = Cabin::SalirPoint(region);
        h.Click(p.X, p.Y);
    });
    return SalirFrm->ShowModal();
}

} // namespace

TEST(Salir, SitsOverTheMainScreenAtAFixedOffset) {
    struct Case {
        // The expected host is half of what the screen leaves around 640 by 480: (1024 - 640) / 2
        // = 192 and (768 - 480) / 2 = 144. A smaller screen gives negative halves, (600 - 640) / 2
        // = -20, but 639 gives -1 / 2 = 0.
        int screenW, screenH;
        TPoint host;
    } cases[] = {{1024, 768, {192, 144}},
                 {640, 480, {0, 0}},
                 {639, 479, {0, 0}}, // the halves truncate toward zero
                 {600, 400, {-20, -40}}};
    for (const Case& k : cases) {
        Harness h;
        h.SetScreenSize(k.screenW, k.screenH);
        CreateSalir();
        EXPECT_EQ((TPoint{SalirFrm->HostLeft, SalirFrm->HostTop}), k.host) << k.screenW;
        EXPECT_FALSE(SalirFrm->Visible());
        TRect shown;
        // The bounds are read at 100 ms, while the dialog is open and before NO closes it at 200.
        h.At(h.Now() + 100, [&] { shown = SalirFrm->BoundsRect(); });
        Answer(h, "NO", 200);
        EXPECT_EQ(shown, Bounds(k.host.X + 168, k.host.Y + 88, 296, 234)) << k.screenW;
    }
}

TEST(Salir, SiLightsTheMouthForTheFarewellThenWaitsASecondAndSaysYes) {
    Harness h;
    CreateSalir();
    h.Sound().SetDuration("MATANE.WAV", 1500);
    std::uint8_t mouthWhileSpeaking = 0;
    TColor mouthPixel = 0;
    h.Sound().OnPlay = [&](const char* name) {
        if (std::string(name) != "D:\\SND\\MATANE.WAV") return;
        mouthWhileSpeaking = SalirFrm->Hot->GetRegionState("BOCA");
        // What the screen shows now: the sound holds the program until it ends.
        mouthPixel = ComposeWindow(*SalirFrm, SalirFrm->ClientRect())
                         .Pixel(MouthCentre().X, MouthCentre().Y);
    };
    const std::uint64_t click = h.Now() + 200;
    bool darkAndOpenAfterTheSound = false;
    // The sound takes 1500 ms after the click, so this check falls halfway through the one-second
    // wait that follows it.
    h.At(click + 1500 + 500, [&] {
        darkAndOpenAfterTheSound = SalirFrm->Hot->GetRegionState("BOCA") == 0 &&
                                   SalirFrm->Visible() &&
                                   h.PixelAt(*SalirFrm, MouthCentre().X, MouthCentre().Y) == kSalir;
    });
    EXPECT_EQ(Answer(h, "SI"), mrYes);
    EXPECT_EQ(mouthWhileSpeaking, rsLit);
    EXPECT_EQ(mouthPixel, kSalirLit);
    EXPECT_TRUE(darkAndOpenAfterTheSound);
    EXPECT_EQ(h.Now(), click + 1500 + 1000);
    ASSERT_EQ(h.Sound().Calls().size(), 1u);
    // Without SND_ASYNC the call returns only when the sound is over, which is why its 1500 ms
    // count in the clock above.
    EXPECT_EQ(h.Sound().Calls()[0].Flags & SND_ASYNC, 0u);
    EXPECT_FALSE(SalirFrm->Visible());
    EXPECT_EQ(SalirFrm->Hot->GetRegionState("BOCA"), 0);
}

TEST(Salir, NoSaysNoAtOnceInSilenceAndTheNextShowingStartsWithTheMouthDark) {
    Harness h;
    CreateSalir();
    const std::uint64_t click = h.Now() + 230;
    EXPECT_EQ(Answer(h, "NO", 230), mrNo);
    // The clock still stands at the moment of the click, so NO added no wait.
    EXPECT_EQ(h.Now(), click);
    EXPECT_TRUE(h.Sound().Calls().empty());
    EXPECT_FALSE(SalirFrm->Visible());
    EXPECT_FALSE(SalirFrm->Timer->Enabled());
    // This start value is neither dark nor lit, so a handler that never ran cannot pass for a dark
    // mouth.
    std::uint8_t mouthOnShowing = 0xFF;
    // The form's own handler is copied into the capture before the assignment replaces it. It runs
    // first, so the state read is the one it leaves.
    SalirFrm->OnShow = [&, show = SalirFrm->OnShow](TObject* s) {
        show(s);
        mouthOnShowing = SalirFrm->Hot->GetRegionState("BOCA");
    };
    EXPECT_EQ(Answer(h, "NO"), mrNo);
    EXPECT_EQ(mouthOnShowing, 0);
}

TEST(Salir, TheMouthTalksWhileTheQuestionWaitsAndIsStillDuringTheFarewell) {
    Harness h;
    CreateSalir();
    int lit = 0, dark = 0, litAfterSi = 0;
    bool saidSi = false;
    // Samples fall at 75, 125, 175 ms and so on up to 2025. The click at 1010 comes between two of
    // them, leaving 19 samples before it to split between lit and dark.
    for (int i = 1; i <= 40; ++i)
        h.At(h.Now() + 25 + 50 * std::uint64_t(i), [&] {
            const bool on = SalirFrm->Hot->GetRegionState("BOCA") == rsLit;
            if (saidSi)
                litAfterSi += on;
            else
                (on ? lit : dark)++;
        });
    h.At(h.Now() + 1010, [&] {
        // The flag is set before the click, so a sample taken while the click is still being
        // handled already counts as after SI.
        saidSi = true;
        const TPoint si = Cabin::SalirPoint("SI");
        h.Click(si.X, si.Y);
    });
    SalirFrm->ShowModal();
    EXPECT_GT(lit, 4);
    EXPECT_GT(dark, 4);
    EXPECT_EQ(litAfterSi, 0);
}

TEST(Salir, ANoDuringTheFarewellPauseIsOverruledBySi) {
    Harness h;
    CreateSalir();
    h.At(h.Now() + 200, [&] {
        const TPoint si = Cabin::SalirPoint("SI");
        h.Click(si.X, si.Y);
    });
    TModalResult during = mrNone;
    // 700 ms is 500 after SI, inside its one-second wait. Reading the result right after the click
    // proves that NO was taken, and that SI's answer then replaced it.
    h.At(h.Now() + 700, [&] {
        const TPoint no = Cabin::SalirPoint("NO");
        h.Click(no.X, no.Y);
        during = SalirFrm->ModalResult();
    });
    EXPECT_EQ(SalirFrm->ShowModal(), mrYes);
    EXPECT_EQ(during, mrNo);
}

TEST(Salir, TheMouthNeitherAnswersNorShowsTheHand) {
    Harness h;
    CreateSalir();
    TCursor overMouth = crDefault, overSi = crDefault;
    bool stillOpen = false;
    h.At(h.Now() + 100, [&] {
        const TPoint mouth = SalirFrm->ClientToScreen(MouthCentre());
        h.MoveTo(mouth.X, mouth.Y);
        overMouth = h.ShownCursor();
        h.Click(mouth.X, mouth.Y);
        // This must be read in the same step as the click on the mouth, since the NO at 300 ms
        // closes the dialog anyway.
        stillOpen = SalirFrm->Visible() && SalirFrm->ModalResult() == mrNone;
        const TPoint si = Cabin::SalirPoint("SI");
        h.MoveTo(si.X, si.Y);
        overSi = h.ShownCursor();
    });
    EXPECT_EQ(Answer(h, "NO", 300), mrNo);
    EXPECT_EQ(overMouth, crArrow);
    EXPECT_EQ(overSi, crHandPoint);
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(h.Sound().Calls().empty());
}

TEST(Salir, ADisplayChangeReplacesItFromWhereTheMainScreenWasWhenItOpened) {
    Harness h;
    Cabin c(h);
    c.PowerOn();
    const TPoint onoff = c.Screen("ONOFF");
    const std::uint64_t t = h.Now();
    TRect before, after, fondo;
    // Release, display change and answer are all queued before Press, because the dialog runs
    // inside that call and the values checked below are filled in there.
    h.At(t + 100, [&] { h.Release(onoff.X, onoff.Y); });
    h.At(t + 200, [&] {
        before = SalirFrm->BoundsRect();
        h.SetScreenSize(1280, 1024);
        after = SalirFrm->BoundsRect();
        fondo = FondoFrm->BoundsRect();
        const TPoint no = Cabin::SalirPoint("NO");
        h.Click(no.X, no.Y);
    });
    h.Press(onoff.X, onoff.Y);
    // On 1024 by 768 this is 192 + 168 and 144 + 88. After the change the main screen is at (1280
    // - 640) / 2 = 320 and (1024 - 480) / 2 = 272, yet the dialog keeps its old place.
    EXPECT_EQ(before, Bounds(360, 232, 296, 234));
    EXPECT_EQ(fondo, Bounds(320, 272, 640, 480));
    EXPECT_EQ(after, before);
}

TEST(Salir, WithoutItsPicturesItKeepsItsSizeAndCanStillBeAnswered) {
    // Declared before the harness, the folder is destroyed after it, so drive D: keeps its root
    // for the whole test.
    TempFolder bare;
    Harness h;
    CreateSalir(bare.Root());
    EXPECT_TRUE(SalirFrm->Hot->Img().Empty());
    TRect shown;
    h.At(h.Now() + 100, [&] { shown = SalirFrm->BoundsRect(); });
    EXPECT_EQ(Answer(h, "NO"), mrNo);
    EXPECT_EQ(shown, Bounds(360, 232, 296, 234));
}
