// The GIF animator: what it reads from a file, how it composes the frames as their disposal
// methods say, see-through pixels, and stepping through the frames on the virtual clock.
#include "Exceptions.h"
#include "GifAnimator.h"
#include "WinPath.h"
#include "gif_fixture.h"
#include "testing/Fixtures.h"
#include "testing/Harness.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// Gray is in no palette entry, so a pixel of this colour can come from the form and not from a
// frame.
constexpr TColor kFormColor = clGray;
// Palette: 0 see-through, then blue, red, green, and the background colour.
const std::vector<TColor> kPalette = {clWhite, clBlue, clRed, clLime, clYellow};
constexpr int kBackgroundIndex = 4;

// A shown form with an animator on it at (10, 10).
struct Stage {
    // The order of these members matters: they are destroyed in reverse, so the animator goes
    // before the form it was built on, and the form before the harness.
    Harness h;
    TForm form;
    TRxGIFAnimator gif{&form};
    Stage() {
        form.SetBounds(100, 100, 120, 80);
        form.SetColor(kFormColor);
        gif.SetBounds(10, 10, 40, 20);
        form.Show();
        h.Dispatch();
    }
    void Load(const std::vector<TestGifFrame>& frames, int width = 20, int height = 10) {
        // The background index is passed on each load, so pictures made here have yellow as their
        // background, while a direct MakeGif call falls back to index 0.
        gif.Image().LoadFromBytes(MakeGif(width, height, kPalette, frames, kBackgroundIndex));
    }
    // The pixel at a point of the picture, as the form shows it.
    TColor Shows(int x, int y) { return h.PixelAt(form, 10 + x, 10 + y); }
};

// Fills one rectangle with one palette index and marks index 0 as see-through. By default the
// frame stays in place when the next one comes (disposal 1) and lasts 10 hundredths of a second,
// which is 100 ms on the virtual clock.
TestGifFrame Frame(const TRect& bounds, std::uint8_t index, int disposal = 1, int delayCs = 10) {
    TestGifFrame f = SolidFrame(bounds, index);
    f.disposal = disposal;
    f.delayCs = delayCs;
    f.transparentIndex = 0;
    return f;
}

} // namespace

TEST(GifAnimator, ReadsEachFramesPlaceDelayDisposalAndSeeThroughIndex) {
    Stage s;
    // The third frame differs from the others in place, disposal, delay and transparency, so a
    // field read from the wrong frame shows up.
    TestGifFrame third = Frame(Rect(12, 2, 20, 9), 3, 3, 0);
    third.transparentIndex = -1;
    s.Load({Frame(Rect(0, 0, 20, 10), 1, 1, 10), Frame(Rect(5, 5, 15, 10), 2, 2, 25), third});
    const TGIFImage& image = s.gif.Image();
    ASSERT_EQ(image.Count(), 3);
    EXPECT_EQ(image.Width(), 20);
    EXPECT_EQ(image.Height(), 10);
    EXPECT_EQ(image.BackgroundColor(), clYellow);
    // Right and bottom are exclusive: Rect(5, 5, 15, 10) goes into the file as position (5, 5) and
    // size 10 by 5, and has to come back as the same rectangle.
    EXPECT_EQ(image.Frames(1).Bounds(), Rect(5, 5, 15, 10));
    EXPECT_EQ(image.Frames(2).Bounds(), Rect(12, 2, 20, 9));
    EXPECT_EQ(image.Frames(0).AnimationDelay(), 10);
    EXPECT_EQ(image.Frames(1).AnimationDelay(), 25);
    EXPECT_EQ(image.Frames(0).DisposalMethod(), dmLeave);
    EXPECT_EQ(image.Frames(1).DisposalMethod(), dmRestoreBackground);
    EXPECT_EQ(image.Frames(2).DisposalMethod(), dmRestorePrevious);
    EXPECT_EQ(image.Frames(1).TransparentIndex(), 0);
    EXPECT_EQ(image.Frames(2).TransparentIndex(), -1);
    // The const reference above must be the animator's own picture and not a copy, since the
    // change made here is read back through it.
    s.gif.Image().Frames(0).SetDisposalMethod(dmRestoreBackground);
    EXPECT_EQ(image.Frames(0).DisposalMethod(), dmRestoreBackground);
}

