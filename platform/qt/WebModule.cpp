// The browser control's component: the program's side of the browser module. Making a
// browser only checks that the module and the engine's helper program are there, which
// costs nothing worth the name: the program makes and frees one at start to learn whether
// it can show pages, and loading the engine's libraries takes a tenth of a second. The
// module is opened when a browser first gets a page or a window, and stays open; its views
// report to the program through the adapter here, which hands the reports to the program's
// queue.
#include "DriveFile.h"
#include "Environment.h"
#include "Forms.h"
#include "NativeViews.h"
#include "WebBrowser.h"
#include "WinPath.h"
#include "web/WebModuleInterface.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>

#ifndef KYREL_WEB_MODULE_NAME
#define KYREL_WEB_MODULE_NAME "libkyrelweb.so"
#endif
#ifndef KYREL_WEB_MODULE_DIR
#define KYREL_WEB_MODULE_DIR "../lib/kyrel"
#endif

namespace {

namespace fs = std::filesystem;

QtMessageHandler previousHandler = nullptr;

// The engine warns, as its library loads and as it starts, that it draws without OpenGL:
// that is the program's own choice, and no fault of the user's. Its other messages, and all
// of them where the user chose which messages to see, go on as before.
void QuietEngineWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    static const char* const kChosen[] = {"Qt WebEngine seems to be initialized from a plugin.",
                                          "No suitable graphics backend found"};
    if (type == QtWarningMsg)
        for (const char* chosen : kChosen)
            if (text.startsWith(QLatin1String(chosen))) return;
    previousHandler(type, context, text);
}

bool IsSharedObject(const std::string& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return false;
    char magic[4] = {};
    std::ifstream(file, std::ios::binary).read(magic, 4);
    return std::equal(magic, magic + 4,
                      "\x7f"
                      "ELF");
}

// Where the engine looks for its helper program, in its order: the variable alone when set,
// else Qt's folder of helper programs, then beside the program. Empty when it is in none:
// the engine would end the process at its first page.
std::string EngineHelperProgram() {
    const QString name = QStringLiteral("/QtWebEngineProcess");
    QStringList places;
    const QString chosen = qEnvironmentVariable("QTWEBENGINEPROCESS_PATH");
    if (!chosen.isEmpty())
        places << chosen;
    else
        places << QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) + name
               << QCoreApplication::applicationDirPath() + name;
    for (const QString& place : places)
        if (QFileInfo(place).isExecutable()) return place.toStdString();
    return {};
}

// The drives as the module's pages read them.
class Drives final : public kyweb::IWebProgram {
  public:
    std::unique_ptr<kyweb::IDriveFileReader> OpenDriveFile(const std::string& driveUrl) override {
        const AnsiString path = WinPathOfDriveUrl(driveUrl);
        auto file = path.empty() ? nullptr : ::OpenDriveFile(path);
        if (!file) return nullptr;
        return std::make_unique<Reader>(std::move(file));
    }

  private:
    struct Reader final : kyweb::IDriveFileReader {
        explicit Reader(std::unique_ptr<IDriveFile> f) : file(std::move(f)) {}
        std::uint64_t Size() const override { return file->Size(); }
        long long Read(std::uint64_t offset, void* buffer, std::size_t n) override {
            return file->Read(offset, buffer, n);
        }
        std::unique_ptr<IDriveFile> file;
    };
};

// The module in the first of the files that opens; raises with the reason when none does.
// A module once opened is never closed: the engine's threads and the toolkit's tables of
// types outlive any one browser.
kyweb::IWebModule& OpenModule(const std::vector<std::string>& files) {
    static std::map<std::string, kyweb::IWebModule*> opened;
    std::string why = "the browser module is not installed";
    for (const std::string& file : files) {
        if (auto it = opened.find(file); it != opened.end()) return *it->second;
        if (!previousHandler && qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
            previousHandler = qInstallMessageHandler(QuietEngineWarnings);
        void* lib = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            const char* e = ::dlerror();
            why = "the browser module cannot be loaded: " + std::string(e ? e : file);
            continue;
        }
        auto entry = reinterpret_cast<KyrelWebEntryFunction>(::dlsym(lib, kyweb::kEntryName));
        static Drives drives;
        if (kyweb::IWebModule* module =
                entry ? entry(kyweb::kInterfaceVersion, &drives) : nullptr) {
            opened.emplace(file, module);
            return *module;
        }
        why = "the browser module " + file + " is of another version";
    }
    throw EOleError("The browser cannot be shown: " + why);
}

