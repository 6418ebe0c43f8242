#pragma once
// What the screen tests share: a small CD of their own as drive D: (the program on it, its
// pictures in flat colours that tell the states apart, the ball and the monitor's pictures
// as GIFs), and the program started on it headless, as the real entry starts it.
#include "Program.h"
#include "Random.h"
#include "WinPath.h"
#include "gif_fixture.h"
#include "kyfondo.h"
#include "kylib.h"
#include "kymain.h"
#include "kysalir.h"
#include "testing/Fixtures.h"
#include "testing/Harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace cabin {

// The pictures' colours.
inline const TColor kOff = RGB(8, 8, 8);            // NEGRO.BMP
inline const TColor kCabin = RGB(40, 60, 80);       // CABINAL.BMP, every region unlit
inline const TColor kLit = RGB(250, 200, 0);        // CABINAH.BMP, every region lit
inline const TColor kSalir = RGB(30, 0, 60);        // SALIRL.BMP
inline const TColor kSalirLit = RGB(255, 128, 128); // SALIRH.BMP
inline const TColor kFrame = RGB(90, 90, 90);       // MARCO.BMP
inline const TColor kMenu = RGB(20, 40, 100);       // MENUL.BMP, every region unlit
inline const TColor kMenuLit = RGB(0, 220, 120);    // MENUH.BMP, every region lit
inline const TColor kBullet = RGB(255, 0, 255);     // FLECHA.BMP, 12 x 12
inline const TColor kVisor = RGB(60, 30, 10);       // VISORL.BMP, every region unlit
inline const TColor kVisorLit = RGB(230, 230, 230); // VISORH.BMP, every region lit
// The ball: a 20 x 20 square in the middle of a see-through 40 x 40 picture, one colour a
// frame, so that the frame shown can be told.
const std::vector<TColor> kBallColors = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255),
                                         RGB(255, 0, 255)};
// The monitor: one flat colour per section.
const std::vector<TColor> kThemeColors = {RGB(200, 0, 0), RGB(0, 200, 0), RGB(0, 0, 200),
                                          RGB(200, 200, 0), RGB(0, 200, 200)};

inline std::vector<std::uint8_t> BallGif() {
    std::vector<TColor> palette = {clWhite};
    palette.insert(palette.end(), kBallColors.begin(), kBallColors.end());
    std::vector<TestGifFrame> frames;
    for (int i = 0; i < 4; ++i) {
        TestGifFrame f = SolidFrame(Rect(0, 0, 40, 40), 0);
        for (int y = 10; y < 30; ++y)
            for (int x = 10; x < 30; ++x) f.indices[std::size_t(y * 40 + x)] = std::uint8_t(1 + i);
        f.delayCs = 10;
        f.transparentIndex = 0;
        // Left as it is on the CD; the screen decides how frames give way.
        f.disposal = 1;
        frames.push_back(f);
    }
    return MakeGif(40, 40, palette, frames);
}

inline std::vector<std::uint8_t> ThemesGif() {
    std::vector<TestGifFrame> frames;
    for (int i = 0; i < 5; ++i) {
        TestGifFrame f = SolidFrame(Rect(0, 0, 77, 51), std::uint8_t(i));
        f.delayCs = 0;
        frames.push_back(f);
    }
    return MakeGif(77, 51, kThemeColors, frames);
}

// The screens' pictures of the CD, into a folder.
inline void WritePictures(const TempFolder& f) {
    f.Write("BMP/MARCO.BMP", MakeBmp(640, 480, kFrame));
    f.Write("BMP/MARCO2.BMP", MakeBmp(800, 600, kFrame));
    f.Write("BMP/NEGRO.BMP", MakeBmp(640, 480, kOff));
    f.Write("BMP/CABINAL.BMP", MakeBmp(640, 480, kCabin));
    f.Write("BMP/CABINAH.BMP", MakeBmp(640, 480, kLit));
    f.Write("BMP/SALIRL.BMP", MakeBmp(296, 234, kSalir));
    f.Write("BMP/SALIRH.BMP", MakeBmp(296, 234, kSalirLit));
    f.Write("BMP/MENUL.BMP", MakeBmp(640, 480, kMenu));
    f.Write("BMP/MENUH.BMP", MakeBmp(640, 480, kMenuLit));
    f.Write("BMP/FLECHA.BMP", MakeBmp(12, 12, kBullet));
    f.Write("BMP/VISORL.BMP", MakeBmp(800, 600, kVisor));
    f.Write("BMP/VISORH.BMP", MakeBmp(800, 600, kVisorLit));
    f.Write("BMP/BOLA.GIF", BallGif());
    f.Write("BMP/TEMAS.GIF", ThemesGif());
}

// The CD, written once for all the tests of a program and removed when the program ends.
inline const TempFolder& Cd() {
    struct WrittenCd : TempFolder {
        WrittenCd() { WritePictures(*this); }
    };
    static const WrittenCd folder;
    return folder;
}

// Region centres on the main screen (window coordinates of the cabin).
inline TPoint Centre(const AnsiString& region) {
    const TRect r = MainFrm->Hot->GetRegionBounds(region);
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

// The program started on the CD as at program start: the random generator at its seed,
// the units initialised, the forms created and the background window shown.
class Cabin {
  public:
    explicit Cabin(Harness& h, const std::string& cd = Cd().Root()) : h_(h) {
        DriveMap().Map('D', cd);
        SetCommandLine("D:\\KYREL.EXE", {"D", "NC"});
        StartProgram();
        Application->MainForm()->Show();
        h_.Dispatch();
    }

    // A click on a region of the main screen, at its centre.
    void Click(const AnsiString& region) {
        const TPoint p = Screen(region);
        h_.Click(p.X, p.Y);
    }
    TPoint Screen(const AnsiString& region) const {
        const TPoint c = Centre(region);
        return MainFrm->ClientToScreen(c);
    }
    // Switches on and waits until the cabin is ready.
    void PowerOn() {
        Click("ONOFF");
        for (int i = 0; i < 20 && MainFrm->PowerState != 7; ++i) h_.Advance(600);
        ASSERT_EQ(MainFrm->PowerState, 7);
    }
    // Switches off and answers the exit screen with a click on SI or NO; returns the
    // modal result. The press on the switch opens the dialog inside it, so the release
    // and the answer come while the dialog waits.
    TModalResult PowerOff(const AnsiString& answer) {
        const TPoint onoff = Screen("ONOFF");
        const std::uint64_t t = h_.Now();
        h_.At(t + 100, [this, onoff] { h_.Release(onoff.X, onoff.Y); });
        h_.At(t + 400, [this, answer] {
            const TPoint p = SalirPoint(answer);
            h_.Click(p.X, p.Y);
        });
        h_.Press(onoff.X, onoff.Y);
        return SalirFrm->ModalResult();
    }
    // The screen point of a region of the exit screen.
    static TPoint SalirPoint(const AnsiString& region) {
        const TRect r = SalirFrm->Hot->GetRegionBounds(region);
        return SalirFrm->ClientToScreen({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    }

  private:
    Harness& h_;
};

} // namespace cabin
