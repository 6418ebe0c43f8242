#include "Presenter.h"

#include "Accessibility.h"
#include "Clock.h"
#include "Compose.h"
#include "EventWait.h"
#include "NativeControl.h"
#include "Pages.h"
#include "QtTypes.h"
#include "SysUtils.h"
#include "XWindow.h"

#include <QApplication>
#include <QBackingStore>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPushButton>
#include <QRegion>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <optional>
#include <utility>

namespace {

TShiftState ShiftOf(Qt::KeyboardModifiers m, Qt::MouseButtons b) {
    TShiftState s = 0;
    if (m & Qt::ShiftModifier) s |= ssShift;
    if (m & Qt::ControlModifier) s |= ssCtrl;
    if (m & Qt::AltModifier) s |= ssAlt;
    if (b & Qt::LeftButton) s |= ssLeft;
    if (b & Qt::RightButton) s |= ssRight;
    if (b & Qt::MiddleButton) s |= ssMiddle;
    return s;
}

TMouseButton ButtonOf(Qt::MouseButton b) {
    return b == Qt::RightButton ? mbRight : b == Qt::MiddleButton ? mbMiddle : mbLeft;
}

// The virtual key of a Qt key, for the keys the program can look at.
unsigned VirtualKey(int key) {
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) return VK_TAB;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return VK_F1 + unsigned(key - Qt::Key_F1);
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return unsigned(key);
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Space:
        return VK_SPACE;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Down:
        return VK_DOWN;
    default:
        return 0;
    }
}

Qt::CursorShape ShapeOf(TCursor c) {
    switch (c) {
    case crHandPoint:
        return Qt::PointingHandCursor;
    case crHourGlass:
        return Qt::WaitCursor;
    case crCross:
        return Qt::CrossCursor;
    case crIBeam:
        return Qt::IBeamCursor;
    case crNone:
        return Qt::BlankCursor;
    default:
        return Qt::ArrowCursor;
    }
}

QRect ScreenGeometry() {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry() : QRect(0, 0, 1024, 768);
}

} // namespace

// One top-level window on the desktop.
class QtHost::Window final : public QWidget {
  public:
    Window(QtHost& host, TWinControl& form) : host_(host), form_(form) {
        Qt::WindowFlags flags = Framed() ? Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint
                                         : Qt::Window | Qt::FramelessWindowHint;
        setWindowFlags(flags);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
        Sync();
    }

    // Takes the form's place, size, shape and title.
    void Sync() {
        // The window manager names a borderless window by the program's title, as the
        // system's task bar did; a framed window by its caption.
        auto* f = dynamic_cast<TForm*>(&form_);
        setWindowTitle(
            ToQString(Framed() && !f->Caption.empty() ? f->Caption : Application->Title));
        const int factor = host_.factor_;
        if (full_) {
            // The whole screen: asked of the window manager, and taken outright where there is
            // none to grant it.
            setMinimumSize(0, 0);
            setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            if (geometry() != ScreenGeometry()) setGeometry(ScreenGeometry());
        } else {
            setFixedSize(form_.Width() * factor, form_.Height() * factor);
            const QPoint at(form_.Left() * factor, form_.Top() * factor);
            if (pos() != at) {
                requested_.push_back(at);
                if (requested_.size() > 8) requested_.erase(requested_.begin());
                move(at);
            }
        }
        const TDisplayScale before = scale_;
        const bool wasFull = std::exchange(shownFull_, full_);
        scale_ = Scale();
        if (wasFull != full_ || before.factor != scale_.factor || !(before.origin == scale_.origin))
            update();
        // Around the picture on the whole screen is black; there the shape shows in the
        // picture itself.
        QRegion shape;
        if (!full_) shape = ShapeOnHost();
        // The toolkit paints only what the shape shows; a new shape may show more, which is
        // painted afresh.
        if (shape != mask()) {
            if (shape.isEmpty())
                clearMask();
            else
                setMask(shape);
            update();
        }
        // A window is shown at the next Present, once the paint pass has drawn its controls:
        // shown at once, the window system's first look at it could find them not yet drawn.
        showPending_ = form_.Visible() && !isVisible();
        if (!form_.Visible() && isVisible()) hide();
        if (isVisible() && full_ != isFullScreen()) {
            if (full_)
                showFullScreen();
            else
                showNormal();
            update();
        }
    }

