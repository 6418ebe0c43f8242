// Drives the real windows of both deliverables on the offscreen Qt platform: input goes in
// through the window system, as a user's clicks do, and the pixels come out of the window.
#include "Forms.h"
#include "FrmAbout.h"
#include "PictureForm.h"
#include "Program.h"
#include "PuzzleData.h"
#include "ScriptedRandom.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

using puzzle::PictureForm;
using puzzle::PuzzleBoard;
using puzzle::PuzzleData;

namespace {

// Each test runs once for each set of puzzle data, with a new form and a new script of draws.
class PuzzleWindows : public testing::TestWithParam<const PuzzleData*> {
  protected:
    void SetUp() override {
        // The pixel positions and sizes expected in these tests hold at 96 dots per inch, where 15
        // twips make a pixel. On another density they would all be off, so the test stops here.
        ASSERT_DOUBLE_EQ(QApplication::primaryScreen()->logicalDotsPerInchY(), 96.0);
        auto random = std::make_unique<ScriptedRandom>(Passes({{12, 6}, {0, 23}}));
        // The pointer has to be taken before the move, which hands the object to the form. From
        // then on random_ is only borrowed and must not be used after form_ is gone.
        random_ = random.get();
        form_ = std::make_unique<PictureForm>(*GetParam(), std::move(random));
        form_->show();
        // Clicks are sent to the native window, so it has to be on screen before a test may begin.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    }

    QPushButton& Button(QWidget& window, const char* name) {
        auto* button = window.findChild<QPushButton*>(name);
        EXPECT_NE(button, nullptr) << name;
        return *button;
    }

    // A left click at a point of the main window, through the window system.
    void ClickAt(QPoint at) { QTest::mouseClick(form_->windowHandle(), Qt::LeftButton, {}, at); }
    // The box's geometry is in the form's coordinates, which is what ClickAt expects. A hidden box
    // keeps its geometry, so the empty spot can be aimed at as well.
    void ClickTile(int k) { ClickAt(form_->PicQuad(k).geometry().center()); }
    void ClickButton(const char* name) { ClickAt(Button(*form_, name).geometry().center()); }

    // Box k shows cell `cell`: it holds the very picture object and its pixels are on screen.
    void ExpectShows(int k, int cell) {
        const PictureBox& box = form_->PicQuad(k);
        EXPECT_TRUE(box.isVisible()) << "box " << k;
        // Equal cache keys mean that both pixmaps share the same contents, which is stricter than
        // looking alike.
        EXPECT_EQ(box.Picture().cacheKey(), form_->Cell(cell).cacheKey()) << "box " << k;
        // Cutting one pixel from each side removes the frame: a box of 62 by 62 leaves the 60 by
        // 60 of a cell. Both images are brought to one format, since images of different formats
        // do not compare as equal.
        const QImage shown = form_->grab(box.geometry().adjusted(1, 1, -1, -1)).toImage();
        EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32),
                  form_->Cell(cell).toImage().convertToFormat(QImage::Format_RGB32))
            << "box " << k << " should show cell " << cell;
    }

    // Takes the cell expected in each box, with a negative number for the empty spot. That box
    // must be hidden and must also be the one BlankIndex gives.
    void ExpectBoard(const std::array<int, 25>& cells) {
        for (int k = 0; k < 25; ++k) {
            if (cells[static_cast<std::size_t>(k)] < 0) {
                EXPECT_FALSE(form_->PicQuad(k).isVisible()) << "box " << k;
                EXPECT_EQ(form_->BlankIndex(), k);
            } else {
                ExpectShows(k, cells[static_cast<std::size_t>(k)]);
            }
        }
    }

    using PictureBox = puzzle::PictureBox;
    std::unique_ptr<PictureForm> form_;
    ScriptedRandom* random_ = nullptr;
};

TEST_P(PuzzleWindows, MainWindowIsLaidOutFromItsTwips) {
    const PuzzleData& data = *GetParam();
    EXPECT_EQ(form_->windowTitle(), data.formCaption);
    EXPECT_EQ(form_->size(), QSize(334, 369));
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    EXPECT_EQ(form_->minimumSize(), form_->maximumSize());
    EXPECT_EQ(form_->pos(), QPoint(134, 116));
    const Qt::WindowFlags flags = form_->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(form_->windowIcon().isNull());
    // Column is k % 5 and row is k / 5. Boxes are 62 pixels wide with a gap of 2, so they repeat
    // every 64: box 7 is in column 2, row 1, at (136, 72).
    for (int k = 0; k < 25; ++k)
        EXPECT_EQ(form_->PicQuad(k).geometry(), QRect(8 + 64 * (k % 5), 8 + 64 * (k / 5), 62, 62));
    EXPECT_EQ(Button(*form_, "Scramble").geometry(), QRect(8, 336, 81, 26));
    EXPECT_EQ(Button(*form_, "Scramble").text(), "Scramble!");
    EXPECT_EQ(Button(*form_, "Command1").geometry(), QRect(96, 336, 135, 26));
    EXPECT_EQ(Button(*form_, "Command1").text(), "About This Puzzle");
    EXPECT_EQ(Button(*form_, "Quit").geometry(), QRect(238, 336, 88, 25));
    EXPECT_EQ(Button(*form_, "Quit").text(), "QUIT");
}