TEST(GifAnimator, RefusesWhatIsNoGifAndKeepsItsPicture) {
    Stage s;
    s.Load({Frame(Rect(0, 0, 20, 10), 1)});
    std::vector<std::uint8_t> good = MakeGif(20, 10, kPalette, {Frame(Rect(0, 0, 20, 10), 2)});
    // The first half of a valid file: it has the right signature but breaks off before its end.
    std::vector<std::uint8_t> cut(good.begin(), good.begin() + std::ptrdiff_t(good.size() / 2));
    std::vector<std::uint8_t> bmp = MakeBmp(4, 4, clRed);
    // A few bytes that declare a picture of 3.6 thousand million pixels.
    std::vector<std::uint8_t> huge = MakeGif(60000, 60000, kPalette, {Frame(Rect(0, 0, 1, 1), 2)});
    for (const auto* bytes : {&cut, &bmp, &huge})
        EXPECT_THROW(s.gif.Image().LoadFromBytes(*bytes), EInvalidGraphic);
    TempFolder folder;
    // A missing file raises a different exception from bad content, so callers can tell the two
    // apart.
    DriveMap().Map('Q', folder.Root());
    EXPECT_THROW(s.gif.Image().LoadFromFile("Q:\\NADA.GIF"), EFOpenError);
    // After four failed loads the first picture is still complete: its one frame is there and
    // still drawn in blue.
    EXPECT_EQ(s.gif.Image().Count(), 1);
    EXPECT_EQ(s.Shows(3, 3), clBlue);
    folder.Write("BOLA.GIF", good);
    // The name differs in case from the file written above, so the lookup must ignore case as
    // Windows does, whatever the host's file system. Red proves that the new picture replaced the
    // blue one.
    s.gif.Image().LoadFromFile("Q:\\bola.gif");
    EXPECT_EQ(s.Shows(3, 3), clRed);
}

// One GIF shown in two places (the sections' titles on the cabin and on the menu): each
// place has a picture of its own, whatever the other does to it, and other bytes in between
// give their own picture.
TEST(GifAnimator, TheSameBytesLoadedAgainGiveAPictureOfItsOwn) {
    Stage s;
    TRxGIFAnimator other{&s.form};
    other.SetBounds(60, 10, 40, 20);
    const std::vector<std::uint8_t> blue =
        MakeGif(20, 10, kPalette, {Frame(Rect(0, 0, 20, 10), 1), Frame(Rect(0, 0, 10, 10), 2)});
    const std::vector<std::uint8_t> red =
        MakeGif(20, 10, kPalette, {Frame(Rect(0, 0, 20, 10), 2), Frame(Rect(0, 0, 10, 10), 2)});
    s.gif.Image().LoadFromBytes(blue);
    other.Image().LoadFromBytes(blue);
    s.gif.Image().Frames(1).SetDisposalMethod(dmRestoreBackground);
    EXPECT_EQ(other.Image().Frames(1).DisposalMethod(), dmLeave);
    EXPECT_NE(&other.Image().Frames(1), &s.gif.Image().Frames(1));
    s.h.Dispatch();
    EXPECT_EQ(s.Shows(3, 3), clBlue);
    EXPECT_EQ(s.h.PixelAt(s.form, 63, 13), clBlue);
    other.Image().LoadFromBytes(red);
    s.h.Dispatch();
    EXPECT_EQ(s.h.PixelAt(s.form, 63, 13), clRed);
    EXPECT_EQ(s.gif.Image().Frames(1).DisposalMethod(), dmRestoreBackground);
}

TEST(GifAnimator, EachDisposalMethodLeavesWhatTheFormatSays) {
    // Blue everywhere, then red on the left half with the method under test, then green on
    // the right half: what the left half shows once the green frame is drawn.
    struct Case {
        TDisposalMethod method;
        TColor left;
    } cases[] = {{dmUndefined, clRed},
                 {dmLeave, clRed},
                 {dmRestoreBackground, kFormColor},
                 {dmRestorePrevious, clBlue}};
    for (const Case& c : cases) {
        // A new stage for each method keeps one case's composed picture out of the next.
        Stage s;
        // The method goes into the file as its plain number, so this relies on the enum values
        // being the ones the format uses.
        s.Load({Frame(Rect(0, 0, 20, 10), 1), Frame(Rect(0, 0, 10, 10), 2, c.method),
                Frame(Rect(10, 0, 20, 10), 3)});
        s.gif.SetFrameIndex(1);
        // A frame's disposal takes effect when the next frame is drawn, so the frame under test is
        // red here for each method.
        EXPECT_EQ(s.Shows(5, 5), clRed) << c.method;
        s.gif.SetFrameIndex(2);
        EXPECT_EQ(s.Shows(5, 5), c.left) << c.method;
        EXPECT_EQ(s.Shows(15, 5), clLime) << c.method;
        // Jumping back and forth composes the same picture.
        s.gif.SetFrameIndex(0);
        EXPECT_EQ(s.Shows(5, 5), clBlue) << c.method;
        // This jump passes over frame 1, yet the result depends on it: the frame has to be drawn
        // and disposed of on the way from 0 to 2.
        s.gif.SetFrameIndex(2);
        EXPECT_EQ(s.Shows(5, 5), c.left) << c.method;
    }
}

