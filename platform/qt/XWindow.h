#pragma once
// The presenter's own way with a window on an X server: the changed rectangles of its picture
// go to the X window as they are, in requests on the toolkit's own connection, without the
// toolkit's repaint, its copy of the window and the server's copy of that copy in between
// (from memory shared with the server where it reads such memory); and the server's word
// that part of a window must be drawn again reaches the presenter.
#include "Presenter.h"

#include <QAbstractNativeEventFilter>
#include <QRect>
#include <QWidget>

#include <functional>
#include <memory>

// A sender for the window as the window system has it now, or null where it is not an X
// window whose pixels are the program's own 32-bit 0x..RRGGBB words (another platform, a
// window of another depth or colour layout).
std::unique_ptr<IPictureSender> MakeXPictureSender(QWidget& window);

// Tells of the X server's requests to draw part of a window again (Expose), with the X
// window and the part in the window's pixels. The toolkit answers them on its own, from its
// copy of the window: Exposed must make it paint that part afresh where that copy may be old.
class XExposeWatch final : public QAbstractNativeEventFilter {
  public:
    std::function<void(WId window, const QRect& part)> Exposed;
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
};
