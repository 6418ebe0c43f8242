#include "Presenter.h"

#include "Clock.h"
#include "Compose.h"
#include "NativeControl.h"
#include "Pages.h"
#include "SysUtils.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QMoveEvent>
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

QString FromAnsi(const AnsiString& s) {
    return QString::fromStdString(AnsiToUtf8(s));
}

} // namespace

// One top-level window on the desktop.
class QtHost::Window final : public QWidget {
  public:
    Window(QtHost& host, TWinControl& form) : host_(host), form_(form) {
        auto* f = dynamic_cast<TForm*>(&form);
        bool framed = f && f->BorderStyle != bsNone;
        Qt::WindowFlags flags = framed ? Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint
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
        bool framed = f && f->BorderStyle != bsNone;
        setWindowTitle(FromAnsi(framed && !f->Caption.empty() ? f->Caption : Application->Title));
        setFixedSize(form_.Width(), form_.Height());
        if (pos() != QPoint(form_.Left(), form_.Top())) {
            requested_.push_back(QPoint(form_.Left(), form_.Top()));
            if (requested_.size() > 8) requested_.erase(requested_.begin());
            move(form_.Left(), form_.Top());
        }
        QRegion shape;
        if (const Region* rgn = form_.WindowRgn())
            for (const TRect& r : rgn->Rects())
                shape += QRect(r.Left, r.Top, r.Width(), r.Height());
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
    }

    // Repaints the changed rectangles only, so that only they go to the window system. A
    // rectangle whose pixels came out as they were (a control changed beneath another window
    // of the program) is not sent at all.
    void Present(const std::vector<TRect>& damage) {
        if (showPending_) {
            // The window system's first look at the window composes it whole.
            showPending_ = false;
            shown_ = QImage();
            show();
            raise();
            activateWindow();
            return;
        }
        if (!isVisible()) {
            // What changes while hidden is composed afresh when the window shows again.
            shown_ = QImage();
            return;
        }
        if (damage.empty()) return;
        // A window without a picture of its size (resized) is composed whole at its next paint.
        if (!ShownIsCurrentSize()) return update();
        QRegion changed;
        for (const TRect& r : damage) {
            const TRect area = IntersectRect(r, form_.ClientRect());
            if (area.IsEmpty()) continue;
            if (scratch_.width() < area.Width() || scratch_.height() < area.Height())
                scratch_ = QImage(std::max(scratch_.width(), area.Width()),
                                  std::max(scratch_.height(), area.Height()), QImage::Format_RGB32);
            for (int y = 0; y < area.Height(); ++y) {
                auto* row = reinterpret_cast<QRgb*>(scratch_.scanLine(y));
                std::fill(row, row + area.Width(), qRgb(0, 0, 0));
            }
            ComposeInto(form_, area, scratch_);
            if (TakeIntoShown(area))
                changed += QRect(area.Left, area.Top, area.Width(), area.Height());
        }
        if (!changed.isEmpty()) repaint(changed);
    }

  protected:
    void paintEvent(QPaintEvent* e) override {
        QPainter p(this);
        ++host_.painted_.events;
        // The whole window is composed when it has no picture of the right size yet; after
        // that Present keeps the picture current, and a paint only copies from it.
        if (!ShownIsCurrentSize()) {
            shown_ = QImage(form_.Width(), form_.Height(), QImage::Format_RGB32);
            MapPagesNow(shown_.bits(), std::size_t(shown_.sizeInBytes()));
            shown_.fill(Qt::black);
            ComposeInto(form_, form_.ClientRect(), shown_);
        }
        for (const QRect& q : e->region()) {
            const QRect area = q.intersected(shown_.rect());
            if (area.isEmpty()) continue;
            p.drawImage(area.topLeft(), shown_, area);
            ++host_.painted_.rects;
            host_.painted_.pixels += static_cast<long long>(area.width()) * area.height();
        }
        if (host_.frames_++ == 0) {
            timespec now{};
            clock_gettime(CLOCK_BOOTTIME, &now);
            host_.firstFrameBootMs_ = now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
            for (auto& work : std::exchange(host_.afterFirstFrame_, {}))
                QTimer::singleShot(0, std::move(work));
        }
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
        unsigned vk = VirtualKey(e->key());
        if (!vk) return;
        TInputEvent ev{TInputEvent::KeyDown};
        ev.key = vk;
        ev.shift = ShiftOf(e->modifiers(), Qt::NoButton);
        ev.window = &form_;
        Application->PostInput(ev);
    }
    // A move that the program did not ask for is the window manager's (its placement, a
    // drag of the title bar, a keyboard move): the form's Left and Top follow it, so that
    // the program's picture of the desktop stays true.
    void moveEvent(QMoveEvent*) override {
        const QPoint at = pos();
        for (auto it = requested_.begin(); it != requested_.end(); ++it) {
            if (*it == at) {
                requested_.erase(requested_.begin(), it + 1);
                return;
            }
        }
        if (at == QPoint(form_.Left(), form_.Top())) return;
        TInputEvent ev{TInputEvent::Moved};
        ev.x = at.x();
        ev.y = at.y();
        ev.window = &form_;
        Application->PostInput(ev);
    }
    bool ShownIsCurrentSize() const {
        return !shown_.isNull() && shown_.width() == form_.Width() &&
               shown_.height() == form_.Height();
    }
    // Copies the area's rows composed in the scratch picture into the shown picture where
    // they differ; true when any did.
    bool TakeIntoShown(const TRect& area) {
        const std::size_t bytes = std::size_t(area.Width()) * 4;
        bool changed = false;
        for (int y = 0; y < area.Height(); ++y) {
            const uchar* composed = scratch_.constScanLine(y);
            const uchar* shown = shown_.constScanLine(area.Top + y) + area.Left * 4;
            if (std::memcmp(composed, shown, bytes) == 0) continue;
            std::memcpy(shown_.scanLine(area.Top + y) + area.Left * 4, composed, bytes);
            changed = true;
        }
        return changed;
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
        TInputEvent ev{kind};
        ev.x = form_.Left() + local.x();
        ev.y = form_.Top() + local.y();
        ev.pointer = TPoint{g.x(), g.y()};
        ev.button = ButtonOf(e->button());
        ev.shift = ShiftOf(e->modifiers(), e->buttons());
        ev.window = &form_;
        Application->PostInput(ev);
    }

