#pragma once
// Forms, the application object with its message loop, the screen, and timers.
#include "Controls.h"

#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

enum TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow };
enum TPosition { poDesigned, poScreenCenter };
enum TCloseAction { caNone, caHide, caFree, caMinimize };

using TModalResult = int;
constexpr TModalResult mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5,
                       mrYes = 6, mrNo = 7;

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;

class TForm : public TWinControl {
  public:
    explicit TForm(TWinControl* parent = nullptr);
    ~TForm() override;

    AnsiString Caption;
    // The text the form's picture says to a screen reader, when it says one (a question on
    // the picture).
    AnsiString AccessibleText;
    TBorderStyle BorderStyle = bsSizeable;
    TPosition Position = poDesigned;
    bool Scaled = true;
    TFont Font;

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnPaint;
    TCloseEvent OnClose;

    // Shows the form and brings it in front of its siblings.
    void Show();
    void Hide() { SetVisible(false); }
    // Asks the form to close: OnClose decides; closing the main form ends the program.
    void Close();
    // Shows the form and dispatches messages until ModalResult is set; returns it.
    TModalResult ShowModal();
    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult r) { modalResult_ = r; }
    bool Modal() const { return modal_; }

    // The creation step: runs every control's end-of-loading step, then OnCreate.
    void AfterConstruction();
    // The destruction step, while the whole form still exists: OnDestroy, once, for a form
    // whose creation step ran. The application runs it before it frees a form; the
    // destructor runs it when nobody did. A form whose constructor failed never runs it:
    // what its handler would use is gone, or was never made.
    void BeforeDestruction();

    void WndProc(TMessage& message) override;
    // OnKeyDown first; then Return and Escape go to the controls that take them.
    void KeyDown(unsigned& key, TShiftState shift) override;
    // A form inside another is a window of its own to a screen reader, named, with what its
    // picture says first and then its controls.
    void DescribeAccessible(std::vector<TAccessible>& nodes) const override;
    // What a top-level form holds, for the window that shows it.
    void DescribeContents(std::vector<TAccessible>& nodes) const;
    void DoShow() override;
    void DoHide() override;

  protected:
    void PaintWindow(const TRect& area) override;

  private:
    bool constructed_ = false;
    void Guarded(const TNotifyEvent& handler);
    TModalResult modalResult_ = mrNone;
    bool modal_ = false;
};

// A timer ticking on the message loop. Interval 0 never fires; enabling it, or changing
// its interval, starts the count again.
class TTimer : public TObject {
  public:
    TTimer();
    ~TTimer() override;
    TTimer(const TTimer&) = delete;
    TTimer& operator=(const TTimer&) = delete;

    int Interval() const { return interval_; }
    void SetInterval(int ms);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    TNotifyEvent OnTimer;

    // When the next tick is due, if the timer is running.
    std::optional<std::uint64_t> Due() const;

  private:
    friend class TApplication;
    void Restart();
    int interval_ = 1000;
    bool enabled_ = true;
    std::uint64_t due_ = 0;
};

// What the host posts to the application: input as it happens on the screen.
struct TInputEvent {
    enum Kind { MouseDown, MouseUp, MouseMove, KeyDown, PointerLeft, DisplayChange, Moved } kind;
    // Screen coordinates in the program's own reckoning: the window's Left and Top plus the
    // point inside it. Moved: the window's new Left and Top.
    int x = 0, y = 0;
    TMouseButton button = mbLeft;
    TShiftState shift = 0;
    unsigned key = 0;
    // The top-level window the event came to, if known: pointer input then goes into it.
    TWinControl* window = nullptr;
    // Where the pointer is on the desktop, when the window system says (window drags).
    std::optional<TPoint> pointer = std::nullopt;
};

// Shows the top-level windows and brings the outside world in: the Qt presenter in the
// program, the headless harness in tests.
class IHost {
  public:
    virtual ~IHost() = default;
    // Collects pending outside events without blocking.
    virtual void Pump() = 0;
    // Blocks until an outside event arrives or the deadline (clock milliseconds) passes.
    virtual void WaitForWork(std::optional<std::uint64_t> deadline) = 0;
    // The same for a wait with no end of its own (a modal window, the main loop): the
    // program waits for the user, with nothing to do before the next timer, if one is due.
    virtual void WaitForInput(std::optional<std::uint64_t> timerDue) { WaitForWork(timerDue); }
    // Shows what was drawn since the last call.
    virtual void Present() = 0;
    // A top-level window was shown, hidden, moved, resized, reshaped or restacked.
    virtual void WindowChanged(TWinControl& topLevel) = 0;
    virtual void WindowDestroyed(TWinControl& topLevel) = 0;
    virtual int ScreenWidth() = 0;
    virtual int ScreenHeight() = 0;
    virtual TPoint CursorPos() = 0;
    // Hands a drag of the window by its caption area to the window manager; false when
    // there is none to take it, and the program moves the window itself.
    virtual bool BeginWindowDrag(TWinControl& topLevel) {
        (void)topLevel;
        return false;
    }
    // The cursor to show now (the screen's override or the one under the pointer).
    virtual void ShowCursor(TCursor cursor) = 0;
};

// The system's host (System.h).
IHost& Host();

class TScreen {
  public:
    int Width() const;
    int Height() const;
    // A cursor for the whole program; crDefault lets each control show its own.
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor cursor);
    TForm* ActiveForm() const { return activeForm_; }

  private:
    friend class TApplication;
    friend class TForm;
    TCursor cursor_ = crDefault;
    TForm* activeForm_ = nullptr;
};

class TApplication : public TObject {
  public:
    TApplication();
    ~TApplication() override;

