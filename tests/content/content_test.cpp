// Checks the demo CD the build generated: every file the screens and catalogs name, the
// pictures against the screens' image maps, and that the generator repeats itself exactly.
#include "BmpReader.h"
#include "HSRgnList.h"
#include "Strings.h"
#include "testing/Fixtures.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

extern "C" {
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kCd = KYREL_CD_DIR;
const fs::path kMaps = KYREL_MAP_DIR;

// The cast to unsigned char is needed because toupper is undefined for negative values, which
// accented letters have where char is signed.
std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Finds a CD path ("BMP\CABINAL.BMP") without regard to case, as the front-end does on a CD.
std::optional<fs::path> find(const fs::path& root, const std::string& cdPath) {
    // Walks down one path component at a time, replacing each with the spelling found on disk. An
    // empty path gives back the root itself.
    fs::path at = root;
    std::stringstream parts(cdPath);
    std::string part;
    while (std::getline(parts, part, '\\')) {
        // Skips the empty parts that a leading or doubled backslash leaves.
        if (part.empty()) continue;
        // Listing something that is not a folder would throw, so a path that runs through a file
        // counts as not found.
        if (!fs::is_directory(at)) return std::nullopt;
        std::optional<fs::path> next;
        // The loop does not stop at a match: if two names differ only in case, the one listed last
        // wins.
        for (const auto& entry : fs::directory_iterator(at))
            if (upper(entry.path().filename().string()) == upper(part)) next = entry.path();
        if (!next) return std::nullopt;
        at = *next;
    }
    return at;
}

// Looks a file up on the CD for a test that cannot do without it. A miss is recorded as a failure,
// but the test runs on with a path meant not to exist, so the readers below must cope with that.
fs::path need(const std::string& cdPath) {
    const auto p = find(kCd, cdPath);
    if (!p) ADD_FAILURE() << cdPath << " is not on the CD";
    return p.value_or(kCd / "missing");
}

// Reads a little-endian number of up to four bytes, starting from the highest: 28 00 00 00 gives
// 0x28, which is 40. A read past the end throws through at() instead of returning rubbish.
std::uint32_t le(const std::string& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<std::uint8_t>(b.at(at + i));
    return v;
}

// --- Windows bitmaps ---------------------------------------------------------------------

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

// The picture as the screens see it: read by the platform's own BMP reader.
struct Bitmap {
    BmpPicture picture;

    int width() const { return picture.width; }
    int height() const { return picture.height; }
    // Pixels lie row by row with red in bits 16 to 23, so 0x00FF00 becomes {0, 255, 0}. Only the
    // whole index is checked: an x beyond the width reads from the next row.
    Rgb at(int x, int y) const {
        const std::uint32_t p = picture.pixels.at(static_cast<std::size_t>(y) * picture.width + x);
        return {static_cast<int>(p >> 16 & 0xFF), static_cast<int>(p >> 8 & 0xFF),
                static_cast<int>(p & 0xFF)};
    }
};

// An unreadable file is recorded as a failure and yields an empty Bitmap, so the caller's own
// checks still run.
Bitmap readBmp(const fs::path& path) {
    const std::string b = ReadHostFile(path);
    std::string error;
    auto picture = ReadBmp(reinterpret_cast<const std::uint8_t*>(b.data()), b.size(), error);
    if (!picture) {
        ADD_FAILURE() << path << " does not read as a bitmap: " << error;
        return {};
    }
    return {std::move(*picture)};
}

// What the generator writes into a bitmap's headers, from the file's bytes: the platform
// reads more layouts than these, but the CD keeps to the one its pictures always had.
struct BmpLayout {
    std::uint32_t infoSize = 0;
    int bits = 0;
    bool bottomUp = false;
    std::uint32_t compression = 0;
    bool rowsPadded = false; // every row padded to four bytes, and nothing after the rows
};

// Decodes the header fields straight from their byte offsets, without the platform's reader, which
// would hide how the file was laid out.
BmpLayout readLayout(const fs::path& path) {
    const std::string b = ReadHostFile(path);
    BmpLayout layout;
    // 54 bytes are the 14-byte file header plus the 40-byte info header; with that many present,
    // the fixed offsets below are all in range.
    if (b.size() < 54 || b.substr(0, 2) != "BM") {
        ADD_FAILURE() << path << " is not a bitmap";
        return layout;
    }
    layout.infoSize = le(b, 14, 4);
    const auto width = static_cast<std::size_t>(le(b, 18, 4));
    // The height is signed: a positive one means the bottom row is stored first, a negative one
    // the top row.
    const auto h = static_cast<std::int32_t>(le(b, 22, 4));
    layout.bottomUp = h > 0;
    layout.bits = static_cast<int>(le(b, 28, 2));
    layout.compression = le(b, 30, 4);
    // Rounds a row up to whole 32-bit words. LOGO.BMP has 180 pixels of 4 bits, 720 bits or 90
    // bytes; (720 + 31) / 32 is 23 words, so each row takes 92 bytes.
    const std::size_t row = ((width * layout.bits + 31) / 32) * 4;
    // Offset 10 holds where the pixels start. Start plus rows must equal the file size exactly, so
    // both missing padding and trailing bytes show up.
    layout.rowsPadded = b.size() == le(b, 10, 4) + row * std::abs(h);
    return layout;
}

// --- Image maps: the regions' bounding boxes, read by the screens' own region list -------

struct Box {
    std::string name;
    TRect bounds; // right and bottom exclusive
    bool contains(int x, int y) const { return bounds.Contains(x, y); }
};

// Reduces each region to its bounding box and keeps the map's order. A region that is not a
// rectangle covers less than its box, so tests using these boxes are a little lenient at the
// edges.
std::vector<Box> readMap(const fs::path& path) {
    TStringList lines;
    lines.SetText(ReadHostFile(path));
    THSRgnList list;
    list.LoadFromStrings(lines);
    std::vector<Box> boxes;
    for (int i = 0; i < list.Count(); ++i)
        boxes.push_back({list.Items(i).Name, list.Items(i).Rgn->Bounds()});
    return boxes;
}

// --- GIF -------------------------------------------------------------------------------

struct Gif {
    // A tableSize of 0 means the file has no global colour table. After a full read, controls
    // holds one entry per frame, in frame order.
    int width = 0, height = 0, tableSize = 0, frames = 0;
    std::vector<GraphicsControlBlock> controls;
};

// Both kinds of failure are recorded and return a Gif with zero sizes and no controls, which the
// caller's comparisons then reject as well.
Gif readGif(const fs::path& path) {
    Gif gif;
    int error = 0;
    GifFileType* file = DGifOpenFileName(path.c_str(), &error);
    if (!file) {
        ADD_FAILURE() << path << " does not open as a GIF";
        return gif;
    }
    // DGifSlurp decodes all the frames, so a file cut off in the middle fails here even though its
    // header opened well.
    if (DGifSlurp(file) == GIF_OK) {
        gif.width = file->SWidth;
        gif.height = file->SHeight;
        gif.tableSize = file->SColorMap ? file->SColorMap->ColorCount : 0;
        gif.frames = file->ImageCount;
        for (int i = 0; i < file->ImageCount; ++i) {
            GraphicsControlBlock gcb{};
            // The result is ignored on purpose: a frame without a control block is left with no
            // delay and no transparent colour, and still gets its entry.
            DGifSavedExtensionToGCB(file, i, &gcb);
            gif.controls.push_back(gcb);
        }
    } else {
        ADD_FAILURE() << path << " is not a whole GIF";
    }
    // Reached after a good and a bad read alike, since the opened file has to be released in both
    // cases.
    DGifCloseFile(file, &error);
    return gif;
}

// --- Catalogs --------------------------------------------------------------------------

struct Entry {
    // A target of "*" marks a heading, which names no file.
    std::string title, target;
};

// Turns each line that is not blank into an entry: "Title=PAGE.HTM" gives title "Title" and target
// "PAGE.HTM", while a line without an equals sign becomes a heading.
std::vector<Entry> readCatalog(const fs::path& path) {
    std::vector<Entry> entries;
    std::string text = ReadHostFile(path);
    std::string line;
    std::istringstream lines(text);
    while (std::getline(lines, line)) {
        // getline removes only the line feed, so the carriage return of a DOS line ending would
        // otherwise stay on the target and no file would match.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Spaces and control characters count as blank. all_of is true for an empty range, so
        // empty lines are skipped too.
        if (std::all_of(line.begin(), line.end(),
                        [](char c) { return static_cast<unsigned char>(c) <= 32; }))
            continue;
        // Splits at the first equals sign, so a target may contain more of them but a title may
        // not.
        const auto eq = line.find('=');
        entries.push_back(eq == std::string::npos ? Entry{line, "*"}
                                                  : Entry{line.substr(0, eq), line.substr(eq + 1)});
    }
    return entries;
}

// Relative luminance as WCAG defines it: each channel is made linear, then weighted by how bright
// it looks. The weights add up to 1, so black gives 0 and white 1.
double luminance(Rgb c) {
    auto lin = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

// The WCAG contrast ratio, the same whichever colour comes first. It runs from 1 for equal
// luminance to 1.05 / 0.05 = 21 for black on white.
double contrast(Rgb a, Rgb b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

// ---------------------------------------------------------------------------------------

struct PictureCase {
    const char* name;
    int width, height, bits;
};

// googletest finds this by argument-dependent lookup, so it must stay in the type's own namespace.
// Without it, a failing case would be printed as raw bytes.
void PrintTo(const PictureCase& c, std::ostream* os) {
    *os << c.name;
}

class ScreenPicture : public testing::TestWithParam<PictureCase> {};

// Reads each picture twice: through the platform's reader for size and palette, and from its raw
// bytes for the layout that reader does not report.
TEST_P(ScreenPicture, HasItsSizeAndDepth) {
    const PictureCase& c = GetParam();
    const fs::path path = need(std::string("BMP\\") + c.name);
    const Bitmap bmp = readBmp(path);
    EXPECT_EQ(bmp.width(), c.width);
    EXPECT_EQ(bmp.height(), c.height);
    // A depth of 8 bits allows up to 256 colours and 4 bits up to 16; a shorter palette is fine.
    EXPECT_LE(bmp.picture.palette.size(), std::size_t{1} << c.bits);
    const BmpLayout layout = readLayout(path);
    EXPECT_EQ(layout.infoSize, 40u) << "BITMAPINFOHEADER";
    EXPECT_EQ(layout.bits, c.bits);
    EXPECT_TRUE(layout.bottomUp);
    EXPECT_EQ(layout.compression, 0u);
    EXPECT_TRUE(layout.rowsPadded) << "rows padded to four bytes";
}

// The last argument names each case by the file's stem, because googletest does not accept a dot
// in a test name.
INSTANTIATE_TEST_SUITE_P(
    DemoCd, ScreenPicture,
    testing::Values(PictureCase{"MARCO.BMP", 640, 480, 8}, PictureCase{"MARCO2.BMP", 800, 600, 8},
                    PictureCase{"NEGRO.BMP", 640, 480, 8}, PictureCase{"CABINAL.BMP", 640, 480, 8},
                    PictureCase{"CABINAH.BMP", 640, 480, 8}, PictureCase{"MENUL.BMP", 640, 480, 8},
                    PictureCase{"MENUH.BMP", 640, 480, 8}, PictureCase{"VISORL.BMP", 800, 600, 8},
                    PictureCase{"VISORH.BMP", 800, 600, 8}, PictureCase{"SALIRL.BMP", 296, 234, 8},
                    PictureCase{"SALIRH.BMP", 296, 234, 8}, PictureCase{"FLECHA.BMP", 14, 14, 8},
                    PictureCase{"LOGO.BMP", 180, 44, 4}),
    [](const auto& info) { return fs::path(info.param.name).stem().string(); });

// One image map with the two pictures drawn for it. A region left out of shownLit may still differ
// between them, but need not.
struct HighlightCase {
    const char* map;
    const char* normal;
    const char* lit;
    std::vector<std::string> shownLit; // regions the screen ever draws from the lit picture
};

void PrintTo(const HighlightCase& c, std::ostream* os) {
    *os << c.map;
}

class Highlight : public testing::TestWithParam<HighlightCase> {};

// Compares the two pictures pixel by pixel and credits each difference to the boxes around it. No
// difference may fall outside them all, and each region in shownLit must have enough of its own.
TEST_P(Highlight, DiffersOnlyInsideTheRegionsAndLightsEachControl) {
    const HighlightCase& c = GetParam();
    const auto boxes = readMap(kMaps / c.map);
    // With no boxes, each changed pixel would count as outside, so an unread map stops the test
    // here with a clearer message.
    ASSERT_FALSE(boxes.empty());
    const Bitmap normal = readBmp(need(std::string("BMP\\") + c.normal));
    const Bitmap lit = readBmp(need(std::string("BMP\\") + c.lit));
    // The loops below use the normal picture's size to index both, so a mismatch has to end the
    // test first.
    ASSERT_EQ(normal.width(), lit.width());
    ASSERT_EQ(normal.height(), lit.height());
    std::map<std::string, int> changed;
    int outside = 0;
    for (int y = 0; y < normal.height(); ++y)
        for (int x = 0; x < normal.width(); ++x) {
            if (normal.at(x, y) == lit.at(x, y)) continue;
            bool inBox = false;
            // The search goes on after a hit, so a pixel where boxes overlap counts for each of
            // them.
            for (const Box& b : boxes)
                if (b.contains(x, y)) {
                    inBox = true;
                    ++changed[b.name];
                }
            if (!inBox) ++outside;
        }
    EXPECT_EQ(outside, 0) << "pixels that change outside every region's box";
    for (const std::string& name : c.shownLit) {
        // Tells a name missing from the map apart from a region that is there but does not change.
        EXPECT_TRUE(
            std::any_of(boxes.begin(), boxes.end(), [&](const Box& b) { return b.name == name; }))
            << name << " is not in " << c.map;
        // Needs at least 21 changed pixels, so a few stray ones do not pass for a lit control. A
        // name that was never counted reads as 0 here and fails.
        EXPECT_GT(changed[name], 20) << name << " does not light up";
    }
}

INSTANTIATE_TEST_SUITE_P(
    DemoCd, Highlight,
    testing::Values(HighlightCase{"kymain.map",
                                  "CABINAL.BMP",
                                  "CABINAH.BMP",
                                  {"PALANCA", "EMANGA", "WEBS", "TOCALA",  "ART", "OJO", "JAPONES",
                                   "EMAIL",   "UP",     "DOWN", "MONITOR", "G1",  "G2",  "G3",
                                   "G4",      "G5",     "G6",   "G7",      "G8",  "G9",  "G10",
                                   "G11",     "G12",    "G13",  "G14",     "G15"}},
                    HighlightCase{"kymenu.map",
                                  "MENUL.BMP",
                                  "MENUH.BMP",
                                  {"PALANCA", "EMAIL", "UP",  "DOWN", "CRUZ", "MONITOR", "G1",
                                   "G2",      "G3",    "G4",  "G5",   "G6",   "G7",      "G8",
                                   "G9",      "G10",   "G11", "G12",  "G13",  "G14",     "G15"}},
                    HighlightCase{
                        "kyvisor.map", "VISORL.BMP", "VISORH.BMP", {"UP", "DOWN", "KYREL", "CRUZ"}},
                    HighlightCase{"kysalir.map", "SALIRL.BMP", "SALIRH.BMP", {"BOCA", "SI", "NO"}}),
    [](const auto& info) { return fs::path(info.param.map).stem().string(); });

// The clock's rectangle must be pure black in the normal and the lit pictures alike, so lighting a
// control cannot change what lies behind it.
TEST(DemoCd, ClockWindowIsBlackOnTheCabinAndMenuPictures) {
    for (const char* name : {"CABINAL.BMP", "CABINAH.BMP", "MENUL.BMP", "MENUH.BMP"}) {
        const Bitmap bmp = readBmp(need(std::string("BMP\\") + name));
        int lit = 0;
        // Covers rows 343 to 371 and columns 162 to 230, 69 x 29 pixels. Each pixel that is not
        // black adds one to the count.
        for (int y = 343; y < 343 + 29; ++y)
            for (int x = 162; x < 162 + 69; ++x) lit += !(bmp.at(x, y) == Rgb{0, 0, 0});
        EXPECT_EQ(lit, 0) << name;
    }
}

// Looks for the worst background pixel in the list area, since text can land on any of them and an
// average would hide a bright spot.
TEST(DemoCd, MenuListAreaKeepsWhiteAndLimeTextReadable) {
    const Rgb white{255, 255, 255}, lime{0, 255, 0};
    const Bitmap flecha = readBmp(need("BMP\\FLECHA.BMP"));
    for (const char* name : {"MENUL.BMP", "MENUH.BMP"}) {
        const Bitmap bmp = readBmp(need(std::string("BMP\\") + name));
        // Starts above 21, the highest ratio possible, so the first pixel always replaces it.
        double worst = 100;
        // Covers rows 108 to 301 and columns 168 to 472, the 305 x 194 pixel list area.
        for (int y = 108; y < 108 + 194; ++y)
            for (int x = 168; x < 168 + 305; ++x)
                worst =
                    std::min({worst, contrast(bmp.at(x, y), white), contrast(bmp.at(x, y), lime)});
        // 4.5 is the WCAG AA minimum for text of normal size.
        EXPECT_GE(worst, 4.5) << name;
        // The list draws the bullet as an opaque picture, so its ground must be the list's.
        EXPECT_EQ(flecha.at(0, 0), bmp.at(168, 108)) << name;
        // The opposite corner of the 14 x 14 bullet when it sits at the list's top left: 168 + 13
        // = 181 and 108 + 13 = 121. Checking both corners also catches a ground that is not one
        // flat colour.
        EXPECT_EQ(flecha.at(13, 13), bmp.at(181, 121)) << name;
    }
}

// The delay is in hundredths of a second, and a negative one means it is not checked. transparent
// is a palette index, or NO_TRANSPARENT_COLOR for an opaque picture.
struct AnimationCase {
    const char* name;
    int width, height, frames, delay, transparent;
};

void PrintTo(const AnimationCase& c, std::ostream* os) {
    *os << c.name;
}

class Animation : public testing::TestWithParam<AnimationCase> {};

// Checks the size, frame count and global palette of the whole file, then the timing and
// transparency of each frame.
TEST_P(Animation, HasItsSizeAndFrames) {
    const AnimationCase& c = GetParam();
    const Gif gif = readGif(need(std::string("BMP\\") + c.name));
    EXPECT_EQ(gif.width, c.width);
    EXPECT_EQ(gif.height, c.height);
    EXPECT_EQ(gif.frames, c.frames);
    EXPECT_EQ(gif.tableSize, 256);
    // Must stop the test on a mismatch: with an empty list the loop below would check nothing and
    // pass.
    ASSERT_EQ(gif.controls.size(), static_cast<std::size_t>(c.frames));
    for (const GraphicsControlBlock& gcb : gif.controls) {
        if (c.delay >= 0) {
            EXPECT_EQ(gcb.DelayTime, c.delay);
        }
        EXPECT_EQ(gcb.TransparentColor, c.transparent);
    }
}

// BOLA.GIF holds each of its 4 frames for 10 hundredths, 0.4 seconds a round, with palette entry 0
// transparent. TEMAS.GIF is opaque and its delay is left open.
INSTANTIATE_TEST_SUITE_P(
    DemoCd, Animation,
    testing::Values(AnimationCase{"BOLA.GIF", 40, 40, 4, 10, 0},
                    AnimationCase{"TEMAS.GIF", 77, 51, 5, -1, NO_TRANSPARENT_COLOR}),
    [](const auto& info) { return fs::path(info.param.name).stem().string(); });

struct SoundCase {
    const char* name;
    double minSeconds, maxSeconds;
};

void PrintTo(const SoundCase& c, std::ostream* os) {
    *os << c.name;
}

class Sound : public testing::TestWithParam<SoundCase> {};

// Reads the header at fixed offsets, which holds only for the plain 44-byte form: a 16-byte format
// chunk followed at once by the data chunk. An extra chunk between them fails the "data" check.
TEST_P(Sound, IsPcmAt22050Hz) {
    const SoundCase& c = GetParam();
    const std::string b = ReadHostFile(need(std::string("SND\\") + c.name));
    // The checks below read up to byte 43, so a shorter file ends the test here instead of
    // throwing.
    ASSERT_GE(b.size(), 44u);
    EXPECT_EQ(b.substr(0, 4), "RIFF");
    // Spans two neighbouring fields, the form type "WAVE" and the chunk name "fmt " with its
    // trailing space.
    EXPECT_EQ(b.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(le(b, 20, 2), 1u) << "PCM";
    const std::uint32_t channels = le(b, 22, 2), rate = le(b, 24, 4), bits = le(b, 34, 2);
    EXPECT_EQ(rate, 22050u);
    EXPECT_EQ(b.substr(36, 4), "data");
    // Data bytes divided by bytes per second. At 22050 Hz, mono and 8 bits that is 22050 a second,
    // so 11025 data bytes last half a second; 16 bits would halve it.
    const double seconds = le(b, 40, 4) / static_cast<double>(rate * channels * bits / 8);
    EXPECT_GE(seconds, c.minSeconds);
    EXPECT_LE(seconds, c.maxSeconds);
    // The data must run exactly to the end of the file, which catches both a cut-off sound and
    // bytes left after it.
    EXPECT_EQ(b.size(), 44 + le(b, 40, 4));
}

INSTANTIATE_TEST_SUITE_P(
    DemoCd, Sound,
    testing::Values(SoundCase{"PALANCA.WAV", 0.2, 1.0}, SoundCase{"BOTON.WAV", 0.03, 0.3},
                    SoundCase{"LETRAS.WAV", 0.1, 0.6}, SoundCase{"FALLO.WAV", 0.2, 1.0},
                    SoundCase{"MATANE.WAV", 1.5, 3.0}),
    [](const auto& info) { return fs::path(info.param.name).stem().string(); });

// Opens the movie with FFmpeg and checks its codecs, sample rate and length without decoding it to
// the end.
TEST(DemoCd, MovieIsCinepakWithPcmSound) {
    const fs::path movie = need("EMANGA\\VIDEO\\TOBIBAIL.AVI");
    AVFormatContext* ctx = nullptr;
    ASSERT_EQ(avformat_open_input(&ctx, movie.c_str(), nullptr, nullptr), 0);
    // Reads far enough into the file to fill in the stream details and the duration used below.
    ASSERT_GE(avformat_find_stream_info(ctx, nullptr), 0);
    // A set, so several streams with the same codec count once and the order of the streams does
    // not matter.
    std::set<AVCodecID> codecs;
    for (unsigned i = 0; i < ctx->nb_streams; ++i) {
        const AVCodecParameters* par = ctx->streams[i]->codecpar;
        codecs.insert(par->codec_id);
        if (par->codec_type == AVMEDIA_TYPE_AUDIO) {
            EXPECT_EQ(par->sample_rate, 22050);
        }
    }
    // Equality rather than a search: a missing codec fails, and so does any further one.
    EXPECT_EQ(codecs, (std::set<AVCodecID>{AV_CODEC_ID_CINEPAK, AV_CODEC_ID_PCM_S16LE}));
    // The duration is counted in units of 1 / AV_TIME_BASE, a millionth of a second, so 7500000
    // gives 7.5 seconds.
    const double seconds = static_cast<double>(ctx->duration) / AV_TIME_BASE;
    EXPECT_GE(seconds, 5.0);
    EXPECT_LE(seconds, 10.0);
    avformat_close_input(&ctx);
}

// A catalog lies inside dir and its targets are relative to dir. targetsAreFolders tells whether
// they must be folders or must be files.
struct SectionCase {
    const char* dir;
    const char* catalog;
    bool targetsAreFolders;
};

void PrintTo(const SectionCase& c, std::ostream* os) {
    *os << c.dir;
}

class Section : public testing::TestWithParam<SectionCase> {};

// Checks the catalog's bytes first, then its entries, and last that each target is on the CD and
// of the right kind.
TEST_P(Section, CatalogIsWindows1252AndItsTargetsExist) {
    const SectionCase& c = GetParam();
    const fs::path path = need(std::string(c.dir) + "\\" + c.catalog);
    const std::string bytes = ReadHostFile(path);
    // Windows-1252 assigns no character to these five values, and a zero byte has no place in
    // text.
    for (unsigned char b : bytes)
        EXPECT_TRUE(b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D && b != 0)
            << "byte " << int(b) << " is not Windows-1252 text";
    // UTF-8 writes most accented Latin letters as 0xC3 plus another byte, á being C3 A1. In
    // Windows-1252 the same byte is a capital A with tilde, so the catalogs cannot use that
    // letter.
    EXPECT_EQ(bytes.find("\xC3"), std::string::npos) << "UTF-8 where Windows-1252 belongs";
    const auto entries = readCatalog(path);
    EXPECT_GE(entries.size(), 5u);
    EXPECT_LE(entries.size(), 15u);
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [](const Entry& e) {
        return e.target == "*";
    })) << "no heading";
    for (const Entry& e : entries) {
        if (e.target == "*") continue;
        const auto target = find(kCd, std::string(c.dir) + "\\" + e.target);
        // Has to end the test on a miss, because the next line dereferences the result.
        ASSERT_TRUE(target) << e.title << " names " << e.target << ", which is not on the CD";
        EXPECT_EQ(fs::is_directory(*target), c.targetsAreFolders) << e.target;
    }
}

// ART is the one section whose entries open folders; the others name files.
INSTANTIATE_TEST_SUITE_P(DemoCd, Section,
                         testing::Values(SectionCase{"EMANGA", "EMANGA.INI", false},
                                         SectionCase{"WEBS", "WEBS.INI", false},
                                         SectionCase{"SAM", "SAM.INI", false},
                                         SectionCase{"ART", "ART.INI", true},
                                         SectionCase{"JAPONES", "JAPONES.INI", false}),
                         [](const auto& info) { return std::string(info.param.dir); });

// Takes the longest of the five catalogs, headings included, since they take up rows too. One long
// enough to scroll will do.
TEST(DemoCd, OneCatalogHoldsMoreTitlesThanTheListShows) {
    std::size_t most = 0;
    for (const char* cat : {"EMANGA\\EMANGA.INI", "WEBS\\WEBS.INI", "SAM\\SAM.INI", "ART\\ART.INI",
                            "JAPONES\\JAPONES.INI"})
        most = std::max(most, readCatalog(need(cat)).size());
    // 194 / 16 leaves 12 whole rows, so at least 13 entries are needed to overflow the list.
    EXPECT_GT(most, 12u); // 194 pixels of 16-pixel rows
}

// Gathers what occurs across all the art folders and checks at the end. Each trait has to turn up
// somewhere, not in each folder.
TEST(DemoCd, ArtFoldersCoverWhatTheViewerMeetsInAFolder) {
    bool oneFile = false, subfolderAndText = false, lowerCaseExt = false, jpeg = false;
    for (const Entry& e : readCatalog(need("ART\\ART.INI"))) {
        if (e.target == "*") continue;
        const auto dir = find(kCd, "ART\\" + e.target);
        ASSERT_TRUE(dir);
        // Counted afresh for each folder, because the two folder traits below are about what lies
        // together in one place.
        int files = 0;
        bool sub = false, text = false;
        for (const auto& entry : fs::directory_iterator(*dir)) {
            const std::string ext = entry.path().extension().string();
            if (entry.is_directory())
                sub = true;
            else
                ++files;
            text |= upper(ext) == ".TXT";
            jpeg |= upper(ext) == ".JPEG";
            // One lower-case letter is enough, so ".Jpg" counts. A name without an extension does
            // not.
            lowerCaseExt |= !ext.empty() && ext != upper(ext);
        }
        // files counts text files as well as pictures, so a folder with one picture and a note
        // does not qualify.
        oneFile |= files == 1 && !sub;
        // Both must be in the same folder; a subfolder in one and a text file in another are not
        // enough.
        subfolderAndText |= sub && text;
    }
    EXPECT_TRUE(oneFile) << "a folder holding exactly one picture";
    EXPECT_TRUE(subfolderAndText) << "a folder holding a subfolder and a text file";
    EXPECT_TRUE(lowerCaseExt) << "a picture with a lower-case extension";
    EXPECT_TRUE(jpeg) << "a .JPEG picture";
}

// Follows each SRC and HREF from its page's folder to a file, ignoring case as on a CD. Fragments
// and queries are not stripped, so a link such as "A.HTM#top" would count as missing.
TEST(DemoCd, PagesLinkOnlyToFilesOnTheCd) {
    // Captures what stands between double quotes, in either letter case. Links in single quotes or
    // without quotes are not seen.
    const std::regex link(R"re((?:SRC|HREF)="([^"]+)")re", std::regex::icase);
    int pages = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kCd)) {
        if (upper(entry.path().extension().string()) != ".HTM") continue;
        ++pages;
        const std::string html = ReadHostFile(entry.path());
        for (auto it = std::sregex_iterator(html.begin(), html.end(), link);
             it != std::sregex_iterator(); ++it) {
            std::string target = (*it)[1];
            // A colon appears in links with a scheme, such as http: or mailto:, and in drive
            // letters, all of which point away from the CD.
            ASSERT_EQ(target.find(':'), std::string::npos)
                << entry.path() << " leaves the CD: " << target;
            // Page links use forward slashes, while the loop below splits at backslashes.
            std::replace(target.begin(), target.end(), '/', '\\');
            fs::path at = entry.path().parent_path();
            std::stringstream parts(target);
            std::string part;
            bool found = true;
            while (found && std::getline(parts, part, '\\')) {
                // Has to be handled here: a directory listing never contains "..", so find would
                // not match it. From EMANGA\VIDEO, "../A.GIF" first steps up to EMANGA and then
                // looks for A.GIF.
                if (part == "..") {
                    at = at.parent_path();
                    continue;
                }
                const auto next = find(at, part);
                found = next.has_value();
                if (found) at = *next;
            }
            EXPECT_TRUE(found) << entry.path() << " links to missing " << (*it)[1];
        }
    }
    // Without a minimum, a CD with no pages would pass because the loop had nothing to check.
    EXPECT_GT(pages, 10);
}

// Runs the generator into two sibling folders and compares the trees, which catches times, random
// values or unstable ordering leaking into the output.
TEST(DemoCdGenerator, TwoRunsWriteTheSameBytes) {
    const TempFolder folder;
    const fs::path base = folder.Root();
    auto run = [&](const char* name) {
        // The offscreen platform lets the generator draw on a machine without a display. Single
        // quotes keep paths with spaces whole, though a path holding a single quote would break
        // the command.
        const std::string cmd = std::string("QT_QPA_PLATFORM=offscreen '") + KYREL_MKCD +
                                "' --maps '" + kMaps.string() + "' '" + (base / name).string() +
                                "' 2>/dev/null";
        return std::system(cmd.c_str());
    };
    ASSERT_EQ(run("a"), 0);
    ASSERT_EQ(run("b"), 0);
    // Keyed by the path relative to each run's folder, so the same file has the same key in both
    // maps.
    std::map<fs::path, std::string> a, b;
    for (const auto& e : fs::recursive_directory_iterator(base / "a"))
        if (e.is_regular_file()) a[fs::relative(e.path(), base / "a")] = ReadHostFile(e.path());
    for (const auto& e : fs::recursive_directory_iterator(base / "b"))
        if (e.is_regular_file()) b[fs::relative(e.path(), base / "b")] = ReadHostFile(e.path());
    // Two empty trees would be equal, so the run must first have written a good number of files.
    EXPECT_GT(a.size(), 50u);
    // Equal counts, together with each path of a being found in b below, prove that both runs
    // wrote the same set of files.
    ASSERT_EQ(a.size(), b.size());
    for (const auto& [path, bytes] : a) {
        ASSERT_TRUE(b.count(path)) << path;
        // Compared inside EXPECT_TRUE so that a difference prints the path, not the whole contents
        // of two binary files.
        EXPECT_TRUE(bytes == b[path]) << path << " differs between two runs";
    }
}
