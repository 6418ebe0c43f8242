// Bitmaps and canvases: BMP files of every depth, drawing and the one-pixel outline.
#include "BmpReader.h"
#include "Exceptions.h"
#include "Graphics.h"
#include "WinPath.h"
#include "testing/Fixtures.h"
#include "testing/Harness.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

void Put16(std::vector<std::uint8_t>& v, unsigned x) {
    v.push_back(x & 0xFF);
    v.push_back((x >> 8) & 0xFF);
}
void Put32(std::vector<std::uint8_t>& v, std::uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back((x >> (8 * i)) & 0xFF);
}

// A BMP file of the given depth from a colour table and rows of raw bits, bottom row first
// unless height is negative.
std::vector<std::uint8_t> Bmp(int width, int height, int bits,
                              const std::vector<std::uint32_t>& table,
                              const std::vector<std::vector<std::uint8_t>>& rows,
                              int compression = 0) {
    std::vector<std::uint8_t> data;
    for (auto row : rows) {
        if (compression == 0)
            while (row.size() % 4) row.push_back(0);
        data.insert(data.end(), row.begin(), row.end());
    }
    std::uint32_t offset = 14 + 40 + 4 * std::uint32_t(table.size());
    std::vector<std::uint8_t> f{'B', 'M'};
    Put32(f, offset + std::uint32_t(data.size()));
    Put32(f, 0);
    Put32(f, offset);
    Put32(f, 40);
    Put32(f, std::uint32_t(width));
    Put32(f, std::uint32_t(height));
    Put16(f, 1);
    Put16(f, unsigned(bits));
    Put32(f, std::uint32_t(compression));
    Put32(f, std::uint32_t(data.size()));
    Put32(f, 2835);
    Put32(f, 2835);
    Put32(f, std::uint32_t(table.size()));
    Put32(f, 0);
    for (std::uint32_t c : table) Put32(f, c); // 0x00RRGGBB as the file stores BGR0
    f.insert(f.end(), data.begin(), data.end());
    return f;
}

TBitmap Read(const std::vector<std::uint8_t>& bytes) {
    TBitmap b;
    b.LoadFromBytes(bytes);
    return b;
}

} // namespace

TEST(Bmp, ReadsEveryDepth) {
    Harness h;
    const std::uint32_t red = 0xFF0000, green = 0x00FF00, blue = 0x0000FF;
    struct Case {
        const char* name;
        std::vector<std::uint8_t> file;
    } cases[] = {
        {"1 bit", Bmp(3, 2, 1, {red, blue}, {{0b01000000}, {0b10100000}})},
        {"4 bit", Bmp(3, 2, 4, {red, blue, green}, {{0x01, 0x20}, {0x12, 0x00}})},
        {"8 bit", Bmp(3, 2, 8, {red, blue, green}, {{0, 1, 2}, {1, 2, 0}})},
        {"24 bit",
         Bmp(3, 2, 24, {}, {{0, 0, 255, 255, 0, 0, 0, 255, 0}, {255, 0, 0, 0, 255, 0, 0, 0, 255}})},
        {"32 bit", Bmp(3, 2, 32, {},
                       {{0, 0, 255, 0, 255, 0, 0, 0, 0, 255, 0, 0},
                        {255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0}})},
        {"RLE 8",
         Bmp(3, 2, 8, {red, blue, green}, {{1, 0, 2, 1, 0, 0}, {1, 1, 1, 2, 1, 0, 0, 1}}, 1)},
    };
    // Every case draws the same bottom row (red, blue, green) where it can; check both rows
    // of the 8-bit case and the bottom row of each.
    for (auto& c : cases) {
        TBitmap b = Read(c.file);
        ASSERT_EQ(b.Width(), 3) << c.name;
        ASSERT_EQ(b.Height(), 2) << c.name;
        EXPECT_EQ(b.Pixel(0, 1), clRed) << c.name;
        EXPECT_EQ(b.Pixel(1, 1), clBlue) << c.name;
    }
    TBitmap eight = Read(cases[2].file);
    EXPECT_EQ(eight.Pixel(0, 0), clBlue);
    EXPECT_EQ(eight.Pixel(2, 0), clRed);
    EXPECT_EQ(eight.Palette().size(), 256u);
    TBitmap rle = Read(cases[5].file);
    EXPECT_EQ(rle.Pixel(0, 0), clBlue);
    EXPECT_EQ(rle.Pixel(2, 0), clRed);
}

