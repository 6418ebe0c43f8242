#include "Forms.h"

#include "Clock.h"
#include "Dialogs.h"
#include "System.h"

#include <algorithm>
#include <stdexcept>

TApplication* Application = nullptr;
TScreen* Screen = nullptr;

namespace {

std::unique_ptr<TApplication> theApplication;
std::unique_ptr<TScreen> theScreen;

// Double clicks: the second press within this time and distance of the first.
constexpr std::uint64_t kDoubleClickMs = 500;
constexpr int kDoubleClickSlop = 2;

unsigned ButtonBit(TMouseButton b) {
    return b == mbLeft ? ssLeft : b == mbRight ? ssRight : ssMiddle;
}

} // namespace

IHost& Host() {
    return System().Host();
}

IDialogs& DialogsService() {
    return System().Dialogs();
}

void InitApplication() {
    if (!theScreen) theScreen = std::make_unique<TScreen>();
    Screen = theScreen.get();
    if (!theApplication) theApplication = std::make_unique<TApplication>();
    Application = theApplication.get();
}

void ResetApplication() {
    if (theApplication) theApplication->DestroyForms();
    theApplication.reset();
    theScreen.reset();
    Application = nullptr;
    Screen = nullptr;
    InitApplication();
}

// ---------------------------------------------------------------- TForm

TForm::TForm(TWinControl* parent) : TWinControl(parent) {
    visible_ = false;
}

TForm::~TForm() {
    BeforeDestruction();
    if (Screen && Screen->activeForm_ == this) Screen->activeForm_ = nullptr;
    if (Application) Application->PopModal(this);
}

void TForm::AfterConstruction() {
    constructed_ = true;
    std::function<void(TControl*)> load = [&](TControl* c) {
        if (c->IsWindowed())
            for (TControl* child : static_cast<TWinControl*>(c)->Controls()) load(child);
        c->Loaded();
    };
    for (TControl* child : children_) load(child);
    Loaded();
    // As with every form event, an error in the creation handler is shown and the
    // program goes on with the form as far as it got.
    Guarded(OnCreate);
}

void TForm::BeforeDestruction() {
    TNotifyEvent destroy = std::move(OnDestroy);
    OnDestroy = nullptr;
    if (constructed_) Guarded(destroy);
}

void TForm::Guarded(const TNotifyEvent& handler) {
    if (!handler) return;
    try {
        handler(this);
    } catch (const std::exception& e) {
        if (Application)
            Application->HandleException(e);
        else
            throw;
    }
}

void TForm::Show() {
    if (!parent_ && Position == poScreenCenter)
        SetBounds((Screen->Width() - width_) / 2, (Screen->Height() - height_) / 2, width_,
                  height_);
    SetVisible(true);
    BringToFront();
    if (!parent_ && Screen) Screen->activeForm_ = this;
}

void TForm::DoShow() {
    Guarded(OnShow);
}

void TForm::DoHide() {
    Guarded(OnHide);
    // The keyboard goes back to the window below, as the system activates it when the
    // active window disappears.
    if (!parent_ && Screen && Screen->activeForm_ == this)
        Screen->activeForm_ = Application ? Application->TopmostForm(this) : nullptr;
}

void TForm::Close() {
    if (modal_) {
        modalResult_ = mrCancel;
        return;
    }
    TCloseAction action = caHide;
    if (OnClose) OnClose(this, action);
    if (action == caNone) return;
    if (Application && Application->MainForm() == this)
        Application->Terminate();
    else if (action == caHide || action == caFree)
        Hide();
}

TModalResult TForm::ShowModal() {
    modal_ = true;
    modalResult_ = mrNone;
    Application->PushModal(this);
    Show();
    for (;;) {
        Application->ProcessMessages();
        if (Application->Terminated() && !modalResult_) modalResult_ = mrCancel;
        if (modalResult_ != mrNone) {
            TCloseAction action = caHide;
            if (OnClose) OnClose(this, action);
            if (action != caNone) break;
            modalResult_ = mrNone;
        }
        Application->WaitForWork(std::nullopt);
    }
    Application->PopModal(this);
    Hide();
    modal_ = false;
    return modalResult_;
}