class BrowserView final : public IWebBrowserView, private kyweb::IWebHost {
  public:
    explicit BrowserView(std::vector<std::string> moduleFiles) : files_(std::move(moduleFiles)) {}
    ~BrowserView() override {
        *alive_ = false;
        view_.reset();
    }

    void Attach(void* hostWindow) override {
        if (!hostWindow && !view_) return;
        if (!view_) {
            try {
                Open();
            } catch (const EOleError& e) {
                // Nothing raises out of the window's own bookkeeping: the place stays empty.
                if (!told_) std::fprintf(stderr, "%s\n", e.Message().c_str());
                told_ = true;
                return;
            }
        }
        view_->Attach(hostWindow);
    }
    void Place(const TRect& r, bool showing) override {
        if (view_) view_->Place(r.Left, r.Top, r.Width(), r.Height(), showing);
    }
    // First the module and its libraries, then the engine, each a step of its own.
    bool Prepare() override {
        try {
            if (!moduleOpen_) {
                OpenModule(files_);
                moduleOpen_ = true;
                return true;
            }
            if (!view_) Open();
        } catch (const EOleError&) {
            // Said when the browser is first really asked for.
            return false;
        }
        return view_->Prepare();
    }
    void Zoom(int factor) override {
        if (factor != zoom_ && view_) view_->SetZoom(factor);
        zoom_ = factor;
    }
    void Navigate(const std::string& url) override {
        if (!view_) Open();
        view_->Navigate(url);
    }
    // Without a view there is no history to move in, nor a page to stop.
    void GoBack() override {
        if (view_) view_->GoBack();
    }
    void GoForward() override {
        if (view_) view_->GoForward();
    }
    void Stop() override {
        if (view_) view_->Stop();
    }

  private:
    void Open() {
        view_ = OpenModule(files_).NewView(*this);
        if (zoom_ != 1) view_->SetZoom(zoom_);
    }

    void HistoryChanged(int command, bool enable) override {
        Application->Post([this, alive = alive_, command, enable] {
            if (*alive && CommandStateChange) CommandStateChange(command, enable);
        });
    }
    void LinkToOutside(const std::string& url) override {
        Application->Post([this, alive = alive_, url] {
            if (*alive && OutsideLink) OutsideLink(url);
        });
    }

    const std::vector<std::string> files_;
    std::unique_ptr<kyweb::IWebView> view_;
    bool told_ = false;
    bool moduleOpen_ = false;
    int zoom_ = 1;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// A browser, when the module and the engine's helper program are there; raises otherwise.
std::unique_ptr<INativeView> MakeBrowser(const std::vector<std::string>& moduleFiles) {
    std::vector<std::string> libraries;
    bool present = false;
    for (const std::string& file : moduleFiles) {
        std::error_code ec;
        present = present || fs::exists(file, ec);
        if (IsSharedObject(file)) libraries.push_back(file);
    }
    if (libraries.empty())
        throw EOleError(present ? "The browser module is not a library"
                                : "The browser module is not installed");
    if (EngineHelperProgram().empty())
        throw EOleError("The web engine's helper program QtWebEngineProcess is missing");
    return std::make_unique<BrowserView>(std::move(libraries));
}

} // namespace

