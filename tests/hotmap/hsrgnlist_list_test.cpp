// The region list as the hot zone control uses it: loading, hit tests, lookups, states.
#include "HSRgnList.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace {

// Every argument becomes its own line, empty strings included, so a test can place empty lines
// exactly where it wants them.
TStringList Text(std::initializer_list<const char*> lines) {
    TStringList out;
    for (const char* l : lines) out.Add(l);
    return out;
}

// Copies the lines into a vector, which compares element by element, so one EXPECT_EQ checks
// number, order and content together.
std::vector<AnsiString> Lines(const TStrings& s) {
    return {s.begin(), s.end()};
}

// The exit screen's text as the image-map editor saved it.
TStringList ExitScreenText() {
    // Position matters: counted from 0, the "#$FORMAT:ncsa" line is at index 8, and another test
    // deletes it by that index.
    return Text({"#$-:kyrel image map", "#$-:region editor 2.1", "#$-:salir", "#$VERSION:1.1",
                 "#$DATE:12/04/1998", "#$PATH:c:\\kyrel\\bmp\\", "#$PICTURE:salirl.bmp",
                 "#$SIZE:296,234", "#$FORMAT:ncsa", "#$END", "rect BOCA 98,172 138,207",
                 "circle SI  222,208 240,225", "circle NO  272,210 289,227"});
}

TEST(RegionList, ReadsTheExitScreen) {
    THSRgnList list;
    TStringList text = ExitScreenText();
    list.LoadFromStrings(text);
    EXPECT_TRUE(list.NcsaCircles());
    // Must stop the test on a mismatch, because the loop below indexes three items.
    ASSERT_EQ(list.Count(), 3);
    // Items keep the order of the text lines. With the marker, a circle's first point is its
    // centre and the second gives its reach: SI goes 18 across and 17 down from 222,208, hence 222
    // - 18 = 204 and 208 - 17 = 191 for the left and top.
    const struct {
        const char* name;
        TRect bounds;
    } expected[] = {{"BOCA", Rect(98, 172, 138, 207)},
                    {"SI", Rect(204, 191, 240, 225)},
                    {"NO", Rect(255, 193, 289, 227)}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list.Items(i).Name, expected[i].name);
        EXPECT_EQ(list.Items(i).Rgn->Bounds(), expected[i].bounds);
        // A freshly loaded region starts with state 5 and cursor 0; the text has no say in either.
        EXPECT_EQ(list.Items(i).State, 5);
        EXPECT_EQ(list.Items(i).Cursor, 0);
    }
    // Equal bounds alone would also fit an ellipse, so the whole shape is compared.
    EXPECT_EQ(*list.Items(0).Rgn, Region::FromRect(98, 172, 138, 207));
    // Hit test and name lookup must return the same entry, not two equal copies.
    EXPECT_EQ(list.RegionAt(230, 210), list.FindRegion("SI"));
    EXPECT_EQ(list.RegionAt(230, 210)->Name, "SI");
    EXPECT_EQ(list.RegionAt(138, 180), nullptr); // the rectangle's right edge
    EXPECT_EQ(list.RegionAt(137, 180)->Name, "BOCA");
    EXPECT_EQ(list.RegionAt(137, 207), nullptr); // and its bottom edge
    EXPECT_EQ(list.GetRegionBounds("si"), Rect(204, 191, 240, 225));
    EXPECT_EQ(list.RegionAt(272, 210)->Name, "NO");
    EXPECT_EQ(Lines(text), Lines(ExitScreenText())); // nothing to delete
}

TEST(RegionList, WithoutTheMarkerCirclesFillTheirBox) {
    THSRgnList list;
    TStringList text = ExitScreenText();
    // Removes the "#$FORMAT:ncsa" line. The same two points of SI are then opposite corners of its
    // box, 222,208 to 240,225, instead of centre and reach.
    text.Delete(8);
    list.LoadFromStrings(text);
    EXPECT_FALSE(list.NcsaCircles());
    EXPECT_EQ(list.GetRegionBounds("SI"), Rect(222, 208, 240, 225));
}

TEST(RegionList, MarkerAppliesToCirclesBelowItAndEveryLoadStartsWithoutIt) {
    THSRgnList list;
    TStringList text = Text(
        {"circle A 50,50 50,60", "circle B 0,0 20,10", "#$FORMAT:ncsa", "circle C 50,50 50,60"});
    list.LoadFromStrings(text);
    EXPECT_EQ(list.FindRegion("A"), nullptr); // read as a box of zero width
    EXPECT_EQ(list.GetRegionBounds("B"), Rect(0, 0, 20, 10));
    // The horizontal offset is 0 and the vertical one 10, yet the circle reaches 10 both ways from
    // 50,50. Only its place below the marker sets this line apart from A.
    EXPECT_EQ(list.GetRegionBounds("C"), Rect(40, 40, 60, 60));

    TStringList again = Text({"circle D 0,0 20,10"});
    list.LoadFromStrings(again);
    // The marker seen by the previous load must not carry over into this one.
    EXPECT_FALSE(list.NcsaCircles());
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.GetRegionBounds("D"), Rect(0, 0, 20, 10));
}