    // Whether this window fills the screen; it takes effect at the next Sync.
    void SetFull(bool on) { full_ = on; }
    // How the window's picture mapped onto the widget at the last Sync.
    const TDisplayScale& CurrentScale() const { return scale_; }

    // How the window's picture maps onto this widget.
    TDisplayScale Scale() const {
        TDisplayScale s;
        s.factor = host_.factor_;
        if (full_) {
            const QRect screen = ScreenGeometry();
            s.origin = TPoint{(screen.width() - form_.Width() * s.factor) / 2,
                              (screen.height() - form_.Height() * s.factor) / 2};
        }
        return s;
    }

    // The window's shape in this widget's pixels: the whole picture when it has none.
    QRegion ShapeOnHost() const {
        QRegion shape;
        if (const Region* rgn = form_.WindowRgn())
            for (const TRect& r : rgn->Rects()) shape += ToQRect(scale_.ToHost(r));
        else if (full_)
            shape = ToQRect(scale_.ToHost(form_.ClientRect()));
        return shape;
    }

    // The widget's place on the screen that shows the picture.
    QRect PictureOnScreen() const {
        if (!isVisible()) return QRect();
        const QRect picture = ToQRect(scale_.ToHost(form_.ClientRect()));
        return picture.translated(mapToGlobal(QPoint(0, 0)));
    }

    // Sends the changed rectangles only, and of each only the rows whose pixels changed: a
    // rectangle whose pixels came out as they were (a control changed beneath another window
    // of the program) is not sent at all.
    void Present(const std::vector<TRect>& damage) {
        if (showPending_) {
            // The window system's first look at the window composes it whole.
            if (host_.displayChangePending_) return;
            showPending_ = false;
            shown_ = QImage();
            shownInToolkit_ = false;
            KeepAboveOwner();
            if (full_)
                showFullScreen();
            else
                show();
            raise();
            activateWindow();
            return;
        }
        if (!isVisible()) {
            // What changes while hidden is composed afresh when the window shows again.
            shown_ = QImage();
            shownInToolkit_ = false;
            return;
        }
        if (damage.empty()) return;
        IPictureSender* sender = Sender();
        if (shownInToolkit_) TakeShownFromToolkit(sender);
        // A window without a picture of its size (resized) is composed whole at its next paint.
        if (!ShownIsCurrentSize()) return update();
        if (sender && !shownShared_) TakeShownIntoShared(*sender);
        // What goes through the toolkit's repaint instead (made only then: a region costs
        // the toolkit's code at every present).
        std::optional<QRegion> changed;
        int sent = 0;
        for (const TRect& r : damage) {
            const TRect area = IntersectRect(r, form_.ClientRect());
            if (area.IsEmpty()) continue;
            // Where one window's surface shows all of the area, as a ball's box in a screen
            // does, its rows are taken as they are; else the area is composed first. A send
            // from the pixels themselves wants rows of the area's width: that is composed.
            std::optional<TSurfaceRows> rows =
                !sender || shownShared_ ? SoleSurfaceRows(form_, area) : std::nullopt;
            if (!rows) {
                // Grown only: a vector grown again zeroes what it grows by.
                const std::size_t pixels = std::size_t(area.Width()) * std::size_t(area.Height());
                if (composed_.size() < pixels) composed_.resize(pixels);
                ComposeInto(form_, area, composed_.data(), area.Width());
                rows = TSurfaceRows{composed_.data(), area.Width()};
            }
            const auto [top, bottom] = TakeIntoShown(area, *rows);
            if (top == bottom) continue;
            const TRect part{area.Left, area.Top + top, area.Right, area.Top + bottom};
            if (!sender) {
                if (!changed) changed.emplace();
                *changed += ToQRect(scale_.ToHost(part));
                continue;
            }
            if (shownShared_)
                sender->SendShared(part);
            else
                sender->Send(part, composed_.data() + std::size_t(top) * std::size_t(area.Width()));
            toolkitBehind_ = true;
            ++host_.painted_.rects;
            host_.painted_.pixels += static_cast<long long>(part.Width()) * part.Height();
            ++sent;
        }
        if (sent > 0) {
            sender->Flush();
            ++host_.painted_.events;
        }
        if (changed && !changed->isEmpty()) repaint(*changed);
    }

