/*
 * Runs the program for a test on a virtual clock, with input sent by hand. Each input method ends
 * in Send, which posts one event and handles the queue before it returns, so a test can check the
 * result at once. Time moves where the program waits: WaitForWork runs a step set by At, advances
 * the clock to the deadline, or runs an idle step. The pointer and held buttons are remembered
 * between calls, so later events agree with earlier ones.
 */
#include "Harness.h"

#include "Compose.h"
#include "NativeControl.h"

#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <cstring>
#include <stdexcept>

void EnsureGuiForTests() {
    // One application serves the whole process, made by the first call and never deleted. Qt keeps
    // references to argc and argv, hence the statics, and reads the platform name during
    // construction, so it is set before.
    if (QGuiApplication::instance()) return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "kyrel-test";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
}

int FakeDialogs::MessageBox(const AnsiString& text, const AnsiString& caption, unsigned flags) {
    shown.push_back({text, caption, flags});
    if (whileShown) {
        // Moved out and cleared before the call, so a box opened by the hook does not run it
        // again. Answers are read afterwards, so the hook can still queue one.
        auto fn = std::move(whileShown);
        whileShown = nullptr;
        fn();
    }
    if (answers.empty()) return IDCANCEL;
    int answer = answers.front();
    answers.pop_front();
    return answer;
}

Harness::Harness(std::uint64_t startMs) : clock_(startMs), names_(System().Namespace()) {
    EnsureGuiForTests();
    previous_ = InstallSystem(this);
    ResetApplication();
    views_.Register();
}

Harness::~Harness() {
    // Forms and application go while this system is still installed; only then does the previous
    // one return. Nested harnesses must therefore end in reverse order.
    if (Application) Application->DestroyForms();
    ResetApplication();
    InstallSystem(previous_);
}

void Harness::SetScreenSize(int width, int height) {
    screenW_ = width;
    screenH_ = height;
    TInputEvent e{TInputEvent::DisplayChange};
    e.x = width;
    e.y = height;
    Send(e);
}

void Harness::Send(const TInputEvent& e) {
    Application->PostInput(e);
    Application->ProcessMessages();
}

void Harness::MoveTo(int x, int y, TShiftState shift) {
    pointer_ = {x, y};
    TInputEvent e{TInputEvent::MouseMove};
    e.x = x;
    e.y = y;
    // Held buttons are merged in, so a move between Press and Release arrives as a drag.
    e.shift = shift | buttons_;
    Send(e);
}

void Harness::Press(int x, int y, TMouseButton button, TShiftState shift) {
    if (pointer_.X != x || pointer_.Y != y) MoveTo(x, y);
    // Set before the event is built: a press reports its own button as down, while Release clears
    // it first and reports only those still held.
    buttons_ |= button == mbLeft ? ssLeft : button == mbRight ? ssRight : ssMiddle;
    TInputEvent e{TInputEvent::MouseDown};
    e.x = x;
    e.y = y;
    e.button = button;
    e.shift = shift | buttons_;
    Send(e);
}

void Harness::Release(int x, int y, TMouseButton button, TShiftState shift) {
    if (pointer_.X != x || pointer_.Y != y) MoveTo(x, y);
    buttons_ &= ~(button == mbLeft ? ssLeft : button == mbRight ? ssRight : ssMiddle);
    TInputEvent e{TInputEvent::MouseUp};
    e.x = x;
    e.y = y;
    e.button = button;
    e.shift = shift | buttons_;
    Send(e);
}

void Harness::Click(int x, int y, TMouseButton button) {
    Press(x, y, button);
    Release(x, y, button);
}

void Harness::DoubleClick(int x, int y) {
    // No special event marks the pair: two full clicks go out with no Advance between them.
    Click(x, y);
    Click(x, y);
}

void Harness::Key(unsigned vk, TShiftState shift) {
    TInputEvent e{TInputEvent::KeyDown};
    e.key = vk;
    e.shift = shift;
    Send(e);
}

void Harness::PointerLeft() {
    // A position off the screen makes the next Press at a real point send a move first.
    pointer_ = {-1, -1};
    Send(TInputEvent{TInputEvent::PointerLeft});
}