TEST(RegionList, LoadingDeletesEmptyLinesFromTheCallersText) {
    // Neighbouring empty lines and one at the very end are here on purpose: a deleting loop that
    // steps on after a removal would skip the line that moved up. Lines of blanks are not empty;
    // they stay in the text but give no region.
    TStringList text = Text({"", "#$FORMAT:ncsa", "", "", "   ", "rect A 0,0 4,4", "", "  ", ""});
    THSRgnList list;
    list.LoadFromStrings(text);
    EXPECT_EQ(Lines(text),
              (std::vector<AnsiString>{"#$FORMAT:ncsa", "   ", "rect A 0,0 4,4", "  "}));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Items(0).Name, "A");

    TStringList onlyEmpty = Text({"", "", ""});
    // The list still holds A from the load above, so the zero count also shows that a text without
    // regions clears it.
    list.LoadFromStrings(onlyEmpty);
    EXPECT_EQ(onlyEmpty.Count(), 0);
    EXPECT_EQ(list.Count(), 0);
}

TEST(RegionList, EmptyTextAnswersNothingEverywhere) {
    THSRgnList list;
    TStringList text;
    list.LoadFromStrings(text);
    EXPECT_EQ(list.Count(), 0);
    for (const TPoint& p : {TPoint{0, 0}, TPoint{320, 240}, TPoint{-1, -1}})
        EXPECT_EQ(list.RegionAt(p.X, p.Y), nullptr);
    EXPECT_EQ(list.FindRegion("SI"), nullptr);
    EXPECT_EQ(list.FindRegion(""), nullptr);
    EXPECT_EQ(list.GetRegionBounds("SI"), TRect{});
    // The lookup yields nullptr here, so this pins that a null region reads as state 0, which lets
    // callers pass on a failed lookup unchecked.
    EXPECT_EQ(list.GetRgnState(list.FindRegion("SI")), 0);
    list.SetRgnState(nullptr, 13); // nothing to set, nothing happens
    list.SetAllCursors(-21);
}

TEST(RegionList, ReloadingReplacesEveryRegion) {
    THSRgnList list;
    TStringList first = ExitScreenText();
    list.LoadFromStrings(first);
    TStringList second = Text({"rect X 0,0 10,10"});
    list.LoadFromStrings(second);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.FindRegion("SI"), nullptr);
    list.ClearRegions();
    EXPECT_EQ(list.Count(), 0);
    // The point lies inside X, so it would be hit if the entry had outlived ClearRegions.
    EXPECT_EQ(list.RegionAt(5, 5), nullptr);
}

TEST(RegionList, EarlierLineWinsWhereRegionsOverlap) {
    THSRgnList list;
    // The point 15,15 lies in both of the first two rectangles, while 25,25 lies only in B. The
    // third line repeats the name A well away from both.
    TStringList text = Text({"rect A 0,0 20,20", "rect B 10,10 30,30", "rect A 40,0 50,10"});
    list.LoadFromStrings(text);
    // Compared by address, since the name could not tell the two regions called A apart.
    EXPECT_EQ(list.RegionAt(15, 15), &list.Items(0));
    EXPECT_EQ(list.RegionAt(25, 25), &list.Items(1));
    // Both regions named A take part in hit tests; lookups by name mean the first.
    EXPECT_EQ(list.RegionAt(45, 5), &list.Items(2));
    EXPECT_EQ(list.FindRegion("a"), &list.Items(0));
    EXPECT_EQ(list.GetRegionBounds("A"), Rect(0, 0, 20, 20));
    // The state goes to the entry found, not to the name: the second A keeps its initial 5.
    list.SetRgnState(list.FindRegion("A"), 0);
    EXPECT_EQ(list.Items(0).State, 0);
    EXPECT_EQ(list.Items(2).State, 5);
}

TEST(RegionList, NamesMatchUpperCasedInAToZOnly) {
    THSRgnList list;
    // The literals are split after the hex escape because the next letter is itself a hex digit
    // and would be read as part of it.
    TStringList text = Text({"rect se\xf1"
                             "al 0,0 4,4",
                             "rect Cruz 10,10 14,14"});
    list.LoadFromStrings(text);
    EXPECT_NE(list.FindRegion("cruz"), nullptr);
    EXPECT_NE(list.FindRegion("CrUz"), nullptr);
    EXPECT_NE(list.FindRegion("se\xf1"
                              "al"),
              nullptr); // n-tilde as written
    EXPECT_EQ(list.FindRegion("SE\xd1"
                              "AL"),
              nullptr); // the capital N-tilde is another name
    // Lookup does not trim, so a trailing blank makes a different name.
    EXPECT_EQ(list.FindRegion("cruz "), nullptr);
}

