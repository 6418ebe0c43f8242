// The browser module: page views on QtWebEngine. The program opens this library the first
// time it makes a browser, so that a run that shows no page never loads the engine.
#include "UrlPolicy.h"
#include "WebModuleInterface.h"

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QLoggingCategory>
#include <QPalette>
#include <QPointer>
#include <QQuickWidget>
#include <QThread>
#include <QTimer>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

#include <cstdlib>
#include <unistd.h>

namespace {

QLoggingCategory::CategoryFilter previousFilter = nullptr;

// The engine's report of its set-up at its first page stays off the terminal, unless the
// user chose which messages to see.
void QuietEngineReport(QLoggingCategory* category) {
    if (previousFilter) previousFilter(category);
    if (qstrcmp(category->categoryName(), "qt.webenginecontext") == 0)
        category->setEnabled(QtInfoMsg, false);
}

// Chromium refuses to run as root inside its sandbox; the engine is told before it starts.
// Its log lines on the terminal are left out unless the user asks for flags of their own.
void PrepareEnvironment() {
    if (::geteuid() == 0) ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    ::setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-logging --log-level=3", 0);
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
        previousFilter = QLoggingCategory::installFilter(QuietEngineReport);
}

// Requests of one page: local files found in any case, none for remote pages.
class Interceptor final : public QWebEngineUrlRequestInterceptor {
  public:
    Interceptor(kyweb::IWebHost& host, QObject* parent)
        : QWebEngineUrlRequestInterceptor(parent), host_(host) {}

    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        // The program's namespace lives on the GUI thread, where the engine asks.
        const bool onGuiThread = QThread::currentThread() == thread();
        RequestDecision d = DecideRequest(
            info.requestUrl(), info.initiator(), info.firstPartyUrl(),
            [&](const std::string& url) { return onGuiThread ? host_.LocalFileOf(url) : ""; });
        if (d.kind == RequestDecision::Block) info.block(true);
        if (d.kind == RequestDecision::Redirect) info.redirect(d.to);
    }

  private:
    kyweb::IWebHost& host_;
};

// Pages keep their script messages to themselves, and a link that asks for a new window
// opens in the same view: the program has no windows of the browser's own.
class Page final : public QWebEnginePage {
  public:
    using QWebEnginePage::QWebEnginePage;

  protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int,
                                  const QString&) override {}
    QWebEnginePage* createWindow(WebWindowType) override { return this; }
};

// One profile for every view, kept in memory only: nothing is written to disk. It goes with
// the application.
QWebEngineProfile& Profile() {
    static QPointer<QWebEngineProfile> profile;
    if (!profile) {
        profile = new QWebEngineProfile(QCoreApplication::instance());
        profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        QWebEngineSettings* s = profile->settings();
        // Local pages show their own pictures and pages, and nothing from the network.
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
        s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
        s->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    }
    return *profile;
}

// A view shown again keeps the picture it drew last, which may be a page the viewer left
// long ago. Until the page asked for while it was hidden has drawn, a blank sheet covers it,
// as a browser shows a blank page between two.
class Cover final : public QObject {
  public:
    explicit Cover(QWebEngineView& view) : QObject(&view), view_(view) {
        limit_.setSingleShot(true);
        QObject::connect(&limit_, &QTimer::timeout, this, &Cover::Lift);
        QObject::connect(&check_, &QTimer::timeout, this, &Cover::LiftIfNew);
        // Only the end of the load last asked for counts: the page asked for before it (the
        // blank one as the viewer closed) may end after, while the view still shows the one
        // it left.
        QObject::connect(view.page(), &QWebEnginePage::loadingChanged, this,
                         [this](const QWebEngineLoadingInfo& info) {
                             const auto status = info.status();
                             if (status != QWebEngineLoadingInfo::LoadSucceededStatus &&
                                 status != QWebEngineLoadingInfo::LoadFailedStatus)
                                 return;
                             if (view_.isVisible() && !Covering()) drawn_ = info.url();
                             if (!IsExpected(info.url())) return;
                             loaded_ = true;
                             if (Covering()) check_.start(kCheckMs);
                         });
    }
    ~Cover() override { delete sheet_.data(); }

    void Put() {
        QWidget* parent = view_.parentWidget();
        if (!sheet_) {
            sheet_ = new QWidget(parent);
            sheet_->setAutoFillBackground(true);
            QPalette palette = sheet_->palette();
            palette.setColor(QPalette::Window, Qt::white);
            sheet_->setPalette(palette);
            sheet_->setAttribute(Qt::WA_TransparentForMouseEvents);
        } else if (sheet_->parentWidget() != parent) {
            sheet_->setParent(parent);
        }
        if (QWidget* surface = view_.focusProxy()) surface->installEventFilter(this);
        sheet_->setGeometry(view_.geometry());
        sheet_->show();
        sheet_->raise();
        // What the view would show now is the page it left, unless that is the page asked
        // for again.
        left_ = IsExpected(drawn_) ? QImage() : Picture();
        limit_.start(kLongestCoverMs);
        if (loaded_) check_.start(kCheckMs);
    }
    // A page is asked for: what the view drew so far is not that page.
    void Expect(const QUrl& url) {
        expected_ = url;
        loaded_ = false;
    }
    void Follow() {
        if (sheet_) sheet_->setGeometry(view_.geometry());
    }
    void Lift() {
        limit_.stop();
        check_.stop();
        left_ = QImage();
        if (sheet_) sheet_->hide();
    }

