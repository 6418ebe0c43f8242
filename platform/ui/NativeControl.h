#pragma once
// Controls whose pixels come from an outside component, such as a web browser: the host
// lays the component's own window over the composed picture of the top-level window, at
// the control's place, clipped to it. Components are made by class id, so that a class
// that cannot be made is an outcome the program can test for, as it could on the system.
#include "Controls.h"
#include "DisplayScale.h"
#include "Exceptions.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

class TTimer;

// The component behind a native control.
class INativeView {
  public:
    virtual ~INativeView() = default;
    // The host window the view lives in (a QWidget* in the program), or null while the
    // control's top-level window is not shown.
    virtual void Attach(void* hostWindow) = 0;
    // The control's rectangle in the host window's pixels, and whether it is showing.
    virtual void Place(const TRect& inHost, bool showing) = 0;
    // The host window shows its top-level window Factor times its size: what the view draws
    // is drawn that much larger.
    virtual void Zoom(int factor) { (void)factor; }
    // Takes the next step towards showing at once when first asked to (loading what the view
    // is drawn with, starting its engine), without showing anything; true while steps remain.
    // Each step is one piece of that work, taken while the program is idle.
    virtual bool Prepare() { return false; }
    // Whether work that a step left running elsewhere (a library loading on a thread of its
    // own) is still under way: what waits for the preparation waits for that too.
    virtual bool Busy() const { return false; }
};

// A component class that cannot be made.
class EOleError : public Exception {
  public:
    using Exception::Exception;
};

using TNativeViewFactory = std::function<std::unique_ptr<INativeView>()>;
// The classes the system knows (System.h).
class TNativeClasses {
  public:
    std::map<std::string, TNativeViewFactory> factories;
};
// Makes a class id known; a null factory forgets it.
void RegisterNativeViewClass(const std::string& classId, TNativeViewFactory factory);
// A new component of the class; raises EOleError when the class is unknown or its factory
// fails.
std::unique_ptr<INativeView> CreateNativeView(const std::string& classId);

class TNativeControl : public TWinControl {
  public:
    // Raises EOleError when the component cannot be made.
    TNativeControl(TWinControl* parent, const std::string& classId);
    ~TNativeControl() override;
    INativeView& View() { return *view_; }
    // Gets the component ready to show at once, in steps taken while the program is idle
    // (Prepare), then runs Done once the work the steps left running has ended; the first
    // call starts it, later ones do nothing.
    void PrepareWhenIdle(std::function<void()> done = {});
    // Whether PrepareWhenIdle was called.
    bool Preparing() const { return preparing_; }

  private:
    void NextPrepareStep(std::function<void()> done);
    // Runs Done once the view is no longer busy, looking again every few milliseconds.
    void WhenSettled(std::function<void()> done);
    std::unique_ptr<INativeView> view_;
    std::unique_ptr<TTimer> settle_;
    bool preparing_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Tells every native control in the top-level window's tree where it lies now; the hosts
// call this after each dispatch, with how the host window shows the top-level window.
void SyncNativeViews(TWinControl& topLevel, void* hostWindow, const TDisplayScale& scale = {});
