// The animated transitions of the marquee. Each effect builds its frames in FramePips from
// TargetPips and shows each one with a step: a pause (as AnimationSpeed says) and ShowFrame,
// which draws only what differs from what is on the screen.
#include "Marquee.h"

#include "Random.h"
#include "kylib.h"

#include <algorithm>
#include <numeric>

namespace {
// One pause at a time across all marquees: an effect started from a handler that runs
// inside another effect's pause goes through without pausing itself.
bool delayBusy = false;

constexpr int CellWidth = 6;
} // namespace

bool DelayBusy() {
    return delayBusy;
}

void RandomPermutation(std::vector<int>& list) {
    const std::vector<int> values = list;
    const int count = static_cast<int>(list.size());
    std::vector<bool> filled(list.size(), false);
    // Probing at random for the last few empty slots would take long; those go in order.
    const int inOrder = count / 50;
    for (int i = 0; i < count - inOrder; ++i) {
        int slot;
        do slot = Random(count);
        while (filled[slot]);
        list[slot] = values[i];
        filled[slot] = true;
    }
    int slot = 0;
    for (int i = count - inOrder; i < count; ++i) {
        while (filled[slot]) ++slot;
        list[slot] = values[i];
        filled[slot] = true;
    }
}

void TMarquee::StepDelay() {
    int wait = 0;
    if (animationSpeed_ == anSlow)
        wait = 150;
    else if (animationSpeed_ == anMedium)
        wait = 40;
    if (wait == 0 || delayBusy) return;
    struct Busy {
        Busy() { delayBusy = true; }
        ~Busy() { delayBusy = false; }
    } busy;
    DelayWithMessages(wait);
}

void TMarquee::Step() {
    StepDelay();
    ShowFrame();
}

// ---------------------------------------------------------------- matrix moves

// A negative cell opens a blank one.
void TMarquee::ShiftCellsRight(int row, int fromTargetCell) {
    auto& line = framePips_[row];
    const int w = columnCount_;
    if (w < CellWidth) return;
    std::copy_backward(line.begin(), line.begin() + (w - CellWidth), line.begin() + w);
    for (int i = 0; i < CellWidth; ++i)
        line[i] = fromTargetCell < 0 ? 0 : targetPips_[row][CellWidth * fromTargetCell + i];
}

void TMarquee::ShiftCellsLeft(int row, int fromTargetCell) {
    auto& line = framePips_[row];
    const int w = columnCount_;
    if (w < CellWidth) return;
    std::copy(line.begin() + CellWidth, line.begin() + w, line.begin());
    for (int i = 0; i < CellWidth; ++i)
        line[w - CellWidth + i] =
            fromTargetCell < 0 ? 0 : targetPips_[row][CellWidth * fromTargetCell + i];
}

// A negative row opens a blank one.
void TMarquee::ShiftColumnUp(int column, int fromTargetRow) {
    for (int r = 0; r < MarqueeRows - 1; ++r) framePips_[r][column] = framePips_[r + 1][column];
    framePips_[MarqueeRows - 1][column] =
        fromTargetRow < 0 ? 0 : targetPips_[fromTargetRow][column];
}

void TMarquee::ShiftColumnDown(int column, int fromTargetRow) {
    for (int r = MarqueeRows - 1; r > 0; --r) framePips_[r][column] = framePips_[r - 1][column];
    framePips_[0][column] = fromTargetRow < 0 ? 0 : targetPips_[fromTargetRow][column];
}

void TMarquee::CopyTargetCell(int cell) {
    for (int r = 0; r < MarqueeRows; ++r)
        std::copy_n(targetPips_[r].begin() + CellWidth * cell, CellWidth,
                    framePips_[r].begin() + CellWidth * cell);
}

// The cells whose character changes between the text shown and the text coming; all of
// them when the two differ in length.
std::vector<bool> TMarquee::ChangedCells() const {
    std::vector<bool> changed(static_cast<std::size_t>(cellCount_), true);
    if (displayText_.size() != shownText_.size()) return changed;
    for (int c = 0; c < cellCount_; ++c) {
        const auto i = static_cast<std::size_t>(c);
        changed[i] = i < displayText_.size() && displayText_[i] != shownText_[i];
    }
    return changed;
}

// ---------------------------------------------------------------- the effects

// The old text splits apart, even rows to the right and odd rows to the left, and the new
// one comes back in from both sides.
void TMarquee::Slide() {
    const int n = cellCount_;
    for (int s = 0; s < n; ++s) {
        for (int r = 0; r < MarqueeRows; ++r)
            r % 2 == 0 ? ShiftCellsRight(r, -1) : ShiftCellsLeft(r, -1);
        Step();
    }
    for (int s = 0; s < n; ++s) {
        for (int r = 0; r < MarqueeRows; ++r)
            r % 2 == 0 ? ShiftCellsLeft(r, s) : ShiftCellsRight(r, n - 1 - s);
        Step();
    }
}

void TMarquee::VerticalSlide() {
    const int w = columnCount_;
    for (int s = 0; s < MarqueeRows; ++s) {
        for (int x = 0; x < w; ++x) x % 2 == 0 ? ShiftColumnUp(x, -1) : ShiftColumnDown(x, -1);
        Step();
    }
    for (int s = 0; s < MarqueeRows; ++s) {
        for (int x = 0; x < w; ++x)
            x % 2 == 0 ? ShiftColumnDown(x, MarqueeRows - 1 - s) : ShiftColumnUp(x, s);
        Step();
    }
}