// Run-length codes put each pixel where the code says: encoded runs, absolute runs with
// the padding that keeps them on a word, deltas that jump over pixels, and the ends of lines
// and of the picture. Pixels no code reaches keep index 0. Rows are listed top first; the
// codes come bottom row first, as the file stores them.
TEST(Bmp, RunLengthCodesPutEveryPixelWhereTheySay) {
    const std::vector<std::uint32_t> table{0x000000, 0xFF0000, 0x0000FF, 0x00FF00};
    struct Case {
        const char* name;
        int bits, width, height;
        std::vector<std::uint8_t> codes;
        std::vector<std::vector<std::uint8_t>> rows;
    } cases[] = {
        {"8: encoded runs", 8, 4, 2, {2, 1, 2, 2, 0, 0, 4, 3, 0, 1}, {{3, 3, 3, 3}, {1, 1, 2, 2}}},
        {"8: an absolute run of odd length, then its padding, then more",
         8,
         5,
         1,
         {0, 3, 1, 2, 3, 0, 2, 1, 0, 1},
         {{1, 2, 3, 1, 1}}},
        {"8: an absolute run of even length needs no padding",
         8,
         5,
         1,
         {0, 4, 3, 2, 1, 2, 1, 3, 0, 1},
         {{3, 2, 1, 2, 3}}},
        {"4: encoded runs alternate the two nibbles", 4, 5, 1, {5, 0x12, 0, 1}, {{1, 2, 1, 2, 1}}},
        {"4: an absolute run whose bytes are padded to a word",
         4,
         6,
         1,
         {0, 5, 0x12, 0x31, 0x20, 0, 1, 0x33, 0, 1},
         {{1, 2, 3, 1, 2, 3}}},
        {"4: an absolute run of whole words",
         4,
         5,
         1,
         {0, 4, 0x32, 0x13, 1, 0x22, 0, 1},
         {{3, 2, 1, 3, 2}}},
        {"8: a delta jumps right and up",
         8,
         4,
         3,
         {1, 1, 0, 2, 2, 1, 1, 2, 0, 0, 1, 3, 0, 1},
         {{3, 0, 0, 0}, {0, 0, 0, 2}, {1, 0, 0, 0}}},
        {"8: the end of the picture leaves the rest at 0",
         8,
         3,
         2,
         {3, 1, 0, 0, 1, 2, 0, 1},
         {{2, 0, 0}, {1, 1, 1}}},
        {"8: a run past the row's end is cut there",
         8,
         2,
         2,
         {4, 1, 0, 0, 1, 2, 0, 1},
         {{2, 0}, {1, 1}}},
    };
    for (const Case& c : cases) {
        const auto file = Bmp(c.width, c.height, c.bits, table, {c.codes}, c.bits == 8 ? 1 : 2);
        std::string error;
        const auto picture = ReadBmp(file.data(), file.size(), error, true);
        ASSERT_TRUE(picture) << c.name << ": " << error;
        std::vector<std::vector<std::uint8_t>> rows;
        for (int y = 0; y < picture->height; ++y) {
            const auto* row = picture->indices.data() + IndexRowBytes(picture->width) * y;
            rows.emplace_back(row, row + picture->width);
        }
        EXPECT_EQ(rows, c.rows) << c.name;
    }
}

TEST(Bmp, TopDownFilesAreRightSideUp) {
    Harness h;
    TBitmap b = Read(Bmp(1, -2, 24, {}, {{0, 0, 255}, {255, 0, 0}}));
    EXPECT_EQ(b.Pixel(0, 0), clRed);
    EXPECT_EQ(b.Pixel(0, 1), clBlue);
}

// Channels given by bit masks are scaled to 0..255, however wide the mask; a mask wider than
// 24 bits used to overflow the scaling and give another colour.
TEST(Bmp, ChannelMasksOfAnyWidthScaleToFullRange) {
    Harness h;
    struct Case {
        std::uint32_t redMask, greenMask, pixel;
        TColor expected;
    } cases[] = {
        {0xFFFFFFFF, 0, 0xFFFFFFFF, clRed},
        {0xFFFFFFFF, 0, 0x80000000, TColor(0x000080)},
        {0xFFFFFFFF, 0, 0x00000000, clBlack},
        {0xFFC00000, 0x003FF000, 0xFFFFF000, TColor(0x00FFFF)},
        {0xFFC00000, 0x003FF000, 0x001FF000, TColor(0x007F00)},
        {0x00FF0000, 0x0000FF00, 0x00123400, TColor(0x003412)},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> pixel;
        Put32(pixel, c.pixel);
        TBitmap b = Read(Bmp(1, 1, 32, {c.redMask, c.greenMask, 0}, {pixel}, 3));
        EXPECT_EQ(b.Pixel(0, 0), c.expected) << std::hex << c.redMask << " " << c.pixel;
    }
}

