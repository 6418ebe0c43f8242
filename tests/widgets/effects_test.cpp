// The marquee's effects on the screens' five-cell clock. A slow effect pauses 150 ms a step
// on the virtual clock, so the time an effect takes counts its steps, and the harness can
// look at the frame during any pause.
#include "widget_fixture.h"

#include "Random.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

constexpr std::uint64_t Slow = 150;

class EffectTest : public MarqueeTest {
  protected:
    void SetUp() override {
        MarqueeTest::SetUp();
        clock->SetCaption("12:34");
        clock->SetAnimationSpeed(anSlow);
    }
    // Calls Look during the pause of every step of an effect that starts now: the frame
    // then holds step s, built but not yet shown.
    void DuringSteps(int steps, std::function<void(int step)> look) {
        const std::uint64_t start = h.Now();
        for (int s = 0; s < steps; ++s) h.At(start + Slow * s + Slow / 2, [look, s] { look(s); });
    }
    int LitOnDisplay(const TPipMatrix& m) const {
        int n = 0;
        for (int r = 0; r < MarqueeRows; ++r)
            for (int x = 0; x < clock->ColumnCount(); ++x) n += m[r][x] != 0;
        return n;
    }
    // Pips of one cell equal in both.
    static bool SameCell(const TPipMatrix& a, const TPipMatrix& b, int cell) {
        for (int r = 0; r < MarqueeRows; ++r)
            for (int i = 0; i < 6; ++i)
                if ((a[r][6 * cell + i] != 0) != (b[r][6 * cell + i] != 0)) return false;
        return true;
    }
};

struct StepCase {
    TDrawMode style;
    int steps;
};

class EffectSteps : public EffectTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(EffectSteps, TakesItsStepsAndEndsShowingTheNewCaption) {
    clock->SetAnimationStyle(GetParam().style);
    EXPECT_EQ(Took([&] { clock->SetCaption("98:76"); }), Slow * GetParam().steps);
    EXPECT_TRUE(SameOnDisplay(clock->FramePips(), clock->TargetPips()));
    EXPECT_TRUE(SameOnDisplay(clock->ShownPips(), clock->TargetPips()));
    const TBitmap shot = h.Snapshot(*form);
    for (int x = 0; x < 30; ++x)
        for (int y = 0; y < MarqueeRows; ++y)
            ASSERT_EQ(PipPixel(shot, x, y), clock->TargetPips()[y][x] ? clAqua : clNavy);
}

// On five cells (n = 5, 30 columns).
INSTANTIATE_TEST_SUITE_P(Styles, EffectSteps,
                         ::testing::Values(StepCase{dmNormal, 0}, StepCase{dmSlide, 10},
                                           StepCase{dmVerticalSlide, 20}, StepCase{dmSlideChase, 5},
                                           StepCase{dmWipe, 12}, StepCase{dmNewWhite, 6},
                                           StepCase{dmRunLeft, 30}, StepCase{dmRunRight, 30},
                                           StepCase{dmChaseLeft, 5}, StepCase{dmChaseRight, 5},
                                           StepCase{dmPopUp, 20}, StepCase{dmPaintRandom, 10},
                                           StepCase{dmPopUpNew, 10}, StepCase{dmPopDownNew, 10},
                                           StepCase{dmPopDown, 20}));

TEST_F(EffectTest, MediumSpeedPauses40MsAStep) {
    clock->SetAnimationSpeed(anMedium);
    clock->SetAnimationStyle(dmWipe);
    EXPECT_EQ(Took([&] { clock->SetCaption("98:76"); }), 12u * 40);
}

// At full speed an effect neither pauses nor lets anything else run meanwhile.
TEST_F(EffectTest, FastEffectsDispatchNothing) {
    clock->SetAnimationStyle(dmPopUp);
    bool ran = false;
    Application->Post([&] { ran = true; });
    clock->SetAnimationSpeed(anFast);
    clock->SetCaption("98:76");
    EXPECT_FALSE(ran);
    clock->SetAnimationSpeed(anSlow);
    clock->SetCaption("12:34");
    EXPECT_TRUE(ran);
}

