#include "MovieView.h"

#include "DriveFile.h"

#include "Forms.h"
#include "NativeViews.h"
#include "SysUtils.h"

#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <chrono>

namespace {

// The picture as a QImage over the frame's own pixels: valid while the frame lives.
QImage ImageOf(const MovieFrame& f) {
    return QImage(f.pixels, f.width, f.height, qsizetype(f.stride), QImage::Format_RGB32);
}

// Where a picture goes in an area: as large as fits with its shape kept, in the middle.
QRect Fit(const QSize& picture, const QRect& area) {
    if (picture.isEmpty() || area.isEmpty()) return area;
    QSize s = picture.scaled(area.size(), Qt::KeepAspectRatio);
    return QRect(area.x() + (area.width() - s.width()) / 2,
                 area.y() + (area.height() - s.height()) / 2, s.width(), s.height());
}

// The latest picture scaled into the area, black around it (and all black without one).
void PaintPicture(QPainter& p, const QRect& area, const MovieFrame* frame) {
    if (!frame) {
        p.fillRect(area, Qt::black);
        return;
    }
    const QImage image = ImageOf(*frame);
    const QRect at = Fit(image.size(), area);
    const QRegion around = QRegion(area) - QRegion(at);
    for (const QRect& r : around) p.fillRect(r, Qt::black);
    if (at.size() == image.size()) {
        p.drawImage(at.topLeft(), image);
    } else {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(at, image);
    }
}

} // namespace

// The widget in the control's place, a child of its top-level window.
class MovieView::Picture final : public QWidget {
  public:
    Picture(MovieView& view, QWidget* host) : QWidget(host), view_(view) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::NoFocus);
    }

    QRect PictureArea() const { return QRect(0, 0, width(), std::max(0, height() - view_.Bar())); }
    QRect ButtonArea() const {
        return QRect(0, PictureArea().bottom() + 1, view_.Bar(), view_.Bar());
    }
    QRect TrackArea() const {
        const int top = PictureArea().bottom() + 1;
        return QRect(view_.Bar() + 4 * view_.Zoomed(), top + (view_.Bar() - 6 * view_.Zoomed()) / 2,
                     std::max(0, width() - view_.Bar() - 10 * view_.Zoomed()), 6 * view_.Zoomed());
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        PaintPicture(p, PictureArea(), view_.ShownFrame().get());
        PaintBar(p);
    }

    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton) return;
        const QPoint at = e->position().toPoint();
        if (at.y() <= PictureArea().bottom()) return;
        if (at.x() < view_.Bar()) {
            view_.Toggle();
        } else {
            const QRect track = TrackArea();
            if (track.width() <= 0) return;
            view_.SeekTo(std::clamp(double(at.x() - track.left()) / track.width(), 0.0, 1.0));
        }
    }

  private:
    void PaintBar(QPainter& p) {
        const QRect bar(0, PictureArea().bottom() + 1, width(), height() - PictureArea().height());
        if (bar.isEmpty()) return;
        p.fillRect(bar, QColor(36, 36, 40));
        const MoviePlayer::Status& s = view_.ShownState();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(225, 225, 225));
        const QRectF b = QRectF(ButtonArea())
                             .adjusted(6 * view_.Zoomed(), 5 * view_.Zoomed(), -6 * view_.Zoomed(),
                                       -5 * view_.Zoomed());
        if (s.paused) {
            QPainterPath triangle;
            triangle.moveTo(b.topLeft());
            triangle.lineTo(b.right(), b.center().y());
            triangle.lineTo(b.bottomLeft());
            triangle.closeSubpath();
            p.drawPath(triangle);
        } else {
            const double w = b.width() / 3;
            p.drawRect(QRectF(b.left(), b.top(), w, b.height()));
            p.drawRect(QRectF(b.right() - w, b.top(), w, b.height()));
        }
        const QRect track = TrackArea();
        if (track.width() <= 0) return;
        p.setRenderHint(QPainter::Antialiasing, false);
        p.fillRect(track, QColor(90, 90, 96));
        const double done = s.duration > 0 ? std::clamp(s.position / s.duration, 0.0, 1.0) : 0.0;
        p.fillRect(
            QRect(track.left(), track.top(), int(track.width() * done + 0.5), track.height()),
            QColor(120, 170, 230));
    }

    MovieView& view_;
};