    // The window system asks for part of the window (its pixels) again. The toolkit would
    // answer from its copy of the window, which misses what was sent past it: that part is
    // painted afresh from the shown picture.
    void Exposed(const QRect& part) {
        if (toolkitBehind_) update(part);
    }

  protected:
    void paintEvent(QPaintEvent* e) override {
        QPainter p(this);
        ++host_.painted_.events;
        // The whole window is composed when it has no picture of the right size yet; after
        // that Present keeps the picture current, and a paint only copies from it.
        if (!ShownIsCurrentSize()) {
            shownInToolkit_ = false;
            // A window's first frame, shown pixel for pixel, is composed straight into the
            // toolkit's copy of the window, which it sends from: the window makes no picture
            // of its own for it, nor copies one. The shown picture is taken from there at the
            // first change after it.
            if (scale_.factor == 1 && !full_) {
                // (A look at the window paints elsewhere, into a picture of its own.)
                if (QImage* copy = ToolkitCopy();
                    copy && p.paintEngine() && p.paintEngine()->paintDevice() == copy) {
                    ComposeInto(form_, form_.ClientRect(), *copy);
                    shownInToolkit_ = true;
                    FramePainted();
                    return;
                }
            }
            // Where the window system can read it as it is, the changes are sent from it. The
            // first frame does not wait for the sender's questions to the window system: its
            // picture moves there at the first change after it.
            shown_ = QImage();
            IPictureSender* sender = host_.frames_ > 0 ? WindowSender() : nullptr;
            shown_ = sender ? sender->SharedPicture(form_.Width(), form_.Height()) : QImage();
            shownShared_ = !shown_.isNull();
            if (!shownShared_) {
                shown_ = QImage(form_.Width(), form_.Height(), QImage::Format_RGB32);
                MapPagesNow(shown_.bits(), std::size_t(shown_.sizeInBytes()));
            }
            ComposeInto(form_, form_.ClientRect(), shown_);
        }
        QRegion region = e->region();
        if (full_) {
            // Black around the picture and outside its shape.
            const QRegion picture = ShapeOnHost();
            for (const QRect& q : region - picture) p.fillRect(q, Qt::black);
            region &= picture;
            p.setClipRegion(picture);
        }
        for (const QRect& q : region) {
            // Each of the picture's pixels a square of Factor × Factor, nearest neighbour.
            const TRect source =
                IntersectRect(scale_.CoveringWindowRect(ToTRect(q)), ToTRect(shown_.rect()));
            if (source.IsEmpty()) continue;
            const QRect target = ToQRect(scale_.ToHost(source));
            if (scale_.factor == 1)
                p.drawImage(target.topLeft(), shown_, ToQRect(source));
            else
                p.drawImage(target, shown_, ToQRect(source));
            ++host_.painted_.rects;
            host_.painted_.pixels += static_cast<long long>(target.width()) * target.height();
        }
        FramePainted();
    }

    // A framed window of the program (a dialog, the About box) belongs to the main window:
    // the window manager keeps it above that window, as the system kept a dialog above its
    // owner. Otherwise a click on the main window could raise it over a dialog that waits for
    // an answer, and the main window would show, deaf to all, with the dialog hidden beneath.
    void KeepAboveOwner() {
        const TForm* main = Application ? Application->MainForm() : nullptr;
        if (!Framed() || !main || main == &form_) return;
        // Only a main window that shows can hold a window above it.
        QWidget* owner = host_.WidgetOf(*main);
        if (!owner || !owner->isVisible() || !owner->windowHandle()) return;
        winId(); // the window system's window, to be told its owner before it shows
        if (windowHandle()) windowHandle()->setTransientParent(owner->windowHandle());
    }