TEST(Bmp, BrokenFilesRaiseTheReadingErrorAndNeverReadOutside) {
    Harness h;
    auto good = Bmp(4, 4, 8, {0xFF0000}, {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}});
    std::vector<std::vector<std::uint8_t>> bad = {
        {},
        {'G', 'I', 'F', '8', '9', 'a'},
        std::vector<std::uint8_t>(good.begin(), good.begin() + 30), // cut in the header
    };
    auto huge = good;
    huge[18] = 0xFF, huge[19] = 0xFF, huge[20] = 0xFF, huge[21] = 0x7F; // width 2^31 - 1
    bad.push_back(huge);
    // 20000 x 20000 pixels in a file of a few bytes: refused before any pixel is made, where
    // it took gigabytes and seconds to read.
    auto vast = Bmp(20000, 20000, 8, {0xFF0000}, {{0, 1}}, 1);
    std::string error;
    EXPECT_FALSE(ReadBmp(vast.data(), vast.size(), error));
    EXPECT_EQ(error, "bitmap too large");
    bad.push_back(vast);
    for (auto& bytes : bad) EXPECT_THROW(Read(bytes), EInvalidGraphic);
    // A file cut in its pixels keeps what it has.
    auto cut = std::vector<std::uint8_t>(good.begin(), good.end() - 8);
    EXPECT_EQ(Read(cut).Width(), 4);
}

// The pixels a picture shows, whichever way it keeps them.
QImage Shown(const TBitmap& b) {
    return b.Image().convertToFormat(QImage::Format_RGB32);
}

// A screen's picture from a file of a drive is the picture its bytes give, and a file that
// is missing or no picture fails at the load, as its bytes do; whether its rows are read at
// the load or later, when first looked at, shows in neither.
TEST(Bmp, AFileOfADriveLoadsAsItsBytesAndFailsAtTheLoadAsThey) {
    Harness h;
    TempFolder cd;
    DriveMap().Map('D', cd.Root());
    const std::vector<TColor> palette = {clRed, clLime, clBlue, clYellow};
    auto dots = [](int x, int y) { return TColor((x * 7 + y * 3) % 4); };
    // Wide enough that the header is only the start of the file; 101 pixels pad each row,
    // and 61 rows turn over around one that stays.
    std::vector<std::uint8_t> bottomUp = MakeBmp(101, 61, dots, palette);
    std::vector<std::uint8_t> topDown = bottomUp;
    for (int i = 0; i < 4; ++i) topDown[22 + i] = std::uint8_t((-61 >> (8 * i)) & 0xFF);
    const std::vector<std::uint8_t> colours =
        MakeBmp(101, 61, [](int x, int) { return RGB(x, 0, 0); });
    const std::vector<std::uint8_t> cut(bottomUp.begin(), bottomUp.end() - 1000);
    std::vector<std::uint8_t> notAPicture = bottomUp;
    notAPicture[0] = 'X';
    std::vector<std::uint8_t> noRoomForItsTable = bottomUp;
    noRoomForItsTable[46] = 0; // 256 colours said, then its rows read as the table
    struct Case {
        const char* file;
        std::vector<std::uint8_t> bytes;
    } cases[] = {{"BOTTOMUP.BMP", bottomUp},   {"TOPDOWN.BMP", topDown},
                 {"COLOURS.BMP", colours},     {"CUT.BMP", cut},
                 {"NOTAPIC.BMP", notAPicture}, {"ODDTABLE.BMP", noRoomForItsTable}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        cd.Write(c.file, c.bytes);
        TBitmap fromFile;
        bool invalid = false;
        try {
            fromFile.LoadFromFile(AnsiString("D:\\") + c.file);
        } catch (const EInvalidGraphic&) {
            invalid = true;
        }
        bool bytesInvalid = false;
        TBitmap fromBytes;
        try {
            fromBytes.LoadFromBytes(c.bytes);
        } catch (const EInvalidGraphic&) {
            bytesInvalid = true;
        }
        ASSERT_EQ(invalid, bytesInvalid);
        if (invalid) continue;
        EXPECT_EQ(fromFile.Width(), fromBytes.Width());
        EXPECT_EQ(fromFile.Height(), fromBytes.Height());
        EXPECT_EQ(fromFile.Palette(), fromBytes.Palette());
        EXPECT_EQ(Shown(fromFile), Shown(fromBytes));
    }
    TBitmap missing;
    EXPECT_THROW(missing.LoadFromFile("D:\\NONE.BMP"), EFOpenError);
}

