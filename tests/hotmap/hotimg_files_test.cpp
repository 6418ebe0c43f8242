// The hot image's pictures: where a picture name is found, what reading it does to the
// control, and what happens with names that find nothing or files that are no bitmap.
#include "hotzone_fixture.h"

#include "Exceptions.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace hotmap_test {
namespace {

// Where a copy of PIC.BMP lies on the test drive; each copy has its own colour.
enum Place : unsigned { kElse = 1, kCur = 2, kBmp = 4, kProg = 8, k16M = 16 };
struct PlaceInfo {
    Place place;
    const char* path;
    TColor color;
};
// The copies are alike but for their red value, so one pixel tells which file was read: RGB(30, 0,
// 0) can only be the one in PROG\BMP.
const PlaceInfo kPlaces[] = {{kElse, "ELSE\\PIC.BMP", RGB(10, 0, 0)},
                             {kCur, "CUR\\PIC.BMP", RGB(20, 0, 0)},
                             {kBmp, "PROG\\BMP\\PIC.BMP", RGB(30, 0, 0)},
                             {kProg, "PROG\\PIC.BMP", RGB(40, 0, 0)},
                             {k16M, "PROG\\16M\\PIC.BMP", RGB(50, 0, 0)}};

// The program is T:\PROG\KYREL.EXE and the current folder T:\CUR\; the control is made
// after that, so its search path is T:\PROG\BMP\;T:\PROG\;T:\PROG\16M\.
class PictureFiles : public ::testing::Test {
  public:
    // CUR has to exist before SetCurrentDir can succeed. BMP and 16M are not made here, yet the
    // control lists them in its search path all the same.
    PictureFiles() {
        drive.MakeFolder("PROG");
        drive.MakeFolder("CUR");
        SetCommandLine("T:\\PROG\\KYREL.EXE", {});
        EXPECT_TRUE(SetCurrentDir("T:\\CUR"));
        hot = std::make_unique<THotImg>();
        // A size unlike the 8 by 6 pictures, so that a control resized by reading a file would
        // show it.
        hot->SetBounds(0, 0, 50, 40);
    }
    // Takes Place values joined with |: kBmp | k16M is 20, which writes the copies for 4 and 16
    // and no other.
    void Lay(unsigned places) {
        for (const PlaceInfo& p : kPlaces)
            if (places & p.place) drive.Write(p.path, MakeBmp(8, 6, p.color));
    }

