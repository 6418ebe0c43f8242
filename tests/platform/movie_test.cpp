// The movie control with the program's real player on libmpv, headless: the demo CD's movie
// opened through the control, its size reported from the program's queue, its pictures
// drawn, played, paused, stopped, sought from the player's own bar, and shown on the whole
// screen until Escape, a click or its end.
#include "ActiveMovie.h"
#include "DiscFixtures.h"
#include "DiscImage.h"
#include "MovieView.h"
#include "NativeViews.h"
#include "System.h"
#include "WinPath.h"
#include "testing/Fixtures.h"
#include "testing/Harness.h"
#include "testing/LoopbackServer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

namespace {

const char* const kMovie = "D:\\EMANGA\\VIDEO\\TOBIBAIL.AVI";
// As the content generator makes it.
constexpr int kMovieWidth = 256, kMovieHeight = 192;
constexpr double kMovieSeconds = 6.0;

bool LibmpvLoaded() {
    return LibraryLoaded({"libmpv.so.2", "libmpv.so.1", "libmpv.so"});
}

double Seconds(MoviePlayer& player, const char* property = "time-pos") {
    auto value = player.Property(property);
    return value ? std::atof(value->c_str()) : -1;
}

bool HasColour(const MovieFrame& f) {
    for (int y = 0; y < f.height; y += 4)
        for (int x = 0; x < f.width; x += 4)
            if (f.Pixel(x, y) != 0) return true;
    return false;
}

class MovieTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Over the harness's fake: the program's own player.
        RegisterMovieClass();
        DriveMap().Map('D', KYREL_CD);
        form_ = std::make_unique<TForm>();
        form_->SetBounds(0, 0, 640, 480);
        form_->Show();
        host_.resize(640, 480);
        host_.show();
        movie_ = std::make_unique<TActiveMovie>(form_.get());
        if (!View().Player()) GTEST_SKIP() << "libmpv cannot be loaded here";
        movie_->SetBounds(10, 20, 100, 100);
        movie_->OnOpenComplete = [this](TObject*) { ++opened_; };
        Sync();
    }

    void TearDown() override {
        movie_.reset();
        form_.reset();
    }

    // What the program's host does after each dispatch: the harness's own (with no window
    // to attach to) is followed by this one's, as the real host's would be.
    void Sync() { SyncNativeViews(*form_, &host_); }

    // Runs Qt's events and the program's queue until the condition holds, for at most ms of
    // real time. The player's threads work in real time, so nothing here is virtual.
    bool WaitUntil(const std::function<bool()>& done, int ms = 15000) {
        QElapsedTimer timer;
        timer.start();
        for (;;) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            Application->ProcessMessages();
            Sync();
            if (done()) return true;
            if (timer.elapsed() > ms) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    MovieView& View() { return dynamic_cast<MovieView&>(movie_->View()); }
    MoviePlayer& Player() { return *View().Player(); }

    // Opens the demo movie and waits until the control has taken its size.
    void OpenDemo() {
        movie_->SetFileName(kMovie);
        ASSERT_TRUE(WaitUntil([&] { return opened_ > 0; })) << "the movie never opened";
        Sync();
    }

    void Click(QWidget* w, QPoint at) {
        QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &release);
    }

    Harness harness_;
    QWidget host_;
    std::unique_ptr<TForm> form_;
    std::unique_ptr<TActiveMovie> movie_;
    int opened_ = 0;
};

TEST(MovieClass, NeitherRegisteringNorMakingAControlLoadsLibmpvTheFirstMovieDoes) {
    if (LibmpvLoaded()) GTEST_SKIP() << "libmpv was loaded before the test began";
    Harness harness;
    RegisterMovieClass();
    DriveMap().Map('D', KYREL_CD);
    TForm form;
    TActiveMovie movie(&form);
    // The viewer makes its movie control at start: that must cost nothing.
    EXPECT_FALSE(LibmpvLoaded());
    movie.SetFileName("");
    EXPECT_FALSE(LibmpvLoaded());
    movie.SetFileName(kMovie);
    EXPECT_TRUE(LibmpvLoaded());
}

