// The window tree: input routing, capture, double clicks, leave notices, window shapes,
// composition and dragging by the caption area.
#include "Compose.h"
#include "Forms.h"
#include "NativeControl.h"
#include "StdCtrls.h"
#include "testing/Fixtures.h"
#include "testing/Harness.h"

#include <QImage>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// A windowless control that writes down what reaches it.
class Recorder : public TGraphicControl {
  public:
    using TGraphicControl::TGraphicControl;
    std::vector<std::string> log;
    void MouseDown(TMouseButton b, TShiftState s, int x, int y) override {
        // The suffix appears only when ssDouble is in the shift state, so a log tells the second
        // press of a double click from a plain one.
        log.push_back("down " + std::to_string(x) + "," + std::to_string(y) +
                      ((s & ssDouble) ? " double" : ""));
        // Passing the press on lets an OnMouseDown handler run, which the dialog's button below
        // depends on to hide its window. The other overrides only write to the log.
        TGraphicControl::MouseDown(b, s, x, y);
    }
    void MouseMove(TShiftState, int x, int y) override {
        log.push_back("move " + std::to_string(x) + "," + std::to_string(y));
    }
    void MouseUp(TMouseButton, TShiftState, int x, int y) override {
        log.push_back("up " + std::to_string(x) + "," + std::to_string(y));
    }
    void Click() override { log.push_back("click"); }
    void DblClick() override { log.push_back("dblclick"); }
    void MouseLeave() override { log.push_back("leave"); }
};

// The form lies at (100, 100) on the screen, so a covers 110 to 159 both ways and b covers 200 to
// 249 across. The form is declared first because both controls take it as owner; it is also
// destroyed after them.
struct Scene {
    TForm form;
    Recorder a{&form}, b{&form};
    Scene() {
        form.SetBounds(100, 100, 300, 200);
        a.SetBounds(10, 10, 50, 50);
        b.SetBounds(100, 10, 50, 50);
        form.Show();
    }
};

} // namespace

TEST(Input, PressMoveReleaseGoToThePressedControlWithLocalCoordinates) {
    // The harness is made before any form, here and in the other tests, and so outlives them all.
    Harness h;
    Scene s;
    h.Press(120, 120);   // a at (10,10)
    // Coordinates stay relative to a even outside it: 210 - 110 = 100 and 115 - 110 = 5.
    h.MoveTo(210, 115);  // over b, but a holds the mouse
    h.Release(210, 115); // released outside a: no click
    // The press is preceded by a move to the same point. The leave notice waits for the release,
    // although the pointer left a during the hold.
    EXPECT_EQ(s.a.log, (std::vector<std::string>{"move 10,10", "down 10,10", "move 100,5",
                                                 "up 100,5", "leave"}));
    EXPECT_TRUE(s.b.log.empty() || s.b.log.front() != "down");
}

TEST(Input, ASecondPressSoonAfterIsADoubleClickDeliveredBeforeThePress) {
    Harness h;
    Scene s;
    h.Click(120, 120);
    h.Time().Advance(200);
    h.Click(121, 120);
    // The second press gives dblclick first, then a down marked double, and its release adds no
    // second click.
    EXPECT_EQ(s.a.log, (std::vector<std::string>{"move 10,10", "down 10,10", "up 10,10", "click",
                                                 "move 11,10", "dblclick", "down 11,10 double",
                                                 "up 11,10"}));
}

TEST(Input, PressesTooFarApartInTimeAreTwoClicks) {
    Harness h;
    Scene s;
    h.Click(120, 120);
    h.Time().Advance(600);
    h.Click(120, 120);
    // Whole entries are compared, so "dblclick" is not counted as a "click".
    EXPECT_EQ(std::count(s.a.log.begin(), s.a.log.end(), "dblclick"), 0);
    EXPECT_EQ(std::count(s.a.log.begin(), s.a.log.end(), "click"), 2);
}

TEST(Input, LeavingAControlOrTheWindowTellsTheControl) {
    Harness h;
    Scene s;
    h.MoveTo(120, 120);
    // The pointer goes straight from a to b with no empty ground between, and a must still be
    // told.
    h.MoveTo(220, 120);
    EXPECT_EQ(s.a.log.back(), "leave");
    h.PointerLeft();
    EXPECT_EQ(s.b.log.back(), "leave");
}

