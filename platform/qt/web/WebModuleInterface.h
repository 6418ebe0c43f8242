#pragma once
// What the program and its browser module say to each other. The module is opened with
// dlopen the first time a browser is made, and sees none of the program's globals: what it
// needs from the program (where a local file really is, telling the program that the history
// changed) comes through the IWebHost the program gives each view. No Qt type crosses here,
// so that the program's side builds without the web engine's headers.
#include <memory>
#include <string>

namespace kyweb {

// Raised on either side when the other was built from another version of this header.
inline constexpr int kInterfaceVersion = 1;
// The module's one exported function, of type EntryFunction.
inline constexpr const char* kEntryName = "kyrel_web_module";

// The program's side of one view.
class IWebHost {
  public:
    // Going back (command 2) or forward (command 1) became possible or impossible. Called on
    // the GUI thread, from the toolkit's events: the program hands it to its own queue.
    virtual void HistoryChanged(int command, bool enable) = 0;
    // The host file a file: URL means, found the way the program finds its CD's files (any
    // case); empty when it names nothing.
    virtual std::string LocalFileOf(const std::string& fileUrl) = 0;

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

// The module's entry: its one module object (never freed), or null when it was built for
// another interface version.
extern "C" {
using KyrelWebEntryFunction = kyweb::IWebModule* (*)(int interfaceVersion);
}
