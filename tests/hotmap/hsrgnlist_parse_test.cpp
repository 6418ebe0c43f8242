// Reading image-map text: tokens, points and one line at a time.
#include "HSRgnList.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Runs tables of text through THSRgnList from the bottom up: NextToken on single words, ParsePoint
// on coordinate pairs, then ParseLine on whole lines. A case passes when the words, numbers or
// stored regions equal those in its table row. Regions are compared as shapes, so each expected
// one is built directly through Region. The NCSA flag is the one state that changes how a line is
// read; it is either set by hand or switched by a comment line.
struct TokenCase {
    const char* line;
    std::vector<AnsiString> tokens;
};

void PrintTo(const TokenCase& c, std::ostream* os) {
    *os << '"' << c.line << '"';
}

class Tokens : public ::testing::TestWithParam<TokenCase> {};

TEST_P(Tokens, SplitAtSpacesAndUpperCaseAToZOnly) {
    const TokenCase& c = GetParam();
    const AnsiString line = c.line;
    // NextToken moves pos forward itself, so the same variable must go through all the calls for
    // the tokens to come out in turn.
    std::size_t pos = 0;
    for (const AnsiString& expected : c.tokens)
        EXPECT_EQ(THSRgnList::NextToken(line, pos), expected);
    // The end of the line is reported as an empty token, and asking again must give the same, so a
    // caller may loop until it sees one.
    EXPECT_EQ(THSRgnList::NextToken(line, pos), "");
    EXPECT_EQ(THSRgnList::NextToken(line, pos), "");
}

// Runs of spaces count as one separator, and those at either end give no token. Bytes above 127
// keep their value while the letters around them are raised. The literals are split after \xf1
// because the compiler would take the following "a" as one more hexadecimal digit.
INSTANTIATE_TEST_SUITE_P(Table, Tokens,
                         ::testing::Values(TokenCase{"", {}}, TokenCase{"    ", {}},
                                           TokenCase{"circle SI  222,208 240,225",
                                                     {"CIRCLE", "SI", "222,208", "240,225"}},
                                           TokenCase{"  rect   a ", {"RECT", "A"}},
                                           TokenCase{"rect\tA 1,2",
                                                     {"RECT\tA", "1,2"}}, // a tab joins
                                           TokenCase{"se\xf1"
                                                     "al \xe9t\xe9",
                                                     {"SE\xf1"
                                                      "AL",
                                                      "\xe9T\xe9"}},
                                           TokenCase{"#$FORMAT:ncsa", {"#$FORMAT:NCSA"}}));

// x and y matter only when isPoint is true; rows for refused tokens just fill them with zeros.
struct PointCase {
    const char* token;
    bool isPoint;
    int x, y;
};

void PrintTo(const PointCase& c, std::ostream* os) {
    *os << '"' << c.token << '"';
}

class Points : public ::testing::TestWithParam<PointCase> {};

TEST_P(Points, ReadBothPartsOrZero) {
    const PointCase& c = GetParam();
    // Starts from values no row expects, so a zero in the result must have been written by
    // ParsePoint and not left over.
    TPoint p{-99, -99};
    EXPECT_EQ(THSRgnList::ParsePoint(c.token, p), c.isPoint) << c.token;
    if (c.isPoint) {
        EXPECT_EQ(p, (TPoint{c.x, c.y})) << c.token;
    }
}

// A comma is what makes a token a point; "12" has none and is refused. The split is at the first
// comma, so "1,2,3" leaves "2,3" for y, which is no number and reads as 0. Each part fails alone:
// "AB,5" still gives y = 5. Values outside 32 bits become 0 instead of wrapping, as 2147483648
// does. The lowest int is written as a subtraction because 2147483648 does not fit an int literal.
INSTANTIATE_TEST_SUITE_P(
    Table, Points,
    ::testing::Values(PointCase{"98,172", true, 98, 172}, PointCase{"-5,+7", true, -5, 7},
                      PointCase{"$1F,$10", true, 31, 16}, PointCase{"$ff,$0", true, 255, 0},
                      PointCase{"1,2,3", true, 1, 0},  // two commas: y = 0
                      PointCase{"AB,5", true, 0, 5},   // letters in x
                      PointCase{"1.5,2", true, 0, 2},  //
                      PointCase{"0X10,5", true, 0, 5}, // only "$" marks hexadecimal
                      PointCase{"-$10,5", true, 0, 5}, //
                      PointCase{",5", true, 0, 5}, PointCase{"5,", true, 5, 0},
                      PointCase{",", true, 0, 0}, PointCase{"$,-", true, 0, 0},
                      PointCase{"2147483647,-2147483648", true, 2147483647, -2147483647 - 1},
                      PointCase{"2147483648,-2147483649", true, 0, 0},
                      PointCase{"$7FFFFFFF,$80000000", true, 2147483647, 0},
                      PointCase{"99999999999999999999,1", true, 0, 1}, PointCase{"12", false, 0, 0},
                      PointCase{"", false, 0, 0}, PointCase{"RECT", false, 0, 0}));

