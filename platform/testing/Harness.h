#pragma once
// The headless system for tests: a virtual clock, a screen of a size the test sets, input
// sent through the same routing as real input, scripted message-box answers, fakes of the
// shell, sound and registry, and the composed pixels of any top-level window. Made, it is
// the installed system and the application is new; gone, the system before it is back.
#include "Clock.h"
#include "Dialogs.h"
#include "FakeNativeViews.h"
#include "FakeRegistry.h"
#include "FakeShell.h"
#include "FakeSound.h"
#include "Forms.h"
#include "NativeControl.h"
#include "System.h"
#include "WinPath.h"

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

class FakeDialogs final : public IDialogs {
  public:
    struct Shown {
        AnsiString text, caption;
        unsigned flags;
    };
    std::vector<Shown> shown;
    // Answers given in order; IDCANCEL once they run out.
    std::deque<int> answers;
    // Runs while the box is up, as a person would act then (optional).
    std::function<void()> whileShown;
    int MessageBox(const AnsiString& text, const AnsiString& caption, unsigned flags) override;
};

class Harness final : public ISystem, public IHost {
  public:
    // Starts a fresh application on a virtual clock at the given time. The Windows namespace
    // starts as the system before it had it.
    explicit Harness(std::uint64_t startMs = 1'000'000);
    ~Harness() override;
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // ISystem, with the fakes as they are.
    IClock& Clock() override { return clock_; }
    IHost& Host() override { return *this; }
    FakeDialogs& Dialogs() override { return dialogs_; }
    FakeShell& Shell() override { return shell_; }
    FakeSound& Sound() override { return sound_; }
    FakeRegistry& Registry() override { return registry_; }
    TNamespace& Namespace() override { return names_; }
    TNativeClasses& NativeClasses() override { return classes_; }

    // The browser and movie components made so far and alive (fakes, registered at start).
    FakeNativeViews& Views() { return views_; }

    VirtualClock& Time() { return clock_; }
    std::uint64_t Now() const { return clock_.NowMs(); }

    // Changes the screen size and tells the windows, as a change of display mode does.
    void SetScreenSize(int width, int height);

    // Input at screen coordinates, dispatched at once.
    void MoveTo(int x, int y, TShiftState shift = 0);
    void Press(int x, int y, TMouseButton button = mbLeft, TShiftState shift = 0);
    void Release(int x, int y, TMouseButton button = mbLeft, TShiftState shift = 0);
    void Click(int x, int y, TMouseButton button = mbLeft);
    void DoubleClick(int x, int y);
    void Key(unsigned vk, TShiftState shift = 0);
    void PointerLeft();
    // The same at a point of a control, in its client coordinates.
    TPoint ScreenPoint(const TControl& control, int x, int y) const;

    // Dispatches what is pending without letting time pass.
    void Dispatch();
    // Lets ms of virtual time pass, dispatching timers and paints as they fall due.
    void Advance(std::uint64_t ms);
    // Runs fn the next time the program waits with nothing to do (a modal window, a
    // message box): the way a test answers a window that blocks the caller.
    void WhenIdle(std::function<void()> fn) { idle_.push_back(std::move(fn)); }
    // Runs fn once the virtual clock reaches the time (while the program waits).
    void At(std::uint64_t ms, std::function<void()> fn);

    // The window as the screen shows it: its surface with its child windows composed.
    TBitmap Snapshot(TWinControl& top);
    TColor PixelAt(TWinControl& top, int x, int y);
    // From now on each present of the window copies only its damaged rectangles into a
    // picture kept here, as a screen that takes only what changed would show it.
    void KeepPresented(TWinControl& top);
    // That picture, and the rectangles the last present copied (empty when none changed).
    const TBitmap& Presented(TWinControl& top) { return kept_.at(&top).picture; }
    const std::vector<TRect>& LastPresented(TWinControl& top) { return kept_.at(&top).last; }
    // The cursor the host was last asked to show.
    TCursor ShownCursor() const { return cursor_; }

    // IHost
    void Pump() override {}
    void WaitForWork(std::optional<std::uint64_t> deadline) override;
    void WaitForInput(std::optional<std::uint64_t> timerDue) override;
    void Present() override;
    void WindowChanged(TWinControl&) override {}
    void WindowDestroyed(TWinControl& top) override { kept_.erase(&top); }
    int ScreenWidth() override { return screenW_; }
    int ScreenHeight() override { return screenH_; }
    TPoint CursorPos() override { return pointer_; }
    void ShowCursor(TCursor cursor) override { cursor_ = cursor; }

  private:
    void Send(const TInputEvent& e);
    VirtualClock clock_;
    FakeDialogs dialogs_;
    FakeShell shell_;
    FakeSound sound_;
    FakeRegistry registry_;
    TNamespace names_;
    TNativeClasses classes_;
    FakeNativeViews views_;
    ISystem* previous_ = nullptr;
    int screenW_ = 1024, screenH_ = 768;
    TPoint pointer_{-1, -1};
    TShiftState buttons_ = 0;
    TCursor cursor_ = crDefault;
    std::deque<std::function<void()>> idle_;
    std::vector<std::pair<std::uint64_t, std::function<void()>>> timed_;
    struct Kept {
        TBitmap picture;
        std::vector<TRect> last;
    };
    std::map<const TWinControl*, Kept> kept_;
};

// Makes sure a Qt GUI application object exists (offscreen) for fonts and pictures.
void EnsureGuiForTests();