    // A form with a border: a dialog of the window manager's, with a title bar.
    bool Framed() const {
        auto* f = dynamic_cast<const TForm*>(&form_);
        return f && f->BorderStyle != bsNone;
    }

    // Counts a painted frame; after the first, what waits for it goes on in the next turn.
    void FramePainted() {
        if (host_.frames_++ != 0) return;
        timespec now{};
        clock_gettime(CLOCK_BOOTTIME, &now);
        host_.firstFrameBootMs_ = now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
        for (auto& work : std::exchange(host_.afterFirstFrame_, {}))
            QTimer::singleShot(0, std::move(work));
    }

    void mousePressEvent(QMouseEvent* e) override { Mouse(TInputEvent::MouseDown, e); }
    // The application tells double clicks itself; the second press is a press here.
    void mouseDoubleClickEvent(QMouseEvent* e) override { Mouse(TInputEvent::MouseDown, e); }
    void mouseReleaseEvent(QMouseEvent* e) override { Mouse(TInputEvent::MouseUp, e); }
    void mouseMoveEvent(QMouseEvent* e) override { Mouse(TInputEvent::MouseMove, e); }
    void leaveEvent(QEvent*) override {
        TInputEvent ev{TInputEvent::PointerLeft};
        ev.window = &form_;
        Application->PostInput(ev);
    }
    void keyPressEvent(QKeyEvent* e) override {
        // F11 is the desktop's: the whole screen or back, in every window of the program.
        if (e->key() == Qt::Key_F11) {
            if (!e->isAutoRepeat()) host_.SetFullScreen(!host_.fullScreen_);
            return;
        }
        unsigned vk = VirtualKey(e->key());
        if (!vk) return;
        TInputEvent ev{TInputEvent::KeyDown};
        ev.key = vk;
        ev.shift = ShiftOf(e->modifiers(), Qt::NoButton);
        if (e->key() == Qt::Key_Backtab) ev.shift |= ssShift;
        ev.window = &form_;
        Application->PostInput(ev);
    }
    // A move that the program did not ask for is the window manager's (its placement, a
    // drag of the title bar, a keyboard move): the form's Left and Top follow it, so that
    // the program's picture of the desktop stays true.
    // Tab is the program's, to move through its regions, not the toolkit's between widgets.
    bool focusNextPrevChild(bool) override { return false; }
    // The window manager's own request for the whole screen (a key of its own, a menu of
    // the title bar) does what F11 does.
    void changeEvent(QEvent* e) override {
        QWidget::changeEvent(e);
        if (e->type() != QEvent::WindowStateChange || !isVisible()) return;
        const bool full = windowState() & Qt::WindowFullScreen;
        if (full && !host_.fullScreen_)
            host_.SetFullScreen(true);
        else if (!full && full_ && host_.fullScreen_)
            host_.SetFullScreen(false);
    }
    void moveEvent(QMoveEvent*) override {
        if (full_) return;
        const int factor = host_.factor_;
        const QPoint at = pos();
        for (auto it = requested_.begin(); it != requested_.end(); ++it) {
            if (*it == at) {
                requested_.erase(requested_.begin(), it + 1);
                return;
            }
        }
        if (at == QPoint(form_.Left() * factor, form_.Top() * factor)) return;
        TInputEvent ev{TInputEvent::Moved};
        ev.x = FloorDiv(at.x(), factor);
        ev.y = FloorDiv(at.y(), factor);
        ev.window = &form_;
        Application->PostInput(ev);
    }
    bool ShownIsCurrentSize() const {
        return !shown_.isNull() && shown_.width() == form_.Width() &&
               shown_.height() == form_.Height();
    }
    // The toolkit's copy of the window, where it is a picture of the window's size in the
    // composition's own pixels: 32 bits, whose top byte nobody reads. On X the toolkit keeps
    // an opaque window's copy as premultiplied pixels with alpha, and sends it as it is to
    // the window's visual, which has no alpha; a window that is translucent would take the
    // top byte as its alpha, and is not composed there.
    QImage* ToolkitCopy() {
        QBackingStore* store = backingStore();
        QPaintDevice* device = store ? store->paintDevice() : nullptr;
        if (!device || device->devType() != QInternal::Image) return nullptr;
        auto* image = static_cast<QImage*>(device);
        const bool opaque =
            image->format() == QImage::Format_RGB32 ||
            (image->format() == QImage::Format_ARGB32_Premultiplied && windowHandle() &&
             !windowHandle()->format().hasAlpha());
        if (!opaque || image->devicePixelRatio() != 1.0 || image->width() != form_.Width() ||
            image->height() != form_.Height())
            return nullptr;
        return image;
    }