// Without libmpv the control is made all the same and shows nothing: no report, no crash,
// each of its calls harmless. The loader is told where libmpv is only at start, so a second
// run of this program finds under libmpv's names files that cannot load, and says by its
// exit code how it went.
TEST(MovieClass, WithoutLibmpvTheControlOpensNothingAndStaysQuiet) {
    constexpr int kQuiet = 42;
    if (std::getenv("KYREL_TEST_NO_LIBMPV")) {
        Harness harness;
        RegisterMovieClass();
        DriveMap().Map('D', KYREL_CD);
        TForm form;
        TActiveMovie movie(&form);
        int opened = 0;
        movie.OnOpenComplete = [&](TObject*) { ++opened; };
        movie.SetFileName(kMovie);
        movie.SetFullScreenMode(true);
        movie.Run();
        movie.Pause();
        movie.Stop();
        for (int i = 0; i < 50; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            Application->ProcessMessages();
        }
        EXPECT_EQ(opened, 0);
        EXPECT_EQ(dynamic_cast<MovieView&>(movie.View()).Player(), nullptr);
        std::fflush(stdout);
        std::_Exit(::testing::Test::HasFailure() ? 1 : kQuiet);
    }
    const TempFolder libs;
    const std::string folder = libs.Root();
    for (const char* name : {"libmpv.so.2", "libmpv.so.1", "libmpv.so"})
        libs.Write(name, "not a library");
    const std::string self = std::filesystem::read_symlink("/proc/self/exe");
    const std::string command =
        "KYREL_TEST_NO_LIBMPV=1 LD_LIBRARY_PATH='" + folder + "' '" + self +
        "' --gtest_filter=MovieClass.WithoutLibmpvTheControlOpensNothingAndStaysQuiet";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), kQuiet);
}

TEST_F(MovieTest, OpenReportsTheSizeFromTheQueueAndTheControlTakesItWithTheBar) {
    movie_->SetFileName(kMovie);
    // Only from the program's queue, never at once.
    EXPECT_EQ(opened_, 0);
    ASSERT_TRUE(WaitUntil([&] { return opened_ > 0; }));
    EXPECT_EQ(opened_, 1);
    EXPECT_EQ(movie_->Width(), kMovieWidth);
    EXPECT_EQ(movie_->Height(), kMovieHeight + View().BarHeight());
    EXPECT_EQ(View().BarHeight(), MovieView::kBarHeight);
    Sync();
    ASSERT_NE(View().Widget(), nullptr);
    EXPECT_EQ(View().Widget()->parentWidget(), &host_);
    EXPECT_EQ(View().Widget()->geometry(),
              QRect(10, 20, kMovieWidth, kMovieHeight + View().BarHeight()));
    EXPECT_FALSE(View().Widget()->isHidden());
    // A newly opened movie plays by itself.
    EXPECT_EQ(Player().Property("pause"), "no");
    EXPECT_TRUE(WaitUntil([&] { return Seconds(Player()) > 0.3; }));
}

TEST_F(MovieTest, TheWidgetLiesAtTheControlsPlaceAndShowsOnlyWhileTheControlDoes) {
    struct Case {
        const char* name;
        std::function<void()> change;
        bool shown;
        QRect at;
    };
    const Case cases[] = {
        {"placed", [] {}, true, QRect(10, 20, 100, 100)},
        {"moved", [&] { movie_->SetBounds(30, 40, 200, 150); }, true, QRect(30, 40, 200, 150)},
        {"control hidden", [&] { movie_->SetVisible(false); }, false, QRect(30, 40, 200, 150)},
        {"control shown", [&] { movie_->SetVisible(true); }, true, QRect(30, 40, 200, 150)},
        {"window hidden", [&] { form_->Hide(); }, false, QRect(30, 40, 200, 150)},
        {"window shown", [&] { form_->Show(); }, true, QRect(30, 40, 200, 150)},
    };
    for (const Case& c : cases) {
        c.change();
        Sync();
        QWidget* w = View().Widget();
        ASSERT_NE(w, nullptr) << c.name;
        EXPECT_EQ(w->parentWidget(), &host_) << c.name;
        EXPECT_EQ(!w->isHidden(), c.shown) << c.name;
        EXPECT_EQ(w->geometry(), c.at) << c.name;
    }
}