    QtHost& host_;
    TWinControl& form_;
    // The form is visible and the window not yet shown: it is at the next Present.
    bool showPending_ = false;
    // Positions asked of the window system and not yet reported back.
    std::vector<QPoint> requested_;
    // The window as last shown, kept so that a paint copies and a change is sent only when
    // it changed something.
    QImage shown_;
    // Where a changed rectangle is composed before it is compared with what is shown; kept
    // from one change to the next.
    QImage scratch_;
};

QtHost::QtHost() : wake_(std::make_unique<QTimer>()) {
    wake_->setSingleShot(true);
    wake_->setTimerType(Qt::PreciseTimer);
    QObject::connect(wake_.get(), &QTimer::timeout, [] {});
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QObject::connect(screen, &QScreen::geometryChanged, [](const QRect& g) {
            TInputEvent ev{TInputEvent::DisplayChange};
            ev.x = g.width();
            ev.y = g.height();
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
    for (;;) {
        if (Application->HasPendingWork()) return;
        if (deadline) {
            std::uint64_t now = Clock().NowMs();
            if (now >= *deadline) return;
            wake_->start(int(std::min<std::uint64_t>(*deadline - now, 1u << 30)));
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        justWaited_ = true;
        if (deadline && Clock().NowMs() >= *deadline) {
            wake_->stop();
            return;
        }
        if (Application->Terminated()) return;
    }
}

void QtHost::Present() {
    for (auto& [form, window] : windows_) {
        auto* w = const_cast<TWinControl*>(form);
        window->Present(w->TakeDamage());
        SyncNativeViews(*w, window.get());
    }
}

void QtHost::WindowChanged(TWinControl& topLevel) {
    auto it = windows_.find(&topLevel);
    if (it == windows_.end()) {
        if (!topLevel.Visible()) return;
        it = windows_.emplace(&topLevel, std::make_unique<Window>(*this, topLevel)).first;
        ShowCursor(cursor_);
        return;
    }
    it->second->Sync();
}

void QtHost::WindowDestroyed(TWinControl& topLevel) {
    windows_.erase(&topLevel);
}

int QtHost::ScreenWidth() {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().width() : 1024;
}

int QtHost::ScreenHeight() {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().height() : 768;
}

bool QtHost::BeginWindowDrag(TWinControl& topLevel) {
    QWidget* w = WidgetOf(topLevel);
    QWindow* handle = w ? w->windowHandle() : nullptr;
    return handle && handle->startSystemMove();
}

TPoint QtHost::CursorPos() {
    QPoint p = QCursor::pos();
    return {p.x(), p.y()};
}

void QtHost::ShowCursor(TCursor cursor) {
    cursor_ = cursor;
    for (auto& [form, window] : windows_) window->setCursor(ShapeOf(cursor));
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
    QString body = FromAnsi(text);
    body.replace("\r\n", "\n");
    body.replace('\r', '\n');
    QMessageBox box;
    box.setWindowTitle(FromAnsi(caption));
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
