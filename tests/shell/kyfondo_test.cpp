// The background window: placing, shaping, the frame picture, the grip, F12 and failures.
#include "Dialogs.h"
#include "Program.h"
#include "StdCtrls.h"
#include "WinPath.h"
#include "kyabout.h"
#include "kyfondo.h"
#include "kylib.h"
#include "kymain.h"
#include "kyrgn.h"
#include "testing/Fixtures.h"
#include "testing/Harness.h"

#include <gtest/gtest.h>

namespace {

// Each picture is one solid colour, so a single pixel of the frame tells which file it was loaded
// from.
constexpr TColor kSmallFrame = 0x2040A0;
constexpr TColor kLargeFrame = 0x30A040;

// A CD with the two frame pictures, as drive D: with the program on it.
struct Cd {
    TempFolder folder;
    // Without frames the drive is still mapped, so the program finds D: but not the pictures.
    explicit Cd(bool withFrames = true) {
        if (withFrames) {
            folder.Write("BMP/MARCO.BMP", MakeBmp(640, 480, kSmallFrame));
            folder.Write("BMP/Marco2.bmp", MakeBmp(800, 600, kLargeFrame));
        }
        DriveMap().Map('D', folder.Root());
    }
};

// Brings the program up as far as its first idle moment. The Harness and the Cd must exist before
// it, since StartProgram already reads the frame from D:. The default arguments take the content
// from D: and skip the browser check with NC.
struct Program {
    explicit Program(Harness& h, std::vector<AnsiString> args = {"D", "NC"}) {
        SetCommandLine("D:\\KYREL.EXE", std::move(args));
        StartProgram();
        // The message loop's first step: it shows the main form.
        Application->MainForm()->Show();
        h.Dispatch();
    }
};

} // namespace

TEST(Fondo, MainModeIs640By480CentredAndShaped) {
    Harness h;
    Cd cd;
    Program p(h);
    ASSERT_EQ(BackForm, FondoFrm);
    // Centred on a screen of 1024 by 768: (1024 - 640) / 2 = 192 and (768 - 480) / 2 = 144.
    EXPECT_EQ(FondoFrm->BoundsRect(), Bounds(192, 144, 640, 480));
    ASSERT_NE(FondoFrm->WindowRgn(), nullptr);
    EXPECT_EQ(*FondoFrm->WindowRgn(), *CreateFrameRegion(640, 480));
    EXPECT_EQ(FondoFrm->WindowRegion, FondoFrm->WindowRgn());
    EXPECT_FALSE(FondoFrm->ViewerMode);
    EXPECT_EQ(MainFrm->Parent(), FondoFrm);
    EXPECT_TRUE(MainFrm->Visible());
    // The frame shows in the band the screen's outline leaves, and at the grip.
    TBitmap shot = h.Snapshot(*FondoFrm);
    EXPECT_EQ(shot.Pixel(3, 240), kSmallFrame);
    EXPECT_EQ(shot.Pixel(15, 15), kSmallFrame);
    EXPECT_EQ(shot.Pixel(320, 240), MainFrm->Color());
}

// The large window needs both 800 across and 600 down. At 799 by 900 the width is one short, so
// the small size stays, at (799 - 640) / 2 = 79, rounded down, and (900 - 480) / 2 = 210. The
// picture goes with the size chosen, not with the mode.
TEST(Fondo, ViewerModeGrowsTheWindowWhenTheScreenAllows) {
    struct Case {
        int screenW, screenH;
        TRect bounds;
        int pictureWidth;
    } cases[] = {
        {1024, 768, Bounds(112, 84, 800, 600), 800},
        {800, 600, Bounds(0, 0, 800, 600), 800},
        {640, 480, Bounds(0, 0, 640, 480), 640},
        {799, 900, Bounds(79, 210, 640, 480), 640},
    };
    for (auto c : cases) {
        Harness h;
        Cd cd;
        h.SetScreenSize(c.screenW, c.screenH);
        Program p(h);
        FondoFrm->ShowViewerScreen();
        EXPECT_TRUE(FondoFrm->ViewerMode);
        EXPECT_EQ(FondoFrm->BoundsRect(), c.bounds) << c.screenW;
        EXPECT_EQ(FondoFrm->Fondo->Picture.Width(), c.pictureWidth) << c.screenW;
        EXPECT_EQ(*FondoFrm->WindowRgn(), *CreateFrameRegion(c.bounds.Width(), c.bounds.Height()));
        FondoFrm->ShowMainScreen();
        EXPECT_EQ(FondoFrm->Fondo->Picture.Width(), 640);
    }
}