TEST_F(MovieTest, PicturesAreDrawnOffTheGuiThreadAndShownInTheControl) {
    OpenDemo();
    ASSERT_TRUE(WaitUntil([&] {
        auto f = View().ShownFrame();
        return f && HasColour(*f);
    })) << "no picture with anything in it arrived";
    const MovieFrame& frame = *View().ShownFrame();
    EXPECT_EQ(frame.width, kMovieWidth);
    EXPECT_EQ(frame.height, kMovieHeight);

    // The widget shows the picture above its bar.
    const QImage shown = View().Widget()->grab().toImage();
    ASSERT_EQ(shown.size(), QSize(kMovieWidth, kMovieHeight + View().BarHeight()));
    bool picture = false;
    for (int y = 0; y < kMovieHeight && !picture; y += 4)
        for (int x = 0; x < kMovieWidth && !picture; x += 4)
            picture = (shown.pixel(x, y) & 0xFFFFFF) != 0;
    EXPECT_TRUE(picture);
    EXPECT_NE(shown.pixel(kMovieWidth / 2, shown.height() - 2) & 0xFFFFFF, 0u) << "no bar";
}

TEST_F(MovieTest, PauseRunAndStopMoveThePlayerAsAsked) {
    OpenDemo();
    ASSERT_TRUE(WaitUntil([&] { return Seconds(Player()) > 0.3; }));

    movie_->Pause();
    EXPECT_EQ(Player().Property("pause"), "yes");
    const double held = Seconds(Player());

    movie_->Run();
    EXPECT_EQ(Player().Property("pause"), "no");
    EXPECT_TRUE(WaitUntil([&] { return Seconds(Player()) > held + 0.3; }));

    movie_->Stop();
    EXPECT_EQ(Player().Property("pause"), "yes");
    EXPECT_TRUE(WaitUntil([&] { return Seconds(Player()) >= 0 && Seconds(Player()) < 0.05; }))
        << Seconds(Player());

    // Stopped, it plays again from the start.
    movie_->Run();
    EXPECT_EQ(Player().Property("pause"), "no");
    EXPECT_TRUE(WaitUntil([&] { return Seconds(Player()) > 0.2; }));
}

TEST_F(MovieTest, AtItsEndTheMovieHoldsItsLastPictureAndRunPlaysItAgain) {
    OpenDemo();
    Player().Seek(kMovieSeconds - 0.5);
    ASSERT_TRUE(WaitUntil([&] { return View().ShownState().ended; }));
    EXPECT_TRUE(WaitUntil([&] { return Player().Property("pause") == "yes"; }));
    EXPECT_NE(View().ShownFrame(), nullptr);

    movie_->Run();
    EXPECT_TRUE(WaitUntil([&] {
        const double t = Seconds(Player());
        return t > 0.1 && t < 2 && !View().ShownState().ended;
    }));
    EXPECT_EQ(Player().Property("pause"), "no");
}

TEST_F(MovieTest, TheBarsButtonTogglesAndItsTrackSeeks) {
    OpenDemo();
    QWidget* w = View().Widget();
    ASSERT_TRUE(WaitUntil([&] { return View().ShownState().duration > 0; }));
    const int barMiddle = w->height() - View().BarHeight() / 2;

    Click(w, QPoint(View().BarHeight() / 2, barMiddle));
    EXPECT_EQ(Player().Property("pause"), "yes");
    Click(w, QPoint(View().BarHeight() / 2, barMiddle));
    EXPECT_EQ(Player().Property("pause"), "no");

    // Half-way along the track is half-way through the movie; a click on the picture does
    // nothing.
    movie_->Pause();
    Click(w,
          QPoint(View().BarHeight() + 4 + (w->width() - View().BarHeight() - 10) / 2, barMiddle));
    EXPECT_TRUE(WaitUntil([&] { return std::abs(Seconds(Player()) - kMovieSeconds / 2) < 0.3; }))
        << Seconds(Player());
    Click(w, QPoint(w->width() / 2, w->height() / 3));
    EXPECT_EQ(Player().Property("pause"), "yes");
    // The bar follows the player.
    EXPECT_TRUE(WaitUntil([&] {
        return View().ShownState().paused &&
               std::abs(View().ShownState().position - kMovieSeconds / 2) < 0.3;
    }));
}