// What a picture shows is the file it was loaded from: removed or cut afterwards, the file
// neither takes the picture away nor raises an error where nothing can be told of it.
TEST(Bmp, APictureShowsTheFileItWasLoadedFrom) {
    Harness h;
    TempFolder cd;
    DriveMap().Map('D', cd.Root());
    const std::vector<TColor> palette = {clRed, clLime, clBlue, clYellow};
    const std::vector<std::uint8_t> bytes = MakeBmp(
        120, 80, [](int x, int y) { return TColor((x + y) % 4); }, palette);
    TBitmap expected;
    expected.LoadFromBytes(bytes);

    const std::string removed = cd.Write("REMOVED.BMP", bytes);
    TBitmap a;
    a.LoadFromFile("D:\\REMOVED.BMP");
    const TBitmap copy = a; // a copy shows the same, read once
    std::filesystem::remove(removed);
    EXPECT_EQ(Shown(a), Shown(expected));
    EXPECT_EQ(Shown(copy), Shown(expected));

    const std::string cutLater = cd.Write("CUTLATER.BMP", bytes);
    TBitmap b;
    b.LoadFromFile("D:\\CUTLATER.BMP");
    std::filesystem::resize_file(cutLater, bytes.size() - 2000);
    TBitmap cutNow;
    cutNow.LoadFromBytes(std::vector<std::uint8_t>(bytes.begin(), bytes.end() - 2000));
    EXPECT_EQ(Shown(b), Shown(cutNow));
}

// A palettised picture read as indices maps, through its colour table, to exactly the pixels
// read as colours; a cut one comes as colours, its missing rows black.
TEST(Bmp, IndicesOfAPalettisedPictureMapToTheSamePixels) {
    const std::uint32_t red = 0xFF0000, green = 0x00FF00, blue = 0x0000FF;
    struct Case {
        const char* name;
        std::vector<std::uint8_t> file;
    } cases[] = {
        {"1 bit, 11 wide", Bmp(11, 2, 1, {red, blue}, {{0b01000000, 0b11100000}, {0b10100000, 0}})},
        {"4 bit", Bmp(5, 2, 4, {red, blue, green}, {{0x01, 0x20, 0x10}, {0x12, 0x00, 0x20}})},
        {"8 bit, 6 wide",
         Bmp(6, 2, 8, {red, blue, green}, {{0, 1, 2, 2, 1, 0}, {1, 2, 0, 0, 0, 1}})},
        {"8 bit, top down", Bmp(3, -2, 8, {red, blue, green}, {{0, 1, 2}, {2, 2, 1}})},
        {"RLE 8",
         Bmp(3, 2, 8, {red, blue, green}, {{1, 0, 2, 1, 0, 0}, {1, 1, 1, 2, 1, 0, 0, 1}}, 1)},
        {"RLE 4", Bmp(4, 2, 4, {red, blue, green}, {{4, 0x12, 0, 0}, {2, 0x21, 0, 1}}, 2)},
    };
    for (const auto& c : cases) {
        std::string error;
        auto colours = ReadBmp(c.file.data(), c.file.size(), error);
        auto indexed = ReadBmp(c.file.data(), c.file.size(), error, true);
        ASSERT_TRUE(colours && indexed) << c.name << ": " << error;
        ASSERT_TRUE(indexed->pixels.empty()) << c.name;
        ASSERT_EQ(indexed->indices.size(), IndexRowBytes(indexed->width) * indexed->height)
            << c.name;
        for (int y = 0; y < colours->height; ++y)
            for (int x = 0; x < colours->width; ++x) {
                const TColor c2 =
                    indexed->palette[indexed->indices[IndexRowBytes(indexed->width) * y + x]];
                const std::uint32_t rgb = colours->pixels[std::size_t(y) * colours->width + x];
                EXPECT_EQ(c2, RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF))
                    << c.name << " at " << x << "," << y;
            }
    }
    auto cut = Bmp(4, 3, 8, {red, blue}, {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}});
    cut.resize(cut.size() - 4);
    std::string error;
    auto picture = ReadBmp(cut.data(), cut.size(), error, true);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->indices.empty());
    ASSERT_EQ(picture->pixels.size(), 12u);
    EXPECT_EQ(picture->pixels[0], 0xFF000000u); // the top row was cut: black
    EXPECT_EQ(picture->pixels[11], 0xFF0000FFu);
}