void TMarquee::SlideChase() {
    const int n = cellCount_;
    for (int s = 0; s < n; ++s) {
        for (int r = 0; r < MarqueeRows; ++r)
            r % 2 == 0 ? ShiftCellsRight(r, n - 1 - s) : ShiftCellsLeft(r, s);
        Step();
    }
}

void TMarquee::Wipe() {
    const int n = cellCount_;
    for (int k = 0; k < CellWidth; ++k) {
        for (int c = 0; c < n; ++c)
            for (int r = 0; r < MarqueeRows; ++r) framePips_[r][CellWidth * c + k] = 0;
        Step();
    }
    for (int k = 0; k < CellWidth; ++k) {
        for (int c = 0; c < n; ++c)
            for (int r = 0; r < MarqueeRows; ++r)
                framePips_[r][CellWidth * c + k] = targetPips_[r][CellWidth * c + k];
        Step();
    }
}

// Each character appears in white and takes the display's colour one step later.
void TMarquee::NewWhite() {
    const int n = cellCount_;
    framePips_ = {};
    ShowFrame();
    for (int i = 0; i <= n; ++i) {
        if (i < n) CopyTargetCell(i);
        const TColor bright = brightColor_;
        brightColor_ = clWhite;
        ShowFrame();
        brightColor_ = bright;
        if (i > 0)
            for (int r = 0; r < MarqueeRows; ++r)
                std::fill_n(shownPips_[r].begin() + CellWidth * (i - 1), CellWidth, 0);
        Step();
    }
}

// The new text runs in from the right edge, one pip column a step, pushing the old one out
// at the left.
void TMarquee::RunLeft() {
    const int w = columnCount_;
    for (int s = 0; s < w; ++s) {
        for (int r = 0; r < MarqueeRows; ++r) {
            auto& line = framePips_[r];
            std::copy(line.begin() + 1, line.begin() + w, line.begin());
            line[w - 1] = targetPips_[r][s];
        }
        Step();
    }
}

// The same from the left edge, the text's last column first.
void TMarquee::RunRight() {
    const int w = columnCount_;
    for (int s = 0; s < w; ++s) {
        for (int r = 0; r < MarqueeRows; ++r) {
            auto& line = framePips_[r];
            std::copy_backward(line.begin(), line.begin() + (w - 1), line.begin() + w);
            line[0] = targetPips_[r][w - 1 - s];
        }
        Step();
    }
}

void TMarquee::ChaseLeft() {
    const int n = cellCount_;
    for (int s = 0; s < n; ++s) {
        for (int r = 0; r < MarqueeRows; ++r) ShiftCellsLeft(r, s);
        Step();
    }
}

void TMarquee::ChaseRight() {
    const int n = cellCount_;
    for (int s = 0; s < n; ++s) {
        for (int r = 0; r < MarqueeRows; ++r) ShiftCellsRight(r, n - 1 - s);
        Step();
    }
}

void TMarquee::PopUp() {
    const int w = columnCount_;
    for (int s = 0; s < MarqueeRows; ++s) {
        for (int x = 0; x < w; ++x) ShiftColumnDown(x, -1);
        Step();
    }
    for (int s = 0; s < MarqueeRows; ++s) {
        for (int x = 0; x < w; ++x) ShiftColumnUp(x, s);
        Step();
    }
}

void TMarquee::PopDown() {
    const int w = columnCount_;
    for (int s = 0; s < MarqueeRows; ++s) {
        for (int x = 0; x < w; ++x) ShiftColumnUp(x, -1);
        Step();
    }
    for (int s = 0; s < MarqueeRows; ++s) {
        for (int x = 0; x < w; ++x) ShiftColumnDown(x, MarqueeRows - 1 - s);
        Step();
    }
}

// Pips are copied in random order, a display's width of them a step.
void TMarquee::PaintRandom() {
    const int w = columnCount_;
    std::vector<int> order(static_cast<std::size_t>(MarqueeRows * w));
    std::iota(order.begin(), order.end(), 0);
    RandomPermutation(order);
    for (std::size_t i = 0; i < order.size(); ++i) {
        const int row = order[i] / w, column = order[i] % w;
        framePips_[row][column] = targetPips_[row][column];
        if ((i + 1) % static_cast<std::size_t>(w) == 0) Step();
    }
}

// Only the characters that change roll up into place; the others stay still.
void TMarquee::PopUpNew() {
    const std::vector<bool> changed = ChangedCells();
    for (int s = 0; s < MarqueeRows; ++s) {
        for (std::size_t c = 0; c < changed.size(); ++c)
            if (changed[c])
                for (int i = 0; i < CellWidth; ++i) ShiftColumnUp(CellWidth * int(c) + i, s);
        Step();
    }
}

void TMarquee::PopDownNew() {
    const std::vector<bool> changed = ChangedCells();
    for (int s = 0; s < MarqueeRows; ++s) {
        for (std::size_t c = 0; c < changed.size(); ++c)
            if (changed[c])
                for (int i = 0; i < CellWidth; ++i)
                    ShiftColumnDown(CellWidth * int(c) + i, MarqueeRows - 1 - s);
        Step();
    }
}