TEST(RegionList, StatesKeepEveryBitAndCursorsSetTheirOwnBit) {
    THSRgnList list;
    TStringList text =
        Text({"rect A 0,0 4,4", "rect B 0,0 4,4", "rect C 0,0 4,4", "rect D 0,0 4,4"});
    list.LoadFromStrings(text);
    const std::uint8_t before[] = {0, 2, 29, 0xE5};
    // Each value is the one before with bit 8 set: 0 becomes 8, 2 becomes 10, and 0xE5 becomes
    // 0xED. 29 already contains that bit (16 + 8 + 4 + 1) and stays.
    const std::uint8_t after[] = {8, 10, 29, 0xED};
    for (int i = 0; i < 4; ++i) list.SetRgnState(&list.Items(i), before[i]);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(list.GetRgnState(&list.Items(i)), before[i]);
    list.SetAllCursors(-21);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(list.Items(i).Cursor, -21);
        EXPECT_EQ(list.Items(i).State, after[i]);
    }
}

TEST(RegionList, AddRegionKeepsOnlyNamedNonEmptyShapes) {
    THSRgnList list;
    // Three ways to be turned away: no name, a shape of zero width, and no shape at all.
    list.AddRegion("", CreateRectRgn(0, 0, 10, 10));
    list.AddRegion("E", CreateRectRgn(0, 0, 0, 10));
    list.AddRegion("N", nullptr);
    EXPECT_EQ(list.Count(), 0);
    list.AddRegion("OK", CreateEllipticRgn(0, 0, 10, 10));
    list.AddRect("R", Rect(20, 20, 10, 10));
    list.AddRoundRect("RR", Rect(0, 0, 30, 30), 8, 8);
    ASSERT_EQ(list.Count(), 3);
    // The corners were given in reverse, 20,20 to 10,10, and come out ordered.
    EXPECT_EQ(list.GetRegionBounds("R"), Rect(10, 10, 20, 20));
    // Appending keeps earlier entries where they are.
    THSRgn* first = &list.Items(0);
    // Enough additions to make a plain growing array move its elements. Pointers to entries are
    // handed out by RegionAt and FindRegion, so an entry's address must survive later additions.
    for (int i = 0; i < 100; ++i) list.AddRect("X", Rect(0, 0, 1, 1));
    EXPECT_EQ(&list.Items(0), first);
}

// What one screen file must yield: its number of regions and the names at both ends, which catch a
// region lost or reordered there.
struct ScreenCase {
    const char* file;
    int regions;
    const char* firstName;
    const char* lastName;
};

// Found by GoogleTest through the argument's namespace, so it has to stay in the same one as
// ScreenCase; failures then show the file name instead of raw bytes.
void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.file;
}

class ScreenTexts : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ScreenTexts, LoadWithEveryRegion) {
    const ScreenCase& c = GetParam();
    // Binary mode passes the line ends to SetText as they are in the file.
    std::ifstream in(std::string(KYREL_SCREENS_DIR) + "/" + c.file, std::ios::binary);
    ASSERT_TRUE(in) << c.file;
    TStringList text;
    // The stream buffer iterator keeps whitespace and line ends, and the empty braces are its end
    // position.
    text.SetText(AnsiString(std::istreambuf_iterator<char>(in), {}));
    THSRgnList list;
    list.LoadFromStrings(text);
    EXPECT_TRUE(list.NcsaCircles());
    ASSERT_EQ(list.Count(), c.regions);
    EXPECT_EQ(list.Items(0).Name, c.firstName);
    // Relies on the count check above having ended the test if the list came out empty.
    EXPECT_EQ(list.Items(list.Count() - 1).Name, c.lastName);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenTexts,
                         ::testing::Values(ScreenCase{"kymain.map", 28, "PALANCA", "G15"},
                                           ScreenCase{"kymenu.map", 21, "PALANCA", "G15"},
                                           ScreenCase{"kyvisor.map", 4, "UP", "CRUZ"},
                                           ScreenCase{"kysalir.map", 3, "BOCA", "NO"}));

TEST(ScreenTexts, CabinLightsAreSmallCirclesAroundTheirFirstPoint) {
    std::ifstream in(std::string(KYREL_SCREENS_DIR) + "/kymain.map", std::ios::binary);
    TStringList text;
    text.SetText(AnsiString(std::istreambuf_iterator<char>(in), {}));
    THSRgnList list;
    list.LoadFromStrings(text);
    // The box is 14 by 14 around 177,43, the point hit two lines below; the lower-case name also
    // exercises the lookup's case folding.
    EXPECT_EQ(list.GetRegionBounds("g4"), Rect(170, 36, 184, 50));
    EXPECT_EQ(list.GetRegionBounds("UP"), Rect(186, 397, 224, 435));
    EXPECT_EQ(list.RegionAt(177, 43)->Name, "G4");
    EXPECT_EQ(list.RegionAt(300, 400)->Name, "PALANCA");
    // A point that no region covers, so the picture is not filled completely.
    EXPECT_EQ(list.RegionAt(320, 300), nullptr);
}

} // namespace