struct BlankCase {
    TDrawMode style;
    int blankAfterStep;
};

class EffectMidway : public EffectTest, public ::testing::WithParamInterface<BlankCase> {};

// The effects that take the old text away before bringing the new one are blank halfway.
TEST_P(EffectMidway, ClearsTheOldTextBeforeTheNewOneComes) {
    clock->SetAnimationStyle(GetParam().style);
    int checked = 0;
    DuringSteps(GetParam().blankAfterStep + 1, [&](int s) {
        if (s != GetParam().blankAfterStep) return;
        EXPECT_EQ(LitOnDisplay(clock->FramePips()), 0);
        ++checked;
    });
    clock->SetCaption("98:76");
    EXPECT_EQ(checked, 1);
}

INSTANTIATE_TEST_SUITE_P(Styles, EffectMidway,
                         ::testing::Values(BlankCase{dmSlide, 4}, BlankCase{dmVerticalSlide, 9},
                                           BlankCase{dmWipe, 5}, BlankCase{dmPopUp, 9},
                                           BlankCase{dmPopDown, 9}));

struct ChaseCase {
    TDrawMode style;
    // The characters the cells show after two steps, on even and on odd pip rows.
    const char* even;
    const char* odd;
};

class EffectChase : public EffectTest, public ::testing::WithParamInterface<ChaseCase> {};

// From "12:34" to "98:76", the new text pushes the old one out a cell a step.
TEST_P(EffectChase, PushesTheOldTextOutACellAStep) {
    clock->SetAnimationStyle(GetParam().style);
    int checked = 0;
    DuringSteps(2, [&](int s) {
        if (s != 1) return;
        for (int r = 0; r < MarqueeRows; ++r) {
            const char* cells = r % 2 == 0 ? GetParam().even : GetParam().odd;
            for (int c = 0; c < 5; ++c) {
                const TGlyph& g = GlyphOf(static_cast<unsigned char>(cells[c]));
                for (int i = 0; i < 5; ++i)
                    ASSERT_EQ(clock->FramePips()[r][6 * c + i] != 0, ((g[r] >> (4 - i)) & 1) != 0)
                        << "row " << r << " cell " << c;
            }
        }
        ++checked;
    });
    clock->SetCaption("98:76");
    EXPECT_EQ(checked, 1);
}

INSTANTIATE_TEST_SUITE_P(Styles, EffectChase,
                         ::testing::Values(ChaseCase{dmChaseLeft, ":3498", ":3498"},
                                           ChaseCase{dmChaseRight, "7612:", "7612:"},
                                           // Even rows go right, odd rows left.
                                           ChaseCase{dmSlideChase, "7612:", ":3498"}));

// The free styles run the text in a pip column a step: from the right for RunLeft, from
// the left for RunRight.
TEST_F(EffectTest, RunningTextEntersAColumnAStep) {
    for (TDrawMode style : {dmRunLeft, dmRunRight}) {
        clock->SetAnimationSpeed(anFast);
        clock->SetCaption("12:34");
        clock->SetAnimationSpeed(anSlow);
        clock->SetAnimationStyle(style);
        const TPipMatrix old = clock->FramePips();
        int checked = 0;
        DuringSteps(8, [&](int s) {
            if (s != 7) return;
            const TPipMatrix& f = clock->FramePips();
            const TPipMatrix& t = clock->TargetPips();
            for (int r = 0; r < MarqueeRows; ++r)
                for (int k = 0; k < 30; ++k) {
                    // Eight columns in: RunLeft shows old 8..29 then new 0..7.
                    const int want = style == dmRunLeft ? (k < 22 ? old[r][k + 8] : t[r][k - 22])
                                                        : (k < 8 ? t[r][22 + k] : old[r][k - 8]);
                    ASSERT_EQ(f[r][k] != 0, want != 0) << "row " << r << " column " << k;
                }
            ++checked;
        });
        clock->SetCaption("98:76");
        EXPECT_EQ(checked, 1);
    }
}