// A press that closes its own window (a dialog's button acting on the press) leaves the
// release to whatever lies below, or to nobody: either way the next click must land where
// it is made, and a release alone clicks nothing.
TEST(Input, AHoldEndsWhenItsWindowHidesOrItsReleaseIsLost) {
    struct Case {
        const char* name;
        bool hideOnPress;
        bool releaseArrives;
    };
    // The fourth combination, a window that stays and a release that arrives, is an ordinary click
    // on the button and would break the count of 0 below.
    for (const Case& c : {Case{"window hides, release over the window below", true, true},
                          Case{"window hides, release lost", true, false},
                          Case{"window stays, release lost", false, false}}) {
        SCOPED_TRACE(c.name);
        Harness h;
        Scene s;
        TForm dialog;
        // The dialog ends at 179 across, so b, which starts at 200, stays uncovered for the last
        // click.
        dialog.SetBounds(100, 100, 80, 80); // over a, which sits at (110, 110)
        Recorder button(&dialog);
        button.SetBounds(0, 0, 80, 80);
        if (c.hideOnPress)
            button.OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) {
                dialog.Hide();
            };
        dialog.Show();
        h.Press(120, 120);
        // With the dialog hidden, this release falls on a, which never had the press and so must
        // not count a click.
        if (c.releaseArrives) h.Release(120, 120);
        h.Click(220, 120); // b
        EXPECT_EQ(std::count(button.log.begin(), button.log.end(), "click"), 0);
        EXPECT_EQ(std::count(s.a.log.begin(), s.a.log.end(), "click"), 0);
        EXPECT_EQ(std::count(s.b.log.begin(), s.b.log.end(), "click"), 1);
        // The position proves the press was measured from b and not from the old holder: 220 - 200
        // = 20 and 120 - 110 = 10.
        EXPECT_EQ(std::count(s.b.log.begin(), s.b.log.end(), "down 20,10"), 1);
    }
}

TEST(Input, AWindowShapeClipsInput) {
    Harness h;
    TForm top;
    top.SetBounds(0, 0, 200, 200);
    TForm child(&top);
    child.SetBounds(0, 0, 200, 200);
    // The child covers its parent completely, so only the shape can let a press through. The disc
    // has radius 100 about (100, 100); the point (2, 2) is about 139 from that centre and so
    // belongs to the parent.
    SetWindowRgn(&child, CreateEllipticRgn(0, 0, 200, 200), true);
    int topPresses = 0, childPresses = 0;
    top.OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++topPresses; };
    child.OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++childPresses; };
    top.Show();
    child.Show();
    h.Click(100, 100); // inside the disc
    h.Click(2, 2);     // in the corner the disc leaves out
    EXPECT_EQ(childPresses, 1);
    EXPECT_EQ(topPresses, 1);
}

TEST(Compose, ChildWindowsShowInsideTheirShapeOverTheParent) {
    Harness h;
    TForm top;
    top.SetBounds(0, 0, 100, 100);
    top.SetColor(clBlue);
    TForm child(&top);
    child.SetBounds(20, 20, 60, 60);
    child.SetColor(clRed);
    // The region is in the child's own coordinates. Moved by the child's (20, 20) it covers 30 to
    // 69 in the parent, as the right and bottom edges are exclusive: 69 is red and 70 is blue
    // again.
    SetWindowRgn(&child, CreateRectRgn(10, 10, 50, 50), true);
    top.Show();
    child.Show();
    TBitmap shot = h.Snapshot(top);
    EXPECT_EQ(shot.Pixel(5, 5), clBlue);
    EXPECT_EQ(shot.Pixel(25, 25), clBlue); // in the child, outside its shape
    EXPECT_EQ(shot.Pixel(30, 30), clRed);
    EXPECT_EQ(shot.Pixel(69, 69), clRed);
    EXPECT_EQ(shot.Pixel(70, 70), clBlue);
    child.Hide();
    EXPECT_EQ(h.Snapshot(top).Pixel(30, 30), clBlue);
}

namespace {

// What the screen shows at (x, y) of window w, worked out pixel by pixel: the topmost visible
// window there, inside its own rectangle and shape and those of its parents.
std::uint32_t ShownAt(const TWinControl& w, int x, int y, std::uint32_t below) {
    if (!w.ClientRect().Contains(x, y) || (w.WindowRgn() && !w.WindowRgn()->Contains(x, y)))
        return below;
    std::uint32_t p = w.Surface().Image().pixel(x, y);
    for (const TControl* c : w.Controls())
        if (c->IsWindowed() && c->Visible())
            p = ShownAt(static_cast<const TWinControl&>(*c), x - c->Left(), y - c->Top(), p);
    return p;
}

} // namespace

