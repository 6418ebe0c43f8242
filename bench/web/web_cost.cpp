// What the browser costs the program, with the module built beside this program:
//   web_cost            the time to make and free a browser never shown (what the program
//                       does at start to learn whether it can show pages), the first time
//                       and the next, and whether the web engine was loaded before it;
//   web_cost --show     also the proportional memory (PSS) of the program and of the
//                       engine's helper processes, before and while a page is shown;
// The view draws with the software scene graph, as in the program; QT_QUICK_BACKEND=rhi
// measures it drawn through OpenGL. Prints name=value lines. Needs a display for --show.
#include "Clock.h"
#include "Forms.h"
#include "HostSystem.h"
#include "NativeViews.h"
#include "Presenter.h"
#include "WebBrowser.h"
#include "WinPath.h"

#include <QApplication>
#include <QDeadlineTimer>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

double MsSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

bool EngineLoaded() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("libQt6WebEngineCore") != std::string::npos) return true;
    return false;
}

long PssKb(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string key;
    long kb;
    while (in >> key) {
        if (key == "Pss:" && in >> kb) return kb;
        in.ignore(1 << 20, '\n');
    }
    return 0;
}

// This process's descendants, each with its children's.
void Descendants(int pid, std::vector<int>& out) {
    std::error_code ec;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        std::ifstream children(task.path() / "children");
        int child;
        while (children >> child) {
            out.push_back(child);
            Descendants(child, out);
        }
    }
}

void PrintPss(const char* when) {
    std::vector<int> helpers;
    Descendants(::getpid(), helpers);
    long helpersKb = 0;
    for (int pid : helpers) helpersKb += PssKb(pid);
    std::printf("pss_program_kb_%s=%ld\npss_helpers_kb_%s=%ld\nhelpers_%s=%zu\n", when,
                PssKb(::getpid()), when, helpersKb, when, helpers.size());
}

} // namespace

int main(int argc, char** argv) {
    bool show = false;
    for (int i = 1; i < argc; ++i) show = show || std::strcmp(argv[i], "--show") == 0;
    int qtArgc = 1;
    PrepareApplicationForPages();
    QApplication app(qtArgc, argv);
    TSystem system;
    QtHost host;
    system.UseHost(host);
    InstallSystem(&system);
    InitApplication();
    RegisterWebBrowserClass();

    std::printf("engine_loaded_before=%d\n", EngineLoaded());
    for (const char* which : {"first", "next"}) {
        auto t0 = std::chrono::steady_clock::now();
        bool made = true;
        try {
            CreateNativeView(kWebBrowserClassId);
        } catch (const EOleError& e) {
            made = false;
            std::printf("error=%s\n", e.Message().c_str());
        }
        std::printf("probe_%s_ms=%.2f\nprobe_made=%d\n", which, MsSince(t0), made);
    }
    if (!show) return 0;

    PrintPss("before");
    const fs::path dir =
        fs::temp_directory_path() / ("kyrel-web-cost-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "index.htm") << "<html><body><h1>Kyrel</h1><p>A page.</p></body></html>";
    DriveMap().Map('D', dir.string());
    {
        TForm form;
        form.SetBounds(0, 0, 640, 480);
        auto* web = new TWebBrowser1(&form);
        web->SetBounds(0, 0, 640, 480);
        bool reported = false;
        web->OnCommandStateChange = [&](TObject*, int, bool) { reported = true; };
        auto t0 = std::chrono::steady_clock::now();
        web->Navigate("D:\\INDEX.HTM");
        form.Show();
        QDeadlineTimer deadline(60'000);
        while (!reported && !deadline.hasExpired()) {
            host.WaitForWork(Clock().NowMs() + 200);
            Application->ProcessMessages();
        }
        std::printf("page_shown=%d\nshow_to_page_ms=%.0f\n", reported, MsSince(t0));
        PrintPss("page");
    }
    Application->DestroyForms();
    fs::remove_all(dir);
    InstallSystem(nullptr);
    return 0;
}
