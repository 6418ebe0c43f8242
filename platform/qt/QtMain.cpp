// The run of a program on the Qt backend: the program's command line first, then the window
// system, the real system installed as one unit, and the message loop.
#include "QtMain.h"

#include "Accessibility.h"
#include "Dialogs.h"
#include "DisplayScale.h"
#include "Environment.h"
#include "Forms.h"
#include "Graphics.h"
#include "HostSystem.h"
#include "NativeViews.h"
#include "Presenter.h"
#include "ProgramEntry.h"
#include "QtPlatform.h"
#include "WinPath.h"

#include <QApplication>
#include <QDBusConnection>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <optional>
#include <string>

namespace {

// The launcher's icon for the window: the one drawn beside the program in the build tree,
// else the installed one from the icon theme. Only the small sizes a task bar shows: decoding
// the large ones takes some 15 ms.
QIcon WindowIcon(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(HostProgramFolder()) / "icons";
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec))
        return QIcon::fromTheme(QString::fromStdString(name));
    // Read as PNG outright: left to tell the format from the contents, the toolkit would load
    // every image plugin it has, with their libraries, to ask each one first.
    QIcon icon;
    for (int size : {16, 32, 48}) {
        QImageReader reader(
            QString::fromStdString((dir / (name + "-" + std::to_string(size) + ".png")).string()),
            "png");
        reader.setAutoDetectImageFormat(false);
        if (QImage image = reader.read(); !image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

// The session bus connected on another thread, where the screen readers' bridge will use it
// (the X11 and Wayland platforms); nothing elsewhere (offscreen, as the tests run).
std::future<void> ConnectSessionBusAhead() {
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("xcb") && !platform.startsWith(QLatin1String("wayland")))
        return {};
    return std::async(std::launch::async, [] { QDBusConnection::sessionBus(); });
}

bool HaveDisplay() {
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* v = std::getenv(name);
        if (v && *v) return true;
    }
    return false;
}

} // namespace

int RunQtProgram(const TProgramEntry& program, int argc, char** argv, TQtRunExtension* extension) {
    TSystem system;
    InstallSystem(&system);
    // How the windows are shown is the backend's, in every program; the rest is the program's.
    const TDisplayOptions display = TakeDisplayOptions(argc, argv);
    if (!display.error.empty()) {
        std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", program.name, display.error.c_str(),
                     program.name);
        return 2;
    }
    if (auto status = program.readCommandLine(argc, argv)) return *status;

    if (!HaveDisplay()) {
        std::fprintf(stderr,
                     "%s: no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY "
                     "is set).\nTo try it without a screen: xvfb-run -a %s\n",
                     program.name, program.name);
        return 1;
    }
    if (auto platform = DefaultQtPlatform(std::getenv("QT_QPA_PLATFORM"), std::getenv("DISPLAY"),
                                          std::getenv("WAYLAND_DISPLAY")))
        SetOwnVariable("QT_QPA_PLATFORM", *platform);

    // The toolkit draws a window's first frame, the viewer's pages and movies, and all of a
    // window that is scaled or fills the screen; the presenter sends the rest itself. Through
    // memory shared with the X server a whole frame needs no copy through the connection, and
    // the first frame shows sooner; but each change waits for the server to confirm the one
    // before: a round trip and a wake-up of the toolkit's event thread for each of
    // the small boxes (a ball's frame, a light) that change all the time in a scaled window
    // or on the whole screen, which is why those go in the requests themselves.
    // QT_XCB_NO_MITSHM=0 keeps shared memory there (the toolkit itself only asks whether the
    // variable is set).
    if (const char* noShm = std::getenv("QT_XCB_NO_MITSHM"); !noShm) {
        if (display.fullScreen || display.scale != 1) SetOwnVariable("QT_XCB_NO_MITSHM", "1");
    } else if (std::string(noShm) == "0") {
        SetOwnVariable("QT_XCB_NO_MITSHM", std::nullopt);
    }
    // The last of the program's own variables (Environment.h): from here on threads run.
    PrepareApplicationForPages();

    // With the list of fonts kept from an earlier run nothing waits for the fonts before the
    // first frame, and they are read after it; otherwise their reading starts here. The look
    // for the kept list (it looks at the desktop's font folders) and that reading run on a
    // thread of their own while the application connects to the display below.
    std::future<bool> keptFonts = std::async(std::launch::async, [] {
        const bool kept = TFontPreload::TakeKeptList();
        if (!kept) TFontPreload::ReadConfigurationEarly();
        return kept;
    });
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QApplication qt(qtArgc, qtArgv);
    const bool fontsKept = keptFonts.get();
    // The toolkit's bridge to screen readers connects to the desktop's session bus as the
    // first window is shown, and waits for it there: a few milliseconds on a desktop, more
    // where there is no bus and the bus library tries to start one. Connected on a thread of
    // its own while the forms are made, the bus is ready by then.
    const std::future<void> sessionBus = ConnectSessionBusAhead();
    // The desktop's fonts are read on a second thread: while the windows are made, or after
    // the first frame.
    std::optional<TFontPreload> fonts;
    if (!fontsKept) fonts.emplace();
    // The window class and the desktop entry's name, so that the desktop matches the
    // running program with its launcher.
    QApplication::setApplicationName(program.name);
    QGuiApplication::setDesktopFileName(program.name);

    QtHost host;
    host.SetWindowScale(display.scale);
    host.SetFullScreen(display.fullScreen);
    InstallAccessibility(host);
    system.UseHost(host);
    system.UseDialogs(std::make_unique<QtDialogs>());
    RegisterWebBrowserClass();
    RegisterMovieClass();
    InitApplication();
    if (extension) extension->Started(host);
    // Made once the first frame is up, so that its libraries are loaded and its connection to
    // the sound server is made, on threads of their own, long before the first sound, which
    // only a click on that frame can ask for; made sooner, their loading slows the start.
    host.AfterFirstFrame([&system] { system.Sound(); });
    if (fontsKept) host.AfterFirstFrame([&fonts] { fonts.emplace(); });
    // The window's icon is read then too: the task bar can wait for it.
    host.AfterFirstFrame([name = program.name] { QApplication::setWindowIcon(WindowIcon(name)); });
    try {
        program.start();
    } catch (const std::exception& e) {
        // A program that cannot make its windows (a screen's picture damaged on the CD)
        // says why in the general error box and ends.
        QApplication::setWindowIcon(WindowIcon(program.name));
        Application->HandleException(e);
        Application->DestroyForms();
        InstallSystem(nullptr);
        return 1;
    }
    Application->Run();
    Application->DestroyForms();
    InstallSystem(nullptr);
    return extension ? extension->ExitStatus(0) : 0;
}