std::vector<std::string> WebModuleFiles(const std::string& programFolder) {
    const fs::path here(programFolder);
    std::vector<std::string> files{
        (here / KYREL_WEB_MODULE_NAME).string(),
        (here / KYREL_WEB_MODULE_DIR / KYREL_WEB_MODULE_NAME).lexically_normal().string()};
    // A tree installed with another library folder, moved as a whole.
    std::vector<std::string> others;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(here.parent_path(), ec)) {
        if (entry.path().filename().string().rfind("lib", 0) != 0 || !entry.is_directory(ec))
            continue;
        others.push_back((entry.path() / "kyrel" / KYREL_WEB_MODULE_NAME).string());
        // Multiarch folders: lib/x86_64-linux-gnu/kyrel.
        for (const auto& sub : fs::directory_iterator(entry.path(), ec))
            if (sub.path().filename().string().find("-linux-") != std::string::npos)
                others.push_back((sub.path() / "kyrel" / KYREL_WEB_MODULE_NAME).string());
    }
    std::sort(others.begin(), others.end());
    for (std::string& f : others)
        if (std::find(files.begin(), files.end(), f) == files.end()) files.push_back(f);
    return files;
}

void PrepareApplicationForPages() {
    // The engine's view draws with the toolkit's software scene graph unless the user chose
    // another: the pages of a CD need no graphics card, and a view drawn through OpenGL would
    // turn the whole window into an OpenGL surface, made anew when the first page shows (the
    // desktop sees a new window), composed through OpenGL at each change of any of its
    // pixels, and heavier by the OpenGL driver (some 40 MB and 130 ms without a graphics card).
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        SetOwnVariable("QT_QUICK_BACKEND", "software");
    // The engine's own flags, unless the user gave flags of their own: its log lines stay off
    // the terminal, and each site's pages share one process, which a page of the site shown
    // again finds running, as the first chapter after a picture does; sites stay apart all
    // the same. Chromium refuses to run as root inside its sandbox: only then does the engine
    // run without it (the module tells the user). The variable that turns the sandbox off is
    // the toolkit's; as root the flag does it instead, so that the engine does not say so a
    // second time.
    const QByteArray userFlags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    std::string flags = userFlags.isEmpty() ? "--disable-logging --log-level=3 --process-per-site"
                                            : userFlags.toStdString();
    if (::geteuid() == 0) flags += " --no-sandbox";
    SetOwnVariable("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    SetOwnVariable("QTWEBENGINE_DISABLE_SANDBOX", std::nullopt);
    // The engine itself sets this variable for the OpenGL driver as it starts, among the
    // threads of the menu's movie player; set here already, with the engine's value, the
    // engine's setting only replaces the value and never grows the table others read.
    SetOwnVariable("force_s3tc_enable", "true");

    // A view drawn through OpenGL hands its pictures to the window through the context that
    // every OpenGL context of the application shares its textures with, which the toolkit
    // makes with the application only when asked before. The software scene graph, the
    // program's own choice, needs none, and the program does not pay for one.
    if (qgetenv("QT_QUICK_BACKEND") != "software") {
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        return;
    }
    // Nor does anything else of the program draw through OpenGL; yet the web engine, as it
    // starts, asks the window system for it, and on X the toolkit then loads the OpenGL
    // driver and makes a context: tens of milliseconds on the GUI thread, tens of megabytes
    // and a thread for each core where the driver draws in software. Without the toolkit's
    // OpenGL on X, the engine composes its pages in software, as the scene graph draws them.
    if (qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION"))
        SetOwnVariable("QT_XCB_GL_INTEGRATION", "none");
}

void RegisterWebBrowserClass(std::vector<std::string> moduleFiles) {
    RegisterNativeViewClass(kWebBrowserClassId,
                            [files = std::move(moduleFiles)] { return MakeBrowser(files); });
}

void RegisterWebBrowserClass() {
    // The folders are looked through when the first browser is made, not at start.
    RegisterNativeViewClass(kWebBrowserClassId, [] {
        static const std::vector<std::string> files = WebModuleFiles(HostProgramFolder());
        return MakeBrowser(files);
    });
}