// Each character is drawn white first and takes the display's colour a step later.
TEST_F(EffectTest, NewWhiteDrawsEachCharacterWhiteFirst) {
    clock->SetAnimationStyle(dmNewWhite);
    int checked = 0;
    DuringSteps(6, [&](int s) {
        if (s != 2) return;
        // Cells 0 and 1 ('9', '8'): cell 0 has turned aqua, cell 1 is still white, and cell
        // 2 (':') is white as well.
        const TBitmap& surface = form->Surface();
        EXPECT_EQ(PipPixel(surface, 1, 2), clAqua);
        EXPECT_EQ(PipPixel(surface, 6 + 1, 2), clWhite);
        EXPECT_EQ(PipPixel(surface, 12 + 1, 4), clWhite);
        // Cells not yet reached are blank.
        EXPECT_EQ(PipPixel(surface, 18 + 0, 2), clNavy);
        ++checked;
    });
    clock->SetCaption("98:76");
    EXPECT_EQ(checked, 1);
    EXPECT_EQ(PipPixel(h.Snapshot(*form), 12 + 1, 4), clAqua);
    EXPECT_EQ(clock->BrightColor(), clAqua);
}

// ---------------------------------------------------------------- pop-ups of changed cells

TEST_F(EffectTest, PopUpNewMovesOnlyTheChangedCell) {
    clock->SetAnimationSpeed(anFast);
    clock->SetAlignment(taLeftJustify);
    clock->SetCaption("AB");
    clock->SetAnimationSpeed(anSlow);
    clock->SetAnimationStyle(dmPopUpNew);
    const TPipMatrix before = clock->FramePips();
    int moved = 0;
    DuringSteps(10, [&](int) {
        EXPECT_TRUE(SameCell(clock->FramePips(), before, 0));
        moved += !SameCell(clock->FramePips(), before, 1);
    });
    clock->SetCaption("AC");
    EXPECT_EQ(moved, 10);
    EXPECT_TRUE(CellIs(clock->FramePips(), 1, 'C'));
}

TEST_F(EffectTest, PopDownNewShorteningTheTextMovesEveryCell) {
    clock->SetAnimationSpeed(anFast);
    clock->SetAlignment(taLeftJustify);
    clock->SetCaption("AB");
    clock->SetAnimationSpeed(anSlow);
    clock->SetAnimationStyle(dmPopDownNew);
    const TPipMatrix before = clock->FramePips();
    bool firstMoved = false;
    DuringSteps(10, [&](int s) {
        if (s == 0) firstMoved = !SameCell(clock->FramePips(), before, 0);
    });
    clock->SetCaption("A");
    EXPECT_TRUE(firstMoved);
    EXPECT_TRUE(CellIs(clock->FramePips(), 0, 'A'));
    EXPECT_TRUE(CellIs(clock->FramePips(), 1, ' '));
}

TEST_F(EffectTest, PopUpNewWithoutAChangeMovesNothingButStillPauses) {
    clock->SetAnimationStyle(dmPopUpNew);
    const TPipMatrix before = clock->FramePips();
    int still = 0;
    DuringSteps(10, [&](int) { still += clock->FramePips() == before; });
    EXPECT_EQ(Took([&] { clock->Animate(); }), 10 * Slow);
    EXPECT_EQ(still, 10);
}

// ---------------------------------------------------------------- random painting

TEST_F(EffectTest, PaintRandomCopiesEachPipOnceAWidthAStep) {
    clock->SetShowProgressPercent(false);
    clock->SetProgressMax(100);
    clock->SetAnimationSpeed(anFast);
    clock->SetProgress(0); // column 0 lit
    clock->SetAnimationStyle(dmNormal);
    clock->Frame() = TPipMatrix{};
    clock->ShowFrame();
    clock->SetAnimationSpeed(anSlow);
    clock->SetAnimationStyle(dmPaintRandom);
    std::vector<int> lit;
    DuringSteps(10, [&](int) { lit.push_back(LitOnDisplay(clock->ShownPips())); });
    clock->SetProgress(100); // every pip lit
    // Each pause shows the previous step: 0, 30, ..., 270 pips copied, and 300 at the end.
    ASSERT_EQ(lit.size(), 10u);
    for (int s = 0; s < 10; ++s) EXPECT_EQ(lit[s], 30 * s) << s;
    EXPECT_EQ(LitOnDisplay(clock->ShownPips()), 300);
}

