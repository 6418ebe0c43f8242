/*
 * Puts a movie view behind a control: the constructor checks the view's type and hooks its
 * completion callback, then later calls forward to it.
 */
#include "ActiveMovie.h"

#include "DriveFile.h"

TActiveMovie::TActiveMovie(TWinControl* parent) : TNativeControl(parent, kActiveMovieClassId) {
    if (!dynamic_cast<IMovieView*>(&View())) throw EOleError("The class is not a movie player");
    Player().OpenComplete = [this](int width, int height) {
        // A 320 × 240 picture with a 30-pixel bar makes the control 320 × 270.
        SetBounds(Left(), Top(), width, height + Player().BarHeight());
        if (OnOpenComplete) OnOpenComplete(this);
    };
}

IMovieView& TActiveMovie::Player() {
    // Unchecked cast: the constructor has already thrown for any other view.
    return static_cast<IMovieView&>(View());
}

void TActiveMovie::SetFileName(const AnsiString& name) {
    fileName_ = name;
    // A name that leads nowhere opens nothing: the control stays empty and reports nothing.
    Player().Open(name, name.empty() ? nullptr : OpenDriveFile(name));
}

void TActiveMovie::Run() {
    Player().Run(fullScreen_);
}

void TActiveMovie::Pause() {
    Player().Pause();
}

void TActiveMovie::Stop() {
    Player().Stop();
}