TPoint Harness::ScreenPoint(const TControl& control, int x, int y) const {
    return control.ClientToScreen({x, y});
}

void Harness::Present() {
    for (TWinControl* top : Application->TopLevels()) {
        SyncNativeViews(*top, nullptr);
        auto kept = kept_.find(top);
        // Windows not given to KeepPresented are skipped before their damage is taken, so it stays
        // with them.
        if (kept == kept_.end()) continue;
        Kept& k = kept->second;
        QImage& picture = k.picture.Image();
        if (picture.width() != top->Width() || picture.height() != top->Height()) {
            // A window that changes size is damaged whole.
            k.picture.SetSize(top->Width(), top->Height());
            picture.fill(Qt::black);
        }
        top->TakeDamage(k.last);
        for (const TRect& r : k.last) {
            // As the presenter does: black where no window shows, then the composition.
            const TRect area = IntersectRect(r, top->ClientRect());
            if (area.IsEmpty()) continue;
            TBitmap part = ComposeWindow(*top, area);
            for (int y = 0; y < area.Height(); ++y)
                std::memcpy(picture.scanLine(area.Top + y) + area.Left * 4,
                            part.Image().constScanLine(y), std::size_t(area.Width()) * 4);
        }
    }
}

void Harness::KeepPresented(TWinControl& top) {
    // What the window shows now is on the screen already.
    Application->ProcessMessages();
    Kept& k = kept_[&top];
    const TBitmap whole = ComposeWindow(top, top.ClientRect());
    k.picture.Assign(&whole);
    // Damage up to now is taken and dropped, so the next Present copies only later changes.
    top.TakeDamage(k.last);
    k.last.clear();
}

void Harness::Dispatch() {
    Application->ProcessMessages();
}

void Harness::Advance(std::uint64_t ms) {
    // The target is fixed first because a wait may end early: from 1000, Advance(500) with a step
    // at 1200 stops there, handles messages, then goes on to 1500.
    std::uint64_t target = clock_.NowMs() + ms;
    Application->ProcessMessages();
    while (clock_.NowMs() < target) {
        Application->WaitForWork(target);
        Application->ProcessMessages();
    }
}

void Harness::At(std::uint64_t ms, std::function<void()> fn) {
    // The time is a reading of the virtual clock, not a delay. Steps with equal times keep the
    // order they were added in.
    timed_.emplace_back(ms, std::move(fn));
    std::stable_sort(timed_.begin(), timed_.end(),
                     [](auto& a, auto& b) { return a.first < b.first; });
}

void Harness::WaitForWork(std::optional<std::uint64_t> deadline) {
    if (!timed_.empty() && (!deadline || timed_.front().first <= *deadline)) {
        auto [when, fn] = std::move(timed_.front());
        // Removed before it runs, since the step may call At and change the list. A step due
        // exactly at the deadline goes before it.
        timed_.erase(timed_.begin());
        clock_.AdvanceTo(when);
        fn();
        return;
    }
    if (deadline) {
        clock_.AdvanceTo(*deadline);
        return;
    }
    if (!idle_.empty()) {
        auto fn = std::move(idle_.front());
        idle_.pop_front();
        fn();
        return;
    }
    // With no step, deadline or idle answer left nothing could end the wait, so the test fails
    // instead of hanging.
    throw std::logic_error("the program waits for input that the test never sends");
}

void Harness::WaitForInput(std::optional<std::uint64_t> timerDue) {
    // The program waits for the user while its timers run (a modal window over a screen
    // that blinks): the idle answer comes before the timers' time passes, or it never would.
    if (!idle_.empty() && timerDue && (timed_.empty() || timed_.front().first > *timerDue)) {
        auto fn = std::move(idle_.front());
        idle_.pop_front();
        fn();
        return;
    }
    WaitForWork(timerDue);
}

TBitmap Harness::Snapshot(TWinControl& top) {
    // Pending messages are handled first, so the picture includes their effects. Damage and the
    // kept picture are not touched here.
    Application->ProcessMessages();
    return ComposeWindow(top, top.ClientRect());
}

TColor Harness::PixelAt(TWinControl& top, int x, int y) {
    return Snapshot(top).Pixel(x, y);
}