void TForm::WndProc(TMessage& message) {
    if (message.Msg == WM_CLOSE) {
        Close();
        return;
    }
    TWinControl::WndProc(message);
}

void TForm::KeyDown(unsigned& key, TShiftState shift) {
    TWinControl::KeyDown(key, shift);
    if (key != VK_RETURN && key != VK_ESCAPE) return;
    std::function<bool(TWinControl*)> offer = [&](TWinControl* w) {
        for (TControl* c : w->Controls()) {
            if (!c->Visible() || !c->Enabled()) continue;
            if (c->DialogKey(key)) return true;
            if (c->IsWindowed() && offer(static_cast<TWinControl*>(c))) return true;
        }
        return false;
    };
    if (offer(this)) key = 0;
}

void TForm::DescribeContents(std::vector<TAccessible>& nodes) const {
    if (!AccessibleText.empty()) {
        TAccessible text;
        text.role = TAccessible::Label;
        text.name = text.value = AccessibleText;
        text.bounds = Bounds(OriginInTopLevel().X, OriginInTopLevel().Y, Width(), Height());
        nodes.push_back(std::move(text));
    }
    TWinControl::DescribeAccessible(nodes);
}

void TForm::DescribeAccessible(std::vector<TAccessible>& nodes) const {
    // A screen wholly covered is not seen: the one in front is the window.
    if (const TWinControl* front = CoveringChild()) return front->DescribeAccessible(nodes);
    TAccessible window;
    window.role = TAccessible::Window;
    window.name = AccessibleName.empty() ? Caption : AccessibleName;
    window.bounds = Bounds(OriginInTopLevel().X, OriginInTopLevel().Y, Width(), Height());
    DescribeContents(window.children);
    nodes.push_back(std::move(window));
}

void TForm::PaintWindow(const TRect& area) {
    (void)area;
    if (OnPaint) OnPaint(this);
}

// ---------------------------------------------------------------- TTimer

TTimer::TTimer() {
    if (Application) Application->RegisterTimer(this);
    Restart();
}

TTimer::~TTimer() {
    if (Application) Application->UnregisterTimer(this);
}

void TTimer::SetInterval(int ms) {
    if (ms == interval_) return;
    interval_ = ms;
    Restart();
}

void TTimer::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    Restart();
}

void TTimer::Restart() {
    due_ = Clock().NowMs() + static_cast<std::uint64_t>(std::max(0, interval_));
}

std::optional<std::uint64_t> TTimer::Due() const {
    if (!enabled_ || interval_ <= 0 || !OnTimer) return std::nullopt;
    return due_;
}

// ---------------------------------------------------------------- TScreen

int TScreen::Width() const {
    return Host().ScreenWidth();
}
int TScreen::Height() const {
    return Host().ScreenHeight();
}

void TScreen::SetCursor(TCursor cursor) {
    cursor_ = cursor;
    if (Application) Application->UpdateCursor();
}

// ---------------------------------------------------------------- TApplication

TApplication::TApplication() = default;

TApplication::~TApplication() {
    DestroyForms();
}

void TApplication::AdoptForm(std::unique_ptr<TForm> form) {
    if (!mainForm_) mainForm_ = form.get();
    forms_.push_back(std::move(form));
}

void TApplication::DestroyForms() {
    while (!forms_.empty()) {
        auto form = std::move(forms_.back());
        forms_.pop_back();
        if (form.get() == mainForm_) mainForm_ = nullptr;
        // Its destroy handler sees the form whole: the derived form's parts are gone by the
        // time the base destructor runs.
        form->BeforeDestruction();
        form.reset();
    }
    mainForm_ = nullptr;
}

void TApplication::Run() {
    if (mainForm_) mainForm_->Show();
    while (!terminated_) {
        ProcessMessages();
        if (terminated_) break;
        WaitForWork(std::nullopt);
    }
}

void TApplication::ProcessMessages() {
    Host().Pump();
    while (DispatchOne()) {
    }
    PaintPass();
    TimerPass();
    while (DispatchOne()) {
    }
    PaintPass();
    Host().Present();
    RunIdleStep();
}