    AnsiString Title;
    TForm* MainForm() const { return mainForm_; }
    // Sees each key before the form it goes to: true when it took the key, which the form
    // then never sees. The program's keyboard moves through the screens' buttons here.
    std::function<bool(TForm& target, unsigned key, TShiftState shift)> OnKeyPreview;
    // Called with every exception that reaches the loop; the default shows it in a box.
    std::function<void(const std::exception&)> OnException;

    // Creates a form owned by the application; the first becomes the main form.
    template <class T> T* CreateForm(T*& ref) {
        auto form = std::make_unique<T>();
        ref = form.get();
        AdoptForm(std::move(form));
        ref->AfterConstruction();
        return ref;
    }
    void AdoptForm(std::unique_ptr<TForm> form);
    // Frees the application's forms, last created first.
    void DestroyForms();

    // Shows the main form and dispatches messages until Terminate.
    void Run();
    void Terminate() { terminated_ = true; }
    bool Terminated() const { return terminated_; }
    // Dispatches everything pending: posted and input messages, then paints, then one tick
    // of each due timer (and what those ticks posted). Never blocks; re-entrant.
    void ProcessMessages();
    // Blocks until there is work or the deadline passes (also the next timer's due time).
    void WaitForWork(std::optional<std::uint64_t> deadline);
    void HandleException(const std::exception& e);

    // Posts a message; a null window is the application's own window (WM_CLOSE there
    // closes the main form).
    void PostMessage(TWinControl* window, unsigned msg, std::intptr_t wparam = 0,
                     std::intptr_t lparam = 0);
    void PostInput(const TInputEvent& event);
    // Runs the function from the queue, as a posted message would.
    void Post(std::function<void()> fn);
    // Runs the function when the program has nothing else to do: no message, input, paint or
    // timer waiting, and the window system's events just taken. One such function a turn of
    // the loop, in the order posted: long work done in short steps never keeps input or a
    // timer waiting longer than one step.
    void PostIdle(std::function<void()> fn);
    bool HasPendingWork() const;

    int MessageBox(const AnsiString& text, const AnsiString& caption, unsigned flags);

    // The top-level windows, bottom first.
    const std::vector<TWinControl*>& TopLevels() const { return topLevels_; }
    // Where input goes: the control under a screen point, and the point in its coordinates.
    // Only top-level windows from "within" are looked at, when given.
    TControl* ControlAt(int screenX, int screenY, TPoint* local = nullptr,
                        TWinControl* within = nullptr);
    TControl* CaptureControl() const { return capture_; }
    // The cursor the pointer shows now.
    TCursor CurrentCursor();
    void UpdateCursor();

    // Bookkeeping called by the window tree.
    void RegisterTopLevel(TWinControl* w);
    void UnregisterTopLevel(TWinControl* w);
    void RaiseTopLevel(TWinControl* w);
    void ControlHidden(TControl* c);
    void ControlDestroyed(TControl* c);
    void RegisterTimer(TTimer* t);
    void UnregisterTimer(TTimer* t);
    void NeedsPaint() { paintPending_ = true; }
    // The visible top-level form nearest the top, other than the one given.
    TForm* TopmostForm(const TForm* except = nullptr) const;
    void PushModal(TForm* f) { modalStack_.push_back(f); }
    void PopModal(TForm* f);
    TForm* TopModal() const { return modalStack_.empty() ? nullptr : modalStack_.back(); }

  private:
    struct Posted {
        TWinControl* window;
        TMessage message;
        std::function<void()> fn;
        std::optional<TInputEvent> input;
    };
    bool DispatchOne();
    // Runs the first idle function when nothing else waits.
    void RunIdleStep();
    void DispatchInput(const TInputEvent& e);
    void MouseInput(const TInputEvent& e);
    void PaintPass();
    void PaintTree(TWinControl* w);
    void TimerPass();
    std::optional<std::uint64_t> NextTimerDue() const;
    // Posted work, a paint or an idle step waiting (timers aside).
    bool HasQueuedWork() const;
    void TrackHover(TControl* now);
    bool InputAllowed(TControl* c) const;

    std::vector<std::unique_ptr<TForm>> forms_;
    TForm* mainForm_ = nullptr;
    bool terminated_ = false;
    std::deque<Posted> queue_;
    std::deque<std::function<void()>> idle_;
    std::vector<TWinControl*> topLevels_;
    std::vector<TWinControl*> paintStack_; // the windows the paint passes under way go on to
    std::vector<TTimer*> timers_;
    // The timers a pass found due, kept for the next pass's use (see TimerPass).
    std::vector<std::pair<std::uint64_t, TTimer*>> dueTimers_;
    // NextTimerDue's list, kept from one call to the next: it is asked at every wait.
    mutable std::vector<std::pair<std::uint64_t, std::uint64_t>> ticks_;
    std::vector<TForm*> modalStack_;
    bool paintPending_ = false;

    TControl* capture_ = nullptr;
    // The buttons pressed and not yet released (ssLeft, ssRight, ssMiddle).
    unsigned heldButtons_ = 0;
    TControl* hover_ = nullptr;
    // A drag of a window by its caption area (HTCAPTION).
    TWinControl* dragWindow_ = nullptr;
    TPoint dragStart_, dragOrigin_;
    // The last press, for telling double clicks.
    std::uint64_t lastPressTime_ = 0;
    TPoint lastPressPos_;
    TControl* lastPressControl_ = nullptr;
    bool lastPressWasDouble_ = false;
};

extern TApplication* Application;
extern TScreen* Screen;

// Makes the global application and screen objects (once).
void InitApplication();
// Frees the application with its forms and timers and makes a new one (tests).
void ResetApplication();