TEST(Fondo, ADisplayChangeReArrangesForTheCurrentMode) {
    Harness h;
    Cd cd;
    Program p(h);
    FondoFrm->ShowViewerScreen();
    // The change of display alone moves the window; no Show call is made. The large size stays:
    // (1280 - 800) / 2 = 240, (1024 - 600) / 2 = 212.
    h.SetScreenSize(1280, 1024);
    EXPECT_EQ(FondoFrm->BoundsRect(), Bounds(240, 212, 800, 600));
    // Still viewer mode, but 800 by 600 no longer fits, so it falls back to the small size.
    h.SetScreenSize(640, 480);
    EXPECT_EQ(FondoFrm->BoundsRect(), Bounds(0, 0, 640, 480));
    FondoFrm->ShowMainScreen();
    h.SetScreenSize(1024, 768);
    EXPECT_EQ(FondoFrm->BoundsRect(), Bounds(192, 144, 640, 480));
}

TEST(Fondo, ShowMainScreenAgainDoesNotReloadThePicture) {
    Harness h;
    Cd cd;
    Program p(h);
    // Changes the file under the running program: a reload would turn the frame red, while the old
    // colour shows that the loaded picture was kept.
    cd.folder.Write("BMP/MARCO.BMP", MakeBmp(640, 480, clRed));
    FondoFrm->ShowMainScreen();
    EXPECT_EQ(h.PixelAt(*FondoFrm, 3, 240), kSmallFrame);
}

TEST(Fondo, TheGripDragsTheWindow) {
    struct Case {
        int x, y;
        // The grip takes in 41,41 but not 42,40, so these two cases fix its edge; 0,0 in the very
        // corner does not drag either.
        bool drags;
    } cases[] = {{10, 10, true}, {41, 41, true}, {42, 40, false}, {0, 0, false}};
    for (auto c : cases) {
        Harness h;
        Cd cd;
        Program p(h);
        TPoint at = FondoFrm->ClientToScreen({c.x, c.y});
        bool inDisc = FondoFrm->WindowRgn()->Contains(c.x, c.y);
        // A point outside the window's region that should not drag has no hit test to check; only
        // the press below is tried there.
        if (inDisc || c.drags) {
            // HTCAPTION makes Windows treat the grip as a title bar and move the window itself.
            // The message carries screen coordinates, hence the conversion above.
            EXPECT_EQ(FondoFrm->Perform(WM_NCHITTEST, 0, MakePointParam(at.X, at.Y)),
                      c.drags ? HTCAPTION : HTCLIENT)
                << c.x << "," << c.y;
        }
        h.Press(at.X, at.Y);
        h.MoveTo(at.X + 30, at.Y + 20);
        h.Release(at.X + 30, at.Y + 20);
        // The centred window starts at 192,144, so the drag by 30,20 must leave it at 222,164.
        EXPECT_EQ(FondoFrm->Left() == 222 && FondoFrm->Top() == 164, c.drags) << c.x << "," << c.y;
    }
}

TEST(Fondo, F12OpensTheAboutDialogWhateverTheShiftKeys) {
    for (TShiftState shift : {TShiftState(0), TShiftState(ssShift), TShiftState(ssCtrl)}) {
        Harness h;
        Cd cd;
        Program p(h);
        bool shown = false;
        // Must be set before the key is sent: the dialog is modal, and this callback, run from
        // inside its loop, is what presses the button to close it.
        h.WhenIdle([&] {
            shown = AboutDlg->Visible();
            EXPECT_EQ(AboutDlg->Caption, "Acerca de Kyrel");
            // Centred as well: (1024 - 329) / 2 and (768 - 253) / 2, both rounded down.
            EXPECT_EQ(AboutDlg->BoundsRect(), Bounds(347, 257, 329, 253));
            TPoint ok = AboutDlg->OKButton->ClientToScreen({30, 10});
            h.Click(ok.X, ok.Y);
        });
        h.Key(VK_F12, shift);
        EXPECT_TRUE(shown);
        EXPECT_FALSE(AboutDlg->Visible());
        EXPECT_EQ(AboutDlg->ModalResult(), mrOk);
    }
}

TEST(Fondo, AMissingFramePictureIsReportedAndTheProgramGoesOn) {
    Harness h;
    Cd cd(false);
    Program p(h);
    ASSERT_GE(h.Dialogs().shown.size(), 1u);
    EXPECT_NE(h.Dialogs().shown[0].text.find("MARCO.BMP"), AnsiString::npos);
    // With the picture there BackForm is FondoFrm; after the failure it stays null although the
    // window itself is visible.
    EXPECT_EQ(BackForm, nullptr);
    EXPECT_TRUE(FondoFrm->Visible());
}

TEST(Fondo, AContentRootOnAnUnmappedDriveNeverCrashes) {
    Harness h;
    Cd cd;
    Program p(h, {"Q"});
    // The root comes from the argument alone, with no check that the drive exists; the failures
    // come later, when files are read.
    EXPECT_EQ(RootDir, "Q:\\");
    PlaySoundFile("BOTON.WAV", true);
    EXPECT_FALSE(h.Dialogs().shown.empty()); // the frame picture could not be read
    EXPECT_TRUE(FondoFrm->Fondo->Picture.Empty());
}
