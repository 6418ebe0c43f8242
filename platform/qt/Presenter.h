#pragma once
// The host of the real program: one frameless Qt window per shown top-level window,
// masked by the window's shape, showing its composed pixels, and bringing the mouse,
// the keyboard and changes of the display into the application's queue.
#include "Dialogs.h"
#include "DisplayScale.h"
#include "Forms.h"

#include <QImage>
#include <QRect>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class EventWait;
class QWidget;
class XExposeWatch;

// Where a window's changed rectangles go when they go to the window system as they are,
// rather than through the toolkit's repaint.
class IPictureSender {
  public:
    virtual ~IPictureSender() = default;
    // A picture of the window's size (32-bit pixels) in memory that the window system reads
    // as it is, shared with it: the window keeps what it shows there and sends rectangles of
    // it with SendShared. Null where there is none. A picture of another size takes the place
    // of the last one.
    virtual QImage SharedPicture(int width, int height) = 0;
    // Sends the rectangle (the window's pixels) from the same rectangle of the shared picture.
    virtual void SendShared(const TRect& area) = 0;
    // Sends the rectangle from its pixels, row after row, each row the rectangle's width.
    virtual void Send(const TRect& area, const std::uint32_t* pixels) = 0;
    // Hands what was sent to the window system.
    virtual void Flush() = 0;
};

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
    // The top-level window a Qt window shows, or null when it is none of the host's.
    TWinControl* FormOf(const QWidget* window) const;
    // How the windows are shown on a large screen. Each is drawn Factor times its size,
    // nearest neighbour, and the program sees a desktop that many times smaller than the
    // screen. In a window the factor is the one asked for (--scale), or the largest below it
    // at which the main window fits the screen; on the whole screen (--fullscreen, F11, or the
    // window manager's own request) the main window fills the screen, its picture enlarged by
    // the largest whole factor that fits and centred on black.
    void SetWindowScale(int factor);
    void SetFullScreen(bool on);
    bool FullScreen() const { return fullScreen_; }
    int Factor() const { return factor_; }
    // Where a top-level window's picture shows on the screen, in the screen's pixels; empty
    // while it is hidden.
    QRect ScreenRectOf(const TWinControl& topLevel) const;
    // Saves the composed picture of a top-level window as PNG; false when it fails.
    bool SaveSnapshot(TWinControl& topLevel, const std::string& path);
    // Milliseconds since boot (the kernel's boot clock) when the first frame was painted.
    double FirstFrameBootMs() const { return firstFrameBootMs_; }
    // Runs Work in the loop's next turn after the first frame is painted, or in the next turn
    // when it already was: for what the desktop wants of the program but the first frame need
    // not wait for.
    void AfterFirstFrame(std::function<void()> work);
    // Makes the sender of a shown window's changes, or null for none (its changes then go
    // through the toolkit's repaint). The default sends them straight to the X server where
    // the window is an X window (XWindow.h).
    using PictureSenders = std::function<std::unique_ptr<IPictureSender>(QWidget& window)>;
    void SetPictureSenders(PictureSenders make) { senders_ = std::move(make); }
    // What the windows have painted and sent to the window system so far, for the
    // benchmarks: paint events and straight sends, the rectangles they covered and those
    // rectangles' pixels.
    struct PaintCounts {
        long long events = 0, rects = 0, pixels = 0;
    };
    const PaintCounts& Painted() const { return painted_; }

  private:
    class Window;
    friend class Window;
    // Takes the factor the windows are shown at anew, after the main window or the mode
    // changed; the program hears of a new factor as of a change of the display.
    void Rescale();
    std::map<const TWinControl*, std::unique_ptr<Window>> windows_;
    std::unique_ptr<EventWait> wait_;
    PictureSenders senders_;
    std::unique_ptr<XExposeWatch> exposeWatch_;
    TCursor cursor_ = crArrow;
    // The last wait took the window system's events, and nothing has asked for them since.
    bool justWaited_ = false;
    int frames_ = 0;
    double firstFrameBootMs_ = 0;
    std::vector<std::function<void()>> afterFirstFrame_;
    PaintCounts painted_;
    std::vector<TRect> damage_; // the room of the damage a present takes from a window
    int windowScale_ = 1;
    bool fullScreen_ = false;
    int factor_ = 1;
    // The program has not yet been told of the last new factor: no window shows before it is,
    // so that none shows at the place the old factor gave it.
    bool displayChangePending_ = false;
};

// Message boxes as Qt dialogs.
class QtDialogs final : public IDialogs {
  public:
    int MessageBox(const AnsiString& text, const AnsiString& caption, unsigned flags) override;
};