// The same pictures over the whole screen, until Escape, a click, or the movie's end.
class MovieView::FullScreen final : public QWidget {
  public:
    explicit FullScreen(MovieView& view)
        : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), view_(view) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::BlankCursor);
        setWindowTitle(QStringLiteral("kyrel"));
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        PaintPicture(p, rect(), view_.ShownFrame().get());
    }
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Escape) view_.LeaveFullScreen();
    }
    void mousePressEvent(QMouseEvent*) override { view_.LeaveFullScreen(); }

  private:
    MovieView& view_;
};

MovieView::MovieView() = default;

MoviePlayer* MovieView::Player() {
    if (starting_.valid()) TakeStartedPlayer();
    if (player_ || playerFailed_) return player_.get();
    try {
        player_ = std::make_unique<MoviePlayer>(PlayerCallbacks(), LargestScreen());
    } catch (const std::exception&) {
        // No libmpv: the control stays, and shows nothing.
        playerFailed_ = true;
    }
    return player_.get();
}

bool MovieView::Prepare() {
    if (player_ || playerFailed_ || starting_.valid()) return false;
    // libmpv loads and its player starts on a thread of their own: nothing of it waits on the
    // GUI thread, which takes the player when the first movie opens.
    starting_ =
        std::async(std::launch::async, [callbacks = PlayerCallbacks(), largest = LargestScreen()] {
            return std::make_unique<MoviePlayer>(callbacks, largest);
        });
    return false;
}