// Whatever area is composed, each of its pixels is what the window shows there: black outside
// its shape and beyond it, and every pixel written, whatever the picture held before.
TEST(Compose, EachPixelOfAnAreaIsWhatTheWindowShowsThere) {
    Harness h;
    TForm top;
    top.SetBounds(0, 0, 90, 70);
    TForm shaped(&top), plain(&top), inner(&shaped);
    shaped.SetBounds(30, 10, 50, 50);
    const TPoint triangle[] = {{0, 0}, {49, 10}, {10, 49}};
    SetWindowRgn(&shaped, CreatePolygonRgn(triangle, 3, ALTERNATE), true);
    // Each child inside its parent's shape.
    plain.SetBounds(20, 25, 15, 15);
    inner.SetBounds(4, 4, 8, 8);
    SetWindowRgn(&top, CreateEllipticRgn(0, 0, 90, 70), true);
    for (TForm* f : {&top, &shaped, &plain, &inner}) f->Show();
    h.Snapshot(top);
    std::uint32_t seed = 1;
    for (TForm* f : {&top, &shaped, &plain, &inner}) {
        QImage& surface = f->Surface().Image();
        for (int y = 0; y < surface.height(); ++y)
            for (int x = 0; x < surface.width(); ++x)
                surface.setPixel(x, y, 0xFF000000u | (seed = seed * 1103515245u + 12345u) >> 8);
    }
    // sole: one window's surface shows there as it is, which can be read in place.
    const struct {
        TRect area;
        bool sole;
    } cases[] = {
        {top.ClientRect(), false},
        {Bounds(0, 0, 1, 1), false},
        {Bounds(44, 0, 3, 70), false}, // across all bands
        {Bounds(0, 34, 90, 1), false},
        {Bounds(30, 12, 9, 9), false},
        {Bounds(-5, -5, 20, 15), false},
        {Bounds(18, 30, 30, 4), false},
        {Bounds(80, 60, 30, 30), false},
        {Bounds(100, 100, 4, 4), false}, // beyond the window
        // Inside a child: the plain one (over the shaped one), the shaped one across its
        // child, and that child; and the window itself where no child reaches.
        {Bounds(22, 27, 10, 10), true},
        {Bounds(33, 13, 6, 6), false},
        {Bounds(35, 15, 5, 5), true},
        {Bounds(5, 30, 4, 4), true},
    };
    for (const auto& c : cases) {
        const TRect& area = c.area;
        SCOPED_TRACE(testing::Message() << area.Left << "," << area.Top << " " << area.Width()
                                        << "x" << area.Height());
        QImage out(area.Width(), area.Height(), QImage::Format_RGB32);
        out.fill(0xFF123456u);
        ComposeInto(top, area, out);
        int wrong = 0;
        for (int y = area.Top; y < area.Bottom; ++y)
            for (int x = area.Left; x < area.Right; ++x)
                wrong += out.pixel(x - area.Left, y - area.Top) != ShownAt(top, x, y, 0xFF000000u);
        EXPECT_EQ(wrong, 0);
        const std::optional<TSurfaceRows> sole = SoleSurfaceRows(top, area);
        ASSERT_EQ(sole.has_value(), c.sole);
        if (!sole) continue;
        for (int y = area.Top; y < area.Bottom; ++y)
            for (int x = area.Left; x < area.Right; ++x)
                wrong += sole->first[(y - area.Top) * sole->stride + (x - area.Left)] !=
                         ShownAt(top, x, y, 0xFF000000u);
        EXPECT_EQ(wrong, 0);
    }
}