  protected:
    // Once the page has loaded, the sheet goes as soon as the view's picture is no longer
    // the page it left: when the view draws, or is about to (the toolkit's timer for a view
    // it does not draw while the sheet hides it), and every little while in between.
    bool eventFilter(QObject*, QEvent* e) override {
        if (loaded_ && !grabbing_ && Covering() &&
            (e->type() == QEvent::Paint || e->type() == QEvent::Timer))
            QTimer::singleShot(0, this, &Cover::LiftIfNew);
        return false;
    }

  private:
    bool IsExpected(const QUrl& url) const {
        return url == expected_ || (expected_.isEmpty() && url == QUrl("about:blank"));
    }
    bool Covering() const { return sheet_ && sheet_->isVisible(); }
    // The engine's picture as the view holds it now; none where the view is not of the
    // kind that can tell. Taking it paints the view, which is not the view drawing anew.
    QImage Picture() {
        auto* surface = qobject_cast<QQuickWidget*>(view_.focusProxy());
        if (!surface) return {};
        grabbing_ = true;
        QImage picture = surface->grab().toImage();
        grabbing_ = false;
        return picture;
    }
    void LiftIfNew() {
        if (!Covering()) return;
        if (!left_.isNull() && Picture() == left_) return;
        drawn_ = expected_;
        Lift();
    }
    // A page that never finishes, or never draws, shows what it has after this long.
    static constexpr int kLongestCoverMs = 2000, kCheckMs = 50;
    QWebEngineView& view_;
    QPointer<QWidget> sheet_;
    QTimer limit_, check_;
    // The page last asked for, and the page the view last showed uncovered.
    QUrl expected_, drawn_;
    // The view's picture as the sheet went up; none when showing it would do no harm.
    QImage left_;
    bool loaded_ = false, grabbing_ = false;
};

class EngineView final : public kyweb::IWebView {
  public:
    explicit EngineView(kyweb::IWebHost& host) : host_(host) {}
    ~EngineView() override { delete view_.data(); }

    void Attach(void* hostWidget) override {
        auto* parent = static_cast<QWidget*>(hostWidget);
        if (!parent) {
            if (view_) view_->hide();
            return;
        }
        if (!view_) {
            Create(parent);
        } else if (view_->parentWidget() != parent) {
            view_->setParent(parent);
        }
    }

    void Place(int left, int top, int width, int height, bool showing) override {
        if (!view_) return;
        const bool show = showing && view_->parentWidget();
        const bool appearing = show && view_->isHidden();
        view_->setGeometry(left, top, width, height);
        view_->setVisible(show);
        if (appearing && navigatedWhileHidden_) cover_->Put();
        if (!show) cover_->Lift();
        cover_->Follow();
        if (show) navigatedWhileHidden_ = false;
    }

    void Navigate(const std::string& url) override {
        url_ = QUrl(QString::fromStdString(url), QUrl::StrictMode);
        if (!view_) return;
        navigatedWhileHidden_ = view_->isHidden();
        cover_->Expect(url_);
        view_->load(url_);
    }
    void GoBack() override {
        if (view_) view_->back();
    }
    void GoForward() override {
        if (view_) view_->forward();
    }
    void Stop() override {
        if (view_) view_->stop();
    }

  private:
    // The engine's view, made at the first window to live in, with what was asked of it
    // before then. A window that goes takes the view with it; the next one makes it again.
    void Create(QWidget* parent) {
        view_ = new QWebEngineView(parent);
        auto* page = new Page(&Profile(), view_);
        page->setUrlRequestInterceptor(new Interceptor(host_, page));
        view_->setPage(page);
        cover_ = new Cover(*view_);
        QObject::connect(page, &QWebEnginePage::urlChanged, view_, [this] { ReportHistory(); });
        QObject::connect(page, &QWebEnginePage::loadFinished, view_, [this] { ReportHistory(); });
        reported_ = false;
        if (!url_.isEmpty()) view_->load(url_);
    }

    // Tells the program whether going forward and back are possible, when that changed.
    void ReportHistory() {
        if (!view_) return;
        QWebEngineHistory* h = view_->history();
        const bool forward = h->canGoForward(), back = h->canGoBack();
        if (!reported_ || forward != forward_) host_.HistoryChanged(1, forward);
        if (!reported_ || back != back_) host_.HistoryChanged(2, back);
        reported_ = true, forward_ = forward, back_ = back;
    }

    kyweb::IWebHost& host_;
    QPointer<QWebEngineView> view_;
    Cover* cover_ = nullptr; // the view's own
    QUrl url_;
    bool navigatedWhileHidden_ = false;
    bool reported_ = false, forward_ = false, back_ = false;
};

class Module final : public kyweb::IWebModule {
  public:
    std::unique_ptr<kyweb::IWebView> NewView(kyweb::IWebHost& host) override {
        return std::make_unique<EngineView>(host);
    }
};

} // namespace

extern "C" __attribute__((visibility("default"))) kyweb::IWebModule*
kyrel_web_module(int interfaceVersion) {
    if (interfaceVersion != kyweb::kInterfaceVersion) return nullptr;
    PrepareEnvironment();
    static Module module;
    return &module;
}