bool MovieView::Busy() const {
    return starting_.valid() &&
           starting_.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

void MovieView::TakeStartedPlayer() {
    try {
        player_ = starting_.get();
    } catch (const std::exception&) {
        playerFailed_ = true;
    }
}

MoviePlayer::Largest MovieView::LargestScreen() {
    // No movie of a CD is larger than the screens it may be shown on.
    MoviePlayer::Largest largest{0, 0};
    for (QScreen* screen : QGuiApplication::screens()) {
        largest.width = std::max(largest.width, screen->size().width());
        largest.height = std::max(largest.height, screen->size().height());
    }
    if (largest.width <= 0 || largest.height <= 0) largest = {};
    return largest;
}

MoviePlayer::Callbacks MovieView::PlayerCallbacks() {
    MoviePlayer::Callbacks callbacks;
    // From the player's threads: each hand-over waits in Qt's queue for the GUI thread, one
    // at a time of each kind, however fast the news comes.
    callbacks.frame = [this] {
        if (!framePending_.exchange(true))
            QMetaObject::invokeMethod(
                &relay_, [this] { TakeFrame(); }, Qt::QueuedConnection);
    };
    callbacks.changed = [this] {
        if (!statePending_.exchange(true))
            QMetaObject::invokeMethod(
                &relay_, [this] { TakeState(); }, Qt::QueuedConnection);
    };
    callbacks.opened = [this](int width, int height) {
        QMetaObject::invokeMethod(
            &relay_,
            [this, width, height] {
                // The control hears of it from the program's queue, as of any other event.
                Application->Post([this, alive = alive_, width, height] {
                    if (*alive && OpenComplete) OpenComplete(width, height);
                });
            },
            Qt::QueuedConnection);
    };
    return callbacks;
}

MovieView::~MovieView() {
    *alive_ = false;
    if (starting_.valid()) TakeStartedPlayer();
    player_.reset();
    delete picture_.data();
}

QWidget* MovieView::Widget() const {
    return picture_.data();
}

QWidget* MovieView::FullScreenWindow() const {
    return full_.get();
}

void MovieView::Attach(void* hostWindow) {
    auto* host = static_cast<QWidget*>(hostWindow);
    if (host == host_ && (picture_ || !host)) return;
    host_ = host;
    if (!host) {
        if (picture_) picture_->hide();
        return;
    }
    if (!picture_)
        picture_ = new Picture(*this, host);
    else if (picture_->parentWidget() != host)
        picture_->setParent(host);
    picture_->setGeometry(place_);
    picture_->setVisible(showing_);
}

void MovieView::Zoom(int factor) {
    if (factor == zoom_) return;
    zoom_ = factor;
    if (picture_) picture_->update();
}

void MovieView::Place(const TRect& inTopLevel, bool showing) {
    place_ = QRect(inTopLevel.Left, inTopLevel.Top, inTopLevel.Width(), inTopLevel.Height());
    showing_ = showing;
    if (!picture_ || !host_) return;
    if (picture_->geometry() != place_) picture_->setGeometry(place_);
    if (picture_->isHidden() == showing) picture_->setVisible(showing);
}

void MovieView::Open(const AnsiString& name, std::unique_ptr<IDriveFile> movie) {
    if (!movie) LeaveFullScreen();
    frame_.reset();
    state_ = {};
    Repaint();
    // The first movie loads the player: a program that never shows one never pays for it.
    if (!movie && !player_) return;
    if (MoviePlayer* player = Player()) player->Open(std::move(movie), ExtractFileName(name));
}

void MovieView::Run(bool fullScreen) {
    if (!player_) return;
    player_->Play();
    if (!fullScreen) return;
    if (!full_) full_ = std::make_unique<FullScreen>(*this);
    fullPlaying_ = !state_.ended;
    // The screen the control is on; the whole of it even where no window manager is there
    // to make a full-screen window so.
    QScreen* screen = picture_ ? picture_->screen() : QGuiApplication::primaryScreen();
    if (screen) full_->setGeometry(screen->geometry());
    full_->showFullScreen();
    full_->activateWindow();
    full_->setFocus();
}

void MovieView::Pause() {
    if (player_) player_->Pause();
}

void MovieView::Stop() {
    if (player_) player_->Stop();
}

void MovieView::Toggle() {
    if (!player_) return;
    // libmpv's own word, not the last report: two quick clicks are a pause and a play.
    if (player_->Paused())
        player_->Play();
    else
        player_->Pause();
}

void MovieView::SeekTo(double fraction) {
    if (!player_) return;
    const double length = player_->State().duration;
    if (length > 0) player_->Seek(fraction * length);
}

void MovieView::LeaveFullScreen() {
    if (!full_ || !full_->isVisible()) return;
    full_->hide();
    if (picture_ && picture_->window()) picture_->window()->activateWindow();
}

void MovieView::TakeFrame() {
    framePending_ = false;
    // The player started ahead reports before the first movie takes it.
    if (!Player()) return;
    frame_ = player_->Frame();
    Repaint();
}

void MovieView::TakeState() {
    statePending_ = false;
    if (!Player()) return;
    state_ = player_->State();
    if (full_ && full_->isVisible()) {
        if (!state_.ended)
            fullPlaying_ = true;
        else if (fullPlaying_)
            LeaveFullScreen();
    }
    if (picture_ && picture_->isVisible())
        picture_->update(picture_->rect().adjusted(0, picture_->height() - kBarHeight, 0, 0));
}

void MovieView::Repaint() {
    if (picture_ && picture_->isVisible()) picture_->update();
    if (full_ && full_->isVisible()) full_->update();
}

void RegisterMovieClass() {
    // libmpv is loaded when the first movie is opened, not here nor when a control is made.
    RegisterNativeViewClass(kActiveMovieClassId, [] { return std::make_unique<MovieView>(); });
}