// A palettised picture stays one byte a pixel once loaded, draws as its colours every way a
// canvas can, and turns into colours the moment something draws on it.
TEST(Canvas, APalettisedBitmapDrawsAsItsColoursAndTakesDrawingOnItself) {
    Harness h;
    const std::uint32_t red = 0xFF0000, blue = 0x0000FF, green = 0x00FF00;
    TBitmap picture;
    picture.LoadFromBytes(Bmp(3, 2, 8, {red, blue, green}, {{0, 1, 2}, {2, 2, 1}}));
    EXPECT_EQ(std::as_const(picture).Image().format(), QImage::Format_Indexed8);
    EXPECT_LE(std::as_const(picture).Image().sizeInBytes(), 8);

    const TColor expected[2][3] = {{clLime, clLime, clBlue}, {clRed, clBlue, clLime}};
    auto check = [&](const TBitmap& b, int dx, int dy, const char* how) {
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(b.Pixel(dx + x, dy + y), expected[y][x]) << how << " " << x << "," << y;
    };
    TBitmap surface(8, 8);
    surface.Canvas().CopyRect({1, 1, 4, 3}, picture, {0, 0, 3, 2});
    check(surface, 1, 1, "CopyRect");
    surface.Canvas().Draw(4, 5, picture);
    check(surface, 4, 5, "Draw");
    TBitmap stretched(3, 2);
    stretched.Canvas().StretchDraw({0, 0, 3, 2}, picture);
    check(stretched, 0, 0, "StretchDraw");
    EXPECT_EQ(std::as_const(picture).Image().format(), QImage::Format_Indexed8);

    picture.Canvas().SetPixel(0, 0, clYellow);
    EXPECT_EQ(std::as_const(picture).Image().format(), QImage::Format_RGB32);
    EXPECT_EQ(picture.Pixel(0, 0), clYellow);
    EXPECT_EQ(picture.Pixel(1, 0), clLime);
}

// A window's surface is made afresh at each new size: black, its old pictures forgotten, and
// drawn on like any other.
TEST(Canvas, AResetPictureIsBlackAtItsNewSizeAndTakesDrawing) {
    Harness h;
    TBitmap b(4, 4);
    b.Canvas().Brush.Color = clRed;
    b.Canvas().FillRect({0, 0, 4, 4});
    b.Reset(7, 3);
    ASSERT_EQ(b.Width(), 7);
    ASSERT_EQ(b.Height(), 3);
    EXPECT_EQ(b.Pixel(0, 0), clBlack);
    EXPECT_EQ(b.Pixel(6, 2), clBlack);
    b.Canvas().Brush.Color = clBlue;
    b.Canvas().FillRect({5, 1, 7, 3});
    EXPECT_EQ(b.Pixel(6, 2), clBlue);
    EXPECT_EQ(b.Pixel(4, 2), clBlack);
    b.Reset(0, 5);
    EXPECT_TRUE(b.Empty());
}

TEST(Canvas, DrawingOnABitmapAndCopyingRectangles) {
    Harness h;
    TBitmap src(10, 10);
    src.Canvas().Brush.Color = clRed;
    src.Canvas().FillRect({0, 0, 10, 10});
    src.Canvas().SetPixel(3, 4, clLime);
    TBitmap dst(10, 10);
    dst.Canvas().Brush.Color = clBlack;
    dst.Canvas().FillRect({0, 0, 10, 10});
    dst.Canvas().CopyRect({2, 3, 5, 6}, src, {2, 3, 5, 6});
    EXPECT_EQ(dst.Pixel(1, 3), clBlack);
    EXPECT_EQ(dst.Pixel(2, 3), clRed);
    EXPECT_EQ(dst.Pixel(3, 4), clLime);
    EXPECT_EQ(dst.Pixel(5, 5), clBlack);
    // A copy from beyond the source's edge copies only what the source has.
    dst.Canvas().CopyRect({8, 8, 12, 12}, src, {8, 8, 12, 12});
    EXPECT_EQ(dst.Pixel(9, 9), clRed);
}