struct Expected {
    AnsiString name;
    Region shape;
};

// An empty regions list means that the line must add nothing; what only labels the case in the
// test output.
struct LineCase {
    const char* what;
    AnsiString line;
    bool ncsa;
    std::vector<Expected> regions;
};

void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.what;
}

class Lines : public ::testing::TestWithParam<LineCase> {};

TEST_P(Lines, AddTheRegionTheyDescribe) {
    const LineCase& c = GetParam();
    THSRgnList list;
    // Must come before ParseLine, which builds the region while it reads the line.
    list.SetNcsaCircles(c.ncsa);
    list.ParseLine(c.line);
    // Stops the case on a wrong count, since the loop below indexes the expected regions by the
    // list's own count.
    ASSERT_EQ(list.Count(), int(c.regions.size()));
    for (int i = 0; i < list.Count(); ++i) {
        EXPECT_EQ(list.Items(i).Name, c.regions[std::size_t(i)].name);
        EXPECT_EQ(*list.Items(i).Rgn, c.regions[std::size_t(i)].shape);
        // Every region read from a line starts with State 5 and Cursor 0, whatever its shape.
        EXPECT_EQ(list.Items(i).State, 5);
        EXPECT_EQ(list.Items(i).Cursor, 0);
    }
}

Region Box(int l, int t, int r, int b) {
    return Region::FromRect(l, t, r, b);
}
Region Oval(int l, int t, int r, int b) {
    return Region::FromEllipse(l, t, r, b);
}
Region Triangle() {
    const TPoint pts[] = {{0, 0}, {10, 0}, {10, 10}};
    return Region::FromPolygon(pts, 3, WINDING);
}
// The edges cross, so the middle is circled twice. WINDING fills it, while an alternating fill
// would leave a hole there.
Region Star() {
    const TPoint pts[] = {{50, 0}, {79, 90}, {2, 35}, {98, 35}, {21, 90}};
    return Region::FromPolygon(pts, 5, WINDING);
}

// Points are read until a token without a comma: in "2,3 20, 9" the second point is 20,0 and "9"
// ends the list, giving the box 2,0 to 20,3. A plain circle takes two box corners. An NCSA circle
// takes its centre first: 222,208 with 240,225 reaches 18 to each side and 17 up and down. With
// the second point straight above or below, the vertical distance of 10 serves both ways; a level
// one gives no region. Roundrect's third point is its corner size.
INSTANTIATE_TEST_SUITE_P(
    Table, Lines,
    ::testing::Values(
        LineCase{"rect", "rect A 0,0 10,10", false, {{"A", Box(0, 0, 10, 10)}}},
        LineCase{"reversed corners", "RECT a 10,10 0,0", false, {{"A", Box(0, 0, 10, 10)}}},
        LineCase{"shared x", "rect A 5,0 5,10", false, {}},
        LineCase{"shared y", "rect A 0,7 10,7", false, {}},
        LineCase{"one point", "rect A 0,0", false, {}},
        LineCase{"no name, no points", "rect", false, {}},
        LineCase{"extra points ignored",
                 "Rect A 0,0 10,10 20,20 30,30",
                 false,
                 {{"A", Box(0, 0, 10, 10)}}},
        LineCase{
            "points end at a word", "rect R 0,0 4,4 word 10,10", false, {{"R", Box(0, 0, 4, 4)}}},
        LineCase{"space after a comma", "rect A 2,3 20, 9", false, {{"A", Box(2, 0, 20, 3)}}},
        LineCase{"hexadecimal", "rect H $10,$0 $20,$8", false, {{"H", Box(16, 0, 32, 8)}}},
        LineCase{"two-point poly", "poly P 0,0 10,0", false, {}},
        LineCase{"poly interrupted", "poly P 0,0 10,0 x 10,10", false, {}},
        LineCase{"poly", "poly P 0,0 10,0 10,10", false, {{"P", Triangle()}}},
        LineCase{"crossing poly fills by winding",
                 "poly S 50,0 79,90 2,35 98,35 21,90",
                 false,
                 {{"S", Star()}}},
        LineCase{"roundrect",
                 "roundrect R 0,0 40,20 10,6 99,99",
                 false,
                 {{"R", Region::FromRoundRect(0, 0, 40, 20, 10, 6)}}},
        LineCase{"roundrect without corner", "roundrect R 0,0 40,20", false, {}},
        LineCase{"circle in its box", "circle C 0,0 20,10", false, {{"C", Oval(0, 0, 20, 10)}}},
        LineCase{
            "ncsa circle", "circle SI  222,208 240,225", true, {{"SI", Oval(204, 191, 240, 225)}}},
        LineCase{"ncsa corner below centre",
                 "circle C 50,50 50,60",
                 true,
                 {{"C", Oval(40, 40, 60, 60)}}},
        LineCase{"ncsa corner above centre",
                 "circle C 50,50 50,40",
                 true,
                 {{"C", Oval(40, 40, 60, 60)}}},
        LineCase{"ncsa corner level with centre", "circle C 50,50 60,50", true, {}},
        LineCase{"ncsa corner on centre", "circle C 50,50 50,50", true, {}},
        LineCase{"ncsa reading off", "circle C 50,50 50,60", false, {}},
        LineCase{"other keyword", "default X 0,0 10,10", false, {}},
        LineCase{"point keyword", "point X 5,5 6,6", false, {}},
        LineCase{"name is always the second token",
                 "rect 10,10 0,0 20,20",
                 false,
                 {{"10,10", Box(0, 0, 20, 20)}}},
        LineCase{"comment", "#rect A 0,0 10,10", false, {}},
        LineCase{"indented hash is no comment", "  #rect A 0,0 10,10", false, {}},
        LineCase{"tab inside keyword", "rect\tA 0,0 10,10", false, {}},
        LineCase{"accented name keeps its case",
                 "rect se\xf1"
                 "al 0,0 4,4",
                 false,
                 {{"SE\xf1"
                   "AL",
                   Box(0, 0, 4, 4)}}},
        LineCase{"spaces only", "     ", false, {}}));

