// The real browser module on a real window: a CD's page whose picture and link are written
// in another case than the files on disk shows its picture and follows its link, and the
// program hears, through its own queue, that going back and forward became possible.
// Needs a display (web_e2e.sh gives it a private X server).
#include "Clock.h"
#include "DiscFixtures.h"
#include "DiscImage.h"
#include "Forms.h"
#include "HostSystem.h"
#include "NativeViews.h"
#include "Presenter.h"
#include "SysUtils.h"
#include "WebBrowser.h"
#include "WinPath.h"
#include "kyvisor.h"
#include "testing/FakeShell.h"
#include "testing/TempFolder.h"
#include "testing/LoopbackServer.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

class WebPage : public ::testing::Test {
  protected:
    void SetUp() override {
        system_.UseHost(host_);
        auto shell = std::make_unique<FakeShell>();
        shell_ = shell.get();
        system_.UseShell(std::move(shell));
        previous_ = InstallSystem(&system_);
        ResetApplication();
        fs::create_directories(cd_ / "webs" / "img");
        ASSERT_TRUE(DriveMap().Map('D', cd_.string()));
        RegisterWebBrowserClass({KYREL_WEB_MODULE});
    }
    void TearDown() override {
        Application->DestroyForms();
        InstallSystem(previous_);
    }
    void Write(const char* path, const std::string& text) { std::ofstream(cd_ / path) << text; }

    // A browser nearly filling the form, sent to the page, and the form shown.
    TWebBrowser1* ShowPage(TForm& form, const AnsiString& page) {
        form.SetBounds(10, 10, 320, 240);
        auto* web = new TWebBrowser1(&form);
        web->SetBounds(0, 0, 300, 200);
        web->Navigate(page);
        form.Show();
        return web;
    }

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

    // The engine's view in the form's window, and its title.
    QWidget* EngineView(TForm& form) {
        QWidget* window = host_.WidgetOf(form);
        for (QWidget* w : window ? window->findChildren<QWidget*>() : QList<QWidget*>())
            if (qstrcmp(w->metaObject()->className(), "QWebEngineView") == 0) return w;
        return nullptr;
    }
    std::string Title(TForm& form) {
        QWidget* view = EngineView(form);
        return view ? view->property("title").toString().toStdString() : std::string();
    }
    std::string PageUrl(TForm& form) {
        QWidget* view = EngineView(form);
        return view ? view->property("url").toUrl().toString().toStdString() : std::string();
    }

    QtHost host_;
    TSystem system_;
    FakeShell* shell_ = nullptr;
    ISystem* previous_ = nullptr;
    // The CD's folder, in a folder of the test's own, so that the host has files beside it.
    TempFolder folder_;
    const fs::path cd_{folder_.Path("cd")};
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

