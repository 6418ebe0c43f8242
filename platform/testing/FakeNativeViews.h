#pragma once
// Stand-ins for the browser and movie components: they write down what the program asks
// of them, and a test makes them report (a change of history, an opened movie) as the real
// ones do, through the program's queue.
#include "ActiveMovie.h"
#include "DriveFile.h"
#include "WebBrowser.h"

#include <memory>
#include <string>
#include <vector>

class FakeNativeViews;

class FakeWebView final : public IWebBrowserView {
  public:
    explicit FakeWebView(FakeNativeViews& owner);
    ~FakeWebView() override;
    void Attach(void* host) override { attached = host != nullptr; }
    void Place(const TRect& r, bool isShowing) override { place = r, showing = isShowing; }
    void Navigate(const std::string& url) override { log.push_back("navigate " + url); }
    void GoBack() override { log.push_back("back"); }
    void GoForward() override { log.push_back("forward"); }
    void Stop() override { log.push_back("stop"); }
    // As the real view: the module, then the engine, a step each.
    bool Prepare() override { return ++prepared < 2; }
    // The engine's report that going back or forward became possible or not.
    void Report(int command, bool enable);
    // The engine's word that the user clicked a link to the web or to mail.
    void ClickLinkToOutside(const std::string& url);

    std::vector<std::string> log;
    bool attached = false, showing = false;
    TRect place{};
    // The steps of preparation taken.
    int prepared = 0;

  private:
    FakeNativeViews& owner_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class FakeMovieView final : public IMovieView {
  public:
    static constexpr int kBarHeight = 24;
    explicit FakeMovieView(FakeNativeViews& owner);
    ~FakeMovieView() override;
    void Attach(void* host) override { attached = host != nullptr; }
    void Place(const TRect& r, bool isShowing) override { place = r, showing = isShowing; }
    // "open NAME", with " (nothing)" where the name leads to no file.
    void Open(const AnsiString& name, std::unique_ptr<IDriveFile> movie) override {
        log.push_back("open " + name + (movie || name.empty() ? "" : " (nothing)"));
    }
    void Run(bool fullScreen) override { log.push_back(fullScreen ? "run full screen" : "run"); }
    void Pause() override { log.push_back("pause"); }
    void Stop() override { log.push_back("stop"); }
    int BarHeight() const override { return kBarHeight; }
    // As the real view: the player loads on a thread of its own, busy while the test says.
    bool Prepare() override {
        ++prepared;
        return false;
    }
    bool Busy() const override { return busy; }
    // The player's report that the movie is open, of that size.
    void Opened(int width, int height);

    std::vector<std::string> log;
    bool attached = false, showing = false;
    TRect place{};
    // The steps of preparation taken, and whether the player is still loading.
    int prepared = 0;
    bool busy = false;

  private:
    FakeNativeViews& owner_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The fakes alive now, newest last; registered under the real class ids.
class FakeNativeViews {
  public:
    void Register();
    std::vector<FakeWebView*> webs;
    std::vector<FakeMovieView*> movies;
    FakeWebView* Web() const { return webs.empty() ? nullptr : webs.back(); }
    FakeMovieView* Movie() const { return movies.empty() ? nullptr : movies.back(); }
};