void TApplication::RunIdleStep() {
    if (idle_.empty() || !queue_.empty() || paintPending_) return;
    if (auto due = NextTimerDue(); due && *due <= Clock().NowMs()) return;
    // What the window system brought meanwhile goes first.
    Host().Pump();
    if (!queue_.empty()) return;
    auto step = std::move(idle_.front());
    idle_.pop_front();
    step();
}

// Timers whose ticks fall close together share one wake-up: the loop waits for the last of
// them, as long as none is then later than a twentieth of its interval. A tick is never
// early. Timers that once shared a wake-up go on together (each counts again from the same
// moment), so a program with a fast and a slow timer wakes only for the fast one.
std::optional<std::uint64_t> TApplication::NextTimerDue() const {
    auto& ticks = ticks_; // due, latest acceptable
    ticks.clear();
    for (TTimer* t : timers_)
        if (auto due = t->Due()) ticks.emplace_back(*due, *due + std::uint64_t(t->interval_) / 20);
    if (ticks.empty()) return std::nullopt;
    std::sort(ticks.begin(), ticks.end());
    std::uint64_t wake = ticks[0].first, latest = ticks[0].second;
    for (const auto& [due, limit] : ticks) {
        if (due > latest) break;
        wake = due;
        latest = std::min(latest, limit);
    }
    return wake;
}

bool TApplication::HasQueuedWork() const {
    return !queue_.empty() || paintPending_ || !idle_.empty();
}

bool TApplication::HasPendingWork() const {
    if (HasQueuedWork()) return true;
    auto due = NextTimerDue();
    return due && *due <= Clock().NowMs();
}

void TApplication::WaitForWork(std::optional<std::uint64_t> deadline) {
    // HasPendingWork, with the next timer's due time kept for the wait.
    if (HasQueuedWork()) return;
    auto due = NextTimerDue();
    if (due && *due <= Clock().NowMs()) return;
    if (!deadline) {
        Host().WaitForInput(due);
        return;
    }
    if (due && *due < *deadline) deadline = due;
    Host().WaitForWork(deadline);
}

void TApplication::HandleException(const std::exception& e) {
    if (OnException) {
        OnException(e);
        return;
    }
    MessageBox(e.what(), Title, MB_OK | MB_ICONERROR);
}

void TApplication::PostMessage(TWinControl* window, unsigned msg, std::intptr_t wparam,
                               std::intptr_t lparam) {
    queue_.push_back({window, TMessage{msg, wparam, lparam, 0}, {}, std::nullopt});
}

void TApplication::PostInput(const TInputEvent& event) {
    queue_.push_back({nullptr, {}, {}, event});
}

void TApplication::Post(std::function<void()> fn) {
    queue_.push_back({nullptr, {}, std::move(fn), std::nullopt});
}

void TApplication::PostIdle(std::function<void()> fn) {
    idle_.push_back(std::move(fn));
}

bool TApplication::DispatchOne() {
    if (queue_.empty()) return false;
    Posted p = std::move(queue_.front());
    queue_.pop_front();
    try {
        if (p.input) {
            DispatchInput(*p.input);
        } else if (p.fn) {
            p.fn();
        } else if (p.window) {
            p.window->WndProc(p.message);
        } else if (p.message.Msg == WM_CLOSE) {
            if (mainForm_) mainForm_->Close();
        }
    } catch (const std::exception& e) {
        HandleException(e);
    }
    return true;
}

int TApplication::MessageBox(const AnsiString& text, const AnsiString& caption, unsigned flags) {
    return DialogsService().MessageBox(text, caption, flags);
}

// ---- painting and timers

// The windows to paint next are listed as they are before any of them paints (a paint may
// make or free a window), on a stack that all passes share: a pass that a paint runs stacks
// above the one it is in. Its room stays from pass to pass.
void TApplication::PaintTree(TWinControl* w) {
    if (!w->Visible()) return;
    w->PaintInvalid();
    const std::size_t first = paintStack_.size();
    for (TControl* c : w->Controls())
        if (c->IsWindowed()) paintStack_.push_back(static_cast<TWinControl*>(c));
    const std::size_t end = paintStack_.size();
    try {
        for (std::size_t i = first; i < end; ++i) PaintTree(paintStack_[i]);
    } catch (...) {
        paintStack_.resize(first);
        throw;
    }
    paintStack_.resize(first);
}