// A screen set in its frame, each window painted from one palettised picture of its size, as
// every screen starts: each shows its picture, sharing the picture's pixels rather than
// copying them, until something draws on it; the drawing then changes the window's pixels and
// never the picture's.
TEST(Compose, AWindowPaintedFromOnePictureShowsItUntilDrawnOn) {
    Harness h;
    const std::vector<TColor> palette = {clBlack, clRed, clLime, clBlue, clYellow};
    auto stripes = [&](int width, int height, int stripe) {
        return MakeBmp(
            width, height, [=](int x, int y) { return TColor((x / stripe + y) % 5); }, palette);
    };
    TForm frame;
    frame.SetBounds(0, 0, 70, 46);
    TImage framePicture(&frame);
    framePicture.SetBounds(0, 0, 70, 46);
    framePicture.Picture.LoadFromBytes(stripes(70, 46, 3));
    TForm screen(&frame);
    screen.SetBounds(5, 3, 60, 40);
    SetWindowRgn(&screen, CreateEllipticRgn(2, 2, 58, 38), true);
    TImage screenPicture(&screen);
    screenPicture.SetBounds(0, 0, 60, 40);
    screenPicture.Picture.LoadFromBytes(stripes(60, 40, 7));
    frame.Show();
    screen.Show();
    const TBitmap frameWas = framePicture.Picture, screenWas = screenPicture.Picture;
    // What the frame shows at (x, y), a box drawn on the screen aside.
    auto expected = [&](int x, int y) {
        return screen.WindowRgn()->Contains(x - 5, y - 3)
                   ? screenPicture.Picture.Pixel(x - 5, y - 3)
                   : framePicture.Picture.Pixel(x, y);
    };
    auto wrongPixels = [&](const TRect& box, TColor inBox) {
        const TBitmap shot = h.Snapshot(frame);
        int wrong = 0;
        for (int y = 0; y < 46; ++y)
            for (int x = 0; x < 70; ++x)
                wrong += shot.Pixel(x, y) != (box.Contains(x, y) ? inBox : expected(x, y));
        return wrong;
    };
    EXPECT_EQ(wrongPixels({}, clNone), 0);
    EXPECT_EQ(std::as_const(screen).Surface().Image().constBits(),
              std::as_const(screenPicture.Picture).Image().constBits());
    // Composed in part, as a change is, across the frame and the screen's edge.
    const TRect edge{0, 0, 20, 46};
    const TBitmap part = ComposeWindow(frame, edge);
    int wrong = 0;
    for (int y = edge.Top; y < edge.Bottom; ++y)
        for (int x = edge.Left; x < edge.Right; ++x) wrong += part.Pixel(x, y) != expected(x, y);
    EXPECT_EQ(wrong, 0);
    // Whatever hands out a surface's rows as they are hands out what the screen shows.
    const TRect box{20, 15, 40, 25}, boxOnFrame{25, 18, 45, 28};
    if (const std::optional<TSurfaceRows> sole = SoleSurfaceRows(frame, boxOnFrame)) {
        EXPECT_EQ(TColor(sole->first[0] & 0xFFFFFFu), expected(25, 18));
    }

    screen.Canvas().Brush = {clWhite, bsSolid};
    screen.Canvas().FillRect(box);
    EXPECT_EQ(wrongPixels(boxOnFrame, clWhite), 0);
    if (const std::optional<TSurfaceRows> sole = SoleSurfaceRows(frame, boxOnFrame)) {
        EXPECT_EQ(TColor(sole->first[0] & 0xFFFFFFu), clWhite);
    }
    // The pictures are as they were read.
    for (int y = 0; y < 46; ++y)
        for (int x = 0; x < 70; ++x) {
            ASSERT_EQ(framePicture.Picture.Pixel(x, y), frameWas.Pixel(x, y)) << x << "," << y;
            if (x < 60 && y < 40) {
                ASSERT_EQ(screenPicture.Picture.Pixel(x, y), screenWas.Pixel(x, y))
                    << x << "," << y;
            }
        }
    // A picture drawn whole over the drawn window covers the box again.
    screenPicture.Picture.LoadFromBytes(stripes(60, 40, 2));
    screenPicture.PictureChanged();
    EXPECT_EQ(wrongPixels({}, clNone), 0);
}