struct PermutationCase {
    int count;
    std::uint32_t seed;
};

class Permutation : public ::testing::TestWithParam<PermutationCase> {};

TEST_P(Permutation, ProbesForAllButTheLastFewWhichFillTheLowestEmptySlots) {
    const int count = GetParam().count, inOrder = count / 50;
    std::vector<int> list(static_cast<std::size_t>(count));
    std::iota(list.begin(), list.end(), 0);
    SetRandSeed(GetParam().seed);
    const int firstSlot = Random(count);
    SetRandSeed(GetParam().seed);
    RandomPermutation(list);

    std::vector<int> sorted = list;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < count; ++i) ASSERT_EQ(sorted[i], i);
    // The first value goes where the generator's first draw says.
    if (count > 0) {
        EXPECT_EQ(list[firstSlot], 0);
    }
    // The last few, in order, in the slots left over: lowest first.
    std::vector<int> slotsOfLast;
    for (int slot = 0; slot < count; ++slot)
        if (list[slot] >= count - inOrder) slotsOfLast.push_back(list[slot]);
    ASSERT_EQ(static_cast<int>(slotsOfLast.size()), inOrder);
    for (int k = 0; k < inOrder; ++k) EXPECT_EQ(slotsOfLast[k], count - inOrder + k);
    SetRandSeed(0);
}

INSTANTIATE_TEST_SUITE_P(Counts, Permutation,
                         ::testing::Values(PermutationCase{300, 0}, PermutationCase{300, 12345},
                                           PermutationCase{120, 7}, PermutationCase{49, 3},
                                           PermutationCase{1, 0}, PermutationCase{0, 0}));

// ---------------------------------------------------------------- nesting

// A handler that runs inside a slow effect's pause starts another slow effect: it goes
// through without pausing, and the outer effect then keeps its own pauses.
TEST_F(EffectTest, ANestedEffectRunsWithoutPauses) {
    TestMarquee other(form.get());
    other.SetBounds(ClockLeft, 60, 69, 29);
    other.SetPipSize(2);
    other.SetAnimationSpeed(anSlow);
    other.SetAnimationStyle(dmPopUp);
    clock->SetAnimationStyle(dmChaseLeft);

    TTimer timer;
    timer.SetInterval(100);
    std::uint64_t nestedTook = 99;
    bool busyInside = false;
    timer.OnTimer = [&](TObject*) {
        timer.SetEnabled(false);
        busyInside = DelayBusy();
        nestedTook = Took([&] { other.SetCaption("56:78"); });
    };
    EXPECT_EQ(Took([&] { clock->SetCaption("98:76"); }), 5 * Slow);
    EXPECT_TRUE(busyInside);
    EXPECT_EQ(nestedTook, 0u);
    EXPECT_TRUE(SameOnDisplay(other.FramePips(), other.TargetPips()));
    EXPECT_FALSE(DelayBusy());
    // On its own, the same effect pauses again.
    EXPECT_EQ(Took([&] { other.SetCaption("00:00"); }), 20 * Slow);
}

TEST_F(EffectTest, RandomStylesEndShowingTheNewCaption) {
    clock->SetAnimationSpeed(anFast);
    clock->SetAnimationStyle(dmRandom);
    const char* captions[] = {"00:01", "10:02", "20:13", "30:24", "41:35", "52:46"};
    for (int i = 0; i < 60; ++i) {
        clock->SetCaption(captions[i % 6]);
        ASSERT_TRUE(SameOnDisplay(clock->ShownPips(), clock->TargetPips())) << i;
    }
}

} // namespace