    // The shown picture as the toolkit's copy holds it since the first frame: into the
    // sender's shared memory where it has such, or a picture of its own. Where that copy is
    // gone, the window is painted whole afresh.
    void TakeShownFromToolkit(IPictureSender* sender) {
        shownInToolkit_ = false;
        const QImage* copy = scale_.factor == 1 && !full_ ? ToolkitCopy() : nullptr;
        if (!copy) return;
        // Read where it lies, as the composition's pixels, then copied.
        shown_ = QImage(copy->constBits(), copy->width(), copy->height(), copy->bytesPerLine(),
                        QImage::Format_RGB32);
        shownShared_ = false;
        if (sender) TakeShownIntoShared(*sender);
        if (!shownShared_) shown_ = shown_.copy();
    }

    // Moves the shown picture into memory the window system reads, where the sender has such.
    void TakeShownIntoShared(IPictureSender& sender) {
        QImage shared = sender.SharedPicture(shown_.width(), shown_.height());
        if (shared.isNull()) return;
        const std::size_t bytes = std::size_t(shown_.width()) * 4;
        for (int y = 0; y < shown_.height(); ++y)
            std::memcpy(shared.scanLine(y), shown_.constScanLine(y), bytes);
        shown_ = std::move(shared);
        shownShared_ = true;
    }

    // Copies the area's rows, as composed, into the shown picture where they differ; returns
    // the first row that differed and the row after the last (of the area), equal when none
    // did.
    std::pair<int, int> TakeIntoShown(const TRect& area, const TSurfaceRows& composed) {
        const std::size_t bytes = std::size_t(area.Width()) * 4;
        const qsizetype shownStride = shown_.bytesPerLine();
        uchar* const rows = shown_.bits() + area.Top * shownStride + area.Left * 4;
        int first = -1, last = -1;
        for (int y = 0; y < area.Height(); ++y) {
            const std::uint32_t* from = composed.first + y * composed.stride;
            uchar* shown = rows + y * shownStride;
            if (std::memcmp(from, shown, bytes) == 0) continue;
            std::memcpy(shown, from, bytes);
            if (first < 0) first = y;
            last = y;
        }
        return {first < 0 ? 0 : first, last + 1};
    }

    // Where the changes go past the toolkit's repaint, or null where they go through it. They
    // go straight to the window system while the window shows its picture pixel for pixel
    // and nothing of the toolkit's own lies over it (a browser, a movie) or presents it (a
    // window the toolkit draws through OpenGL); then the program and the window system do
    // without the toolkit's copy of the window and the server's copy of that copy. Back
    // on the toolkit's path, its copy is painted whole once.
    IPictureSender* Sender() {
        const bool straight = scale_.factor == 1 && !full_ && !ToolkitViewShowing() &&
                              windowHandle() &&
                              windowHandle()->surfaceType() == QSurface::RasterSurface;
        IPictureSender* sender = WindowSender();
        if (!straight) {
            if (std::exchange(toolkitBehind_, false)) update();
            return nullptr;
        }
        return sender;
    }