TEST(GifAnimator, ChangingADisposalMethodRedrawsTheShownFrame) {
    Stage s;
    s.Load({Frame(Rect(0, 0, 10, 10), 2), Frame(Rect(10, 0, 20, 10), 3)});
    s.gif.SetFrameIndex(1);
    EXPECT_EQ(s.Shows(5, 5), clRed);
    // Frame 1 covers the right half, so the left half shows what frame 0 left behind. No frame
    // index is set after this change, so the setter alone has to make the picture compose again.
    s.gif.Image().Frames(0).SetDisposalMethod(dmRestoreBackground);
    EXPECT_EQ(s.Shows(5, 5), kFormColor);
}

TEST(GifAnimator, SeeThroughPixelsShowTheFormOrThePicturesBackground) {
    struct Case {
        bool transparent;
        TColor hole;
    } cases[] = {{true, kFormColor}, {false, clYellow}};
    for (const Case& c : cases) {
        Stage s;
        TestGifFrame f = Frame(Rect(0, 0, 20, 10), 2);
        // Indices lie row by row, 20 to a row, so row 5 starts at 100 and entries 100 to 109
        // become see-through. The check at (3, 5) falls in the hole, the one at (3, 4) just above
        // it.
        for (int x = 0; x < 10; ++x) f.indices[std::size_t(5 * 20 + x)] = 0; // a see-through row
        s.Load({f, Frame(Rect(0, 0, 20, 10), 3)}, 20, 10);
        s.gif.SetTransparent(c.transparent);
        EXPECT_EQ(s.Shows(3, 5), c.hole) << c.transparent;
        EXPECT_EQ(s.Shows(3, 4), clRed) << c.transparent;
        // Beside the picture, inside the control, the form shows.
        EXPECT_EQ(s.Shows(30, 5), kFormColor) << c.transparent;
    }
}

TEST(GifAnimator, FrameIndexChoosesTheFrameAndIgnoresFramesThatDoNotExist) {
    Stage s;
    s.Load(
        {Frame(Rect(0, 0, 20, 10), 1), Frame(Rect(0, 0, 20, 10), 2), Frame(Rect(0, 0, 20, 10), 3)});
    // The picture has frames 0 to 2. Index 2 is taken, and -1, 3 and 7 after it must leave it in
    // place without an exception.
    for (int index : {2, -1, 3, 7}) s.gif.SetFrameIndex(index);
    EXPECT_EQ(s.gif.FrameIndex(), 2);
    EXPECT_EQ(s.Shows(3, 3), clLime);
    s.gif.SetFrameIndex(1);
    EXPECT_EQ(s.Shows(3, 3), clRed);
}

TEST(GifAnimator, AnimationStepsAtEachFramesDelayAndLoops) {
    Stage s;
    // The last frame asks for no delay: it stays a tenth of a second.
    s.Load({Frame(Rect(0, 0, 20, 10), 1, 1, 10), Frame(Rect(0, 0, 20, 10), 2, 1, 25),
            Frame(Rect(0, 0, 20, 10), 3, 1, 0)});
    std::vector<std::pair<std::uint64_t, int>> seen;
    // The handler reads the index itself, so the animator has to have moved to the new frame
    // before it calls.
    s.gif.OnFrameChanged = [&](TObject*) { seen.emplace_back(s.h.Now(), s.gif.FrameIndex()); };
    const std::uint64_t t = s.h.Now();
    s.gif.SetAnimate(true);
    // The delays are 100, 250 and, for the frame that asks for none, 100 ms. The steps fall at
    // 100, 350, 450 and, after the loop, 550; the next would come at 800, past the 700 advanced
    // here, so frame 1 stays shown.
    s.h.Advance(700);
    EXPECT_EQ(seen, (std::vector<std::pair<std::uint64_t, int>>{
                        {t + 100, 1}, {t + 350, 2}, {t + 450, 0}, {t + 550, 1}}));
    EXPECT_EQ(s.Shows(3, 3), clRed);
}