TEST(Compose, AnImageShowsTheWindowBeneathWhereItsPictureDoesNotReach) {
    // A 40 x 40 image that showed a lime picture of its size gets a blue one of 20 x 20.
    struct Case {
        const char* name;
        bool stretch, center;
        TColor at30, at10; // what the window shows at (30, 30) and at (10, 10)
    } const cases[] = {
        {"at its place", false, false, clRed, clBlue},
        {"centred", false, true, clRed, clBlue},
        {"stretched", true, false, clBlue, clBlue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        TForm form;
        form.SetBounds(0, 0, 60, 60);
        form.SetColor(clRed);
        TImage image(&form);
        image.SetBounds(0, 0, 40, 40);
        image.Stretch = c.stretch;
        image.Center = c.center;
        image.Picture.SetSize(40, 40);
        image.Picture.Canvas().Brush = {clLime, bsSolid};
        image.Picture.Canvas().FillRect(TRect{0, 0, 40, 40});
        form.Show();
        ASSERT_EQ(h.PixelAt(form, 30, 30), clLime);
        image.Picture.SetSize(20, 20);
        image.Picture.Canvas().Brush = {clBlue, bsSolid};
        image.Picture.Canvas().FillRect(TRect{0, 0, 20, 20});
        image.PictureChanged();
        EXPECT_EQ(h.PixelAt(form, 30, 30), c.at30);
        EXPECT_EQ(h.PixelAt(form, 10 + (c.center ? 10 : 0), 10 + (c.center ? 10 : 0)), c.at10);
    }
}

TEST(Compose, ShowBringsAChildInFrontOfItsSiblings) {
    Harness h;
    TForm top;
    top.SetBounds(0, 0, 50, 50);
    TForm first(&top), second(&top);
    first.SetBounds(0, 0, 50, 50);
    first.SetColor(clRed);
    second.SetBounds(0, 0, 50, 50);
    second.SetColor(clLime);
    top.Show();
    first.Show();
    second.Show();
    EXPECT_EQ(h.PixelAt(top, 10, 10), clLime);
    // The first form is already visible, yet showing it again must still raise it. Both cover the
    // same rectangle, so one pixel tells which is in front.
    first.Show();
    EXPECT_EQ(h.PixelAt(top, 10, 10), clRed);
}

namespace {
// A window whose top-left square is a caption: pressing there drags it.
class Draggable : public TForm {
  public:
    // The base class answers first, so that the caption result replaces its answer instead of
    // being overwritten. The hit-test point is in screen coordinates, hence the square is built
    // from Left() and Top() and travels with the window.
    void WndProc(TMessage& m) override {
        TForm::WndProc(m);
        if (m.Msg == WM_NCHITTEST &&
            Bounds(Left(), Top(), 20, 20).Contains(PointParamX(m.LParam), PointParamY(m.LParam)))
            m.Result = HTCAPTION;
    }
};
} // namespace

TEST(Input, PressingTheCaptionAreaDragsTheWindow) {
    Harness h;
    Draggable w;
    w.SetBounds(100, 100, 200, 100);
    int presses = 0;
    w.OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++presses; };
    w.Show();
    h.Press(105, 105);
    h.MoveTo(155, 125);
    h.Release(155, 125);
    // The window moves by as much as the pointer did: 155 - 105 = 50 across and 125 - 105 = 20
    // down.
    EXPECT_EQ(w.Left(), 150);
    EXPECT_EQ(w.Top(), 120);
    // A press on the caption is taken by the drag and never reaches OnMouseDown.
    EXPECT_EQ(presses, 0);
    // The caption square now covers 150 to 169 across and 120 to 139 down, so this point is clear
    // of it.
    h.Click(200, 180); // the client area is an ordinary press
    EXPECT_EQ(presses, 1);
}

TEST(Cursor, TheControlUnderThePointerOrTheScreenOverrideIsShown) {
    Harness h;
    Scene s;
    s.a.SetCursor(crHandPoint);
    h.MoveTo(120, 120);
    EXPECT_EQ(h.ShownCursor(), crHandPoint);
    // Still inside the form, but over neither control.
    h.MoveTo(300, 250);
    EXPECT_EQ(h.ShownCursor(), crArrow);
    // The override must show at once, without the pointer moving.
    Screen->SetCursor(crHourGlass);
    EXPECT_EQ(h.ShownCursor(), crHourGlass);
    Screen->SetCursor(crDefault);
}

TEST(Keyboard, KeysGoToTheActiveForm) {
    Harness h;
    TForm a, b;
    a.SetBounds(0, 0, 50, 50);
    b.SetBounds(100, 0, 50, 50);
    std::vector<std::string> got;
    a.OnKeyDown = [&](TObject*, unsigned& k, TShiftState) {
        got.push_back("a" + std::to_string(k));
    };
    b.OnKeyDown = [&](TObject*, unsigned& k, TShiftState) {
        got.push_back("b" + std::to_string(k));
    };
    a.Show();
    b.Show();
    // The form shown last is active, so b gets this key; VK_F12 is 123. The click then lands on a
    // and activates it.
    h.Key(VK_F12);
    h.Click(10, 10);
    h.Key(VK_F12, ssShift);
    EXPECT_EQ(got, (std::vector<std::string>{"b123", "a123"}));
}