TEST_P(PuzzleWindows, TilesSitInAOnePixelFrameOnTheWindowColour) {
    const QImage window = form_->grab().toImage();
    const QRect box = form_->PicQuad(0).geometry();
    const QColor frame = form_->PicQuad(0).palette().color(QPalette::WindowText);
    // For a QRect, bottomRight is the last pixel inside, so all three points lie on the frame
    // itself.
    for (QPoint edge : {box.topLeft(), box.bottomRight(), QPoint(box.center().x(), box.top())})
        EXPECT_EQ(window.pixelColor(edge), frame);
    // The empty place shows the form's own background.
    const QRect empty = form_->PicQuad(24).geometry();
    EXPECT_EQ(window.pixelColor(empty.center()), form_->palette().color(QPalette::Window));
}

TEST_P(PuzzleWindows, StartsWithThePictureWholeButForItsBottomRightCell) {
    std::array<int, 25> cells{};
    // Box 24 gets -1, the mark that ExpectBoard reads as the empty spot.
    for (int k = 0; k < 25; ++k) cells[static_cast<std::size_t>(k)] = k == 24 ? -1 : k;
    ExpectBoard(cells);
}

TEST_P(PuzzleWindows, ClicksSlideTilesIntoTheEmptySpot) {
    // The clicks build on each other, so their order matters. The empty spot goes from 24 to 20,
    // then 0, then 5 and at last 9, and the clicks on 12 and 4 leave it alone.
    ClickTile(20); // the bottom row slides right
    ExpectBoard(
        {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, -1, 20, 21, 22, 23});
    ClickTile(0); // the first column slides down
    ExpectBoard(
        {-1, 1, 2, 3, 4, 0, 6, 7, 8, 9, 5, 11, 12, 13, 14, 10, 16, 17, 18, 19, 15, 20, 21, 22, 23});
    ClickTile(12); // neither the row nor the column of the empty spot: nothing
    ClickTile(5);  // the tile below moves up
    ExpectBoard(
        {0, 1, 2, 3, 4, -1, 6, 7, 8, 9, 5, 11, 12, 13, 14, 10, 16, 17, 18, 19, 15, 20, 21, 22, 23});
    ClickTile(4); // end of the row above is not next to the start of this one
    EXPECT_EQ(form_->BlankIndex(), 5);
    // Empty spot 5 and box 9 share row 1, so 6, 7, 8 and 9 each move one box to the left and box 9
    // is left empty.
    ClickTile(9); // the second row slides left
    ExpectBoard(
        {0, 1, 2, 3, 4, 6, 7, 8, 9, -1, 5, 11, 12, 13, 14, 10, 16, 17, 18, 19, 15, 20, 21, 22, 23});
}

TEST_P(PuzzleWindows, PressOnOneTileAndReleaseOnAnotherIsNoClick) {
    // Both boxes lie in the row of the empty spot, so a click credited to either would slide
    // tiles. An unmoved empty spot shows that neither got one.
    QTest::mousePress(form_->windowHandle(), Qt::LeftButton, {},
                      form_->PicQuad(23).geometry().center());
    QTest::mouseRelease(form_->windowHandle(), Qt::LeftButton, {},
                        form_->PicQuad(22).geometry().center());
    EXPECT_EQ(form_->BlankIndex(), 24);
    EXPECT_TRUE(form_->PicQuad(23).isVisible());
}

TEST_P(PuzzleWindows, ScrambleExchangesTilesAndKeepsTheEmptySpot) {
    // Moves the empty spot to 23 first, so that the scripted pair 0 and 23 now meets it. Only the
    // exchange of 12 and 6 is left to show.
    ClickTile(23);
    ClickButton("Scramble");
    EXPECT_EQ(random_->reseeds, 1);
    EXPECT_EQ(random_->draws, 200);
    // The draws were 12 and 6, then 0 and 23; 23 is the empty spot now, so that pass did nothing.
    ExpectBoard(
        {0, 1, 2, 3, 4, 5, 12, 7, 8, 9, 10, 11, 6, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, -1, 23});
}