// A box of a palettised picture copied again and again (the picture beneath an animation, a
// light) is copied from a true-colour copy of it; whatever changes the picture shows in the
// next copy.
TEST(Canvas, ABoxCopiedAgainFollowsItsPalettisedPicture) {
    Harness h;
    const std::uint32_t red = 0xFF0000, blue = 0x0000FF;
    auto picture = [&](std::uint8_t index) {
        return Bmp(6, 4, 8, {red, blue}, std::vector(4, std::vector<std::uint8_t>(6, index)));
    };
    TBitmap first, source;
    first.LoadFromBytes(picture(0));
    source.Assign(&first);
    TBitmap surface(8, 8);
    surface.Canvas().Brush.Color = clBlack;
    surface.Canvas().FillRect({0, 0, 8, 8});
    const TRect box{1, 1, 4, 3};
    struct Case {
        const char* what;
        std::function<void()> before;
        TColor at11, at21; // the surface's pixels at (1, 1) and (2, 1) after the copy
    };
    const Case cases[] = {
        {"the first copy", [] {}, clRed, clRed},
        {"the same box again", [] {}, clRed, clRed},
        {"and again, from the kept box", [] {}, clRed, clRed},
        {"the surface drawn on between two copies",
         [&] { surface.Canvas().SetPixel(1, 1, clWhite); }, clRed, clRed},
        {"another picture loaded into it", [&] { source.LoadFromBytes(picture(1)); }, clBlue,
         clBlue},
        {"and copied again", [] {}, clBlue, clBlue},
        {"the first picture assigned to it", [&] { source.Assign(&first); }, clRed, clRed},
        {"and copied again", [] {}, clRed, clRed},
        {"a pixel of it drawn on", [&] { source.Canvas().SetPixel(2, 1, clBlue); }, clRed, clBlue},
    };
    for (const Case& c : cases) {
        c.before();
        surface.Canvas().CopyRect(box, source, box);
        EXPECT_EQ(surface.Pixel(1, 1), c.at11) << c.what;
        EXPECT_EQ(surface.Pixel(2, 1), c.at21) << c.what;
        EXPECT_EQ(surface.Pixel(0, 0), clBlack) << c.what;
        EXPECT_EQ(surface.Pixel(4, 1), clBlack) << c.what;
    }
    // Two boxes copied by turns, as two lights are, are both kept, each with its own pixels,
    // and both follow the picture.
    auto halves = [&](std::uint8_t top, std::uint8_t bottom) {
        const std::vector<std::uint8_t> t(6, top), b(6, bottom);
        return Bmp(6, 4, 8, {red, blue}, {b, b, t, t}); // the bottom row first, as stored
    };
    TBitmap lights;
    lights.LoadFromBytes(halves(0, 1));
    const TRect upper{0, 0, 2, 2}, lower{4, 2, 6, 4};
    for (int turn = 0; turn < 3; ++turn) {
        for (const TRect& r : {upper, lower}) surface.Canvas().CopyRect(r, lights, r);
        EXPECT_EQ(surface.Pixel(1, 1), clRed) << "turn " << turn;
        EXPECT_EQ(surface.Pixel(5, 3), clBlue) << "turn " << turn;
    }
    lights.LoadFromBytes(halves(1, 0));
    for (const TRect& r : {upper, lower}) surface.Canvas().CopyRect(r, lights, r);
    EXPECT_EQ(surface.Pixel(1, 1), clBlue);
    EXPECT_EQ(surface.Pixel(5, 3), clRed);
    surface.Canvas().FillRect({0, 0, 8, 8});
    // The same box copied elsewhere on the surface, from the kept box of another picture.
    TBitmap allBlue;
    allBlue.LoadFromBytes(picture(1));
    for (int i = 0; i < 2; ++i) surface.Canvas().CopyRect(box, allBlue, box);
    surface.Canvas().CopyRect({4, 5, 7, 7}, allBlue, box);
    EXPECT_EQ(surface.Pixel(4, 5), clBlue);
    EXPECT_EQ(surface.Pixel(6, 6), clBlue);
    EXPECT_EQ(surface.Pixel(3, 5), clBlack);
    EXPECT_EQ(surface.Pixel(7, 5), clBlack);
}