TEST(Keyboard, WhenAModalWindowClosesTheKeysGoBackToTheWindowBelow) {
    // Closed by its default button's key, by a click on a button, by the program.
    for (int how = 0; how < 3; ++how) {
        Harness h;
        TForm main, dialog;
        main.SetBounds(0, 0, 200, 200);
        dialog.SetBounds(300, 300, 100, 60);
        TButton ok(&dialog);
        ok.SetBounds(10, 10, 75, 25);
        ok.Default = true;
        ok.ModalResult = mrOk;
        std::vector<unsigned> got;
        main.OnKeyDown = [&](TObject*, unsigned& k, TShiftState) { got.push_back(k); };
        main.Show();
        // This has to be set up beforehand, since ShowModal does not return until the dialog is
        // closed; the callback closes it from within.
        h.WhenIdle([&] {
            if (how == 0) h.Key(VK_RETURN);
            // The button covers 310 to 384 across and 310 to 334 down on the screen.
            if (how == 1) h.Click(320, 320);
            if (how == 2) dialog.SetModalResult(mrNo);
        });
        dialog.ShowModal();
        h.Key(VK_F12);
        // Exactly one key is expected, so the Return that closed the dialog must not reach the
        // main form either.
        EXPECT_EQ(got, std::vector<unsigned>{VK_F12}) << how;
    }
}

TEST(Keyboard, KeysFromAWindowGoToItsForm) {
    Harness h;
    TForm a, b;
    a.SetBounds(0, 0, 50, 50);
    b.SetBounds(100, 0, 50, 50);
    std::vector<std::string> got;
    a.OnKeyDown = [&](TObject*, unsigned&, TShiftState) { got.push_back("a"); };
    b.OnKeyDown = [&](TObject*, unsigned&, TShiftState) { got.push_back("b"); };
    a.Show();
    b.Show();
    // The window system gives the keyboard to a, which the user activated without a click
    // (by the window switcher, say).
    TInputEvent e{TInputEvent::KeyDown};
    e.key = VK_F12;
    // Showing b last made it the active form, so only the window named in the event can bring the
    // key to a.
    e.window = &a;
    Application->PostInput(e);
    h.Dispatch();
    // The second key shows that a has become the active form, not merely the receiver of one
    // event.
    h.Key(VK_F12);
    EXPECT_EQ(got, (std::vector<std::string>{"a", "a"}));
}

namespace {
// The factory makes views without arguments, so the log is reached through a static pointer, which
// must be set before the first Place.
struct FakeView : INativeView {
    static inline std::vector<std::string>* log = nullptr;
    void Attach(void*) override {}
    void Place(const TRect& r, bool showing) override {
        log->push_back(std::to_string(r.Left) + "," + std::to_string(r.Top) + " " +
                       std::to_string(r.Width()) + "x" + std::to_string(r.Height()) +
                       (showing ? " shown" : " hidden"));
    }
};
} // namespace

TEST(NativeControl, AnUnknownClassCannotBeCreated) {
    Harness h;
    TForm form;
    EXPECT_THROW(TNativeControl(&form, "{00000000-0000-0000-0000-000000000000}"), EOleError);
    // A factory that throws its own kind of exception must look to the caller like an unknown
    // class: both raise EOleError.
    RegisterNativeViewClass(
        "{FAILS}", []() -> std::unique_ptr<INativeView> { throw std::runtime_error("no engine"); });
    EXPECT_THROW(TNativeControl(&form, "{FAILS}"), EOleError);
    RegisterNativeViewClass("{FAILS}", nullptr);
}

TEST(NativeControl, TheHostIsToldWhereTheViewLiesAfterEachDispatch) {
    Harness h;
    // Declared before the forms and the view, so it is still there if the view is placed while
    // they are torn down.
    std::vector<std::string> log;
    FakeView::log = &log;
    RegisterNativeViewClass("{VIEW}", [] { return std::make_unique<FakeView>(); });
    TForm top;
    top.SetBounds(100, 100, 300, 200);
    TForm screen(&top);
    screen.SetBounds(10, 20, 200, 150);
    TNativeControl view(&screen, "{VIEW}");
    view.SetBounds(5, 6, 50, 40);
    top.Show();
    screen.Show();
    h.Dispatch();
    // The place is relative to the top window, adding up the nested offsets: 10 + 5 = 15 and 20 +
    // 6 = 26. The top window's own (100, 100) is left out.
    EXPECT_EQ(log.back(), "15,26 50x40 shown");
    // Only the parent form is hidden; the view must be reported hidden with it, at an unchanged
    // place.
    screen.Hide();
    h.Dispatch();
    EXPECT_EQ(log.back(), "15,26 50x40 hidden");
    RegisterNativeViewClass("{VIEW}", nullptr);
}
