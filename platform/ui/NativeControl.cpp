#include "NativeControl.h"

#include "Forms.h"
#include "System.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {
std::map<std::string, TNativeViewFactory>& Classes() {
    return System().NativeClasses().factories;
}

// The native controls that exist: the hosts tell them where they lie after every dispatch,
// and most windows hold none. Never destroyed, so that a control outliving the end of main
// still finds it.
std::vector<TNativeControl*>& Living() {
    static auto* controls = new std::vector<TNativeControl*>;
    return *controls;
}
} // namespace

void RegisterNativeViewClass(const std::string& classId, TNativeViewFactory factory) {
    if (factory)
        Classes()[classId] = std::move(factory);
    else
        Classes().erase(classId);
}

std::unique_ptr<INativeView> CreateNativeView(const std::string& classId) {
    auto it = Classes().find(classId);
    if (it == Classes().end()) throw EOleError("Class not registered");
    std::unique_ptr<INativeView> view;
    try {
        view = it->second();
    } catch (const std::exception& e) {
        throw EOleError(e.what());
    }
    if (!view) throw EOleError("Class not registered");
    return view;
}

TNativeControl::TNativeControl(TWinControl* parent, const std::string& classId)
    : TWinControl(parent), view_(CreateNativeView(classId)) {
    Living().push_back(this);
}

TNativeControl::~TNativeControl() {
    *alive_ = false;
    std::erase(Living(), this);
}

void TNativeControl::PrepareWhenIdle(std::function<void()> done) {
    // Without an Application this returns before the flag is set, so a later call can still start
    // the work.
    if (preparing_ || !Application) return;
    preparing_ = true;
    NextPrepareStep(std::move(done));
}

void TNativeControl::NextPrepareStep(std::function<void()> done) {
    Application->PostIdle([this, alive = alive_, done = std::move(done)]() mutable {
        if (!*alive) return;
        if (view_->Prepare())
            NextPrepareStep(std::move(done));
        else
            WhenSettled(std::move(done));
    });
}

void TNativeControl::WhenSettled(std::function<void()> done) {
    if (!view_->Busy()) {
        if (done) done();
        return;
    }
    // The work goes on on a thread of its own, which tells nobody when it ends: a short
    // look now and then costs the program next to nothing for the little while it lasts.
    constexpr int kLookEveryMs = 10;
    settle_ = std::make_unique<TTimer>();
    settle_->SetInterval(kLookEveryMs);
    settle_->OnTimer = [this, done = std::move(done)](TObject*) mutable {
        if (view_->Busy()) return;
        settle_->SetEnabled(false);
        // The timer goes with its handler's captures once the handler has returned.
        Application->Post([this, alive = alive_, done = std::move(done)] {
            if (!*alive) return;
            settle_.reset();
            if (done) done();
        });
    };
}

void SyncNativeViews(TWinControl& topLevel, void* hostWindow, const TDisplayScale& scale) {
    // Most windows hold none; the tree is walked only for those that do.
    if (std::none_of(Living().begin(), Living().end(), [&](TNativeControl* native) {
            return native != &topLevel && native->TopLevel() == &topLevel;
        }))
        return;
    bool shown = topLevel.Visible();
    std::function<void(TWinControl&)> walk = [&](TWinControl& w) {
        for (TControl* c : w.Controls()) {
            if (!c->IsWindowed()) continue;
            auto& child = static_cast<TWinControl&>(*c);
            if (auto* native = dynamic_cast<TNativeControl*>(&child)) {
                TPoint o = native->OriginInTopLevel();
                native->View().Attach(shown ? hostWindow : nullptr);
                native->View().Zoom(scale.factor);
                native->View().Place(
                    scale.ToHost(Bounds(o.X, o.Y, native->Width(), native->Height())),
                    shown && native->Showing());
            }
            walk(child);
        }
    };
    walk(topLevel);
}
