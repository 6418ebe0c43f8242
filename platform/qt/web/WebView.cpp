// The browser module: page views on QtWebEngine. The program opens this library the first
// time it makes a browser, so that a run that shows no page never loads the engine.
#include "UrlPolicy.h"
#include "WebModuleInterface.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QIODevice>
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
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>

#include <algorithm>
#include <cstdio>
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

// The program set the engine's flags at its start (it runs without its sandbox as root, where
// Chromium refuses it); the user is told as the engine starts.
void PrepareEngine() {
    if (::geteuid() == 0)
        std::fputs("kyrel: running as root: the web engine runs without its sandbox\n", stderr);
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
        previousFilter = QLoggingCategory::installFilter(QuietEngineReport);
    // Pages of the drive scheme are local content, as file: pages were: no page from
    // elsewhere may load them, and they may ask for file: addresses, which the interceptor
    // turns into the drive scheme's or refuses. Scripts read the CD's files with requests
    // of their own, within the page's drive.
    QWebEngineUrlScheme drives(kyweb::kDriveScheme);
    drives.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    drives.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed |
                    QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(drives);
}

kyweb::IWebProgram* program = nullptr;

// A file of a drive as the engine reads it, a piece at a time.
class DriveFileDevice final : public QIODevice {
  public:
    DriveFileDevice(std::unique_ptr<kyweb::IDriveFileReader> file, QObject* parent)
        : QIODevice(parent), file_(std::move(file)) {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return false; }
    qint64 size() const override { return static_cast<qint64>(file_->Size()); }

  protected:
    qint64 readData(char* data, qint64 max) override {
        const qint64 at = pos();
        if (at >= size()) return -1;
        const long long got = file_->Read(static_cast<std::uint64_t>(at), data,
                                          static_cast<std::size_t>(std::min(max, size() - at)));
        return got <= 0 ? -1 : got;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

  private:
    std::unique_ptr<kyweb::IDriveFileReader> file_;
};

// The drive scheme: each address found on the program's drives. What it does not find, or
// finds off its drive, is missing to the page.
class DriveScheme final : public QWebEngineUrlSchemeHandler {
  public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    void requestStarted(QWebEngineUrlRequestJob* job) override {
        if (job->requestMethod() != "GET") return job->fail(QWebEngineUrlRequestJob::RequestDenied);
        const QUrl url = job->requestUrl();
        auto file =
            program ? program->OpenDriveFile(url.toString(QUrl::FullyEncoded | QUrl::RemoveQuery |
                                                          QUrl::RemoveFragment)
                                                 .toStdString())
                    : nullptr;
        if (!file) return job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        QByteArray head(static_cast<int>(std::min<std::uint64_t>(file->Size(), 512)), '\0');
        if (file->Read(0, head.data(), static_cast<std::size_t>(head.size())) != head.size())
            return job->fail(QWebEngineUrlRequestJob::RequestFailed);
        const QByteArray type = ContentTypeOf(url.path(), head);
        job->reply(type, new DriveFileDevice(std::move(file), job));
    }
};

// Requests of every page: the drives, and what a page makes itself; nothing else.
class Interceptor final : public QWebEngineUrlRequestInterceptor {
  public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        RequestDecision d = DecideRequest(info.requestUrl());
        if (d.kind == RequestDecision::Block) info.block(true);
        if (d.kind == RequestDecision::Redirect) info.redirect(d.to);
    }
};

// When the user last pressed a button or a key on a view: a link followed within a moment
// of it is one the user chose.
class UserInput final : public QObject {
  public:
    using QObject::QObject;
    bool Recent() const { return touched_ && !since_.hasExpired(); }

  protected:
    // The engine makes the widget that takes the input as it needs it, inside the view.
    bool eventFilter(QObject* target, QEvent* e) override {
        switch (e->type()) {
        case QEvent::ChildAdded:
            if (auto* child = static_cast<QChildEvent*>(e)->child(); child && target == parent())
                child->installEventFilter(this);
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::KeyPress:
        case QEvent::TouchBegin:
            touched_ = true;
            since_ = QDeadlineTimer(kMomentMs);
            break;
        default:
            break;
        }
        return false;
    }

  private:
    static constexpr int kMomentMs = 1000;
    bool touched_ = false;
    QDeadlineTimer since_;
};

// Pages keep their script messages to themselves; a link that asks for a new window opens
// in the same view, the program having no windows of the browser's own; and a page goes only
// where the drives are, a link to the web or to mail going to the desktop's programs when the
// user clicked it.
class Page final : public QWebEnginePage {
  public:
    Page(QWebEngineProfile* profile, QObject* parent, kyweb::IWebHost& host, const UserInput& input)
        : QWebEnginePage(profile, parent), host_(host), input_(input) {}

  protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int,
                                  const QString&) override {}
    QWebEnginePage* createWindow(WebWindowType) override { return this; }
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool mainFrame) override {
        switch (DecideNavigation(url, mainFrame)) {
        case Navigation::Follow:
            return true;
        case Navigation::Outside:
            if (type == NavigationTypeLinkClicked && input_.Recent())
                host_.LinkToOutside(url.toString(QUrl::FullyEncoded).toStdString());
            return false;
        case Navigation::Refuse:
            return false;
        }
        return false;
    }

  private:
    kyweb::IWebHost& host_;
    const UserInput& input_;
};

// One profile for every view, kept in memory only: nothing is written to disk. It goes with
// the application.
QWebEngineProfile& Profile() {
    static QPointer<QWebEngineProfile> profile;
    if (!profile) {
        profile = new QWebEngineProfile(QCoreApplication::instance());
        profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        profile->installUrlSchemeHandler(kyweb::kDriveScheme, new DriveScheme(profile));
        profile->setUrlRequestInterceptor(new Interceptor(profile));
        QWebEngineSettings* s = profile->settings();
        // The CD's pages show their own pictures and pages, and nothing from the network.
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
        s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
        s->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
        s->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
        s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        // The pages of the CD's time name no character set and were written in this one.
        s->setDefaultTextEncoding(QStringLiteral("windows-1252"));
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
        // The engine draws each page's process into a surface of its own, which it makes
        // inside the view when a page goes to another process: each is watched as it comes.
        view.installEventFilter(this);
        for (QObject* child : view.children()) child->installEventFilter(this);
        // Only the load last asked for counts: the page asked for before it (the blank one
        // as the viewer closed) may end after, while the view still shows the one it left.
        QObject::connect(view.page(), &QWebEnginePage::loadingChanged, this,
                         [this](const QWebEngineLoadingInfo& info) {
                             const auto status = info.status();
                             if (status == QWebEngineLoadingInfo::LoadStartedStatus) {
                                 if (IsExpected(info.url())) started_ = true;
                                 return;
                             }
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
        started_ = loaded_ = false;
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
    // Once the page asked for has started to load, the sheet goes as soon as the view's
    // picture is no longer the page it left: when one of its surfaces draws, or is about to
    // (the toolkit's timer for a surface it does not draw while the sheet hides it), and
    // every little while once the page has loaded. What the view shows then is that page,
    // or the engine's blank between two pages, never the page it left: the engine had left
    // that page for the blank one as the viewer closed.
    bool eventFilter(QObject* target, QEvent* e) override {
        if (e->type() == QEvent::ChildAdded && target == &view_) {
            if (QObject* child = static_cast<QChildEvent*>(e)->child())
                child->installEventFilter(this);
        } else if ((started_ || loaded_) && !grabbing_ && Covering() &&
                   (e->type() == QEvent::Paint || e->type() == QEvent::Timer)) {
            QTimer::singleShot(0, this, &Cover::LiftIfNew);
        }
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
        // Where showing the view would do no harm, or where it cannot tell, the load's end
        // lifts the sheet.
        if (left_.isNull() ? !loaded_ : Picture() == left_) return;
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
    bool started_ = false, loaded_ = false, grabbing_ = false;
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

    // The engine starts with the view's page and profile; the view waits hidden, without a
    // window, for the first window to live in.
    bool Prepare() override {
        if (!profileMade_) {
            Profile();
            profileMade_ = true;
            return true;
        }
        if (!view_) Create(nullptr);
        return false;
    }

    void SetZoom(int factor) override {
        zoom_ = factor;
        if (view_ && view_->zoomFactor() != factor) view_->setZoomFactor(factor);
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
        auto* input = new UserInput(view_);
        view_->installEventFilter(input);
        for (QObject* child : view_->children()) child->installEventFilter(input);
        auto* page = new Page(&Profile(), view_, host_, *input);
        view_->setPage(page);
        cover_ = new Cover(*view_);
        QObject::connect(page, &QWebEnginePage::urlChanged, view_, [this] { ReportHistory(); });
        QObject::connect(page, &QWebEnginePage::loadFinished, view_, [this] { ReportHistory(); });
        reported_ = false;
        if (zoom_ != 1) view_->setZoomFactor(zoom_);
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
    int zoom_ = 1;
    bool profileMade_ = false;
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
kyrel_web_module(int interfaceVersion, kyweb::IWebProgram* drives) {
    if (interfaceVersion != kyweb::kInterfaceVersion || !drives) return nullptr;
    static const bool prepared = (PrepareEngine(), true);
    (void)prepared;
    program = drives;
    static Module module;
    return &module;
}
