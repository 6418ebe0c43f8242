// The real browser module on a real window: a CD's page whose picture and link are written
// in another case than the files on disk shows its picture and follows its link, and the
// program hears, through its own queue, that going back and forward became possible.
// Needs a display (web_e2e.sh gives it a private X server).
#include "Clock.h"
#include "Forms.h"
#include "NativeViews.h"
#include "Presenter.h"
#include "SysUtils.h"
#include "System.h"
#include "WebBrowser.h"
#include "WinPath.h"
#include "kyvisor.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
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
    // Once its picture has loaded, the page says so in its title and its link covers it. A
    // person follows the link: the engine skips, going back, a page that left by itself.
    Write("webs/index.htm",
          "<html><body><img src='IMG/Rojo.PNG' onload='document.links[0].style.display="
          "\"block\"; document.title=\"picture \" + this.naturalWidth'>"
          "<a href='SEGUNDA.HTM' style='display:none; position:fixed; inset:0'>next</a>"
          "</body></html>");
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

    // The engine's view in the window, and its widget that takes the pointer.
    auto engineView = [&]() -> QWidget* {
        QWidget* window = host_.WidgetOf(form);
        for (QWidget* w : window ? window->findChildren<QWidget*>() : QList<QWidget*>())
            if (qstrcmp(w->metaObject()->className(), "QWebEngineView") == 0) return w;
        return nullptr;
    };
    auto title = [&] {
        QWidget* view = engineView();
        return view ? view->property("title").toString().toStdString() : std::string();
    };
    ASSERT_TRUE(RunUntil([&] { return title() == "picture 8"; })) << "title: " << title();
    QWidget* view = engineView();
    EXPECT_EQ(view->geometry(), QRect(20, 20, 200, 150));
    EXPECT_TRUE(view->isVisible());

    // A click on the page; another while the engine has not taken it yet.
    int clicks = 0;
    ASSERT_TRUE(RunUntil([&] {
        if (reports.size() >= 3) return true;
        if (QWidget* w = view->focusProxy())
            QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(100, 75)), ++clicks;
        return false;
    })) << clicks
        << " clicks, reports: " << ::testing::PrintToString(reports);
    EXPECT_EQ(reports, (Reports{{1, false}, {2, false}, {2, true}}));

    web->GoBack();
    ASSERT_TRUE(RunUntil([&] { return reports.size() >= 5; }))
        << "reports: " << ::testing::PrintToString(reports);
    EXPECT_EQ(reports, (Reports{{1, false}, {2, false}, {2, true}, {1, true}, {2, false}}));
}

// The page the viewer wraps a picture in, as the engine draws it: the picture, found through
// its Windows path, centred across the page on black.
TEST_F(WebPage, ThePicturePageShowsThePictureCentredOnBlack) {
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    fs::create_directories(cd_ / "art");
    ASSERT_TRUE(picture.save(QString::fromStdString((cd_ / "art/rojo.jpg").string()), "JPG", 100));
    AnsiString page;
    WriteWrapperPage("D:\\ART\\ROJO.JPG", page);

    TForm form;
    form.SetBounds(10, 10, 320, 240);
    auto* web = new TWebBrowser1(&form);
    web->SetBounds(0, 0, 300, 200);
    web->Navigate(page);
    form.Show();

    QWidget* window = host_.WidgetOf(form);
    ASSERT_NE(window, nullptr);
    // The view as the screen shows it, once the picture is in it.
    QImage shot;
    auto red = [](QRgb c) { return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60; };
    auto black = [](QRgb c) { return qRed(c) < 16 && qGreen(c) < 16 && qBlue(c) < 16; };
    int row = -1;
    ASSERT_TRUE(RunUntil([&] {
        const QPoint origin = window->mapToGlobal(QPoint(0, 0));
        shot = window->screen()->grabWindow(0, origin.x(), origin.y(), 300, 200).toImage();
        for (int y = 0; y < shot.height() && row < 0; ++y)
            for (int x = 0; x < shot.width() && row < 0; ++x)
                if (red(shot.pixel(x, y))) row = y + 15;
        return row >= 0 && row < shot.height();
    })) << "the picture never showed";
    int left = 0, right = shot.width() - 1;
    while (left < shot.width() && !red(shot.pixel(left, row))) ++left;
    while (right >= 0 && !red(shot.pixel(right, row))) --right;
    EXPECT_EQ(right - left + 1, 40);
    EXPECT_NEAR((left + right + 1) / 2.0, 150.0, 1.0) << "left " << left << ", right " << right;
    for (QPoint p : {QPoint(4, 4), QPoint(left - 4, row), QPoint(right + 4, row),
                     QPoint(150, row + 40), QPoint(295, 195)})
        EXPECT_TRUE(black(shot.pixel(p)))
            << p.x() << "," << p.y() << " is " << std::hex << shot.pixel(p);
    DeleteFile(page);
}

// A view hidden and shown again with another page (the viewer closed and opened on another
// file) never shows the page it left, which it last drew, before the new one.
TEST_F(WebPage, AViewShownAgainNeverShowsThePageItLeft) {
    Write("webs/rojo.htm", "<html><body style='background: #ff0000'></body></html>");
    Write("webs/verde.htm", "<html><body style='background: #00ff00'></body></html>");
    TForm form;
    form.SetBounds(10, 10, 320, 240);
    auto* web = new TWebBrowser1(&form);
    web->SetBounds(0, 0, 300, 200);
    web->Navigate("D:\\WEBS\\ROJO.HTM");
    form.Show();
    QWidget* window = host_.WidgetOf(form);
    ASSERT_NE(window, nullptr);
    auto shown = [&] {
        const QPoint at = window->mapToGlobal(QPoint(150, 100));
        return window->screen()->grabWindow(0, at.x(), at.y(), 1, 1).toImage().pixel(0, 0) &
               0xFFFFFF;
    };
    ASSERT_TRUE(RunUntil([&] { return shown() == 0xFF0000u; }));

    // As the viewer closes: a blank page, the view hidden.
    web->Navigate("");
    web->SetVisible(false);
    Application->ProcessMessages();
    ASSERT_TRUE(RunUntil([&] { return shown() != 0xFF0000u; }));

    web->Navigate("D:\\WEBS\\VERDE.HTM");
    web->SetVisible(true);
    bool leftPageSeen = false;
    QDeadlineTimer deadline(60'000);
    while (shown() != 0x00FF00u && !deadline.hasExpired()) {
        leftPageSeen = leftPageSeen || shown() == 0xFF0000u;
        host_.WaitForWork(Clock().NowMs() + 2);
        Application->ProcessMessages();
    }
    EXPECT_EQ(shown(), 0x00FF00u);
    EXPECT_FALSE(leftPageSeen);
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
