// The real browser module on a real window: a CD's page whose picture and link are written
// in another case than the files on disk shows its picture and follows its link, and the
// program hears, through its own queue, that going back and forward became possible.
// Needs a display (web_e2e.sh gives it a private X server).
#include "Clock.h"
#include "Forms.h"
#include "NativeViews.h"
#include "Presenter.h"
#include "System.h"
#include "WebBrowser.h"
#include "WinPath.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

class WebPage : public ::testing::Test {
  protected:
    void SetUp() override {
        system_.UseHost(host_);
        previous_ = InstallSystem(&system_);
        ResetApplication();
        cd_ = fs::temp_directory_path() / ("kyrel-web-cd-" + std::to_string(::getpid()));
        fs::create_directories(cd_ / "webs" / "img");
        ASSERT_TRUE(DriveMap().Map('D', cd_.string()));
        RegisterWebBrowserClass({KYREL_WEB_MODULE});
    }
    void TearDown() override {
        Application->DestroyForms();
        InstallSystem(previous_);
        fs::remove_all(cd_);
    }
    void Write(const char* path, const std::string& text) { std::ofstream(cd_ / path) << text; }

    // Runs the program and the toolkit until done() holds; false after a minute without.
    bool RunUntil(const std::function<bool()>& done) {
        QDeadlineTimer deadline(60'000);
        while (!done()) {
            if (deadline.hasExpired()) return false;
            host_.WaitForWork(Clock().NowMs() + 200);
            Application->ProcessMessages();
        }
        return true;
    }

    QtHost host_;
    TSystem system_;
    ISystem* previous_ = nullptr;
    fs::path cd_;
};

using Reports = std::vector<std::pair<int, bool>>;

} // namespace

TEST_F(WebPage, APictureAndALinkInAnotherCaseAreFoundAndTheHistoryIsReported) {
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(QString::fromStdString((cd_ / "webs/img/rojo.png").string())));
    // The link is followed only once the picture has loaded.
    Write("webs/index.htm", "<html><body><img src='IMG/Rojo.PNG' "
                            "onload='document.links[0].click()'>"
                            "<a href='SEGUNDA.HTM'>next</a></body></html>");
    Write("webs/segunda.htm", "<html><body>2</body></html>");

    TForm form;
    form.SetBounds(10, 10, 320, 240);
    auto* web = new TWebBrowser1(&form);
    web->SetBounds(20, 20, 200, 150);
    Reports reports;
    web->OnCommandStateChange = [&](TObject* sender, int command, bool enable) {
        EXPECT_EQ(sender, web);
        reports.push_back({command, enable});
    };
    web->Navigate("D:\\WEBS\\INDEX.HTM");
    form.Show();

    auto saw = [&](Reports wanted) { return [&reports, wanted] { return reports == wanted; }; };
    ASSERT_TRUE(RunUntil(saw({{1, false}, {2, false}, {2, true}})))
        << "reports: " << ::testing::PrintToString(reports);

    web->GoBack();
    ASSERT_TRUE(RunUntil(saw({{1, false}, {2, false}, {2, true}, {1, true}, {2, false}})))
        << "reports: " << ::testing::PrintToString(reports);
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