    ASSERT_TRUE(RunUntil([&] { return Title(form) == "picture 8"; })) << "title: " << Title(form);
    QWidget* view = EngineView(form);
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
    ShowPage(form, page);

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
// A view shown again with a page of the same drive, drawn in the same process as the page it
// left, and with one of another drive, drawn by another process into a surface of its own.
TEST_F(WebPage, AViewShownAgainNeverShowsThePageItLeft) {
    const fs::path other = cd_ / "otra";
    fs::create_directories(other);
    ASSERT_TRUE(DriveMap().Map('E', other.string()));
    Write("webs/rojo.htm", "<html><body style='background: #ff0000'></body></html>");
    Write("webs/verde.htm", "<html><body style='background: #00ff00'></body></html>");
    Write("otra/verde.htm", "<html><body style='background: #00ff00'></body></html>");
    for (const char* next : {"D:\\WEBS\\VERDE.HTM", "E:\\VERDE.HTM"}) {
        SCOPED_TRACE(next);
        TForm form;
        auto* web = ShowPage(form, "D:\\WEBS\\ROJO.HTM");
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

        web->Navigate(next);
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
}

// A page of the CD tries every way it has of reaching the network: none reaches the server,
// and the page stays where it was.
TEST_F(WebPage, NothingOfACdsPageReachesTheNetwork) {
    LoopbackServer server;
    const std::string remote = server.Url();
    Write("webs/index.htm",
          "<html><head>"
          "<link rel='stylesheet' href='" +
              remote +
              "estilo.css'>"
              "<link rel='prefetch' href='" +
              remote +
              "prefetch.htm'>"
              "<script src='" +
              remote +
              "guion.js'></script>"
              "<meta http-equiv='refresh' content='0; url=" +
              remote +
              "refresco.htm'>"
              "</head><body>"
              "<img src='" +
              remote +
              "foto.png'>"
              "<iframe src='" +
              remote +
              "marco.htm'></iframe>"
              "<object data='" +
              remote +
              "objeto.swf'></object>"
              "<form id='f' method='post' action='" +
              remote +
              "formulario'></form>"
              "<script>\n"
              "var tries = [];\n"
              "function settle(p) { tries.push(p.then(function(){}, function(){})); }\n"
              "settle(fetch('" +
              remote +
              "fetch'));\n"
              "settle(new Promise(function(done) { var x = new XMLHttpRequest();\n"
              "  x.onloadend = done; x.open('GET', '" +
              remote +
              "xhr'); x.send(); }));\n"
              "settle(new Promise(function(done) { var i = new Image();\n"
              "  i.onload = i.onerror = done; i.src = '" +
              remote +
              "imagen.png'; }));\n"
              "settle(new Promise(function(done) { try { var w = new WebSocket('ws://127.0.0.1:" +
              std::to_string(server.Port()) +
              "/ws');\n"
              "  w.onerror = w.onclose = done; } catch (e) { done(); } }));\n"
              "try { navigator.sendBeacon('" +
              remote +
              "beacon', 'x'); } catch (e) {}\n"
              "window.open('" +
              remote +
              "ventana.htm');\n"
              "document.getElementById('f').submit();\n"
              "location.replace('" +
              remote +
              "redirigido.htm');\n"
              "Promise.all(tries).then(function() { setTimeout(function() {\n"
              "  document.title = 'done'; }, 200); });\n"
              "</script></body></html>");
    TForm form;
    ShowPage(form, "D:\\WEBS\\INDEX.HTM");
    ASSERT_TRUE(RunUntil([&] { return Title(form) == "done"; })) << "title: " << Title(form);
    EXPECT_EQ(server.Requests(), std::vector<std::string>{});
    EXPECT_EQ(PageUrl(form), "kyrel://d/WEBS/INDEX.HTM");
    Application->ProcessMessages();
    EXPECT_TRUE(shell_->ShellExecuteCalls().empty());
}

// A link to the web that the user clicks goes to the desktop's browser, address and all,
// and the view stays on the CD's page.
TEST_F(WebPage, AClickedLinkToTheWebGoesToTheDesktopsBrowser) {
    LoopbackServer server;
    const std::string remote = server.Url("/sitio.htm?a=1");
    Write("webs/index.htm", "<html><body onload='document.title=\"ready\"'>"
                            "<a href='" +
                                remote +
                                "' style='position:fixed; inset:0'>web</a>"
                                "</body></html>");
    TForm form;
    ShowPage(form, "D:\\WEBS\\INDEX.HTM");
    ASSERT_TRUE(RunUntil([&] { return Title(form) == "ready"; })) << "title: " << Title(form);
    QWidget* view = EngineView(form);
    int clicks = 0;
    ASSERT_TRUE(RunUntil([&] {
        if (!shell_->ShellExecuteCalls().empty()) return true;
        if (QWidget* w = view->focusProxy())
            QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(100, 75)), ++clicks;
        return false;
    })) << clicks
        << " clicks";
    const ShellExecuteCall& call = shell_->ShellExecuteCalls().front();
    EXPECT_EQ(call.File, remote);
    EXPECT_FALSE(call.Parameters);
    EXPECT_EQ(PageUrl(form), "kyrel://d/WEBS/INDEX.HTM");
    EXPECT_EQ(server.Requests(), std::vector<std::string>{});
}

// A page's script reads the CD's files and nothing else of the host: not above the CD's root,
// not another folder, not through a link on the CD that points off it, not another drive.
TEST_F(WebPage, APagesScriptReadsTheCdAndNothingElseOfTheHost) {
    // Beside the CD's folder on the host, and in another folder of the host.
    const std::string secret = "secreto.txt";
    const fs::path beside = cd_.parent_path() / secret;
    const fs::path other = cd_.parent_path() / "otra";
    fs::create_directories(other);
    std::ofstream(beside) << "secreto";
    std::ofstream(other / "OTRO.TXT") << "secreto";
    fs::create_symlink(other / "OTRO.TXT", cd_ / "webs" / "enlace.txt");
    Write("webs/datos.txt", "datos del cd");
    Write("webs/index.htm",
          "<html><body><script>\n"
          "var names = ['DATOS.TXT', '../" +
              secret + "', '../../" + secret +
              "', 'ENLACE.TXT',\n"
              "  'file://" +
              beside.string() + "', 'file://" + (other / "OTRO.TXT").string() +
              "',\n"
              "  'file:///etc/hostname', 'file:///C:/" +
              secret + "', 'kyrel://c/" + secret +
              "'];\n"
              "var got = [];\n"
              "function next(i) {\n"
              "  if (i == names.length) { document.title = got.join('|'); return; }\n"
              "  var x = new XMLHttpRequest();\n"
              "  x.onloadend = function() { got.push(x.status == 200 ? x.responseText : '-');\n"
              "    next(i + 1); };\n"
              "  try { x.open('GET', names[i]); x.send(); } catch (e) { got.push('-'); next(i + "
              "1); }\n"
              "}\n"
              "next(0);\n"
              "</script></body></html>");
    TForm form;
    ShowPage(form, "D:\\WEBS\\INDEX.HTM");
    const bool done = RunUntil([&] { return Title(form).find('|') != std::string::npos; });
    ASSERT_TRUE(done) << "title: " << Title(form);
    EXPECT_EQ(Title(form), "datos del cd|-|-|-|-|-|-|-|-");
}

// The demo CD, as its pages read it through the drives: every picture of every page shows,
// every link of theirs leads to a file of the CD, and every picture the viewer shows through
// its picture page is found by the address that page gives it.
TEST_F(WebPage, EveryPageAndPictureOfTheDemoCdIsFound) {
    fs::copy(KYREL_CD, cd_, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    std::string pages, pictures;
    for (const auto& entry : fs::recursive_directory_iterator(KYREL_CD)) {
        const std::string relative = fs::relative(entry.path(), KYREL_CD).string();
        std::string ext = entry.path().extension().string();
        for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (ext == ".HTM") pages += "'" + relative + "',";
        if (ext == ".JPG" || ext == ".GIF") {
            std::string win = relative;
            std::replace(win.begin(), win.end(), '/', '\\');
            // As the picture page writes it.
            pictures +=
                "'file:///D:\\\\" + std::regex_replace(win, std::regex("\\\\"), "\\\\") + "',";
        }
    }
    ASSERT_FALSE(pages.empty());
    Write("check.htm",
          "<html><body><script>\n"
          "var pages = [" +
              pages + "], pictures = [" + pictures +
              "];\n"
              "var bad = [], links = 0, images = 0;\n"
              "function found(url) { var x = new XMLHttpRequest(); x.open('GET', url, false);\n"
              "  try { x.send(); } catch (e) { return false; } return x.status == 200; }\n"
              "function page(i) {\n"
              "  if (i == pages.length) return picture(0);\n"
              "  var f = document.createElement('iframe');\n"
              "  f.onload = function() { var d = f.contentDocument;\n"
              "    if (!d || !d.body) bad.push(pages[i] + ' did not load');\n"
              "    else {\n"
              "      for (var m of d.images) { ++images;\n"
              "        if (!m.complete || !m.naturalWidth) bad.push(pages[i] + ': ' + m.src); }\n"
              "      for (var a of d.links) { ++links;\n"
              "        if (!found(a.href.split('#')[0])) bad.push(pages[i] + ' -> ' + a.href); }\n"
              "    }\n"
              "    f.remove(); page(i + 1); };\n"
              "  f.src = pages[i]; document.body.appendChild(f);\n"
              "}\n"
              "function picture(i) {\n"
              "  if (i == pictures.length) { document.title = bad.length ? bad.join(' ; ') :\n"
              "    'ok ' + pages.length + ' ' + images + ' ' + links + ' ' + pictures.length; "
              "return; }\n"
              "  var m = new Image();\n"
              "  m.onload = function() { if (!m.naturalWidth) bad.push(pictures[i]); picture(i + "
              "1); };\n"
              "  m.onerror = function() { bad.push(pictures[i]); picture(i + 1); };\n"
              "  m.src = pictures[i];\n"
              "}\n"
              "document.title = 'working'; page(0);\n"
              "</script></body></html>");
    TForm form;
    ShowPage(form, "D:\\CHECK.HTM");
    ASSERT_TRUE(RunUntil([&] {
        const std::string t = Title(form);
        return !t.empty() && t != "working" && t.rfind("kyrel:", 0) != 0;
    }));
    EXPECT_EQ(Title(form).rfind("ok ", 0), 0u) << Title(form);
    std::cout << "the demo CD's pages, their pictures and links, and its pictures: " << Title(form)
              << "\n";
}

// A CD's image, read in place: its page finds a picture its author named in another case than
// the disc records it, and a page whose name has no extension shows as the page it is.
TEST_F(WebPage, ACdImagesPagesFindTheirFilesInAnyCaseAndAPageWithoutExtensionShows) {
    if (!disc_test::HaveGenisoimage()) GTEST_SKIP() << "genisoimage is missing";
    const fs::path tree = cd_ / "tree";
    fs::create_directories(tree / "webs" / "img");
    static const char gif[] = "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00,\x00"
                              "\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;";
    std::ofstream(tree / "webs" / "img" / "foto.gif", std::ios::binary).write(gif, sizeof gif - 1);
    std::ofstream(tree / "webs" / "index.htm")
        << "<html><body><img src='img/Foto.Gif' onload='location.href = \"Leeme\"'></body></html>";
    std::ofstream(tree / "webs" / "leeme") << "<HTML><HEAD><TITLE>leeme</TITLE></HEAD></HTML>";
    // Plain ISO 9660 names: upper case, the page's without an extension.
    ASSERT_TRUE(disc_test::MakeIso(tree, cd_ / "cd.iso", {}));
    std::string why;
    std::shared_ptr<const disc::Image> image = disc::Image::Open((cd_ / "cd.iso").string(), why);
    ASSERT_TRUE(image) << why;
    DriveMap().Map('D', TDrive::Image(image, (cd_ / "cd.iso").string()));

    TForm form;
    ShowPage(form, "D:\\WEBS\\INDEX.HTM");
    ASSERT_TRUE(RunUntil([&] { return Title(form) == "leeme"; }))
        << "title: " << Title(form) << ", at " << PageUrl(form);
    EXPECT_EQ(PageUrl(form), "kyrel://d/WEBS/Leeme");
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    PrepareApplicationForPages();
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
