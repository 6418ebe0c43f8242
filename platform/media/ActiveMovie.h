#pragma once
// The movie control: opens a movie file, plays, pauses and stops it, and can play it on the
// whole screen. Its component (IMovieView) is the program's movie player; tests give a fake.
#include "NativeControl.h"
#include "Types.h"

#include <functional>
#include <memory>
#include <string>

class IDriveFile;

// The class id under which the movie component is made.
inline constexpr const char* kActiveMovieClassId = "{05589FA1-C356-11CE-BF01-00AA0055595A}";

class IMovieView : public INativeView {
  public:
    // Opens the movie in a drive's file (Name, its Windows path, says which), or closes the
    // movie for none. Asynchronous: once the movie is open the view calls OpenComplete with
    // its size, from the program's queue.
    virtual void Open(const AnsiString& name, std::unique_ptr<IDriveFile> movie) = 0;
    // Plays; with fullScreen, on a window of its own over the whole screen until the movie
    // ends or the user presses Escape or clicks.
    virtual void Run(bool fullScreen) = 0;
    virtual void Pause() = 0;
    virtual void Stop() = 0;
    // The height of the view's own bar below the picture, in pixels.
    virtual int BarHeight() const = 0;
    // Set by the control.
    std::function<void(int width, int height)> OpenComplete;
};

class TActiveMovie : public TNativeControl {
  public:
    // Raises EOleError when the system knows no movie player.
    explicit TActiveMovie(TWinControl* parent);

    // Empty when no movie is loaded. Writing opens the movie (a Windows path); empty closes.
    AnsiString FileName() const { return fileName_; }
    void SetFileName(const AnsiString& name);
    void Run();
    void Pause();
    void Stop();
    // Read when Run is called: set, the movie plays on the whole screen.
    bool FullScreenMode() const { return fullScreen_; }
    void SetFullScreenMode(bool on) { fullScreen_ = on; }

    // After the control has taken the movie's size (the picture and the bar below it).
    TNotifyEvent OnOpenComplete;

  private:
    IMovieView& Player();
    AnsiString fileName_;
    bool fullScreen_ = false;
};