void TApplication::PaintPass() {
    if (!paintPending_) return;
    paintPending_ = false;
    const std::size_t first = paintStack_.size();
    paintStack_.insert(paintStack_.end(), topLevels_.begin(), topLevels_.end());
    const std::size_t end = paintStack_.size();
    for (std::size_t i = first; i < end; ++i) {
        TWinControl* w = paintStack_[i];
        if (std::find(topLevels_.begin(), topLevels_.end(), w) == topLevels_.end()) continue;
        try {
            PaintTree(w);
        } catch (const std::exception& e) {
            HandleException(e);
        }
    }
    paintStack_.resize(first);
}

void TApplication::TimerPass() {
    std::uint64_t now = Clock().NowMs();
    // The list of a pass before, its room kept: a pass runs at every wake-up. A tick that
    // runs a pass of its own (a wait with messages) finds it taken and makes another.
    std::vector<std::pair<std::uint64_t, TTimer*>> due = std::move(dueTimers_);
    due.clear();
    // By when each fell due, those due alike in the order they were made.
    for (TTimer* t : timers_)
        if (auto d = t->Due(); d && *d <= now)
            due.emplace(
                std::upper_bound(due.begin(), due.end(), *d,
                                 [](std::uint64_t when, auto& e) { return when < e.first; }),
                *d, t);
    for (auto& [when, t] : due) {
        // A tick may free or stop another timer.
        if (std::find(timers_.begin(), timers_.end(), t) == timers_.end()) continue;
        auto d = t->Due();
        if (!d || *d > now) continue;
        t->due_ = now + static_cast<std::uint64_t>(t->interval_);
        try {
            t->OnTimer(t);
        } catch (const std::exception& e) {
            HandleException(e);
        }
    }
    dueTimers_ = std::move(due);
}

void TApplication::RegisterTimer(TTimer* t) {
    timers_.push_back(t);
}
void TApplication::UnregisterTimer(TTimer* t) {
    timers_.erase(std::remove(timers_.begin(), timers_.end(), t), timers_.end());
}

// ---- the window list

void TApplication::RegisterTopLevel(TWinControl* w) {
    if (std::find(topLevels_.begin(), topLevels_.end(), w) == topLevels_.end())
        topLevels_.push_back(w);
}

void TApplication::UnregisterTopLevel(TWinControl* w) {
    auto it = std::find(topLevels_.begin(), topLevels_.end(), w);
    if (it == topLevels_.end()) return;
    topLevels_.erase(it);
    Host().WindowDestroyed(*w);
}

void TApplication::RaiseTopLevel(TWinControl* w) {
    auto it = std::find(topLevels_.begin(), topLevels_.end(), w);
    if (it == topLevels_.end()) return;
    topLevels_.erase(it);
    topLevels_.push_back(w);
    Host().WindowChanged(*w);
}

TForm* TApplication::TopmostForm(const TForm* except) const {
    for (auto it = topLevels_.rbegin(); it != topLevels_.rend(); ++it) {
        auto* form = dynamic_cast<TForm*>(*it);
        if (form && form != except && form->Visible()) return form;
    }
    return nullptr;
}

void TApplication::PopModal(TForm* f) {
    modalStack_.erase(std::remove(modalStack_.begin(), modalStack_.end(), f), modalStack_.end());
}

void TApplication::ControlHidden(TControl* c) {
    // A hidden window gets no more pointer input: the release that would end a hold on it
    // never comes, so the hold ends now.
    for (TControl* x = capture_; x; x = x->Parent()) {
        if (x == c) {
            capture_ = nullptr;
            heldButtons_ = 0;
            return;
        }
    }
}

void TApplication::ControlDestroyed(TControl* c) {
    if (capture_ == c) capture_ = nullptr;
    if (hover_ == c) hover_ = nullptr;
    if (lastPressControl_ == c) lastPressControl_ = nullptr;
    if (dragWindow_ == c) dragWindow_ = nullptr;
    for (auto& p : queue_) {
        if (p.window == c) p.window = nullptr, p.message.Msg = 0;
        if (p.input && p.input->window == c) p.input->window = nullptr;
    }
}