TEST(GifAnimator, OnlyAVisibleAnimatedPictureOfSeveralFramesSteps) {
    Stage s;
    s.Load({Frame(Rect(0, 0, 20, 10), 1), Frame(Rect(0, 0, 20, 10), 2)});
    s.gif.SetVisible(false);
    s.gif.SetAnimate(true);
    EXPECT_FALSE(s.gif.Visible());
    s.h.Advance(1000);
    EXPECT_EQ(s.gif.FrameIndex(), 0);
    s.gif.SetVisible(true);
    // One delay after it is shown again the picture has moved one step: the second spent hidden
    // isn't made up for.
    s.h.Advance(100);
    EXPECT_EQ(s.gif.FrameIndex(), 1);
    s.gif.SetAnimate(false);
    s.h.Advance(1000);
    EXPECT_EQ(s.gif.FrameIndex(), 1);

    // The index stood at 1, which the new picture lacks, so loading must bring it back to 0.
    s.gif.Image().LoadFromBytes(MakeGif(20, 10, kPalette, {Frame(Rect(0, 0, 20, 10), 3)}));
    EXPECT_EQ(s.gif.FrameIndex(), 0);
    s.gif.SetAnimate(true);
    // With a single frame there is nothing to step to, although the animation is switched on.
    s.h.Advance(1000);
    EXPECT_EQ(s.gif.FrameIndex(), 0);
    EXPECT_EQ(s.Shows(3, 3), clLime);
}

TEST(GifAnimator, WithoutLoopingTheAnimationStopsOnTheLastFrame) {
    Stage s;
    s.Load({Frame(Rect(0, 0, 20, 10), 1), Frame(Rect(0, 0, 20, 10), 2)});
    s.gif.SetLoop(false);
    s.gif.SetAnimate(true);
    // Frame 1 comes after 100 ms. At 200 ms a looping picture would return to frame 0; this one
    // stays and switches Animate off itself.
    s.h.Advance(1000);
    EXPECT_EQ(s.gif.FrameIndex(), 1);
    EXPECT_FALSE(s.gif.Animate());
}

TEST(GifAnimator, InterlacedFramesKeepTheirRowsInPlace) {
    Stage s;
    TestGifFrame f = Frame(Rect(0, 0, 20, 10), 1);
    f.interlaced = true;
    // Rows take the indices 1, 2, 3 in turn, so neighbours differ. The second row stored in the
    // file is row 8, green; left in file order it would appear at row 1, where red is expected.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) f.indices[std::size_t(y * 20 + x)] = std::uint8_t(1 + y % 3);
    s.Load({f});
    const TColor rows[] = {clBlue, clRed, clLime};
    for (int y = 0; y < 10; ++y) EXPECT_EQ(s.Shows(7, y), rows[y % 3]) << y;
}

TEST(Canvas, DrawLaysAPictureWithAlphaOverWhatIsBeneath) {
    EnsureGuiForTests();
    TBitmap beneath(4, 1);
    beneath.Canvas().Brush.Color = RGB(200, 100, 0);
    beneath.Canvas().FillRect(Rect(0, 0, 4, 1));
    TBitmap over;
    over.Image() = QImage(3, 1, QImage::Format_ARGB32);
    over.Image().setPixel(0, 0, qRgba(0, 0, 255, 255));
    over.Image().setPixel(1, 0, qRgba(0, 0, 255, 0));
    over.Image().setPixel(2, 0, qRgba(0, 0, 255, 128));
    // Drawn from x = 1, the three pixels land on 1 to 3 and pixel 0 stays untouched. The last has
    // alpha 128 of 255, about half: 200 becomes 100, 100 becomes 50, and blue rises from 0 to 128.
    beneath.Canvas().Draw(1, 0, over);
    EXPECT_EQ(beneath.Pixel(0, 0), RGB(200, 100, 0));
    EXPECT_EQ(beneath.Pixel(1, 0), RGB(0, 0, 255));
    EXPECT_EQ(beneath.Pixel(2, 0), RGB(200, 100, 0));
    EXPECT_EQ(beneath.Pixel(3, 0), RGB(100, 50, 128));
}

// A picture of opaque and clear pixels only (a GIF frame's) drawn again and again, as an
// animation's frames are, lays over what is beneath as it did the first time, wherever the
// canvas cuts it.
TEST(Canvas, APictureDrawnAgainLaysOverAsTheFirstTime) {
    EnsureGuiForTests();
    TBitmap over;
    over.Image() = QImage(5, 4, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            over.Image().setPixel(x, y, (x + y) % 3 && y != 2 ? qRgba(0, 10 * x, 40 * y, 255) : 0);
    const TPoint places[] = {{1, 1}, {-2, -1}, {5, 3}, {6, -2}, {-1, 4}};
    for (const TPoint& at : places) {
        auto drawn = [&] {
            TBitmap beneath(8, 6);
            beneath.Canvas().Brush.Color = RGB(200, 100, 0);
            beneath.Canvas().FillRect(Rect(0, 0, 8, 6));
            beneath.Canvas().Draw(at.X, at.Y, over);
            return beneath.Image().copy();
        };
        const QImage first = drawn();
        for (int time = 2; time <= 4; ++time)
            EXPECT_EQ(drawn(), first)
                << "at " << at.X << "," << at.Y << ", drawn " << time << " times";
    }
}