// A copy tells its canvas's watcher of the rows it changed and of no others: a light drawn
// again in the state it shows changes nothing, and costs the screen nothing. The same from a
// palettised picture and from a true-colour one.
TEST(Canvas, ACopyTellsOnlyOfTheRowsItChanged) {
    Harness h;
    const std::uint32_t red = 0xFF0000, blue = 0x0000FF;
    TBitmap palettised;
    // 300 pixels wide: longer than any piece a row might be taken in.
    palettised.LoadFromBytes(
        Bmp(300, 3, 8, {red, blue},
            {std::vector<std::uint8_t>(300, 0), std::vector<std::uint8_t>(300, 1),
             std::vector<std::uint8_t>(300, 0)}));
    TBitmap trueColour(300, 3);
    trueColour.Canvas().Brush.Color = clRed;
    trueColour.Canvas().FillRect({0, 0, 300, 3});
    trueColour.Canvas().Brush.Color = clBlue;
    trueColour.Canvas().FillRect({0, 1, 300, 2});
    for (const TBitmap* source : {&palettised, &trueColour}) {
        const char* kind = source == &palettised ? "palettised" : "true colour";
        TBitmap surface(310, 10);
        std::vector<TRect> told;
        surface.Canvas().OnChange = [&](const TRect& r) { told.push_back(r); };
        const TRect to{5, 4, 305, 7}, from{0, 0, 300, 3};
        struct Case {
            const char* what;
            std::function<void()> before;
            std::vector<TRect> expected;
        };
        const Case cases[] = {
            {"the first copy", [] {}, {to}},
            {"the same again", [] {}, {}},
            {"over a pixel changed at the right end of the middle row",
             [&] { surface.Image().setPixel(304, 5, 0xFF00FF00); },
             {TRect{5, 5, 305, 6}}},
            {"over pixels changed at both ends of the middle row",
             [&] {
                 surface.Image().setPixel(5, 5, 0xFF00FF00);
                 surface.Image().setPixel(304, 5, 0xFF00FF00);
             },
             {TRect{5, 5, 305, 6}}},
            {"over the first and last rows changed",
             [&] {
                 surface.Image().setPixel(5, 4, 0xFF00FF00);
                 surface.Image().setPixel(100, 6, 0xFF00FF00);
             },
             {to}},
        };
        for (const Case& c : cases) {
            c.before();
            told.clear();
            surface.Canvas().CopyRect(to, *source, from);
            EXPECT_EQ(told, c.expected) << kind << ", " << c.what;
            EXPECT_EQ(surface.Pixel(5, 5), clBlue) << kind << ", " << c.what;
            EXPECT_EQ(surface.Pixel(304, 5), clBlue) << kind << ", " << c.what;
            EXPECT_EQ(surface.Pixel(5, 4), clRed) << kind << ", " << c.what;
            EXPECT_EQ(surface.Pixel(100, 6), clRed) << kind << ", " << c.what;
        }
    }
}

TEST(Canvas, FrameRgnOutlinesTheInsideOfTheEdge) {
    Harness h;
    TBitmap b(20, 20);
    b.Canvas().Brush.Color = clWhite;
    b.Canvas().FillRect({0, 0, 20, 20});
    b.Canvas().FrameRgn(Region::FromRect(5, 5, 15, 15), clRed);
    EXPECT_EQ(b.Pixel(5, 5), clRed);
    EXPECT_EQ(b.Pixel(14, 14), clRed);
    EXPECT_EQ(b.Pixel(15, 15), clWhite);
    EXPECT_EQ(b.Pixel(10, 10), clWhite);
    EXPECT_EQ(b.Pixel(4, 10), clWhite);
}

TEST(Canvas, TextInTheProgramsFontIsDrawn) {
    Harness h;
    TBitmap b(100, 20);
    TCanvas& c = b.Canvas();
    c.Brush.Color = clBlack;
    c.FillRect({0, 0, 100, 20});
    c.Font.Name = "MS Sans Serif";
    c.Font.Height = -11;
    c.Font.Color = clWhite;
    c.Brush.Style = bsClear;
    c.TextOut(2, 2, "Aceptar");
    int lit = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 100; ++x) lit += b.Pixel(x, y) != clBlack;
    EXPECT_GT(lit, 20);
    EXPECT_GT(c.TextWidth("Aceptar"), 25);
    EXPECT_LT(c.TextWidth("Aceptar"), 60);
}