// ---- input

bool TApplication::InputAllowed(TControl* c) const {
    TForm* modal = TopModal();
    if (!modal) return true;
    for (TControl* x = c; x; x = x->Parent())
        if (x == modal) return true;
    return false;
}

TControl* TApplication::ControlAt(int sx, int sy, TPoint* local, TWinControl* within) {
    std::function<TControl*(TWinControl*, TPoint)> descend = [&](TWinControl* w,
                                                                 TPoint p) -> TControl* {
        const auto& children = w->Controls();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            TControl* c = *it;
            if (!c->Visible() || !c->IsWindowed()) continue;
            auto* cw = static_cast<TWinControl*>(c);
            TPoint q{p.X - cw->Left(), p.Y - cw->Top()};
            if (cw->HitsWindow(q.X, q.Y)) return descend(cw, q);
        }
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            TControl* c = *it;
            if (!c->Visible() || c->IsWindowed() || !c->Enabled()) continue;
            if (c->BoundsRect().Contains(p.X, p.Y)) {
                if (local) *local = {p.X - c->Left(), p.Y - c->Top()};
                return c;
            }
        }
        if (local) *local = p;
        return w;
    };
    for (auto it = topLevels_.rbegin(); it != topLevels_.rend(); ++it) {
        TWinControl* w = *it;
        if (!w->Visible() || (within && w != within)) continue;
        TPoint p{sx - w->Left(), sy - w->Top()};
        if (w->HitsWindow(p.X, p.Y)) return descend(w, p);
    }
    return nullptr;
}

void TApplication::DispatchInput(const TInputEvent& e) {
    switch (e.kind) {
    case TInputEvent::KeyDown: {
        // A modal window takes every key; otherwise the window that the window system says
        // has the keyboard, else the one the program last activated.
        TForm* target = TopModal();
        if (!target) {
            if (auto* from = dynamic_cast<TForm*>(e.window); from && from->Visible())
                Screen->activeForm_ = from;
            target = Screen->activeForm_ ? Screen->activeForm_ : mainForm_;
        }
        if (target && target->Visible()) {
            if (OnKeyPreview && OnKeyPreview(*target, e.key, e.shift)) return;
            unsigned key = e.key;
            target->KeyDown(key, e.shift);
        }
        return;
    }
    case TInputEvent::PointerLeft:
        if (!capture_) TrackHover(nullptr);
        return;
    case TInputEvent::Moved:
        // The window manager placed or moved the window: the program's Left and Top follow.
        if (e.window &&
            std::find(topLevels_.begin(), topLevels_.end(), e.window) != topLevels_.end())
            e.window->SetBounds(e.x, e.y, e.window->Width(), e.window->Height());
        return;
    case TInputEvent::DisplayChange: {
        auto tops = topLevels_;
        for (TWinControl* w : tops) w->Perform(WM_DISPLAYCHANGE, 32, MakePointParam(e.x, e.y));
        return;
    }
    default:
        MouseInput(e);
        return;
    }
}

void TApplication::TrackHover(TControl* now) {
    if (now == hover_) return;
    TControl* old = hover_;
    hover_ = now;
    if (old) old->MouseLeave();
    if (now && hover_ == now) now->MouseEnter();
    UpdateCursor();
}