struct CommentCase {
    const char* line;
    bool switchesNcsa;
};

void PrintTo(const CommentCase& c, std::ostream* os) {
    *os << '"' << c.line << '"';
}

class Comments : public ::testing::TestWithParam<CommentCase> {};

// A new list must start with the NCSA reading off, or the rows expecting false would fail.
TEST_P(Comments, SwitchTheNcsaReadingOnlyByTheirFirstToken) {
    THSRgnList list;
    list.ParseLine(GetParam().line);
    EXPECT_EQ(list.NcsaCircles(), GetParam().switchesNcsa) << GetParam().line;
    EXPECT_EQ(list.Count(), 0);
}

// The whole first token must match, in either case: "# NCSA" fails because its first token is just
// "#". A leading space also stops the switch, although NextToken would skip it, because only a
// hash in the first column opens a comment.
INSTANTIATE_TEST_SUITE_P(Table, Comments,
                         ::testing::Values(CommentCase{"#$FORMAT:ncsa", true},
                                           CommentCase{"#$FORMAT:NCSA trailing words", true},
                                           CommentCase{"#ncsa", true}, CommentCase{"# NCSA", false},
                                           CommentCase{"#$FORMAT: ncsa", false},
                                           CommentCase{" #$FORMAT:ncsa", false},
                                           CommentCase{"#$FORMAT:cern", false},
                                           CommentCase{"#$VERSION:1.1", false}));

TEST(Lines, PolygonKeepsItsFirstFortyPoints) {
    // Forty points on a rectangle's outline, then five far away that would change it.
    AnsiString line = "poly P";
    std::vector<TPoint> first;
    // Each of the four loops starts at a corner and stops one step short of the next, so the forty
    // points run round the outline without a repeat.
    for (int i = 0; i < 10; ++i) first.push_back({i * 10, 0});
    for (int i = 0; i < 10; ++i) first.push_back({100, i * 10});
    for (int i = 0; i < 10; ++i) first.push_back({100 - i * 10, 100});
    for (int i = 0; i < 10; ++i) first.push_back({0, 100 - i * 10});
    for (const TPoint& p : first) line += " " + std::to_string(p.X) + "," + std::to_string(p.Y);
    // These are points 41 to 45; if even one were kept, the region would reach x = 1000.
    for (int i = 0; i < 5; ++i) line += " 1000," + std::to_string(1000 + i * 50);
    THSRgnList list;
    list.ParseLine(line);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(*list.Items(0).Rgn, Region::FromRect(0, 0, 100, 100));

    // The same through AddPoly: a longer array is cut to forty points.
    std::vector<TPoint> all = first;
    // Goes in between 100,90 and 100,100 and pushes the old last point, 0,10, to position 41. With
    // the one appended next, the array holds 42 points.
    all.insert(all.begin() + 20, TPoint{5000, 5000});
    all.push_back({-4000, -4000});
    // Passes the full count of 42, so the cut to forty has to happen inside AddPoly.
    list.AddPoly("Q", all.data(), int(all.size()));
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(*list.Items(1).Rgn, Region::FromPolygon(all.data(), 40, WINDING));
    EXPECT_GT(list.Items(1).Rgn->Bounds().Bottom, 100); // the spike is in
    EXPECT_EQ(list.Items(1).Rgn->Bounds().Top, 0);      // the point after the fortieth is not
}

} // namespace
