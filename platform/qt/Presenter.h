#pragma once
// The host of the real program: one frameless Qt window per shown top-level window,
// masked by the window's shape, showing its composed pixels, and bringing the mouse,
// the keyboard and changes of the display into the application's queue.
#include "Dialogs.h"
#include "Forms.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QWidget;
class QTimer;

class QtHost final : public IHost {
  public:
    // Needs a QApplication.
    QtHost();
    ~QtHost() override;

    void Pump() override;
    void WaitForWork(std::optional<std::uint64_t> deadline) override;
    void Present() override;
    void WindowChanged(TWinControl& topLevel) override;
    void WindowDestroyed(TWinControl& topLevel) override;
    int ScreenWidth() override;
    int ScreenHeight() override;
    TPoint CursorPos() override;
    bool BeginWindowDrag(TWinControl& topLevel) override;
    void ShowCursor(TCursor cursor) override;

    // The Qt window that shows a top-level window, or null while it is hidden.
    QWidget* WidgetOf(const TWinControl& topLevel) const;
    // Saves the composed picture of a top-level window as PNG; false when it fails.
    bool SaveSnapshot(TWinControl& topLevel, const std::string& path);
    // Milliseconds since boot (the kernel's boot clock) when the first frame was painted.
    double FirstFrameBootMs() const { return firstFrameBootMs_; }
    // Runs Work in the loop's next turn after the first frame is painted, or in the next turn
    // when it already was: for what the desktop wants of the program but the first frame need
    // not wait for.
    void AfterFirstFrame(std::function<void()> work);
    // What the windows have painted and sent to the window system so far, for the
    // benchmarks: paint events, the rectangles they covered and those rectangles' pixels.
    struct PaintCounts {
        long long events = 0, rects = 0, pixels = 0;
    };
    const PaintCounts& Painted() const { return painted_; }

  private:
    class Window;
    friend class Window;
    std::map<const TWinControl*, std::unique_ptr<Window>> windows_;
    std::unique_ptr<QTimer> wake_;
    TCursor cursor_ = crArrow;
    // The last wait took the window system's events, and nothing has asked for them since.
    bool justWaited_ = false;
    int frames_ = 0;
    double firstFrameBootMs_ = 0;
    std::vector<std::function<void()>> afterFirstFrame_;
    PaintCounts painted_;
};

// Message boxes as Qt dialogs.
class QtDialogs final : public IDialogs {
  public:
    int MessageBox(const AnsiString& text, const AnsiString& caption, unsigned flags) override;
};