// The movie with the size its headers give changed: the main header's, the video stream's
// frame and its picture format's.
std::string WithFrameSize(std::string avi, std::uint32_t width, std::uint32_t height) {
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) avi[at + i] = static_cast<char>(v >> (8 * i));
    };
    auto put16 = [&](std::size_t at, std::uint32_t v) {
        avi[at] = static_cast<char>(v), avi[at + 1] = static_cast<char>(v >> 8);
    };
    const std::size_t avih = avi.find("avih"), strh = avi.find("strhvids"), strf = avi.find("strf");
    put32(avih + 8 + 32, width), put32(avih + 8 + 36, height);
    put16(strh + 8 + 52, width), put16(strh + 8 + 54, height);
    put32(strf + 8 + 4, width), put32(strf + 8 + 8, height);
    return avi;
}

// A small AVI of red pictures of any size: run-length coded 8-bit pictures, a few bytes each
// however large, so that a movie of any size costs the test nothing to make.
std::string RedMovie(std::uint32_t width, std::uint32_t height, int frames = 3) {
    auto u32 = [](std::uint32_t v) {
        return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    };
    auto u16 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8)}; };
    auto chunk = [&](const char* id, const std::string& data) {
        return std::string(id, 4) + u32(std::uint32_t(data.size())) + data +
               (data.size() % 2 ? std::string(1, '\0') : std::string());
    };
    auto list = [&](const char* type, const std::string& data) {
        return chunk("LIST", std::string(type, 4) + data);
    };
    std::string picture;
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t left = width; left > 0;) {
            const std::uint32_t run = std::min<std::uint32_t>(left, 255);
            picture += char(run), picture += char(1);
            left -= run;
        }
        picture += std::string("\0\0", 2);
    }
    picture += std::string("\0\1", 2);
    std::string palette(256 * 4, '\0');
    palette[4 + 2] = char(255);
    const std::string avih = u32(100000) + u32(0) + u32(0) + u32(0x10) + u32(frames) + u32(0) +
                             u32(1) + u32(0) + u32(width) + u32(height) + std::string(16, '\0');
    const std::string strh = std::string("vids") + u32(0) + u32(0) + u32(0) + u32(0) + u32(1) +
                             u32(10) + u32(0) + u32(frames) + u32(0) + u32(0xFFFFFFFF) + u32(0) +
                             u16(0) + u16(0) + u16(width) + u16(height);
    const std::string strf = u32(40) + u32(width) + u32(height) + u16(1) + u16(8) + u32(1) +
                             u32(std::uint32_t(picture.size())) + u32(0) + u32(0) + u32(256) +
                             u32(0) + palette;
    std::string movi, index;
    for (int f = 0; f < frames; ++f) {
        index += std::string("00dc") + u32(0x10) + u32(std::uint32_t(4 + movi.size())) +
                 u32(std::uint32_t(picture.size()));
        movi += chunk("00dc", picture);
    }
    const std::string body =
        list("hdrl",
             chunk("avih", avih) + list("strl", chunk("strh", strh) + chunk("strf", strf))) +
        list("movi", movi) + chunk("idx1", index);
    return "RIFF" + u32(std::uint32_t(4 + body.size())) + "AVI " + body;
}