    // Members are destroyed in reverse order: the control goes first, then the drive it reads
    // from, and the harness last.
    Harness h;
    TempDrive drive{'T'};
    std::unique_ptr<THotImg> hot;
};

// The order of the three folders matters as much as their names: the cases of NameResolution count
// on the first folder that holds the file winning.
TEST_F(PictureFiles, SearchPathIsFixedFromTheProgramsFolder) {
    EXPECT_EQ(hot->SearchPath(), "T:\\PROG\\BMP\\;T:\\PROG\\;T:\\PROG\\16M\\");
}

// One name to write and the copies that exist at that moment; places is the mask handed to Lay.
struct NameCase {
    const char* name;
    unsigned places;
    const char* written;
    const char* resolved; // "" when nothing is found
    TColor color;         // of the picture read; clNone for none
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// bytes of the struct.
void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.name;
}

// PictureFiles already derives from ::testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class NameResolution : public PictureFiles, public ::testing::WithParamInterface<NameCase> {};

// Runs the same name through both setters. Each pass starts from a 4 by 4 picture, so an empty
// result shows that the old picture was dropped, and a width of 8 that it was replaced.
TEST_P(NameResolution, FindsTheFileAndReadsIt) {
    const NameCase& c = GetParam();
    Lay(c.places);
    TBitmap before = Picture(4, 4, NormalPixel);
    for (bool highlighted : {false, true}) {
        SCOPED_TRACE(highlighted ? "ImgHName" : "ImgName");
        if (highlighted) {
            hot->SetImgH(&before);
            hot->SetImgHName(c.written);
        } else {
            hot->SetImg(&before);
            // SetImg has just shrunk the control to 4 by 4; without putting the bounds back, the
            // size check below would fail. SetImgH leaves the size alone, so the other branch
            // needs no such step.
            hot->SetBounds(0, 0, 50, 40);
            hot->SetImgName(c.written);
        }
        const TBitmap& img = highlighted ? hot->ImgH() : hot->Img();
        EXPECT_EQ(highlighted ? hot->ImgHName() : hot->ImgName(), c.resolved);
        if (c.color == clNone) {
            EXPECT_TRUE(img.Empty());
        } else {
            ASSERT_EQ(img.Width(), 8);
            EXPECT_EQ(img.Pixel(0, 0), c.color);
        }
        // Reading by name never changes the control's size.
        EXPECT_EQ(hot->BoundsRect(), Rect(0, 0, 50, 40));
        EXPECT_FALSE(hot->Loading());
    }
}

// The current folder is tried before the search path, and a file found there keeps its bare name.
// A name found through the path gets the folder in front and keeps its written case:
// c:\kyrel\bmp\pic.bmp becomes T:\PROG\BMP\pic.bmp, although the file is PIC.BMP.
const std::vector<NameCase> kNameCases = {
    {"ExactPathIsUsedEvenWithACopyInTheBmpFolder", kElse | kBmp, "T:\\ELSE\\PIC.BMP",
     "T:\\ELSE\\PIC.BMP", RGB(10, 0, 0)},
    {"AuthoringPathFallsBackToTheBmpFolder", kBmp | kProg | k16M, "c:\\kyrel\\bmp\\pic.bmp",
     "T:\\PROG\\BMP\\pic.bmp", RGB(30, 0, 0)},
    {"OnlyInTheProgramsFolder", kProg, "C:\\KYREL\\BMP\\PIC.BMP", "T:\\PROG\\PIC.BMP",
     RGB(40, 0, 0)},
    {"OnlyIn16M", k16M, "C:\\KYREL\\BMP\\PIC.BMP", "T:\\PROG\\16M\\PIC.BMP", RGB(50, 0, 0)},
    {"BmpFolderBefore16M", kBmp | k16M, "C:\\KYREL\\BMP\\PIC.BMP", "T:\\PROG\\BMP\\PIC.BMP",
     RGB(30, 0, 0)},
    {"CurrentFolderBeforeTheSearchPath", kCur | kBmp | kProg | k16M, "C:\\KYREL\\BMP\\PIC.BMP",
     "PIC.BMP", RGB(20, 0, 0)},
    {"RelativeNameThatExistsIsKept", kCur, "..\\CUR\\PIC.BMP", "..\\CUR\\PIC.BMP", RGB(20, 0, 0)},
    {"NameAfterADriveLetter", kBmp, "C:PIC.BMP", "T:\\PROG\\BMP\\PIC.BMP", RGB(30, 0, 0)},
    {"FoundNowhereEmptiesThePicture", kElse, "C:\\KYREL\\BMP\\NADA.BMP", "", clNone},
    {"EmptyNameEmptiesThePicture", kBmp, "", "", clNone},
};

// The case names become part of the test names, so each must be unique and made of letters and
// digits, without spaces.
INSTANTIATE_TEST_SUITE_P(HotImg, NameResolution, ::testing::ValuesIn(kNameCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Both pictures are loaded from the same file first, so that clearing one can be seen to leave the
// other's name and pixels alone.
TEST_F(PictureFiles, UnresolvedHighlightedNameLeavesTheNormalPicture) {
    Lay(kBmp);
    hot->SetImgName("PIC.BMP");
    hot->SetImgHName("PIC.BMP");
    hot->SetImgHName("FALTA.BMP");
    EXPECT_TRUE(hot->ImgH().Empty());
    EXPECT_EQ(hot->ImgHName(), "");
    EXPECT_EQ(hot->ImgName(), "T:\\PROG\\BMP\\PIC.BMP");
    EXPECT_EQ(hot->Img().Pixel(0, 0), RGB(30, 0, 0));
}

TEST_F(PictureFiles, WritingImgSetsTheSizeAndImgHDoesNot) {
    TBitmap big = Picture(70, 30, NormalPixel);
    hot->SetImgH(&big);
    EXPECT_EQ(hot->BoundsRect(), Rect(0, 0, 50, 40));
    hot->SetImg(&big);
    EXPECT_EQ(hot->BoundsRect(), Rect(0, 0, 70, 30));
    EXPECT_EQ(hot->Img().Pixel(69, 29), NormalPixel(69, 29));
    // A null picture empties the control but gives no new size, so the 70 by 30 of the last one
    // stays.
    hot->SetImg(nullptr);
    EXPECT_TRUE(hot->Img().Empty());
    EXPECT_EQ(hot->BoundsRect(), Rect(0, 0, 70, 30));
}

TEST_F(PictureFiles, PaletteComesFromTheNormalPicture) {
    EXPECT_EQ(hot->GetPalette(), nullptr);
    const std::vector<TColor> table = {RGB(0, 0, 0), RGB(255, 0, 0), RGB(0, 128, 0), RGB(1, 2, 3)};
    // With a table, the function gives indices and not colours: column 3 holds index 3, which
    // reads back as RGB(1, 2, 3).
    drive.Write("PROG\\BMP\\PAL.BMP", MakeBmp(
                                          4, 4, [](int x, int) { return TColor(x); }, table));
    hot->SetImgName("PAL.BMP");
    ASSERT_NE(hot->GetPalette(), nullptr);
    // The table as the file gives it (the reader fills the rest of the 256 entries).
    const std::vector<TColor>& palette = *hot->GetPalette();
    // Must hold before the next line, which takes four entries from the start of the palette.
    ASSERT_GE(palette.size(), table.size());
    EXPECT_EQ(std::vector<TColor>(palette.begin(), palette.begin() + 4), table);
    EXPECT_EQ(hot->Img().Pixel(3, 0), RGB(1, 2, 3));
    Lay(kBmp);
    // PIC.BMP is made without a table, so reading it has to take the former palette away.
    hot->SetImgName("PIC.BMP");
    EXPECT_EQ(hot->GetPalette(), nullptr);
}

TEST_F(PictureFiles, AFileThatIsNoBitmapRaisesTheReadingError) {
    Lay(kBmp);
    hot->SetImgName("PIC.BMP");
    drive.Write("PROG\\BMP\\MALO.BMP", {'n', 'o', ' ', 'B', 'M', 'P'});
    EXPECT_THROW(hot->SetImgName("MALO.BMP"), EInvalidGraphic);
    // The authoring path leads to the same bad file through the search path, so the error is
    // raised for a fallback too.
    EXPECT_THROW(hot->SetImgHName("C:\\KYREL\\BMP\\MALO.BMP"), EInvalidGraphic);
    // The flag is down again, and what was read before is still there.
    EXPECT_FALSE(hot->Loading());
    EXPECT_EQ(hot->ImgName(), "T:\\PROG\\BMP\\PIC.BMP");
    EXPECT_EQ(hot->Img().Pixel(0, 0), RGB(30, 0, 0));
}

// ---------------------------------------------------------------- on the window

class HotImgOnForm : public HotZoneTest {
  public:
    TempDrive drive{'T'};
};

// The file has the two signature bytes but no complete header. The exception raised inside OnHit
// must end as one dialog, not leave Click.
TEST_F(HotImgOnForm, ABadFileWrittenFromAHandlerReachesTheApplicationAndDrawingGoesOn) {
    drive.Write("MALO.BMP", {'B', 'M', 0, 0});
    hot->OnHit = [&](TObject*, const AnsiString&) { hot->SetImgHName("T:\\MALO.BMP"); };
    h.Click(OnScreen(20, 20).X, OnScreen(20, 20).Y);
    ASSERT_EQ(h.Dialogs().shown.size(), 1u);
    EXPECT_EQ(h.Dialogs().shown[0].text, "Bitmap image is not valid");
    EXPECT_FALSE(hot->Loading());
    // The press that raised was released as usual, and the pictures still draw.
    EXPECT_FALSE(hot->Pressed());
    // Off every region first, then onto B: B must light, and A must not be left lit.
    Move(200, 150);
    Move(70, 20);
    EXPECT_TRUE(ShowsLit(Shot(), {Box("B")}));
}

// With no normal picture there is nothing to draw over a lit box, so only the form's own repaint
// can clear it.
TEST_F(HotImgOnForm, WithoutTheNormalPictureTheFormShowsThroughAndRegionsStillLight) {
    hot->SetImgName("T:\\FALTA.BMP");
    EXPECT_TRUE(hot->Img().Empty());
    const TBitmap shot = Shot();
    const TColor face = ColorToRGB(clBtnFace);
    EXPECT_EQ(shot.Pixel(kLeft + 5, kTop + 5), face);
    EXPECT_EQ(shot.Pixel(kLeft + kW - 1, kTop + kH - 1), face);
    Move(20, 20);
    EXPECT_TRUE(OnlyBoxFrom(shot, Shot(), Box("A"), true));
    // Unlit, the box is not redrawn: the highlight stays until a repaint.
    Move(200, 150);
    const TBitmap after = Shot();
    EXPECT_EQ(after.Pixel(kLeft + 20, kTop + 20), LitPixel(20, 20));
    hot->Invalidate();
    EXPECT_EQ(h.PixelAt(*form, kLeft + 20, kTop + 20), face);
}

TEST_F(HotImgOnForm, PictureIsClippedToTheControlAndASmallerOneLeavesTheRestUnpainted) {
    drive.Write("BIG.BMP", MakeBmp(400, 300, NormalPixel));
    drive.Write("SMALL.BMP", MakeBmp(100, 50, NormalPixel));
    hot->SetImgName("T:\\BIG.BMP");
    // Reading by name did not resize the control, so this sets the visible part: of 400 by 300
    // pixels, (119, 89) is the last one shown.
    hot->SetBounds(kLeft, kTop, 120, 90);
    const TColor face = ColorToRGB(clBtnFace);
    TBitmap shot = Shot();
    EXPECT_EQ(shot.Pixel(kLeft + 119, kTop + 89), NormalPixel(119, 89));
    EXPECT_EQ(shot.Pixel(kLeft + 120, kTop + 89), face);
    EXPECT_EQ(shot.Pixel(kLeft + 119, kTop + 90), face);
    // The control keeps its 120 by 90, so (100, 20) and (20, 50) lie inside it but outside the 100
    // by 50 picture.
    hot->SetImgName("T:\\SMALL.BMP");
    shot = Shot();
    EXPECT_EQ(shot.Pixel(kLeft + 99, kTop + 49), NormalPixel(99, 49));
    EXPECT_EQ(shot.Pixel(kLeft + 100, kTop + 20), face);
    EXPECT_EQ(shot.Pixel(kLeft + 20, kTop + 50), face);
}

TEST_F(HotImgOnForm, BeyondASmallerNormalPictureARepaintShowsTheWindowBeneath) {
    // The normal picture ends inside region A's box (10,10)-(50,40), and the control is as
    // large as before: lit, the box shows the highlighted picture whole; a repaint shows the
    // window beneath where the normal picture ends, not the light it left there.
    TBitmap small = Picture(30, 25, NormalPixel);
    hot->SetImg(&small);
    hot->SetBounds(kLeft, kTop, kW, kH);
    h.Dispatch();
    Move(20, 20);
    EXPECT_EQ(h.PixelAt(*form, kLeft + 40, kTop + 35), LitPixel(40, 35));
    Move(200, 150);
    hot->Invalidate();
    const TColor face = ColorToRGB(clBtnFace);
    EXPECT_EQ(h.PixelAt(*form, kLeft + 40, kTop + 35), face);
    EXPECT_EQ(h.PixelAt(*form, kLeft + 20, kTop + 20), NormalPixel(20, 20));
}

TEST_F(HotImgOnForm, LitBoxTakesTheSameCoordinatesOfASmallerHighlightedPicture) {
    // The highlighted picture ends inside region A's box (10,10)-(50,40): beyond its
    // edge the box keeps what the window showed.
    TBitmap small = Picture(30, 25, LitPixel);
    // At 30 by 25 it covers only part of the box: (29, 24) comes from it, while (30, 24) stays
    // normal. The Dispatch that follows handles what is pending before the pointer moves.
    hot->SetImgH(&small);
    h.Dispatch();
    Move(20, 20);
    const TBitmap shot = Shot();
    const TRect a = Box("A");
    for (int y = a.Top; y < a.Bottom; ++y)
        for (int x = a.Left; x < a.Right; ++x)
            ASSERT_EQ(shot.Pixel(kLeft + x, kTop + y),
                      x < 30 && y < 25 ? LitPixel(x, y) : NormalPixel(x, y))
                << x << "," << y;
}

} // namespace
} // namespace hotmap_test