    // The sender for the window system's window the toolkit shows this window in.
    IPictureSender* WindowSender() {
        // A window the toolkit makes anew is another window of the window system's.
        if (senderFor_ != internalWinId()) {
            if (shownShared_) {
                shown_ = QImage(); // the old sender's memory
                shownShared_ = false;
            }
            sender_.reset();
            senderFor_ = internalWinId();
            sender_ = host_.senders_ ? host_.senders_(*this) : nullptr;
        }
        return sender_.get();
    }

    bool ToolkitViewShowing() const {
        for (const QObject* child : children())
            if (child->isWidgetType() && static_cast<const QWidget*>(child)->isVisible())
                return true;
        return false;
    }

    void closeEvent(QCloseEvent* e) override {
        // The window system's close asks the form, which decides.
        e->ignore();
        Application->PostMessage(&form_, WM_CLOSE);
    }

  private:
    // The point inside this window, placed where the program believes the window is: a
    // window manager's frame or placement never shifts what the pointer hits.
    void Mouse(TInputEvent::Kind kind, QMouseEvent* e) {
        const QPoint local = e->position().toPoint();
        const QPoint g = e->globalPosition().toPoint();
        const TPoint in = scale_.ToWindow(TPoint{local.x(), local.y()});
        TInputEvent ev{kind};
        ev.x = form_.Left() + in.X;
        ev.y = form_.Top() + in.Y;
        ev.pointer = TPoint{FloorDiv(g.x(), scale_.factor), FloorDiv(g.y(), scale_.factor)};
        ev.button = ButtonOf(e->button());
        ev.shift = ShiftOf(e->modifiers(), e->buttons());
        ev.window = &form_;
        Application->PostInput(ev);
    }

    QtHost& host_;
    TWinControl& form_;
    // The form is visible and the window not yet shown: it is at the next Present.
    bool showPending_ = false;
    // The window fills the screen; and did at the last Sync.
    bool full_ = false, shownFull_ = false;
    // How the picture maps onto the widget, as of the last Sync.
    TDisplayScale scale_;
    // Positions asked of the window system and not yet reported back.
    std::vector<QPoint> requested_;
    // What sends the changes past the toolkit, and the window system's window it was made for.
    std::unique_ptr<IPictureSender> sender_;
    WId senderFor_ = 0;
    // The window as last shown, kept so that a paint copies and a change is sent only when
    // it changed something; in the sender's shared picture where it has one.
    QImage shown_;
    bool shownShared_ = false;
    // The first frame went into the toolkit's copy of the window, and no shown picture is
    // made yet.
    bool shownInToolkit_ = false;
    // Where a changed rectangle is composed, its rows one after the other, before it is
    // compared with what is shown; kept from one change to the next.
    std::vector<std::uint32_t> composed_;
    // Changes went past the toolkit since its copy of the window was last painted whole.
    bool toolkitBehind_ = false;
};

QtHost::QtHost()
    : wait_(std::make_unique<EventWait>()), senders_(MakeXPictureSender),
      exposeWatch_(std::make_unique<XExposeWatch>()) {
    exposeWatch_->Exposed = [this](WId id, const QRect& part) {
        for (auto& [form, window] : windows_)
            if (window->internalWinId() == id) window->Exposed(part);
    };
    QCoreApplication::instance()->installNativeEventFilter(exposeWatch_.get());
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QObject::connect(screen, &QScreen::geometryChanged, [this] {
            Rescale();
            TInputEvent ev{TInputEvent::DisplayChange};
            ev.x = ScreenWidth();
            ev.y = ScreenHeight();
            Application->PostInput(ev);
        });
    }
}

QtHost::~QtHost() = default;

void QtHost::AfterFirstFrame(std::function<void()> work) {
    if (frames_ > 0)
        QTimer::singleShot(0, std::move(work));
    else
        afterFirstFrame_.push_back(std::move(work));
}