TEST_P(PuzzleWindows, AboutOpensModallyAndOkClosesIt) {
    const PuzzleData& data = *GetParam();
    // A QPointer turns null when its object is deleted, which is how the end of the test knows
    // that the window was destroyed and not just hidden.
    QPointer<QDialog> seen;
    bool checked = false;
    // The click that opens the window does not return until it closes, so the checks are queued
    // beforehand and run in the event loop of the dialog.
    QTimer::singleShot(0, [&] {
        auto* about = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(about, nullptr);
        seen = about;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(about));
        EXPECT_EQ(about->objectName(), "FrmAbout");
        EXPECT_EQ(about->windowTitle(), data.aboutCaption);
        EXPECT_EQ(about->size(), QSize(319, 376));
        EXPECT_EQ(about->pos(), QPoint(131, 106));
        const Qt::WindowFlags flags = about->windowFlags();
        // The window type shares its bits with other flags, so it is masked out and compared as a
        // whole. A plain bit test would also accept other types.
        EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
        EXPECT_FALSE(flags & (Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        // The window system must know the main window as the parent, so that the dialog stays with
        // it.
        EXPECT_EQ(about->windowHandle()->transientParent(), form_->windowHandle());

        // A missing label gives an empty text instead of a null pointer being followed.
        const auto text = [&](const char* name) {
            auto* label = about->findChild<QLabel*>(name);
            return label != nullptr ? label->text() : QString();
        };
        EXPECT_EQ(text("Label1"), QString(puzzle::kLabel1));
        EXPECT_EQ(text("Label2"), data.label2);
        EXPECT_EQ(text("Label3"),
                  "The game is played by clicking \"Scramble!\" in order to shuffle the tiles in "
                  "the picture, and then clicking tiles adjacent to the \"empty\" spot in order "
                  "to shift the tiles around.  While the objective is to reconstruct the "
                  "original picture, the game does not stop you from continuing to move the "
                  "tiles thereafter, and you can shuffle them at any time.");
        EXPECT_EQ(text("Label4"), data.label4);

        // The board cannot be played while the About window is open.
        ClickTile(23);
        // Box 23 is next to the empty spot, so this click would have moved it had it arrived. The
        // same click works after the dialog closes, which shows that only the modal window held it
        // back.
        EXPECT_EQ(form_->BlankIndex(), 24);

        QPushButton& ok = Button(*about, "Command1");
        EXPECT_EQ(ok.text(), "OK");
        EXPECT_EQ(ok.geometry(), QRect(240, 340, 73, 29));
        // Set before the last click, because that click closes the window. A failed ASSERT leaves
        // only this lambda, so the flag tells the test whether the checks were run to the end.
        checked = true;
        QTest::mouseClick(about->windowHandle(), Qt::LeftButton, {}, ok.geometry().center());
    });
    ClickButton("Command1"); // returns once the About window has closed
    EXPECT_TRUE(checked);
    EXPECT_TRUE(seen.isNull()) << "the About window is unloaded when it closes";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    ClickTile(23);
    EXPECT_EQ(form_->BlankIndex(), 23);
}

TEST_P(PuzzleWindows, AboutTextsFitTheirLabels) {
    // Built on the stack with the form as parent. It goes out of scope before form_ does, so it is
    // destroyed once, here, and takes itself off the form's list of children.
    puzzle::FrmAbout about(*GetParam(), form_.get());
    for (const char* name : {"Label1", "Label2", "Label3", "Label4"}) {
        auto* label = about.findChild<QLabel*>(name);
        ASSERT_NE(label, nullptr);
        // Compares the height that the text needs at the label's width with the height the label
        // has, so that longer wording which would be cut off fails.
        EXPECT_LE(label->heightForWidth(label->width()), label->height()) << name;
    }
}

TEST_P(PuzzleWindows, QuitEndsTheProgram) {
    // Queued, because the program can only be ended once exec() is running. The exit code 99 tells
    // a timeout from the 0 of a normal end.
    QTimer::singleShot(0, [&] { ClickButton("Quit"); });
    QTimer::singleShot(5000, [] { QApplication::exit(99); }); // only if QUIT did nothing
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(form_->isVisible());
}

TEST_P(PuzzleWindows, ThePictureIs300By300In256Colours) {
    const QImage picture(GetParam()->picture);
    EXPECT_EQ(picture.size(), QSize(300, 300));
    EXPECT_EQ(picture.format(), QImage::Format_Indexed8);
    EXPECT_LE(picture.colorCount(), 256);
    // The 300 pixels divide evenly into five cells of 60 each way, so no pixels are left over.
    for (int k = 0; k < 25; ++k) EXPECT_EQ(form_->Cell(k).size(), QSize(60, 60));
}

// The parameters are addresses, so the data must outlive the tests. Each run is named after
// internalName, which therefore has to be unique and hold only characters allowed in a test name.
INSTANTIATE_TEST_SUITE_P(Deliverables, PuzzleWindows,
                         testing::Values(&puzzle::QuomelData(), &puzzle::BrevilaData()),
                         [](const auto& info) { return info.param->internalName.toStdString(); });

TEST(PuzzleDeliverables, DifferOnlyInTheirData) {
    const PuzzleData& q = puzzle::QuomelData();
    const PuzzleData& b = puzzle::BrevilaData();
    EXPECT_EQ(q.formCaption, "MORV Picture Puzzle #1 : Quomel");
    EXPECT_EQ(b.formCaption, "MORV Picture Puzzle #2 : Brevila");
    EXPECT_EQ(q.aboutCaption, "About MORV Picture Puzzle #1 : Quomel");
    EXPECT_EQ(b.aboutCaption, "About MORV Picture Puzzle #2 : Brevila");
    EXPECT_NE(q.label2, b.label2);
    EXPECT_NE(q.label4, b.label4);
    EXPECT_NE(QImage(q.picture), QImage(b.picture));
}

// There are 1440 twips to the inch, so pixels are twips * dotsPerInch / 1440, rounded to a whole
// number.
struct TwipsCase {
    double dotsPerInch;
    int twips;
    int pixels;
};

class TwipsToPixels : public testing::TestWithParam<TwipsCase> {};

TEST_P(TwipsToPixels, FifteenToAPixelAt96DotsPerInchAndScaledElsewhere) {
    EXPECT_EQ(puzzle::Twips(GetParam().dotsPerInch)(GetParam().twips), GetParam().pixels);
}

// At 96 dots, 930 twips are exactly 62 pixels. At 120 they are 77.5, which becomes 78, the one
// case here that needs rounding.
INSTANTIATE_TEST_SUITE_P(Displays, TwipsToPixels,
                         testing::Values(TwipsCase{96, 930, 62}, TwipsCase{96, 5010, 334},
                                         TwipsCase{96, 105, 7}, TwipsCase{120, 930, 78},
                                         TwipsCase{120, 960, 80}, TwipsCase{144, 930, 93},
                                         TwipsCase{192, 5535, 738}));

// With stops false the program is to go on, and status is not looked at. The text in says need
// only occur somewhere in the output, so an empty one always matches.
struct CommandLineCase {
    std::vector<std::string> args;
    bool stops;
    int status;
    const char* says;
};

class CommandLine : public testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLine, AnswersHelpAndVersionAndRefusesTheRest) {
    const CommandLineCase& c = GetParam();
    std::vector<std::string> args = {"brevila"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // Holds pointers into the strings of args, so args must not change once this is filled.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    std::ostringstream out, err;
    // Help and version are looked for first, and only if neither answers are the arguments
    // refused. That is why "--bogus --help" prints the usage with status 0, while "--bogus" alone
    // ends with 2.
    auto status =
        puzzle::AnswerHelpOrVersion(int(argv.size()), argv.data(), puzzle::BrevilaData(), out);
    if (!status)
        status = puzzle::RejectArguments(int(argv.size()), argv.data(), puzzle::BrevilaData(), err);
    EXPECT_EQ(status.has_value(), c.stops);
    if (c.stops) {
        EXPECT_EQ(*status, c.status);
    }
    // Both streams are searched together, so a case does not say which of them carries the text.
    EXPECT_NE((out.str() + err.str()).find(c.says), std::string::npos) << out.str() << err.str();
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLine,
    testing::Values(CommandLineCase{{}, false, 0, ""},
                    CommandLineCase{{"--version"},
                                    true,
                                    0,
                                    "Brevila 1.00\nInternal name: Brevila\nFile name: brevila\n"},
                    CommandLineCase{{"--help"}, true, 0, "Usage: brevila"},
                    CommandLineCase{{"-h"}, true, 0, "Usage: brevila"},
                    CommandLineCase{{"--bogus", "--help"}, true, 0, "Usage: brevila"},
                    CommandLineCase{{"--bogus"}, true, 2, "unknown argument '--bogus'"}));

} // namespace

int main(int argc, char** argv) {
    // These tests never need a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Widgets and pixmaps need the application object, so it is made before any test runs, and
    // after the platform is chosen, which it reads as it is built. A platform already set in the
    // environment is kept.
    QApplication app(argc, argv);
    // Test parameters are worked out in this call, so the puzzle data they ask for is fetched with
    // the application already in place.
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
