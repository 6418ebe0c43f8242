#pragma once
// What the program and its browser module say to each other. The module is opened with
// dlopen the first time a browser is made, and sees none of the program's globals: what it
// needs from the program (the CD's files, telling the program that the history changed or
// that the user followed a link to the web) comes through the interfaces the program gives
// it. No Qt type crosses here, so that the program's side builds without the web engine's
// headers.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace kyweb {

// Raised on either side when the other was built from another version of this header.
inline constexpr int kInterfaceVersion = 3;
// The module's one exported function, of type EntryFunction.
inline constexpr const char* kEntryName = "kyrel_web_module";

// The scheme under which pages read the program's drives: kyrel://d/WEBS/INDEX.HTM is the
// file D:\WEBS\INDEX.HTM, its path percent-encoded UTF-8. A page sees nothing else of the host.
inline constexpr const char* kDriveScheme = "kyrel";

// A file of a drive, open for reading; read from any thread.
class IDriveFileReader {
  public:
    virtual ~IDriveFileReader() = default;
    virtual std::uint64_t Size() const = 0;
    // Up to N bytes from Offset: the count read, 0 at the end, -1 on an error.
    virtual long long Read(std::uint64_t offset, void* buffer, std::size_t n) = 0;
};

// The program's side for every view: its drives.
class IWebProgram {
  public:
    // The file a kyrel: URL names, found the way the program finds its CD's files (any case,
    // never off its drive); null when it names none. Called on the GUI thread.
    virtual std::unique_ptr<IDriveFileReader> OpenDriveFile(const std::string& driveUrl) = 0;

  protected:
    ~IWebProgram() = default;
};

// The program's side of one view. Called on the GUI thread, from the toolkit's events: the
// program hands each to its own queue.
class IWebHost {
  public:
    // Going back (command 2) or forward (command 1) became possible or impossible.
    virtual void HistoryChanged(int command, bool enable) = 0;
    // The user clicked a link to a web or mail address (http:, https:, mailto:), which
    // the view does not follow: the desktop's programs are for those.
    virtual void LinkToOutside(const std::string& url) = 0;

  protected:
    ~IWebHost() = default;
};

// A page view. Nothing of the engine starts before the view is first attached to a window.
class IWebView {
  public:
    virtual ~IWebView() = default;
    // The QWidget* of the top-level window to live in, or null while that window is hidden.
    virtual void Attach(void* hostWidget) = 0;
    // The view's rectangle in that window, and whether it shows.
    virtual void Place(int left, int top, int width, int height, bool showing) = 0;
    // The window is shown Factor times its size: the page is drawn that much larger.
    virtual void SetZoom(int factor) = 0;
    // Starts the engine before the view is first shown, without showing or loading anything;
    // true while more steps remain.
    virtual bool Prepare() = 0;
    // A kyrel: URL, or about:blank.
    virtual void Navigate(const std::string& url) = 0;
    virtual void GoBack() = 0;
    virtual void GoForward() = 0;
    virtual void Stop() = 0;
};

class IWebModule {
  public:
    // A new view reporting to the host, which outlives it.
    virtual std::unique_ptr<IWebView> NewView(IWebHost& host) = 0;

  protected:
    ~IWebModule() = default;
};

} // namespace kyweb

// The module's entry: its one module object (never freed), reading the drives through the
// program's side given with the first call, or null when it was built for another interface
// version.
extern "C" {
using KyrelWebEntryFunction = kyweb::IWebModule* (*)(int interfaceVersion,
                                                     kyweb::IWebProgram* program);
}
