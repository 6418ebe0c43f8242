// The browser's component is made from a module opened on first use: every way the module
// can fail to be there or to run ends in EOleError for the program, and a browser that was
// never shown starts nothing of the engine.
#include "NativeViews.h"
#include "WebBrowser.h"
#include "WinPath.h"
#include "testing/Harness.h"
#include "testing/TempFolder.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class WebLoader : public ::testing::Test {
  protected:
    void SetUp() override {
        DriveMap().Map('D', dir_.string());
        std::ofstream(dir_ / "text.so") << "not a library\n";
    }
    void TearDown() override {
        ::unsetenv("QTWEBENGINEPROCESS_PATH");
    }
    // What happens to a browser made from these module files and given a page: "shown", or
    // the message of the EOleError raised, after "made: " when making it went well.
    std::string ShowPage(const std::vector<std::string>& files) {
        RegisterWebBrowserClass(files);
        TForm form;
        std::string stage;
        try {
            TWebBrowser1 browser(&form);
            stage = "made: ";
            browser.Navigate("D:\\PAGE.HTM");
            return "shown";
        } catch (const EOleError& e) {
            return stage + e.Message();
        }
    }
    Harness h;
    TempFolder folder_;
    const fs::path dir_{folder_.Root()};
};

// The engine's helper processes started by this process.
std::vector<std::string> ChildPrograms() {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& task : fs::directory_iterator("/proc/self/task", ec)) {
        std::ifstream children(task.path() / "children");
        int pid;
        while (children >> pid) {
            std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
            std::string name;
            std::getline(comm, name);
            names.push_back(name);
        }
    }
    return names;
}

} // namespace

TEST_F(WebLoader, AModuleThatIsMissingUnreadableOrForeignRaisesWithTheReason) {
    struct Case {
        std::vector<std::string> files;
        const char* outcome;
    };
    const std::string missing = (dir_ / "libkyrelweb.so").string(),
                      text = (dir_ / "text.so").string();
    // Making a browser looks only for the files; a page opens the module.
    const Case cases[] = {
        {{}, "The browser module is not installed"},
        {{missing}, "The browser module is not installed"},
        {{dir_.string()}, "The browser module is not a library"}, // a folder in its place
        {{text}, "The browser module is not a library"},
        {{missing, text}, "The browser module is not a library"},
        {{STAND_IN_WITHOUT_ENTRY},
         "made: The browser cannot be shown: the browser module " STAND_IN_WITHOUT_ENTRY
         " is of another version"},
        {{text, STAND_IN_OF_ANOTHER_VERSION},
         "made: The browser cannot be shown: the browser module " STAND_IN_OF_ANOTHER_VERSION
         " is of another version"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShowPage(c.files), c.outcome) << (c.files.empty() ? "(none)" : c.files.back());
}

TEST_F(WebLoader, ABrowserCannotBeMadeWithoutTheEnginesHelperProgram) {
    ::setenv("QTWEBENGINEPROCESS_PATH", (dir_ / "QtWebEngineProcess").c_str(), 1);
    EXPECT_EQ(ShowPage({KYREL_WEB_MODULE}),
              "The web engine's helper program QtWebEngineProcess is missing");
    ::setenv("QTWEBENGINEPROCESS_PATH", (dir_ / "text.so").c_str(), 1); // not a program
    EXPECT_EQ(ShowPage({KYREL_WEB_MODULE}),
              "The web engine's helper program QtWebEngineProcess is missing");
}

TEST_F(WebLoader, MakingABrowserLoadsNoEngineAndAPageWithoutAWindowStartsNone) {
    auto engineLoaded = [] {
        std::ifstream maps("/proc/self/maps");
        std::string line;
        while (std::getline(maps, line))
            if (line.find("libQt6WebEngineCore") != std::string::npos) return true;
        return false;
    };
    RegisterWebBrowserClass({(dir_ / "missing.so").string(), KYREL_WEB_MODULE});
    TForm form;
    auto* browser = new TWebBrowser1(&form);
    EXPECT_FALSE(engineLoaded());
    browser->Navigate("D:\\PAGE.HTM");
    h.Dispatch();
    EXPECT_TRUE(engineLoaded());
    delete browser;
    for (const std::string& name : ChildPrograms())
        EXPECT_EQ(name.find("QtWebEngine"), std::string::npos) << name;
}

TEST(WebModuleFiles, BesideTheProgramFirstThenTheInstalledLibraryFolder) {
    const TempFolder folder;
    const fs::path root = folder.Root();
    for (const char* d : {"bin", "lib64/kyrel", "lib/x86_64-linux-gnu/kyrel", "share"})
        fs::create_directories(root / d);
    const std::vector<std::string> files = WebModuleFiles((root / "bin").string());
    auto at = [&](const fs::path& p) {
        auto it = std::find(files.begin(), files.end(), p.string());
        return it == files.end() ? -1 : int(it - files.begin());
    };
    EXPECT_EQ(at(root / "bin/libkyrelweb.so"), 0);
    EXPECT_EQ(at((root / "bin" / KYREL_WEB_MODULE_DIR / "libkyrelweb.so").lexically_normal()), 1);
    EXPECT_GT(at(root / "lib64/kyrel/libkyrelweb.so"), 1);
    EXPECT_GT(at(root / "lib/x86_64-linux-gnu/kyrel/libkyrelweb.so"), 1);
    EXPECT_EQ(at(root / "share/kyrel/libkyrelweb.so"), -1);
}