void TApplication::MouseInput(const TInputEvent& e) {
    // A drag follows the pointer on the desktop: the window's own coordinates move with it.
    const TPoint pointer = e.pointer.value_or(TPoint{e.x, e.y});
    if (e.kind == TInputEvent::MouseMove && dragWindow_) {
        dragWindow_->SetBounds(dragOrigin_.X + pointer.X - dragStart_.X,
                               dragOrigin_.Y + pointer.Y - dragStart_.Y, dragWindow_->Width(),
                               dragWindow_->Height());
        return;
    }
    if (e.kind == TInputEvent::MouseUp && dragWindow_) {
        dragWindow_ = nullptr;
        return;
    }

    // A press tells which other buttons are down: a hold whose release the window system
    // never sent (a press of the same button again, or a button the event says is up)
    // ends here, before the press is placed.
    if (e.kind == TInputEvent::MouseDown) {
        heldButtons_ &= e.shift & ~ButtonBit(e.button);
        if (!heldButtons_) capture_ = nullptr;
    }

    TPoint local;
    TWinControl* within = e.window && e.window->Visible() ? e.window : nullptr;
    TControl* under = ControlAt(e.x, e.y, &local, within);
    if (under && !InputAllowed(under)) under = nullptr;
    // While a control holds the mouse the pointer stays its own: it is told of leaving
    // only after the release.
    if (!capture_) TrackHover(under);

    TControl* target = capture_ ? capture_ : under;
    if (!target) return;
    TPoint p = capture_ ? capture_->ScreenToClient({e.x, e.y}) : local;

    switch (e.kind) {
    case TInputEvent::MouseMove:
        target->MouseMove(e.shift, p.X, p.Y);
        break;
    case TInputEvent::MouseDown: {
        // The window under the pointer (not a windowless control on it) is asked where the
        // press landed; a top-level window's caption area drags the window.
        TWinControl* window =
            target->IsWindowed() ? static_cast<TWinControl*>(target) : target->Parent();
        if (window && !window->Parent() && !capture_) {
            auto hit = window->Perform(WM_NCHITTEST, 0, MakePointParam(e.x, e.y));
            if (hit == HTCAPTION && e.button == mbLeft) {
                if (Host().BeginWindowDrag(*window)) return;
                dragWindow_ = window;
                dragStart_ = pointer;
                dragOrigin_ = {window->Left(), window->Top()};
                return;
            }
        }
        if (TWinControl* top = target->TopLevel(); top && Screen) {
            if (auto* form = dynamic_cast<TForm*>(top)) Screen->activeForm_ = form;
        }
        std::uint64_t now = Clock().NowMs();
        bool isDouble = e.button == mbLeft && target == lastPressControl_ && !lastPressWasDouble_ &&
                        now - lastPressTime_ <= kDoubleClickMs &&
                        std::abs(e.x - lastPressPos_.X) <= kDoubleClickSlop &&
                        std::abs(e.y - lastPressPos_.Y) <= kDoubleClickSlop;
        lastPressTime_ = now;
        lastPressPos_ = {e.x, e.y};
        lastPressControl_ = e.button == mbLeft ? target : nullptr;
        lastPressWasDouble_ = isDouble;
        heldButtons_ |= ButtonBit(e.button);
        capture_ = target;
        if (isDouble) {
            target->DblClick();
            if (capture_ != target) return; // the handler freed or released it
            target->MouseDown(e.button, e.shift | ssDouble, p.X, p.Y);
        } else {
            target->MouseDown(e.button, e.shift, p.X, p.Y);
        }
        break;
    }
    case TInputEvent::MouseUp: {
        // The hold ends with the release of the last button held, not of any button: a
        // second button clicked during a press must not cut the first one's release off.
        // The event's own button state also settles a release the window system never sent.
        // A release with no press before it (the press went to a window now gone, or to
        // another program) is only a release: it clicks nothing.
        const bool pressed = capture_ != nullptr;
        heldButtons_ &= ~ButtonBit(e.button) & e.shift;
        if (!heldButtons_) capture_ = nullptr;
        bool inside = target->ClientRect().Contains(p.X, p.Y);
        target->MouseUp(e.button, e.shift, p.X, p.Y);
        if (pressed && inside && e.button == mbLeft && !lastPressWasDouble_) target->Click();
        if (!capture_) TrackHover(under);
        break;
    }
    default:
        break;
    }
}

TCursor TApplication::CurrentCursor() {
    if (Screen && Screen->Cursor() != crDefault) return Screen->Cursor();
    for (TControl* c = capture_ ? capture_ : hover_; c; c = c->Parent())
        if (c->Cursor() != crDefault) return c->Cursor();
    return crArrow;
}

void TApplication::UpdateCursor() {
    Host().ShowCursor(CurrentCursor());
}