TEST_F(MovieTest, WhatIsNoMovieOrNoSafeOneNeverReportsAndTheNextMovieStillOpens) {
    LoopbackServer server;
    TempFolder folder;
    folder.Write("no_movie.avi", "RIFF, and nothing a player could read after it");
    folder.Write("playlist.avi", "#EXTM3U\n#EXTINF:6,Tobi\n" + server.Url("/tobi.avi") + "\n");
    folder.Write("stream.avi", "#EXTM3U\n#EXT-X-TARGETDURATION:6\n#EXT-X-MEDIA-SEQUENCE:0\n"
                               "#EXTINF:6.0,\n" +
                                   server.Url("/segment.ts") + "\n#EXT-X-ENDLIST\n");
    folder.Write("wide.avi", RedMovie(1000, 700));
    folder.Write("absurd.avi", WithFrameSize(RedMovie(320, 200), 65535, 65535));
    DriveMap().Map('E', folder.Root());
    struct Case {
        const char* name;
        const char* file;
    };
    const Case cases[] = {
        {"missing", "D:\\EMANGA\\VIDEO\\NOSUCH.AVI"},
        {"not a movie", "E:\\NO_MOVIE.AVI"},
        {"a playlist of the network", "E:\\PLAYLIST.AVI"},
        {"a stream's playlist", "E:\\STREAM.AVI"},
        {"pictures larger than the screen", "E:\\WIDE.AVI"},
        {"pictures of an absurd size", "E:\\ABSURD.AVI"},
    };
    for (const Case& c : cases) {
        movie_->SetFileName(c.file);
        // libmpv has given up on the file once it is idle again, or at its end.
        EXPECT_TRUE(WaitUntil([&] {
            return Player().Property("idle-active") == "yes" ||
                   Player().Property("eof-reached") == "yes";
        })) << c.name;
        EXPECT_FALSE(Player().State().loaded) << c.name;
        EXPECT_EQ(View().ShownFrame(), nullptr) << c.name;
        EXPECT_EQ(server.Requests(), std::vector<std::string>{}) << c.name;
    }

    // A report about any file would have come through the same queues ahead of this one; a
    // movie as large as the screen allows shows.
    folder.Write("red.avi", RedMovie(320, 200));
    movie_->SetFileName("E:\\RED.AVI");
    ASSERT_TRUE(WaitUntil([&] { return opened_ > 0; })) << "the movie never opened";
    EXPECT_EQ(opened_, 1);
    EXPECT_EQ(movie_->Width(), 320);
}

// A movie cut short, as a damaged copy of a CD has it: what there is plays, and its last
// picture stays.
TEST_F(MovieTest, AMovieCutShortPlaysWhatItHasAndHoldsItsLastPicture) {
    const std::string demo = ReadHostFile(std::string(KYREL_CD) + "/EMANGA/VIDEO/TOBIBAIL.AVI");
    TempFolder folder;
    folder.Write("cortada.avi", demo.substr(0, demo.size() * 2 / 5));
    DriveMap().Map('E', folder.Root());
    movie_->SetFileName("E:\\CORTADA.AVI");
    ASSERT_TRUE(WaitUntil([&] { return opened_ > 0; })) << "the movie never opened";
    EXPECT_EQ(movie_->Width(), kMovieWidth);
    ASSERT_TRUE(WaitUntil([&] { return View().ShownState().ended; }));
    EXPECT_LT(Seconds(Player()), kMovieSeconds - 1);
    ASSERT_NE(View().ShownFrame(), nullptr);
    EXPECT_TRUE(HasColour(*View().ShownFrame()));
}

