#pragma once
// The movie player behind the movie control: libmpv draws the pictures in memory on a thread
// of its own, and a widget in the control's place shows the latest one, scaled to fit, above
// a slim bar of its own: a play/pause button and the position as a filled track. On the
// whole screen the same pictures fill a window of their own.
#include "ActiveMovie.h"
#include "MoviePlayer.h"

#include <QObject>
#include <QPointer>
#include <QRect>

#include <atomic>
#include <future>
#include <memory>

class QWidget;

class MovieView final : public IMovieView {
  public:
    static constexpr int kBarHeight = 20;

    // Raises std::runtime_error when libmpv cannot be loaded.
    MovieView();
    ~MovieView() override;

    void Attach(void* hostWindow) override;
    void Place(const TRect& inTopLevel, bool showing) override;
    void Open(const AnsiString& name, std::unique_ptr<IDriveFile> movie) override;
    void Run(bool fullScreen) override;
    void Pause() override;
    void Stop() override;
    int BarHeight() const override { return kBarHeight; }
    void Zoom(int factor) override;
    // Starts loading the player (libmpv and its threads) before the first movie, off the GUI
    // thread; busy until it has loaded.
    bool Prepare() override;
    bool Busy() const override;
    // The window is shown this many times its size, and the bar's height in its pixels.
    int Zoomed() const { return zoom_; }
    int Bar() const { return kBarHeight * zoom_; }

    // Plays when paused, pauses when playing (the bar's button).
    void Toggle();
    // Goes to a point of the movie, as a fraction of its length (the bar's track).
    void SeekTo(double fraction);
    // Back from the whole screen into the control; the movie goes on as it is.
    void LeaveFullScreen();

    // What the widgets show, as the GUI thread last took it.
    const std::shared_ptr<const MovieFrame>& ShownFrame() const { return frame_; }
    const MoviePlayer::Status& ShownState() const { return state_; }

    // For tests: the player, the widget in the control's place (null before the first
    // Attach) and the full-screen window (null or hidden when not on the whole screen).
    // The player is made (and libmpv loaded) here when none is yet; null without libmpv.
    MoviePlayer* Player();
    QWidget* Widget() const;
    QWidget* FullScreenWindow() const;

  private:
    class Picture;
    class FullScreen;
    MoviePlayer::Callbacks PlayerCallbacks();
    static MoviePlayer::Largest LargestScreen();
    // Waits for the player started by Prepare and takes it.
    void TakeStartedPlayer();
    void TakeFrame();
    void TakeState();
    void Repaint();

    // Receives, on the GUI thread, what the player's threads hand over.
    QObject relay_;
    std::atomic<bool> framePending_{false}, statePending_{false};
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::shared_ptr<const MovieFrame> frame_;
    MoviePlayer::Status state_;
    QPointer<QWidget> host_;
    QPointer<Picture> picture_;
    std::unique_ptr<FullScreen> full_;
    // Set once the movie on the whole screen has been seen short of its end: from then on
    // its end takes it back into the control.
    bool fullPlaying_ = false;
    QRect place_;
    bool showing_ = false;
    int zoom_ = 1;
    bool playerFailed_ = false;
    // Last, so that it goes first: its threads stop before anything they hand over to.
    std::unique_ptr<MoviePlayer> player_;
    // The player being started by Prepare, until the first movie takes it.
    std::future<std::unique_ptr<MoviePlayer>> starting_;
};
