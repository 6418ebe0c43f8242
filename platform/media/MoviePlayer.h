#pragma once
// A movie played by libmpv, its pictures drawn into memory by a thread of the player's own.
// Nothing here knows a window: the owner is told that something changed, through callbacks
// that come on the player's threads, and reads the latest picture and the playing state
// whenever it likes.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class IDriveFile;

// One picture of the movie: 32-bit pixels, each the little-endian word 0x??RRGGBB (the top
// byte is undefined), lines `stride` bytes apart.
struct MovieFrame {
    int width = 0, height = 0;
    std::size_t stride = 0;
    std::uint8_t* pixels = nullptr;

    MovieFrame(int w, int h);
    ~MovieFrame();
    MovieFrame(const MovieFrame&) = delete;
    MovieFrame& operator=(const MovieFrame&) = delete;
    std::uint32_t Pixel(int x, int y) const;
};

class MoviePlayer {
  public:
    // Called on the player's threads; they must return quickly and must not call the player.
    struct Callbacks {
        // The movie asked for by the latest Open has shown its picture's size.
        std::function<void(int width, int height)> opened;
        // A new picture is ready (Frame()).
        std::function<void()> frame;
        // The state (State()) may have changed: paused, position, the end reached.
        std::function<void()> changed;
    };

    struct Status {
        bool loaded = false; // a movie is open and its size known
        bool paused = true;
        bool ended = false; // played to its end, held on its last picture
        double position = 0, duration = 0;
    };

    // The largest picture a movie may have: as large as the screen. A movie whose pictures
    // are larger is damaged or made to harm, and is refused as one that cannot be shown.
    struct Largest {
        int width = 4096, height = 4096;
    };

    // Loads libmpv when nothing has yet; raises std::runtime_error when it cannot be loaded
    // or started. Sound goes to the desktop's sound server, or nowhere when $KYREL_AO is
    // "null" or the server cannot be reached. The player opens local files only: no
    // playlists, no references to other files, no network.
    MoviePlayer(Callbacks callbacks, Largest largest);
    // Stops the threads and frees the player; no callback runs once it has returned.
    ~MoviePlayer();
    MoviePlayer(const MoviePlayer&) = delete;
    MoviePlayer& operator=(const MoviePlayer&) = delete;

    // Opens a movie, read a piece at a time from the drive's file as the player asks for
    // it (never copied anywhere), and plays it from the start; null closes the movie. Name,
    // the file's name, tells the player what kind of file to expect. A file that is no
    // movie, or one refused, never reports its size.
    void Open(std::shared_ptr<IDriveFile> movie, const std::string& name = "");
    void Play();
    void Pause();
    // Pauses and goes back to the start.
    void Stop();
    void Seek(double seconds);

    // As the callbacks last told it.
    Status State() const;
    // Whether libmpv is paused this moment, as the last Play or Pause left it.
    bool Paused() const;
    // The latest picture, or null when none has been drawn since the last Open.
    std::shared_ptr<const MovieFrame> Frame() const;
    // A property as libmpv tells it now ("pause", "time-pos"), or nothing when it has none.
    std::optional<std::string> Property(const char* name) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
