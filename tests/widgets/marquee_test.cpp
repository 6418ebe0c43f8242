// The marquee as the screens use it: layout, alignment, rendering, progress, code pages, and
// what reaches the composed window.
#include "CodePage.h"
#include "widget_fixture.h"

#include <string>

namespace {

// ---------------------------------------------------------------- layout

struct LayoutCase {
    // What is set on the marquee; a maxChars of 0 means that SetMaxChars is not called and the
    // width decides the number of cells.
    int width, height, pipSize, maxChars;
    int cells, columns, left, top, pipAfter;
};

// MarqueeTest is already a Test, so the parameter comes from WithParamInterface; TestWithParam
// would bring in a second Test base.
class MarqueeLayout : public MarqueeTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(MarqueeLayout, CellsAndMarginsFollowTheSize) {
    const LayoutCase& c = GetParam();
    clock->SetBounds(0, 0, c.width, c.height);
    clock->SetPipSize(c.pipSize);
    if (c.maxChars) clock->SetMaxChars(c.maxChars);
    clock->SetCaption("1");
    EXPECT_EQ(clock->CellCount(), c.cells);
    EXPECT_EQ(clock->ColumnCount(), c.columns);
    EXPECT_EQ(clock->LeftMargin(), c.left);
    EXPECT_EQ(clock->TopMargin(), c.top);
    EXPECT_EQ(clock->PipSize(), c.pipAfter);
    // A dot is one pixel smaller than its pip, which leaves the gap between neighbours.
    EXPECT_EQ(clock->DotSize(), c.pipAfter - 1);
}

// A cell is six columns wide, five for the glyph and one for the gap, so 69 pixels with pips of 2
// hold 69 / 12 = 5 cells. The expected margins are half of what is left over, rounded down, plus
// 1, and at least 0: 69 - 60 = 9 gives 4 + 1 = 5, and 121 - 108 = 13 gives 6 + 1 = 7.
INSTANTIATE_TEST_SUITE_P(Sizes, MarqueeLayout,
                         ::testing::Values(
                             // The screens' clock.
                             LayoutCase{69, 29, 2, 0, 5, 30, 5, 5, 2},
                             // Pips of 1 become 2 when the cells come from the width.
                             LayoutCase{69, 29, 1, 0, 5, 30, 5, 5, 2},
                             LayoutCase{121, 40, 3, 0, 6, 36, 7, 6, 3},
                             // Narrower than one cell: no cells at all.
                             LayoutCase{11, 29, 2, 0, 0, 0, 6, 5, 2},
                             // Too small for the pips: the margins stay at 0.
                             LayoutCase{5, 8, 3, 0, 0, 0, 3, 0, 3},
                             // A fixed number of cells, centred.
                             LayoutCase{69, 29, 2, 3, 3, 18, 17, 5, 2},
                             // The matrices hold 40 cells; both the width and MaxChars stop there.
                             LayoutCase{2000, 29, 2, 0, 40, 240, 761, 5, 2},
                             LayoutCase{200, 29, 2, 55, 40, 240, 0, 5, 2}));

// ---------------------------------------------------------------- captions

struct AlignCase {
    // The shown text includes the leading blanks that place it but no trailing ones.
    TAlignment alignment;
    const char* caption;
    const char* shown;
};

class MarqueeAlignment : public MarqueeTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(MarqueeAlignment, PlacesTheCaptionInTheCells) {
    const AlignCase& c = GetParam();
    clock->SetAlignment(c.alignment);
    clock->SetCaption(c.caption);
    EXPECT_EQ(clock->DisplayText(), c.shown);
    EXPECT_EQ(clock->ShownText(), c.shown);
    // What the cells hold, blank cells included.
    const std::string cells =
        std::string(c.shown) + std::string(5 - std::string(c.shown).size(), ' ');
    // The text is padded to five characters so that cells after it are checked to be blank. No
    // shown text is longer than five, so the subtraction in the padding cannot wrap.
    for (int cell = 0; cell < 5; ++cell)
        EXPECT_TRUE(CellIs(clock->TargetPips(), cell, static_cast<unsigned char>(cells[cell])))
            << "cell " << cell;
}

// Centring rounds the left space down: "ab" leaves 3 cells and gets 1 blank before it, and "abc"
// leaves 2 and also gets 1.
INSTANTIATE_TEST_SUITE_P(
    Captions, MarqueeAlignment,
    ::testing::Values(
        AlignCase{taRightJustify, "12:34", "12:34"}, AlignCase{taRightJustify, "1:05", " 1:05"},
        // An over-long caption shows its beginning on every alignment.
        AlignCase{taRightJustify, "123:456", "123:4"}, AlignCase{taCenter, "123:456", "123:4"},
        AlignCase{taLeftJustify, "123:456", "123:4"}, AlignCase{taCenter, "ab", " ab"},
        AlignCase{taCenter, "abc", " abc"}, AlignCase{taLeftJustify, "ab", "ab"}));

TEST_F(MarqueeTest, CaptionIsCutToFortyCharacters) {
    clock->SetCaption(std::string(50, 'x'));
    EXPECT_EQ(clock->Caption(), std::string(40, 'x'));
}

TEST_F(MarqueeTest, ChangingTheAlignmentRealignsTheCaption) {
    // The default alignment is to the right, so "ab" first stands in cells 3 and 4. The new
    // alignment alone has to move it to cell 0, in the frame as well as in the text.
    clock->SetCaption("ab");
    clock->SetAlignment(taLeftJustify);
    EXPECT_EQ(clock->DisplayText(), "ab");
    EXPECT_TRUE(CellIs(clock->FramePips(), 0, 'a'));
}

struct UnchangedCase {
    bool redrawIfUnchanged;
    std::uint64_t effectTime;
};

class MarqueeUnchanged : public MarqueeTest, public ::testing::WithParamInterface<UnchangedCase> {};

// A slow twenty-step effect makes every rendering visible as time passing.
TEST_P(MarqueeUnchanged, TheSameCaptionRunsNoEffectUnlessAsked) {
    // The first caption is set before the slow effect is chosen, so that only the second one is
    // timed with it.
    clock->SetCaption("12:34");
    clock->SetAnimationSpeed(anSlow);
    clock->SetAnimationStyle(dmPopUp);
    clock->SetRedrawIfUnchanged(GetParam().redrawIfUnchanged);
    DrawCounter drawn(*clock);
    // Twenty steps of 150 make the 3000 expected when a redraw is asked for; a caption that is
    // skipped takes no virtual time at all.
    EXPECT_EQ(Took([&] { clock->SetCaption("12:34"); }), GetParam().effectTime);
    if (!GetParam().redrawIfUnchanged) {
        EXPECT_EQ(drawn.count, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Redraw, MarqueeUnchanged,
                         ::testing::Values(UnchangedCase{false, 0}, UnchangedCase{true, 3000}));

// ---------------------------------------------------------------- progress

// The expected bar: columns up to Lit lit, with Text inverted from column Start + 6k - i.
TPipMatrix ExpectedBar(int columns, int lit, const std::string& text, int start) {
    TPipMatrix m{};
    // The comparison includes column Lit itself, so 15 lights columns 0 to 15. A Lit beyond the
    // last column, such as 75, lights the whole display.
    for (int x = 0; x < columns; ++x)
        for (int r = 0; r < MarqueeRows; ++r) m[r][x] = x <= lit;
    for (int k = 1; k <= static_cast<int>(text.size()); ++k)
        for (int r = 0; r < MarqueeRows; ++r)
            for (int i = 0; i <= 4; ++i) {
                // Bit 0 is a glyph's right column, so i counts leftwards. With a start of 6, the
                // first character covers columns 8 to 12 and the third 20 to 24.
                const int x = start + 6 * k - i;
                // A glyph's pip flips what the bar put there: dark on the lit part, lit on the
                // rest. The range check keeps the write inside the shown columns.
                if ((GlyphOf(static_cast<unsigned char>(text[k - 1]))[r] >> i) & 1 && x >= 0 &&
                    x < columns)
                    m[r][x] = !m[r][x];
            }
    return m;
}

// Lit is value * 30 / max, so 50 of 100 gives 15 and 250 of 100 gives 75. Start is half the
// columns the text leaves free: (30 - 18) / 2 = 6 for three characters and (30 - 24) / 2 = 3 for
// four.
struct ProgressCase {
    int value, max;
    int lit;
    const char* text;
    int start;
};

class MarqueeProgress : public MarqueeTest, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(MarqueeProgress, DrawsTheBarWithThePercentageInverted) {
    const ProgressCase& c = GetParam();
    // The maximum has to come first. Setting it moves the progress to -1, so that even a value of
    // 0 counts as a change and draws the bar; without a maximum the target would stay as it was.
    clock->SetProgressMax(c.max);
    clock->SetProgress(c.value);
    EXPECT_TRUE(SameOnDisplay(clock->TargetPips(), ExpectedBar(30, c.lit, c.text, c.start)));
    EXPECT_TRUE(SameOnDisplay(clock->FramePips(), clock->TargetPips()));
}

// In the last case 30,000,000 * 100 is 3,000,000,000, above the 2,147,483,647 that a signed 32-bit
// number holds, while the 900,000,000 needed for the lit columns still fits.
INSTANTIATE_TEST_SUITE_P(
    Values, MarqueeProgress,
    ::testing::Values(
        // Column 0 is lit even at 0 %, and "00%" sits over the middle.
        ProgressCase{0, 100, 0, "00%", 6}, ProgressCase{50, 100, 15, "50%", 6},
        ProgressCase{100, 100, 30, "100%", 3},
        // Above the maximum: the whole bar and 100 %.
        ProgressCase{250, 100, 75, "100%", 3},
        // A value whose hundredfold does not fit 32 bits still reads 100 %, not 0 %.
        ProgressCase{30'000'000, 100, 9'000'000, "100%", 3}));

TEST_F(MarqueeTest, ProgressWithoutAMaximumKeepsTheTargetButStillAnimates) {
    clock->SetCaption("12:34");
    const TPipMatrix before = clock->TargetPips();
    clock->SetAnimationSpeed(anSlow);
    clock->SetAnimationStyle(dmWipe);
    EXPECT_EQ(clock->ProgressMax(), 0);
    // The wipe runs its 12 steps of 150, 1800 in all, although there is no new picture to move to.
    EXPECT_EQ(Took([&] { clock->SetProgress(40); }), 12u * 150);
    EXPECT_EQ(clock->TargetPips(), before);
    // The same value again does nothing.
    EXPECT_EQ(Took([&] { clock->SetProgress(40); }), 0u);
}

TEST_F(MarqueeTest, AfterAProgressTheEarlierCaptionIsNotRenderedAgain) {
    clock->SetCaption("12:34");
    clock->SetProgressMax(100);
    clock->SetProgress(30);
    const TPipMatrix bar = clock->TargetPips();
    // The bar did not replace the remembered caption, so the same text still counts as unchanged
    // and the bar stays.
    clock->SetCaption("12:34");
    EXPECT_EQ(clock->TargetPips(), bar);
    // Asking for a redraw of unchanged captions is what brings the text back over the bar.
    clock->SetRedrawIfUnchanged(true);
    clock->SetCaption("12:34");
    EXPECT_TRUE(CellIs(clock->TargetPips(), 0, '1'));
}

// ---------------------------------------------------------------- code pages

struct CodePageCase {
    int codePage;
    unsigned systemCodePage;
    // Rows 0 and 1 of code 209: the accent over the N.
    std::uint8_t accent0, accent1;
};

// This does not build on MarqueeTest, whose SetUp loads a marquee with code page 1252 and would
// settle the glyph table before the case could choose.
class MarqueeCodePage : public ::testing::TestWithParam<CodePageCase> {};

TEST_P(MarqueeCodePage, Code209IsAnNWithTheCodePagesAccent) {
    Harness h;
    ForgetGlyphTable();
    // Set before any marquee loads, because a code page of 0 is resolved from the system's while
    // loading.
    SetACP(GetParam().systemCodePage);
    auto form = std::make_unique<TForm>();
    auto first = std::make_unique<TMarquee>(form.get());
    auto second = std::make_unique<TMarquee>(form.get());
    first->SetBounds(0, 0, 69, 29);
    first->SetPipSize(2);
    first->SetCodePage(GetParam().codePage);
    // Only the first marquee to finish loading chooses.
    second->SetCodePage(GetParam().codePage == 1250 ? 1252 : 1250);
    // The order matters: the second marquee asks for the other page, so if its loading replaced
    // the table, the accent rows below would be wrong.
    first->Loaded();
    second->Loaded();
    first->SetCaption("\xD1");
    const TGlyph& n = GlyphOf(0xD1);
    EXPECT_EQ(n[0], GetParam().accent0);
    EXPECT_EQ(n[1], GetParam().accent1);
    // Below the accent, an N.
    EXPECT_EQ(n[3], 0x11);
    EXPECT_EQ(n[8], 0x11);
    // One character aligned to the right stands in cell 4, so this is column 3 of its glyph, which
    // is bit 1. The acute's 0x02 has that bit set and the tilde's 0x09 does not.
    EXPECT_EQ(first->TargetPips()[0][4 * 6 + 3], (GetParam().accent0 >> 1) & 1);
    if (GetParam().codePage == 0) {
        EXPECT_EQ(first->CodePage(), int(GetParam().systemCodePage));
    }
    // The second marquee keeps the code page it was given, although the shared glyphs are those of
    // the first one's choice.
    EXPECT_EQ(second->CodePage(), GetParam().codePage == 1250 ? 1252 : 1250);
    // The glyph table belongs to no single marquee and outlasts them, so it is dropped here along
    // with the chosen system code page.
    SetACP(0);
    ForgetGlyphTable();
}

// The system's page differs from the one asked for in the first two cases, so neither can pass by
// taking the system's. 437 has no table of its own and gets the western glyphs, even on a 1250
// system.
INSTANTIATE_TEST_SUITE_P(Pages, MarqueeCodePage,
                         ::testing::Values(
                             // Acute: ...#. / ..#..   Tilde: .#..# / #.##.
                             CodePageCase{1250, 1252, 0x02, 0x04},
                             CodePageCase{1252, 1250, 0x09, 0x16},
                             CodePageCase{437, 1250, 0x09, 0x16},
                             // 0 asks the system.
                             CodePageCase{0, 1250, 0x02, 0x04}, CodePageCase{0, 1252, 0x09, 0x16}));

TEST(MarqueeGlyphTable, StaysBlankAndDrawsNothingUntilAMarqueeHasLoaded) {
    Harness h;
    ForgetGlyphTable();
    auto form = std::make_unique<TForm>();
    form->SetBounds(0, 0, 100, 60);
    form->Show();
    h.Dispatch();
    // Created after the form is shown and never told that it has loaded, so nothing here builds
    // the glyph table.
    auto m = std::make_unique<TMarquee>(form.get());
    m->SetBounds(0, 0, 69, 29);
    m->SetPipSize(2);
    DrawCounter drawn(*m);
    m->SetCaption("12:34");
    EXPECT_FALSE(GlyphTableReady());
    EXPECT_EQ(drawn.count, 0);
    // The text is taken over even though no pip could be drawn for it.
    EXPECT_EQ(m->ShownText(), "12:34");
}

// A caption stored with the form is applied before the glyphs exist; it still shows.
TEST(MarqueeGlyphTable, ACaptionGivenWhileLoadingShowsOnceLoaded) {
    Harness h;
    ForgetGlyphTable();
    auto form = std::make_unique<TForm>();
    form->SetBounds(0, 0, 100, 60);
    auto m = std::make_unique<TMarquee>(form.get());
    m->SetBounds(0, 0, 69, 29);
    m->SetCaption("12:20");
    m->SetCodePage(1252);
    m->SetPipSize(2);
    // Loaded is not called directly here: the form's AfterConstruction leads to it, after the
    // caption, the code page and the pip size have been set.
    form->AfterConstruction();
    form->Show();
    const TBitmap shot = h.Snapshot(*form);
    // The '1' of the first cell: row 2 is ..#..
    EXPECT_EQ(shot.Pixel(m->LeftMargin() + 2 * 2, m->TopMargin() + 2 * 2), clAqua);
    EXPECT_EQ(shot.Pixel(m->LeftMargin(), m->TopMargin() + 2 * 2), clNavy);
    ForgetGlyphTable();
}

// ---------------------------------------------------------------- the composed window

class MarqueePixels : public MarqueeTest, public ::testing::WithParamInterface<int> {};

TEST_P(MarqueePixels, LitPipsInBrightColorUnlitInDimColorOnTheBackground) {
    clock->SetPipSize(GetParam());
    // Five cells of six columns and ten rows, plus 9 pixels each way, so every pip size gives five
    // cells and margins of 5.
    clock->SetBounds(ClockLeft, ClockTop, 6 * 5 * GetParam() + 9, 10 * GetParam() + 9);
    clock->SetBrightColor(clYellow);
    clock->SetDimColor(clMaroon);
    clock->SetCaption("12:34");
    const TBitmap shot = h.Snapshot(*form);
    const int p = clock->PipSize(), dot = p - 1;
    for (int x = 0; x < clock->ColumnCount(); ++x)
        for (int y = 0; y < MarqueeRows; ++y) {
            const TColor want = clock->TargetPips()[y][x] ? clYellow : clMaroon;
            const int px = ClockLeft + clock->LeftMargin() + x * p;
            const int py = ClockTop + clock->TopMargin() + y * p;
            // The whole dot is checked, not just its corner. ASSERT stops at the first wrong pixel
            // instead of reporting each of them.
            for (int dx = 0; dx < dot; ++dx)
                for (int dy = 0; dy < dot; ++dy)
                    ASSERT_EQ(shot.Pixel(px + dx, py + dy), want) << "pip " << x << "," << y;
            // One pixel of background between neighbouring pips.
            ASSERT_EQ(shot.Pixel(px + dot, py + dot), clBlack);
        }
    // The control's corner is background, the form around it its own colour.
    EXPECT_EQ(shot.Pixel(ClockLeft, ClockTop), clBlack);
    EXPECT_EQ(shot.Pixel(ClockLeft - 1, ClockTop), clGray);
}

INSTANTIATE_TEST_SUITE_P(PipSizes, MarqueePixels, ::testing::Values(2, 3, 4));

// Both captions must have five characters, since they are compared cell by cell and fill the
// display without any alignment.
struct TickCase {
    const char* from;
    const char* to;
};

class MarqueeTick : public MarqueeTest, public ::testing::WithParamInterface<TickCase> {};

TEST_P(MarqueeTick, BetweenTwoCaptionsOnlyTheChangedPipsAreDrawn) {
    const TickCase& c = GetParam();
    int changedPips = 0;
    // The exclusive or of two rows has a bit for each pip that differs. From "12:34" to "12:35"
    // only the last cell changes, and its rows differ in 3 + 1 + 1 + 1 + 2 + 2 + 3 = 13 pips.
    for (int cell = 0; cell < 5; ++cell)
        for (int r = 0; r < MarqueeRows; ++r)
            changedPips += __builtin_popcount(GlyphOf(static_cast<unsigned char>(c.from[cell]))[r] ^
                                              GlyphOf(static_cast<unsigned char>(c.to[cell]))[r]);
    clock->SetCaption(c.from);
    // Pending painting has to finish first, or it would wipe out the marks set next.
    h.Dispatch();
    // Mark every pip on the window's surface; a pip that is drawn again loses its mark.
    for (int x = 0; x < 30; ++x)
        for (int y = 0; y < MarqueeRows; ++y)
            form->Canvas().SetPixel(ClockLeft + clock->LeftMargin() + 2 * x,
                                    ClockTop + clock->TopMargin() + 2 * y, clFuchsia);
    DrawCounter drawn(*clock);
    clock->SetCaption(c.to);
    EXPECT_EQ(drawn.count, changedPips);
    const TBitmap shot = h.Snapshot(*form);
    int redrawn = 0;
    for (int x = 0; x < 30; ++x)
        for (int y = 0; y < MarqueeRows; ++y) {
            const TColor pixel = PipPixel(shot, x, y);
            // The mark is still there, so this pip was left alone.
            if (pixel == clFuchsia) continue;
            ++redrawn;
            EXPECT_EQ(pixel, clock->TargetPips()[y][x] ? clAqua : clNavy);
        }
    // As many pips lost their mark as there were drawing calls, so no pip was drawn twice.
    EXPECT_EQ(redrawn, changedPips);
}

INSTANTIATE_TEST_SUITE_P(Clock, MarqueeTick,
                         ::testing::Values(TickCase{"12:34", "12:35"}, TickCase{"12:39", "12:40"},
                                           TickCase{"09:59", "10:00"}, TickCase{"12:34", "12:34"}));

TEST_F(MarqueeTest, AFullRepaintDrawsTheBackgroundAndEveryPip) {
    clock->SetCaption("12:34");
    h.Dispatch();
    // The clock's area is painted over in a colour it does not use, so anything the repaint leaves
    // out shows up.
    form->Canvas().Brush.Color = clFuchsia;
    form->Canvas().FillRect(Bounds(ClockLeft, ClockTop, 69, 29));
    clock->Invalidate();
    const TBitmap shot = h.Snapshot(*form);
    EXPECT_EQ(shot.Pixel(ClockLeft, ClockTop), clBlack);
    for (int x = 0; x < 30; ++x)
        for (int y = 0; y < MarqueeRows; ++y)
            ASSERT_EQ(PipPixel(shot, x, y), clock->FramePips()[y][x] ? clAqua : clNavy);
}

TEST_F(MarqueeTest, OnPaintIsRaisedBeforeThePips) {
    int painted = 0;
    // Set after SetUp has already painted the marquee, so only the repaint asked for below is
    // counted.
    clock->OnPaint = [&](TObject* sender) {
        EXPECT_EQ(sender, clock.get());
        ++painted;
    };
    clock->Invalidate();
    h.Dispatch();
    EXPECT_EQ(painted, 1);
}

TEST_F(MarqueeTest, ANewBrightColorRedrawsOnlyTheLitPips) {
    clock->SetCaption("12:34");
    int lit = 0;
    // Counted from the frame, which is what the display holds, before the colour changes.
    for (int x = 0; x < 30; ++x)
        for (int y = 0; y < MarqueeRows; ++y) lit += clock->FramePips()[y][x] != 0;
    DrawCounter drawn(*clock);
    clock->SetBrightColor(clLime);
    // One drawing call for each lit pip and none for the background or the dim pips.
    EXPECT_EQ(drawn.count, lit);
    EXPECT_EQ(PipPixel(h.Snapshot(*form), 2, 2), clLime);
}

TEST_F(MarqueeTest, ANewDimColorRedrawsEverything) {
    clock->SetCaption("12:34");
    DrawCounter drawn(*clock);
    clock->SetDimColor(clGreen);
    // The background, then all 300 pips.
    EXPECT_EQ(drawn.count, 1 + 300);
    // Row 0 of '1' is empty, so the first pip shows the dim colour.
    EXPECT_EQ(PipPixel(h.Snapshot(*form), 0, 0), clGreen);
}

TEST_F(MarqueeTest, NarrowerThanACellARepaintOnlyFillsTheBackground) {
    clock->SetBounds(ClockLeft, ClockTop, 11, 29);
    clock->Invalidate();
    // The repaint caused by the new size is done before counting starts.
    h.Dispatch();
    DrawCounter drawn(*clock);
    clock->Invalidate();
    h.Dispatch();
    EXPECT_EQ(drawn.count, 1);
    EXPECT_EQ(clock->CellCount(), 0);
}

// ---------------------------------------------------------------- switched off

struct OffCase {
    bool disable; // else hide
};

class MarqueeOff : public MarqueeTest, public ::testing::WithParamInterface<OffCase> {};

TEST_P(MarqueeOff, DrawsNothingButKeepsTheTextUntilTheNextEffect) {
    clock->SetCaption("12:34");
    h.Dispatch();
    DrawCounter drawn(*clock);
    if (GetParam().disable)
        clock->SetEnabled(false);
    else
        clock->SetVisible(false);
    h.Dispatch();
    // Switching off may itself draw, so the count is taken after it, and whatever follows must
    // leave it there.
    const int afterSwitch = drawn.count;
    // Each of these calls would draw on a marquee that is switched on: a new caption, an effect, a
    // new colour and a repaint.
    clock->SetCaption("56:78");
    clock->Animate();
    clock->SetBrightColor(clRed);
    clock->Invalidate();
    h.Dispatch();
    EXPECT_EQ(drawn.count, afterSwitch);
    EXPECT_EQ(clock->ShownText(), "56:78");
    EXPECT_TRUE(CellIs(clock->TargetPips(), 0, '5'));

    if (GetParam().disable) {
        // Back on, nothing is drawn until something asks for it.
        clock->SetEnabled(true);
        EXPECT_EQ(drawn.count, afterSwitch);
        // The pips on the display are still those of "12:34", while the target already holds
        // "56:78".
        EXPECT_TRUE(CellIs(clock->ShownPips(), 0, '1'));
    } else {
        // No count is checked here, since becoming visible may bring a repaint of its own.
        clock->SetVisible(true);
    }
    // The effect moves the display to the target that was prepared while the marquee was off.
    clock->Animate();
    EXPECT_TRUE(CellIs(clock->ShownPips(), 0, '5'));
    // Row 2 of '5' is 0x1F, so its first column is lit, in the colour that was also set while
    // switched off.
    EXPECT_EQ(PipPixel(h.Snapshot(*form), 0, 2), clRed);
}

INSTANTIATE_TEST_SUITE_P(Switches, MarqueeOff, ::testing::Values(OffCase{true}, OffCase{false}));

TEST_F(MarqueeTest, MaxCharsBlanksTheDisplayUntilADifferentCaption) {
    clock->SetCaption("12:34");
    // The width already gave five cells, so the count stays the same and yet the frame is cleared.
    clock->SetMaxChars(5);
    EXPECT_EQ(clock->CellCount(), 5);
    EXPECT_EQ(clock->FramePips(), TPipMatrix{});
    EXPECT_EQ(clock->ShownText(), "12:34");
    // The remembered text is unchanged, so setting it again renders nothing and the display stays
    // blank.
    clock->SetCaption("12:34");
    EXPECT_EQ(clock->FramePips(), TPipMatrix{});
    clock->SetCaption("9:59");
    // Four characters aligned to the right leave cell 0 blank, so the 9 stands in cell 1.
    EXPECT_TRUE(CellIs(clock->FramePips(), 1, '9'));
}

TEST_F(MarqueeTest, PropertiesStartAtTheirDefaults) {
    // A new marquee is needed because SetUp has changed the size, pips and code page of the shared
    // one.
    TMarquee fresh(form.get());
    EXPECT_EQ(fresh.Alignment(), taRightJustify);
    EXPECT_EQ(fresh.AnimationSpeed(), anFast);
    EXPECT_EQ(fresh.AnimationStyle(), dmNormal);
    EXPECT_EQ(fresh.BrightColor(), RGB(0, 255, 255));
    EXPECT_EQ(fresh.DimColor(), RGB(0, 0, 128));
    EXPECT_EQ(fresh.Color(), clBlack);
    EXPECT_EQ(fresh.PipSize(), 3);
    EXPECT_EQ(fresh.DotSize(), 2);
    EXPECT_EQ(fresh.CodePage(), 0);
    EXPECT_EQ(fresh.MaxChars(), 0);
    EXPECT_EQ(fresh.Progress(), 0);
    EXPECT_EQ(fresh.ProgressMax(), 0);
    EXPECT_EQ(fresh.Pixel3D(), paFlat);
    EXPECT_TRUE(fresh.Enabled());
    EXPECT_TRUE(fresh.ShowProgressPercent());
    EXPECT_FALSE(fresh.RedrawIfUnchanged());
    EXPECT_FALSE(fresh.MechanicalEffect());
    EXPECT_TRUE(fresh.Caption().empty());
    // The maximum puts the progress at -1, a value outside the scale, so that a first
    // SetProgress(0) differs from it and is not skipped as unchanged.
    fresh.SetProgressMax(100);
    EXPECT_EQ(fresh.Progress(), -1);
}

} // namespace
