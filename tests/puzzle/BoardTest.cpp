/*
 * Checks the rules of the 5 by 5 board without opening a window: which clicks slide tiles, how
 * random values become box numbers, and what a shuffle may change. Boxes are numbered row by row
 * from 0 to 24, and the tests compare the picture number in each box, the hidden one included,
 * with the ordered board plus a few changes. Where an exact shuffle is expected, ScriptedRandom
 * supplies chosen draws through Passes. Where only lasting rules matter, ClockRandom supplies real
 * ones.
 */
#include "ClockRandom.h"
#include "PuzzleBoard.h"
#include "ScriptedRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

using puzzle::PuzzleBoard;

namespace {

using Pictures = std::array<int, PuzzleBoard::kBoxes>;

Pictures InOrder() {
    Pictures p{};
    for (int k = 0; k < PuzzleBoard::kBoxes; ++k) p[static_cast<std::size_t>(k)] = k;
    return p;
}

// Reads the hidden box as well, so a test also sees the leftover picture that the player does not.
Pictures PicturesOf(const PuzzleBoard& board) {
    Pictures p{};
    for (int k = 0; k < PuzzleBoard::kBoxes; ++k) p[static_cast<std::size_t>(k)] = board.Picture(k);
    return p;
}

// The pictures in order, with the given boxes now holding the given cells.
Pictures InOrderWith(std::initializer_list<std::pair<int, int>> changes) {
    // Boxes not named keep their own number, which suits a slide: pictures are copied along and
    // the box left empty keeps its old one. After 23 moves into 24, both boxes hold 23.
    Pictures p = InOrder();
    for (auto [box, cell] : changes) p[static_cast<std::size_t>(box)] = cell;
    return p;
}

// Sorted, so two results are equal when the same tiles are on show, wherever they lie.
std::vector<int> VisiblePictures(const PuzzleBoard& board) {
    std::vector<int> cells;
    for (int k = 0; k < PuzzleBoard::kBoxes; ++k)
        if (board.Visible(k)) cells.push_back(board.Picture(k));
    std::sort(cells.begin(), cells.end());
    return cells;
}

TEST(PuzzleBoard, StartsWithThePictureInOrderAndTheBottomRightEmpty) {
    PuzzleBoard board;
    EXPECT_EQ(PicturesOf(board), InOrder());
    EXPECT_EQ(board.BlankIndex(), 24);
    for (int k = 0; k < 24; ++k) EXPECT_TRUE(board.Visible(k)) << k;
    EXPECT_FALSE(board.Visible(24));
}

struct MoveCase {
    const char* what;
    int blank; // where the empty spot is before the click
    int click;
    bool moves;
    // Compared in full, so a wrong leftover in the hidden box fails the case too.
    Pictures after; // every box's picture, the hidden one's included
};

class MoveTileCase : public testing::TestWithParam<MoveCase> {};

TEST_P(MoveTileCase, MovesAsTheRulesSay) {
    const MoveCase& c = GetParam();
    PuzzleBoard board;
    board.Set(InOrder(), c.blank);
    EXPECT_EQ(board.MoveTile(c.click), c.moves);
    EXPECT_EQ(PicturesOf(board), c.after);
    // However many tiles slide, the empty spot ends at the clicked box. A refused click leaves it
    // where it was.
    EXPECT_EQ(board.BlankIndex(), c.moves ? c.click : c.blank);
    for (int k = 0; k < PuzzleBoard::kBoxes; ++k)
        EXPECT_EQ(board.Visible(k), k != board.BlankIndex());
}

// A click counts when its box shares a row (k / 5) or column (k % 5) with the empty spot. Boxes 4
// and 5 are neighbours by number only: 4 ends row 0 and 5 starts row 1. With 24 empty, clicking 20
// copies 23 to 24, 22 to 23, 21 to 22 and 20 to 21. Test names use the index because the
// descriptions contain spaces, which test names may not.
INSTANTIATE_TEST_SUITE_P(
    Clicks, MoveTileCase,
    testing::Values(MoveCase{"tile left of the empty spot", 24, 23, true, InOrderWith({{24, 23}})},
                    MoveCase{"tile above the empty spot", 24, 19, true, InOrderWith({{24, 19}})},
                    MoveCase{"start of the bottom row slides four tiles right", 24, 20, true,
                             InOrderWith({{21, 20}, {22, 21}, {23, 22}, {24, 23}})},
                    MoveCase{"top of the last column slides four tiles down", 24, 4, true,
                             InOrderWith({{9, 4}, {14, 9}, {19, 14}, {24, 19}})},
                    MoveCase{"row end is not next to the next row's start", 5, 4, false, InOrder()},
                    MoveCase{"row start is not next to the previous row's end", 4, 5, false,
                             InOrder()},
                    MoveCase{"tile right of the empty spot", 5, 6, true, InOrderWith({{5, 6}})},
                    MoveCase{"far end of a row slides tiles left", 5, 9, true,
                             InOrderWith({{5, 6}, {6, 7}, {7, 8}, {8, 9}})},
                    MoveCase{"bottom of a column slides tiles up", 4, 24, true,
                             InOrderWith({{4, 9}, {9, 14}, {14, 19}, {19, 24}})},
                    MoveCase{"part of a column", 12, 2, true, InOrderWith({{12, 7}, {7, 2}})},
                    MoveCase{"neither row nor column", 24, 0, false, InOrder()},
                    MoveCase{"diagonal neighbour", 12, 18, false, InOrder()},
                    MoveCase{"the hidden box itself", 24, 24, false, InOrder()}),
    [](const testing::TestParamInfo<MoveCase>& info) { return std::to_string(info.index); });

TEST(PuzzleBoard, TheHiddenBoxIsNeverShownAgainOncePlayHasBegun) {
    PuzzleBoard board;
    // Each box is next to the one before it, starting from 24, so each click moves one tile. The
    // first copies 23 over cell 24, and from then on no box holds that cell.
    for (int k : {23, 18, 17, 22, 23, 24, 19, 14, 9, 4, 3, 8}) ASSERT_TRUE(board.MoveTile(k)) << k;
    std::vector<int> cells = VisiblePictures(board);
    EXPECT_EQ(std::count(cells.begin(), cells.end(), 24), 0);
    EXPECT_EQ(cells.size(), 24u);
}

struct RoundCase {
    double value;
    int rounded;
};

class RoundHalfEvenCase : public testing::TestWithParam<RoundCase> {};

TEST_P(RoundHalfEvenCase, RoundsToTheClosestHalvesToEven) {
    EXPECT_EQ(puzzle::RoundHalfEven(GetParam().value), GetParam().rounded);
}

// Ties go to the even neighbour, so 22.5 falls to 22 while 23.5 rises to 24, and -0.5 gives 0.
INSTANTIATE_TEST_SUITE_P(Values, RoundHalfEvenCase,
                         testing::Values(RoundCase{0.0, 0}, RoundCase{0.49, 0}, RoundCase{0.5, 0},
                                         RoundCase{0.51, 1}, RoundCase{1.5, 2}, RoundCase{2.5, 2},
                                         RoundCase{22.5, 22}, RoundCase{23.5, 24},
                                         RoundCase{23.99, 24}, RoundCase{-0.5, 0},
                                         RoundCase{-1.5, -2}, RoundCase{-2.6, -3}));

TEST(ScrambleDraw, DrawsTheEndsHalfAsOftenAsEveryOtherBox) {
    // Every value k / 2^16 in [0, 1): times 24 each is exact, so ties fall as rounding says.
    constexpr int kSteps = 1 << 16;
    std::array<int, 25> counts{};
    for (int i = 0; i < kSteps; ++i) {
        const int draw = puzzle::ScrambleDraw(double(i) / kSteps);
        ASSERT_GE(draw, 0);
        ASSERT_LE(draw, 24);
        ++counts[static_cast<std::size_t>(draw)];
    }
    // 65536 / 24 is about 2730.67 values for each inner box. Box 0 gets only products up to 0.5
    // and box 24 only those from 23.5, half a unit each, so about 1365.33. Counts are whole
    // numbers, hence the tolerance of 1.
    const double each = kSteps / 24.0;
    for (int n = 1; n <= 23; ++n) EXPECT_NEAR(counts[static_cast<std::size_t>(n)], each, 1.0) << n;
    EXPECT_NEAR(counts[0], each / 2, 1.0);
    EXPECT_NEAR(counts[24], each / 2, 1.0);
}

TEST(Scramble, ReseedsOnceAndRunsOneHundredPasses) {
    PuzzleBoard board;
    // With no pairs given, all the passes draw box 3 twice and move nothing. One hundred passes of
    // two draws make the 200 counted below.
    ScriptedRandom random(Passes({}));
    board.Scramble(random);
    EXPECT_EQ(random.reseeds, 1);
    EXPECT_EQ(random.draws, 200);
}

TEST(Scramble, PassesThatDrawTheEmptySpotOrTheSameBoxTwiceDoNothing) {
    PuzzleBoard board;
    // Covers the empty spot as first draw, as second and as both, then equal draws on visible
    // boxes.
    ScriptedRandom random(Passes({{24, 3}, {3, 24}, {24, 24}, {0, 0}, {7, 7}, {24, 0}}));
    board.Scramble(random);
    EXPECT_EQ(PicturesOf(board), InOrder());
    EXPECT_EQ(board.BlankIndex(), 24);
}

TEST(Scramble, ExchangesPairsThroughTheHiddenBox) {
    PuzzleBoard board;
    // The first pass copies 12 into box 24, 6 into box 12, and 12 from box 24 into box 6. The
    // second does the same with 0 and 23, leaving 0 in box 24. The third draws the empty spot and
    // is skipped, so that 0 stays.
    ScriptedRandom random(Passes({{12, 6}, {0, 23}, {24, 1}}));
    board.Scramble(random);
    // The hidden box served as the temporary: it keeps a copy of the last a's old picture.
    EXPECT_EQ(PicturesOf(board), InOrderWith({{12, 6}, {6, 12}, {0, 23}, {23, 0}, {24, 0}}));
    EXPECT_EQ(board.BlankIndex(), 24);
}

TEST(Scramble, LeavesTheEmptySpotWhereItWasAndOnlyExchangesVisibleTiles) {
    PuzzleBoard board;
    // Walks the empty spot from 24 to 12, so the shuffle starts with it away from its first place.
    for (int k : {19, 18, 13, 12}) ASSERT_TRUE(board.MoveTile(k));
    ASSERT_EQ(board.BlankIndex(), 12);
    const std::vector<int> before = VisiblePictures(board);

    // Real random draws: the checks below must hold for any shuffle, so they don't depend on the
    // values.
    puzzle::ClockRandom random;
    for (int round = 0; round < 20; ++round) {
        board.Scramble(random);
        EXPECT_EQ(board.BlankIndex(), 12);
        EXPECT_FALSE(board.Visible(12));
        EXPECT_EQ(VisiblePictures(board), before);
    }
}

TEST(Scramble, ABlankAnywhereIsNeverDrawnIntoAnExchange) {
    PuzzleBoard board;
    // With the empty spot at 0, box 24 is an ordinary tile. The skip must follow BlankIndex and
    // not the number 24.
    board.Set(InOrder(), 0);
    ScriptedRandom random(Passes({{0, 5}, {5, 0}, {0, 24}}));
    board.Scramble(random);
    EXPECT_EQ(PicturesOf(board), InOrder());
    EXPECT_EQ(board.BlankIndex(), 0);
}

TEST(ClockRandom, GivesValuesFromZeroUpToButNotIncludingOne) {
    puzzle::ClockRandom random;
    random.Randomize();
    for (int i = 0; i < 100000; ++i) {
        const double v = random.Rnd();
        // ASSERT stops at the first bad value, where EXPECT could report up to 100000 of them.
        ASSERT_GE(v, 0.0);
        ASSERT_LT(v, 1.0);
    }
}

} // namespace