// A movie on a CD image streams from the image as the player reads it, and seeks in it, as
// from a folder; nothing of it is copied anywhere.
TEST_F(MovieTest, AMovieOnACdImageStreamsAndSeeks) {
    if (!disc_test::HaveGenisoimage()) GTEST_SKIP() << "genisoimage is missing";
    TempFolder folder;
    folder.Write("tree/Video/TobiBail.avi",
                 ReadHostFile(std::string(KYREL_CD) + "/EMANGA/VIDEO/TOBIBAIL.AVI"));
    ASSERT_TRUE(disc_test::MakeIso(folder.Path("tree"), folder.Path("cd.iso"), {"-J", "-R"}));
    std::string why;
    std::shared_ptr<const disc::Image> image = disc::Image::Open(folder.Path("cd.iso"), why);
    ASSERT_TRUE(image) << why;
    DriveMap().Map('E', TDrive::Image(image, folder.Path("cd.iso")));
    movie_->SetFileName("E:\\VIDEO\\TOBIBAIL.AVI");
    ASSERT_TRUE(WaitUntil([&] { return opened_ > 0; })) << "the movie never opened";
    EXPECT_EQ(movie_->Width(), kMovieWidth);
    ASSERT_TRUE(WaitUntil([&] { return View().ShownFrame() != nullptr; }));
    Player().Seek(4.0);
    EXPECT_TRUE(WaitUntil([&] { return std::abs(Seconds(Player()) - 4.0) < 0.3; }))
        << Seconds(Player());
    Player().Seek(1.0);
    EXPECT_TRUE(WaitUntil([&] { return std::abs(Seconds(Player()) - 1.0) < 0.3; }))
        << Seconds(Player());
    ASSERT_TRUE(WaitUntil([&] { return View().ShownState().ended; }));
    EXPECT_TRUE(HasColour(*View().ShownFrame()));
    EXPECT_FALSE(System().Namespace().extracted) << "a file of the image was copied out";
}

TEST_F(MovieTest, AnEmptyNameClosesTheMovie) {
    OpenDemo();
    ASSERT_TRUE(WaitUntil([&] { return View().ShownFrame() != nullptr; }));
    movie_->SetFileName("");
    EXPECT_EQ(View().ShownFrame(), nullptr);
    EXPECT_TRUE(WaitUntil([&] { return Player().Property("idle-active") == "yes"; }));
    EXPECT_EQ(opened_, 1);
}

TEST_F(MovieTest, OnTheWholeScreenUntilEscapeAClickOrTheEnd) {
    OpenDemo();
    struct Case {
        const char* how;
        std::function<void(QWidget*)> leave;
    };
    const Case cases[] = {
        {"Escape",
         [](QWidget* w) {
             QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QCoreApplication::sendEvent(w, &key);
         }},
        {"a click", [this](QWidget* w) { Click(w, QPoint(w->width() / 2, w->height() / 2)); }},
        {"the end", [this](QWidget*) { Player().Seek(kMovieSeconds - 0.5); }},
    };
    movie_->SetFullScreenMode(true);
    for (const Case& c : cases) {
        movie_->Stop();
        movie_->Run();
        QWidget* full = View().FullScreenWindow();
        ASSERT_NE(full, nullptr) << c.how;
        EXPECT_TRUE(full->isVisible()) << c.how;
        EXPECT_TRUE(full->windowState() & Qt::WindowFullScreen) << c.how;
        EXPECT_TRUE(full->isWindow()) << c.how;
        EXPECT_EQ(Player().Property("pause"), "no") << c.how;
        // The same pictures, scaled to the screen with black around them.
        ASSERT_TRUE(WaitUntil([&] { return Seconds(Player()) > 0.2; })) << c.how;

        c.leave(full);
        EXPECT_TRUE(WaitUntil([&] { return !full->isVisible(); })) << c.how;
        // Back in the control, the movie as it was: still playing unless it ended.
        EXPECT_FALSE(View().Widget()->isHidden()) << c.how;
        if (std::string(c.how) != "the end") {
            EXPECT_EQ(Player().Property("pause"), "no") << c.how;
        }
    }
}

TEST_F(MovieTest, DestroyedTheControlStopsItsThreadsAndItsReportNeverRuns) {
    Application->ProcessMessages();
    ASSERT_FALSE(Application->HasPendingWork());
    movie_->SetFileName(kMovie);
    // Qt's events only: the report comes as far as the program's queue and waits there.
    QElapsedTimer timer;
    timer.start();
    while (!Application->HasPendingWork() && timer.elapsed() < 15000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(Application->HasPendingWork());
    timer.restart();
    movie_.reset();
    EXPECT_LT(timer.elapsed(), 2000);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    Application->ProcessMessages();
    EXPECT_EQ(opened_, 0);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // No sound device in tests.
    setenv("KYREL_AO", "null", 0);
    QApplication qt(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