void QtHost::Pump() {
    // Straight after a wait the window system's events have just been taken: a second pass
    // would find none and only cost the wake-up more.
    if (justWaited_) {
        justWaited_ = false;
        return;
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtHost::WaitForWork(std::optional<std::uint64_t> deadline) {
    // The application asks only when it has nothing pending; after each turn it may have.
    for (bool first = true;; first = false) {
        if (!first && Application->HasPendingWork()) return;
        std::optional<int> timeout;
        if (deadline) {
            const std::uint64_t now = Clock().NowMs();
            if (now >= *deadline) return;
            timeout = int(std::min<std::uint64_t>(*deadline - now, 1u << 30));
        }
        wait_->Turn(timeout);
        justWaited_ = true;
        if (deadline && Clock().NowMs() >= *deadline) return;
        if (Application->Terminated()) return;
    }
}

void QtHost::Present() {
    for (auto& [form, window] : windows_) {
        auto* w = const_cast<TWinControl*>(form);
        // From a room kept between presents; one made while another is under way (a paint
        // of the toolkit's that runs the loop) finds it taken and makes another.
        std::vector<TRect> damage = std::move(damage_);
        w->TakeDamage(damage);
        window->Present(damage);
        damage_ = std::move(damage);
        SyncNativeViews(*w, window.get(), window->CurrentScale());
        AccessibilityPresented(window.get());
    }
}

void QtHost::WindowChanged(TWinControl& topLevel) {
    auto it = windows_.find(&topLevel);
    if (it == windows_.end()) {
        if (!topLevel.Visible()) return;
        it = windows_.emplace(&topLevel, std::make_unique<Window>(*this, topLevel)).first;
        ShowCursor(cursor_);
    } else {
        it->second->Sync();
    }
    if (Application && &topLevel == Application->MainForm()) Rescale();
}

void QtHost::SetWindowScale(int factor) {
    windowScale_ = std::clamp(factor, 1, 4);
    Rescale();
}

void QtHost::SetFullScreen(bool on) {
    fullScreen_ = on;
    Rescale();
}

void QtHost::Rescale() {
    const TForm* main = Application ? Application->MainForm() : nullptr;
    int factor = 1;
    if (main && main->Width() > 0 && main->Height() > 0) {
        if (fullScreen_) {
            const QRect screen = ScreenGeometry();
            factor = FullScreenScale(main->Width(), main->Height(), screen.width(), screen.height())
                         .factor;
        } else if (windowScale_ > 1) {
            QScreen* s = QGuiApplication::primaryScreen();
            const QRect area = s ? s->availableGeometry() : ScreenGeometry();
            factor = FittingFactor(main->Width(), main->Height(), area.width(), area.height(),
                                   windowScale_);
        }
    }
    const bool changed = factor != factor_;
    factor_ = factor;
    for (auto& [form, window] : windows_) {
        window->SetFull(fullScreen_ && form == main);
        window->Sync();
    }
    if (!changed || !Application) return;
    // The program places its windows on the desktop it sees, now of another size; until it
    // has, no window shows.
    displayChangePending_ = true;
    Application->Post([this] {
        displayChangePending_ = false;
        TInputEvent ev{TInputEvent::DisplayChange};
        ev.x = ScreenWidth();
        ev.y = ScreenHeight();
        Application->PostInput(ev);
    });
}

QRect QtHost::ScreenRectOf(const TWinControl& topLevel) const {
    auto it = windows_.find(&topLevel);
    return it == windows_.end() ? QRect() : it->second->PictureOnScreen();
}

void QtHost::WindowDestroyed(TWinControl& topLevel) {
    windows_.erase(&topLevel);
}

int QtHost::ScreenWidth() {
    return ScreenGeometry().width() / factor_;
}

int QtHost::ScreenHeight() {
    return ScreenGeometry().height() / factor_;
}

bool QtHost::BeginWindowDrag(TWinControl& topLevel) {
    // A window on the whole screen stays where it is.
    if (fullScreen_ && Application && &topLevel == Application->MainForm()) return true;
    QWidget* w = WidgetOf(topLevel);
    QWindow* handle = w ? w->windowHandle() : nullptr;
    return handle && handle->startSystemMove();
}

TPoint QtHost::CursorPos() {
    QPoint p = QCursor::pos();
    return {FloorDiv(p.x(), factor_), FloorDiv(p.y(), factor_)};
}

void QtHost::ShowCursor(TCursor cursor) {
    cursor_ = cursor;
    for (auto& [form, window] : windows_) window->setCursor(ShapeOf(cursor));
}

TWinControl* QtHost::FormOf(const QWidget* window) const {
    for (auto& [form, w] : windows_)
        if (w.get() == window) return const_cast<TWinControl*>(form);
    return nullptr;
}

QWidget* QtHost::WidgetOf(const TWinControl& topLevel) const {
    auto it = windows_.find(&topLevel);
    return it == windows_.end() ? nullptr : it->second.get();
}

bool QtHost::SaveSnapshot(TWinControl& topLevel, const std::string& path) {
    TBitmap composed = ComposeWindow(topLevel, topLevel.ClientRect());
    QImage image = composed.Image().convertToFormat(QImage::Format_ARGB32);
    // Outside the window's shape nothing is shown: transparent in the picture.
    if (const Region* shape = topLevel.WindowRgn()) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (!shape->Contains(x, y)) image.setPixel(x, y, qRgba(0, 0, 0, 0));
    }
    return image.save(QString::fromStdString(path), "PNG");
}

int QtDialogs::MessageBox(const AnsiString& text, const AnsiString& caption, unsigned flags) {
    QString body = ToQString(text);
    body.replace("\r\n", "\n");
    body.replace('\r', '\n');
    QMessageBox box;
    box.setWindowTitle(ToQString(caption));
    box.setText(body);
    switch (flags & 0xF0) {
    case MB_ICONERROR:
        box.setIcon(QMessageBox::Critical);
        break;
    case MB_ICONQUESTION:
        box.setIcon(QMessageBox::Question);
        break;
    case MB_ICONWARNING:
        box.setIcon(QMessageBox::Warning);
        break;
    case MB_ICONINFORMATION:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    std::vector<std::pair<QPushButton*, int>> buttons;
    auto add = [&](const char* label, QMessageBox::ButtonRole role, int id) {
        buttons.emplace_back(box.addButton(QString::fromUtf8(label), role), id);
    };
    switch (flags & 0x0F) {
    case MB_OKCANCEL:
        add("Aceptar", QMessageBox::AcceptRole, IDOK);
        add("Cancelar", QMessageBox::RejectRole, IDCANCEL);
        break;
    case MB_ABORTRETRYIGNORE:
        add("Anular", QMessageBox::RejectRole, IDABORT);
        add("Reintentar", QMessageBox::AcceptRole, IDRETRY);
        add("Omitir", QMessageBox::AcceptRole, IDIGNORE);
        break;
    case MB_YESNOCANCEL:
        add("Sí", QMessageBox::YesRole, IDYES);
        add("No", QMessageBox::NoRole, IDNO);
        add("Cancelar", QMessageBox::RejectRole, IDCANCEL);
        break;
    case MB_YESNO:
        add("Sí", QMessageBox::YesRole, IDYES);
        add("No", QMessageBox::NoRole, IDNO);
        break;
    case MB_RETRYCANCEL:
        add("Reintentar", QMessageBox::AcceptRole, IDRETRY);
        add("Cancelar", QMessageBox::RejectRole, IDCANCEL);
        break;
    default:
        add("Aceptar", QMessageBox::AcceptRole, IDOK);
        break;
    }
    // The program's own modal loop, not the toolkit's: timers and paints go on while the
    // box waits, as they do under every other modal window of the program.
    if (Application) {
        bool answered = false;
        QObject::connect(&box, &QMessageBox::finished, [&answered] {
            answered = true;
            Application->Post([] {}); // wakes the wait below
        });
        box.setWindowModality(Qt::ApplicationModal);
        box.show();
        while (!answered && !Application->Terminated()) {
            Application->ProcessMessages();
            if (!answered) Application->WaitForWork(std::nullopt);
        }
    } else {
        box.exec();
    }
    for (auto& [button, id] : buttons)
        if (box.clickedButton() == button) return id;
    return (flags & 0x0F) == MB_OK ? IDOK : IDCANCEL;
}
