#include "Graphics.h"

#include "BmpReader.h"
#include "DriveFile.h"
#include "Exceptions.h"
#include "KeptFonts.h"
#include "Pages.h"
#include "QtTypes.h"
#include "Region.h"
#include "SysUtils.h"
#include "WinPath.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>
#include <mutex>
#include <new>
#include <optional>
#include <utility>

namespace {

// qRgb sets alpha to 255, so colours written into pixels are opaque.
QRgb ToQRgb(TColor c) {
    c = ColorToRGB(c);
    return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}

TColor FromQRgb(QRgb p) {
    return RGB(qRed(p), qGreen(p), qBlue(p));
}

// An image over decoded pixels that it owns from now on, without copying them.
template <class Pixel>
QImage Adopt(std::vector<Pixel>&& pixels, int width, int height, std::size_t rowBytes,
             QImage::Format format) {
    // The vector moves to the heap because the image points into it. Qt runs the clean-up function
    // once the last image sharing those pixels is gone.
    auto* owned = new std::vector<Pixel>(std::move(pixels));
    return QImage(
        reinterpret_cast<uchar*>(owned->data()), width, height, qsizetype(rowBytes), format,
        [](void* p) { delete static_cast<std::vector<Pixel>*>(p); }, owned);
}

QColor ToQColor(TColor c) {
    return QColor(ToQRgb(c));
}

// Windows fonts the front-end names and the free faces that stand in for them, in the
// order tried. Debian's fonts-comic-neue brings the same alias to fontconfig; ours keeps
// the list and the drawing right where that alias is missing.
struct FontAlias {
    const char* windowsName;
    std::vector<const char*> substitutes;
};
// Read in two places: RegisterFonts makes the names draw, ScreenFonts makes them appear in the
// list.
const FontAlias kFontAliases[] = {{"Comic Sans MS", {"Comic Neue"}}};

// Where the desktop's Windows fonts package puts its fonts.
const std::vector<std::string>& WindowsFontFolders() {
    static const std::vector<std::string> folders = {
        "/usr/share/fonts/truetype/wine", "/usr/share/fonts/wine", "/usr/share/wine/fonts"};
    return folders;
}

// fontconfig's reading of its configuration, when it was started before the GUI application.
std::shared_future<void>& ConfigurationRead() {
    static std::shared_future<void> read;
    return read;
}

// The font files the front-end names ("MS Sans Serif" from the desktop's Windows fonts)
// loaded and the desktop's fonts read, once: the slow part of the fonts, and the part that
// may run on another thread. A second caller waits for the first to end.
void ReadFonts() {
    static std::once_flag once;
    std::call_once(once, [] {
        // The toolkit would read the configuration itself otherwise, a second time.
        if (ConfigurationRead().valid()) ConfigurationRead().wait();
        // The desktop's Windows fonts package brings the bitmap "MS Sans Serif".
        for (const std::string& dir : WindowsFontFolders()) {
            std::error_code ec;
            if (!std::filesystem::is_directory(dir, ec)) continue;
            for (auto& entry : std::filesystem::directory_iterator(dir, ec)) {
                auto name = entry.path().filename().string();
                std::string lower;
                for (char c : name) lower += char(std::tolower(static_cast<unsigned char>(c)));
                if (lower.find("sserif") != std::string::npos ||
                    lower.find("sans") != std::string::npos)
                    QFontDatabase::addApplicationFont(
                        QString::fromStdString(entry.path().string()));
            }
        }
        QFontDatabase::families();
    });
}

// Makes the fonts ready before the first is used: read (or their reading begun ahead
// waited for), and the Windows names that stand for an installed substitute ("Comic Sans
// MS" for Comic Neue) made to draw in it. Safe to call more than once.
void RegisterFonts() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (!QGuiApplication::instance()) return;
        ReadFonts();
        for (const FontAlias& alias : kFontAliases) {
            const QString name = QString::fromUtf8(alias.windowsName);
            // A font really installed under the Windows name wins over the substitutes.
            if (QFontDatabase::hasFamily(name)) continue;
            for (const char* substitute : alias.substitutes)
                QFont::insertSubstitution(name, QString::fromUtf8(substitute));
        }
    });
}

QFont ToQFont(const TFont& f) {
    // Must come before the QFont is used, or the name could resolve without the loaded files and
    // substitutions.
    RegisterFonts();
    QFont font(ToQString(f.Name));
    // A negative height is the character height (the em); a positive one the cell height,
    // of which the em is about 80 percent in the fonts the front-end uses.
    int px = f.Height < 0 ? -f.Height : std::max(1, f.Height * 4 / 5);
    // Qt refuses a pixel size of zero, so a Height of 0 ends as 1.
    font.setPixelSize(std::max(1, px));
    font.setBold(f.Style & fsBold);
    font.setItalic(f.Style & fsItalic);
    font.setUnderline(f.Style & fsUnderline);
    font.setStrikeOut(f.Style & fsStrikeOut);
    // Without smoothing, glyph pixels take the plain text colour and do not blend with the
    // background.
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

} // namespace

// ---------------------------------------------------------------- TFont

int TFont::Size() const {
    // Points and pixels convert at 96 dots an inch, rounded. Height -13 gives (13 * 72 + 48) / 96
    // = 10, and SetSize(10) gives (960 + 36) / 72 = 13, so the pair agrees.
    return Height < 0 ? (-Height * 72 + 48) / 96 : Height;
}
void TFont::SetSize(int points) {
    Height = -((points * 96 + 36) / 72);
}

// ---------------------------------------------------------------- TBitmap

TBitmap::TBitmap() : image_(std::make_unique<QImage>()) {}
TBitmap::TBitmap(int width, int height) : TBitmap() {
    SetSize(width, height);
}
TBitmap::TBitmap(const TBitmap& other)
    : image_(std::make_unique<QImage>(*other.image_)), palette_(other.palette_), rows_(other.rows_),
      runs_(other.runs_) {}
TBitmap& TBitmap::operator=(const TBitmap& other) {
    if (this != &other) {
        *image_ = *other.image_;
        blackSinceReset_ = mapWhenDrawn_ = false;
        palette_ = other.palette_;
        rows_ = other.rows_;
        runs_ = other.runs_;
        kept_.reset();
    }
    return *this;
}
TBitmap::~TBitmap() = default;

// The file of a picture whose rows are read when first needed, and the picture once they are.
struct TBitmap::TRowsInFile {
    std::unique_ptr<IDriveFile> file;
    BmpHeader header;
    std::optional<QImage> image;
};

int TBitmap::Width() const {
    return rows_ ? rows_->header.width : image_->width();
}
int TBitmap::Height() const {
    return rows_ ? rows_->header.height : image_->height();
}

void TBitmap::SetSize(int width, int height) {
    TakeRows();
    blackSinceReset_ = mapWhenDrawn_ = false;
    width = std::max(0, width);
    height = std::max(0, height);
    if (width == Width() && height == Height()) return;
    if (width == 0 || height == 0) {
        *image_ = QImage();
        palette_.clear();
        return;
    }
    QImage grown(width, height, QImage::Format_RGB32);
    grown.fill(Qt::white);
    if (!image_->isNull()) {
        QPainter p(&grown);
        p.drawImage(0, 0, *image_);
    }
    *image_ = std::move(grown);
}

void TBitmap::Reset(int width, int height) {
    rows_.reset();
    width = std::max(0, width);
    height = std::max(0, height);
    palette_.clear();
    if (width == 0 || height == 0) {
        *image_ = QImage();
        return;
    }
    // Zeroed memory is black in this format, and the system hands large zeroed blocks out
    // untouched.
    void* pixels = std::calloc(std::size_t(width) * std::size_t(height), 4);
    if (!pixels) throw std::bad_alloc();
    *image_ = QImage(static_cast<uchar*>(pixels), width, height, qsizetype(width) * 4,
                     QImage::Format_RGB32, std::free, pixels);
    blackSinceReset_ = true;
    mapWhenDrawn_ = false;
}

void TBitmap::MapPages() {
    TakeRows();
    mapWhenDrawn_ = !image_->isNull();
}

bool TBitmap::ShareWhole(const TBitmap& picture) {
    if (!blackSinceReset_ || Empty() || picture.Width() != Width() ||
        picture.Height() != Height())
        return false;
    const QImage& pixels = picture.Image();
    if (pixels.format() != QImage::Format_Indexed8) return false;
    *image_ = pixels;
    blackSinceReset_ = mapWhenDrawn_ = false;
    return true;
}

void TBitmap::LoadFromFile(const AnsiString& fileName) {
    std::unique_ptr<IDriveFile> file = OpenFileToRead(fileName);
    if (!LoadRowsLater(file)) LoadFromBytes(ReadFileBytes(*file, fileName));
}

namespace {

// Up to N bytes of File from Offset, as many as it has: the count, or -1 on a read error.
long long ReadUpTo(IDriveFile& file, std::uint64_t offset, std::uint8_t* out, std::size_t n) {
    std::size_t got = 0;
    while (got < n) {
        const long long r = file.Read(offset + got, out + got, n - got);
        if (r < 0) return -1;
        if (r == 0) break;
        got += std::size_t(r);
    }
    return static_cast<long long>(got);
}

// The rows of a picture whose header was taken at its load, read from its file now. When they
// are not all there any more (the file was cut meanwhile), the picture is what the whole file
// gives now, or none; nothing is raised, since the load that could have said so is past.
QImage ReadRows(IDriveFile& file, const BmpHeader& header) {
    const std::size_t rowBytes = IndexRowBytes(header.width);
    const std::size_t bytes = rowBytes * std::size_t(header.height);
    std::vector<std::uint8_t> indices;
    AssignMapped(indices, bytes, std::uint8_t{0});
    if (ReadUpTo(file, header.offBits, indices.data(), bytes) != static_cast<long long>(bytes)) {
        TBitmap now;
        try {
            now.LoadFromBytes(ReadFileBytes(file, AnsiString()));
        } catch (const Exception&) { // unreadable now (EFOpenError), or no picture any more
        }
        return std::as_const(now).Image();
    }
    // The file holds the bottom row first, unless it says otherwise. Rows trade places whole,
    // through a room of one row: byte by byte, this took longer than reading them.
    if (!header.topDown) {
        std::vector<std::uint8_t> room(rowBytes);
        for (int y = 0; y < header.height / 2; ++y) {
            std::uint8_t* top = indices.data() + rowBytes * std::size_t(y);
            std::uint8_t* bottom = indices.data() + rowBytes * std::size_t(header.height - 1 - y);
            std::memcpy(room.data(), top, rowBytes);
            std::memcpy(top, bottom, rowBytes);
            std::memcpy(bottom, room.data(), rowBytes);
        }
    }
    QImage image =
        Adopt(std::move(indices), header.width, header.height, rowBytes, QImage::Format_Indexed8);
    QList<QRgb> table;
    table.reserve(qsizetype(header.palette.size()));
    for (TColor c : header.palette) table.append(ToQRgb(c));
    image.setColorTable(table);
    return image;
}

} // namespace

bool TBitmap::LoadRowsLater(std::unique_ptr<IDriveFile>& file) {
    // The header and colour table, and the rest read through once: a file that cannot be
    // read, or is no picture, fails here as it would read whole. Anything else than an
    // uncompressed 8-bit picture with all of its rows, and any trouble, is left to the
    // whole read, which then says what it says of it.
    std::uint8_t head[4096];
    const long long have = ReadUpTo(*file, 0, head, sizeof head);
    // A file that fits in the header's room is small enough to read whole at once.
    if (have < 0 || std::size_t(have) < sizeof head) return false;
    if (BmpHeaderExtent(head, std::size_t(have)) > std::size_t(have)) return false;
    const long long rest = file->ReadThrough(std::uint64_t(have));
    if (rest < 0) return false;
    const std::uint64_t size = std::uint64_t(have) + std::uint64_t(rest);
    std::string error;
    std::optional<BmpHeader> header = ReadBmpHeader(head, std::size_t(size), error);
    if (!header || header->bits != 8 || header->compression != 0 ||
        (size - header->offBits) / header->stride < std::uint64_t(header->height))
        return false;
    palette_ = header->palette;
    *image_ = QImage();
    blackSinceReset_ = mapWhenDrawn_ = false;
    rows_ = std::make_shared<TRowsInFile>(TRowsInFile{std::move(file), std::move(*header), {}});
    return true;
}

void TBitmap::TakeRows() const {
    if (!rows_) return;
    if (!rows_->image) {
        rows_->image = ReadRows(*rows_->file, rows_->header);
        rows_->file.reset();
    }
    *image_ = *rows_->image;
    rows_.reset();
}

void TBitmap::LoadFromBytes(const std::vector<std::uint8_t>& bytes) {
    std::string error;
    auto picture = ReadBmp(bytes.data(), bytes.size(), error, /*indexed=*/true);
    if (!picture) throw EInvalidGraphic("Bitmap image is not valid");
    rows_.reset();
    blackSinceReset_ = mapWhenDrawn_ = false;
    // The image takes the decoded pixels over rather than copying them: a screen's picture
    // is a megabyte or two, and every fresh page costs a fault. A palettised picture stays
    // one byte a pixel until something draws on it.
    if (!picture->indices.empty()) {
        *image_ = Adopt(std::move(picture->indices), picture->width, picture->height,
                        IndexRowBytes(picture->width), QImage::Format_Indexed8);
        QList<QRgb> table;
        table.reserve(qsizetype(picture->palette.size()));
        for (TColor c : picture->palette) table.append(ToQRgb(c));
        image_->setColorTable(table);
    } else {
        *image_ = Adopt(std::move(picture->pixels), picture->width, picture->height,
                        std::size_t(picture->width) * 4, QImage::Format_RGB32);
    }
    palette_ = std::move(picture->palette);
}

void TBitmap::Assign(const TBitmap* other) {
    // Assigning nothing empties the bitmap.
    if (!other) {
        Clear();
        return;
    }
    *this = *other;
}

struct TBitmap::OpaqueRuns {
    struct Run {
        int y, left, right;
    };
    // The toolkit's key of the pixels: it changes whenever they may have.
    std::int64_t key = 0;
    // Some pixel is neither opaque nor clear: there are no runs, and the picture is blended.
    bool blended = false;
    std::vector<Run> runs; // by row, then from the left
};

const TBitmap::OpaqueRuns* TBitmap::RunsToDraw() const {
    TakeRows();
    const QImage& image = *image_;
    if (image.format() != QImage::Format_ARGB32_Premultiplied &&
        image.format() != QImage::Format_ARGB32)
        return nullptr;
    const std::int64_t key = image.cacheKey();
    if (runs_ && runs_->key == key) return runs_->blended ? nullptr : runs_.get();
    // Finding the runs looks at every pixel, as one drawing does: worth it only for a picture
    // drawn again.
    if (std::exchange(lastDrawn_, key) != key) return nullptr;
    auto found = std::make_shared<OpaqueRuns>();
    found->key = key;
    for (int y = 0; y < image.height() && !found->blended; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width();) {
            const unsigned a = qAlpha(row[x]);
            if (a == 0) {
                ++x;
                continue;
            }
            if (a != 255) {
                found->blended = true;
                break;
            }
            const int left = x;
            while (x < image.width() && qAlpha(row[x]) == 255) ++x;
            found->runs.push_back({y, left, x});
        }
    }
    if (found->blended) found->runs.clear();
    runs_ = std::move(found);
    return runs_->blended ? nullptr : runs_.get();
}

struct TBitmap::KeptBoxes {
    std::int64_t key = 0;    // the toolkit's key of the pixels they were taken from
    std::vector<TRect> seen; // boxes copied from once, the latest last
    struct Box {
        TRect box;
        std::vector<std::uint32_t> pixels;
    };
    std::vector<Box> boxes; // the latest used last
};

const std::uint32_t* TBitmap::TrueColourBox(const TRect& box) const {
    // As large as a light or an animation's box; a larger copy is rarely made again.
    constexpr int kLargest = 128 * 128;
    // What a picture keeps at most, room for a screen's lights and an animation's box: the
    // boxes used longest ago make room for a new one.
    constexpr std::size_t kBudget = 64 * 1024;
    constexpr std::size_t kSeen = 32;
    if (box.Width() * box.Height() > kLargest) return nullptr;
    const QImage& image = *image_;
    const std::int64_t key = image.cacheKey();
    if (!kept_ || kept_->key != key) {
        kept_ = std::make_unique<KeptBoxes>();
        kept_->key = key;
    }
    std::vector<KeptBoxes::Box>& boxes = kept_->boxes;
    for (auto it = boxes.begin(); it != boxes.end(); ++it)
        if (it->box == box) {
            std::rotate(it, it + 1, boxes.end());
            return boxes.back().pixels.data();
        }
    std::vector<TRect>& seen = kept_->seen;
    if (auto it = std::find(seen.begin(), seen.end(), box); it != seen.end()) {
        seen.erase(it);
    } else {
        if (seen.size() == kSeen) seen.erase(seen.begin());
        seen.push_back(box);
        return nullptr;
    }
    KeptBoxes::Box kept{
        box, std::vector<std::uint32_t>(std::size_t(box.Width()) * std::size_t(box.Height()))};
    // An 8-bit picture's table has all 256 colours (BmpReader).
    const QList<QRgb> colours = image.colorTable();
    const QRgb* table = colours.constData();
    std::uint32_t* out = kept.pixels.data();
    for (int y = box.Top; y < box.Bottom; ++y) {
        const uchar* in = image.constScanLine(y) + box.Left;
        for (int x = 0; x < box.Width(); ++x) *out++ = table[in[x]];
    }
    boxes.push_back(std::move(kept));
    auto bytes = [&] {
        std::size_t sum = 0;
        for (const KeptBoxes::Box& b : boxes) sum += b.pixels.size() * 4;
        return sum;
    };
    while (bytes() > kBudget) boxes.erase(boxes.begin());
    return boxes.back().pixels.data();
}

bool TBitmap::SeeThrough() const {
    // Rows still in their file are an 8-bit picture's, which has no see-through pixels.
    return !rows_ && image_->hasAlphaChannel();
}

TColor TBitmap::Pixel(int x, int y) const {
    TakeRows();
    if (!image_->valid(x, y)) return clNone;
    return FromQRgb(image_->pixel(x, y));
}

TCanvas& TBitmap::Canvas() {
    // Made on first use, so bitmaps that are just loaded and copied carry no canvas.
    if (!canvas_) canvas_ = std::make_unique<TCanvas>(this);
    return *canvas_;
}

QImage& TBitmap::Image() {
    TakeRows();
    blackSinceReset_ = false;
    // Whoever may draw gets the pixels themselves.
    if (image_->format() == QImage::Format_Indexed8)
        *image_ = image_->convertToFormat(QImage::Format_RGB32);
    else if (mapWhenDrawn_)
        MapPagesNow(image_->bits(), std::size_t(image_->sizeInBytes()));
    mapWhenDrawn_ = false;
    return *image_;
}
const QImage& TBitmap::Image() const {
    TakeRows();
    return *image_;
}

// ---------------------------------------------------------------- TCanvas

namespace {

// The rows of a 32-bit picture being drawn on, taken once: the toolkit's row access checks
// whether the picture is shared at every row.
class Rows {
  public:
    explicit Rows(QImage& image)
        : first_(reinterpret_cast<QRgb*>(image.bits())), stride_(image.bytesPerLine() / 4) {}
    QRgb* operator[](int y) const { return first_ + y * stride_; }

  private:
    QRgb* first_;
    qsizetype stride_;
};

} // namespace

TCanvasTarget TCanvas::Target() {
    if (!bitmap_) return {};
    return {bitmap_, {0, 0}, TRect{0, 0, bitmap_->Width(), bitmap_->Height()}};
}

QImage* TCanvas::Pixels(const TCanvasTarget& t) {
    if (!t.bitmap || t.bitmap->Empty()) return nullptr;
    return &t.bitmap->Image();
}

TRect TCanvas::ClipRect() {
    const TCanvasTarget t = Target();
    if (!t.bitmap || t.bitmap->Empty()) return {};
    const TRect clip = IntersectRect(t.clip, TRect{0, 0, t.bitmap->Width(), t.bitmap->Height()});
    if (clip.IsEmpty()) return {};
    return TRect{clip.Left - t.origin.X, clip.Top - t.origin.Y, clip.Right - t.origin.X,
                 clip.Bottom - t.origin.Y};
}

void TCanvas::Changed(const TRect& r) {
    // r is in canvas coordinates. Drawing that was clipped away entirely arrives here empty and is
    // not reported.
    if (OnChange && !r.IsEmpty()) OnChange(r);
}

template <class Paint> void TCanvas::WithPainter(const TRect& bounds, Paint paint) {
    TCanvasTarget t = Target();
    QImage* image = Pixels(t);
    if (!image) return;
    QPainter p(image);
    p.setClipRect(ToQRect(t.clip));
    p.translate(t.origin.X, t.origin.Y);
    paint(p);
    p.end();
    TRect onImage{bounds.Left + t.origin.X, bounds.Top + t.origin.Y, bounds.Right + t.origin.X,
                  bounds.Bottom + t.origin.Y};
    TRect changed = IntersectRect(onImage, t.clip);
    Changed(TRect{changed.Left - t.origin.X, changed.Top - t.origin.Y, changed.Right - t.origin.X,
                  changed.Bottom - t.origin.Y});
}

TColor TCanvas::Pixel(int x, int y) {
    TCanvasTarget t = Target();
    if (!t.bitmap) return clNone;
    const QImage& image = std::as_const(*t.bitmap).Image();
    int ix = x + t.origin.X, iy = y + t.origin.Y;
    if (!t.clip.Contains(ix, iy) || !image.valid(ix, iy)) return clNone;
    return FromQRgb(image.pixel(ix, iy));
}

void TCanvas::SetPixel(int x, int y, TColor color) {
    TCanvasTarget t = Target();
    QImage* image = Pixels(t);
    if (!image) return;
    int ix = x + t.origin.X, iy = y + t.origin.Y;
    if (!t.clip.Contains(ix, iy) || !image->valid(ix, iy)) return;
    image->setPixel(ix, iy, ToQRgb(color));
    Changed(TRect{x, y, x + 1, y + 1});
}

void TCanvas::FillRect(const TRect& r) {
    if (r.IsEmpty()) return;
    TCanvasTarget t = Target();
    if (!t.bitmap || t.bitmap->Empty() || Brush.Style == bsClear) return;
    // Straight into the pixels: this is the hot path of the marquee and the lights.
    TRect on = IntersectRect(
        TRect{r.Left + t.origin.X, r.Top + t.origin.Y, r.Right + t.origin.X, r.Bottom + t.origin.Y},
        IntersectRect(t.clip, TRect{0, 0, t.bitmap->Width(), t.bitmap->Height()}));
    if (on.IsEmpty()) return;
    const QRgb rgb = ToQRgb(Brush.Color);
    const Rows rows(*Pixels(t));
    for (int y = on.Top; y < on.Bottom; ++y) std::fill(rows[y] + on.Left, rows[y] + on.Right, rgb);
    Changed(TRect{on.Left - t.origin.X, on.Top - t.origin.Y, on.Right - t.origin.X,
                  on.Bottom - t.origin.Y});
}

void TCanvas::FrameRect(const TRect& r) {
    if (r.IsEmpty()) return;
    // The frame is drawn with the brush, one pixel wide inside r. The style is forced to solid, or
    // a clear brush would make FillRect draw nothing.
    TBrush saved = Brush;
    Brush.Style = bsSolid;
    FillRect({r.Left, r.Top, r.Right, r.Top + 1});
    FillRect({r.Left, r.Bottom - 1, r.Right, r.Bottom});
    FillRect({r.Left, r.Top, r.Left + 1, r.Bottom});
    FillRect({r.Right - 1, r.Top, r.Right, r.Bottom});
    Brush = saved;
}

void TCanvas::Rectangle(int l, int t, int r, int b) {
    if (Brush.Style != bsClear) FillRect({l, t, r, b});
    if (Pen.Style == psClear) return;
    TBrush saved = Brush;
    Brush = {Pen.Color, bsSolid};
    // A wide pen becomes nested frames going inwards until none is left. A square of 5 with width
    // 4 gets frames of 5, 3 and 1, and a width of 0 still draws one.
    for (int k = 0; k < std::max(1, Pen.Width) && l + k < r - k && t + k < b - k; ++k)
        FrameRect({l + k, t + k, r - k, b - k});
    Brush = saved;
}

void TCanvas::Ellipse(int l, int t, int r, int b) {
    WithPainter(TRect{l, t, r, b}, [&](QPainter& p) {
        p.setPen(Pen.Style == psClear ? QPen(Qt::NoPen) : QPen(ToQColor(Pen.Color), Pen.Width));
        p.setBrush(Brush.Style == bsClear ? QBrush(Qt::NoBrush) : QBrush(ToQColor(Brush.Color)));
        // Qt's outline reaches one pixel beyond the rectangle given, so a one-pixel pen stays
        // inside r and b with the size reduced by one.
        p.drawEllipse(QRect(l, t, r - l - 1, b - t - 1));
    });
}

void TCanvas::LineTo(int x, int y) {
    // Widened by the pen on both sides, plus one for the end pixel, since either end may be the
    // smaller.
    TRect bounds{std::min(x, penPos_.X) - Pen.Width, std::min(y, penPos_.Y) - Pen.Width,
                 std::max(x, penPos_.X) + Pen.Width + 1, std::max(y, penPos_.Y) + Pen.Width + 1};
    TPoint from = penPos_;
    WithPainter(bounds, [&](QPainter& p) {
        if (Pen.Style == psClear) return;
        p.setPen(QPen(ToQColor(Pen.Color), Pen.Width));
        p.drawLine(from.X, from.Y, x, y);
    });
    // The position moves even when a clear pen drew nothing, so a following line starts from here.
    penPos_ = {x, y};
}

void TCanvas::Polygon(const std::vector<TPoint>& points) {
    if (points.empty()) return;
    QPolygon poly;
    TRect bounds{points[0].X, points[0].Y, points[0].X, points[0].Y};
    for (auto pt : points) {
        poly << QPoint(pt.X, pt.Y);
        bounds = UnionRect(bounds, TRect{pt.X, pt.Y, pt.X + 1, pt.Y + 1});
    }
    // The outline is centred on the edges and spills outside the points, so the reported area
    // grows by the pen width.
    bounds = {bounds.Left - Pen.Width, bounds.Top - Pen.Width, bounds.Right + Pen.Width,
              bounds.Bottom + Pen.Width};
    WithPainter(bounds, [&](QPainter& p) {
        p.setPen(Pen.Style == psClear ? QPen(Qt::NoPen) : QPen(ToQColor(Pen.Color), Pen.Width));
        p.setBrush(Brush.Style == bsClear ? QBrush(Qt::NoBrush) : QBrush(ToQColor(Brush.Color)));
        p.drawPolygon(poly);
    });
}

int TCanvas::TextWidth(const AnsiString& text) {
    // Uses the same font conversion as TextOut, so measured and drawn widths agree.
    return QFontMetrics(ToQFont(Font)).horizontalAdvance(ToQString(text));
}

int TCanvas::TextHeight(const AnsiString& text) {
    (void)text;
    // The height is the font's line height whatever the text, so an empty string has the same
    // height.
    return QFontMetrics(ToQFont(Font)).height();
}

void TCanvas::TextOut(int x, int y, const AnsiString& text) {
    QFont font = ToQFont(Font);
    QFontMetrics metrics(font);
    QString s = ToQString(text);
    TRect bounds{x, y, x + metrics.horizontalAdvance(s), y + metrics.height()};
    WithPainter(bounds, [&](QPainter& p) {
        if (Brush.Style != bsClear) p.fillRect(ToQRect(bounds), ToQColor(Brush.Color));
        p.setFont(font);
        p.setPen(ToQColor(Font.Color));
        // Qt places text by its baseline, while y here is the top of the line, so the ascent is
        // added.
        p.drawText(x, y + metrics.ascent(), s);
    });
    // Leaves the pen at the right end of the text, at the same top.
    penPos_ = {bounds.Right, y};
}

void TCanvas::TextRect(const TRect& r, int x, int y, const AnsiString& text) {
    QFont font = ToQFont(Font);
    QFontMetrics metrics(font);
    WithPainter(r, [&](QPainter& p) {
        // Intersecting keeps the target's own clip in force; replacing it would let text out of
        // the allowed area.
        p.setClipRect(ToQRect(r), Qt::IntersectClip);
        if (Brush.Style != bsClear) p.fillRect(ToQRect(r), ToQColor(Brush.Color));
        p.setFont(font);
        p.setPen(ToQColor(Font.Color));
        p.drawText(x, y + metrics.ascent(), ToQString(text));
    });
}

void TCanvas::Draw(int x, int y, const TBitmap& bitmap) {
    const TRect dest{x, y, x + bitmap.Width(), y + bitmap.Height()};
    if (!bitmap.Image().hasAlphaChannel()) {
        CopyRect(dest, bitmap, TRect{0, 0, bitmap.Width(), bitmap.Height()});
        return;
    }
    // A picture with see-through pixels (an animated GIF's frame, redrawn many times a
    // second) is laid over what lies beneath row by row, without a painter to set up.
    TCanvasTarget t = Target();
    if (bitmap.Empty() || !t.bitmap || t.bitmap->Empty()) return;
    const TRect on{dest.Left + t.origin.X, dest.Top + t.origin.Y, dest.Right + t.origin.X,
                   dest.Bottom + t.origin.Y};
    const TRect area =
        IntersectRect(on, IntersectRect(t.clip, TRect{0, 0, t.bitmap->Width(), t.bitmap->Height()}));
    if (area.IsEmpty()) return;
    const Rows rows(*Pixels(t));
    if (const TBitmap::OpaqueRuns* runs = bitmap.RunsToDraw()) {
        // Opaque pixels as they are, clear ones not at all: the runs' parts inside the area.
        const QImage& from = bitmap.Image();
        const uchar* const fromRows = from.constBits();
        const qsizetype fromStride = from.bytesPerLine();
        for (const TBitmap::OpaqueRuns::Run& run : runs->runs) {
            const int row = on.Top + run.y;
            if (row < area.Top) continue;
            if (row >= area.Bottom) break;
            const int left = std::max(on.Left + run.left, area.Left);
            const int right = std::min(on.Left + run.right, area.Right);
            if (left >= right) continue;
            std::memcpy(rows[row] + left,
                        reinterpret_cast<const QRgb*>(fromRows + run.y * fromStride) +
                            (left - on.Left),
                        std::size_t(right - left) * sizeof(QRgb));
        }
    } else {
        const QImage from = bitmap.Image().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const auto* first = reinterpret_cast<const QRgb*>(from.constBits());
        const qsizetype stride = from.bytesPerLine() / 4;
        const int width = area.Width();
        for (int row = area.Top; row < area.Bottom; ++row) {
            const QRgb* in = first + (row - on.Top) * stride + (area.Left - on.Left);
            QRgb* out = rows[row] + area.Left;
            for (int i = 0; i < width; ++i) {
                const QRgb s = in[i];
                const unsigned a = qAlpha(s);
                if (a == 255) {
                    out[i] = s;
                } else if (a != 0) {
                    // Source over destination, both premultiplied.
                    const QRgb d = out[i];
                    auto over = [&](unsigned sc, unsigned dc) {
                        return sc + (dc * (255 - a) + 127) / 255;
                    };
                    out[i] = qRgba(int(over(qRed(s), qRed(d))), int(over(qGreen(s), qGreen(d))),
                                   int(over(qBlue(s), qBlue(d))), int(over(a, qAlpha(d))));
                }
            }
        }
    }
    Changed(TRect{area.Left - t.origin.X, area.Top - t.origin.Y, area.Right - t.origin.X,
                  area.Bottom - t.origin.Y});
}

void TCanvas::StretchDraw(const TRect& dest, const TBitmap& bitmap) {
    if (bitmap.Empty()) return;
    // The painter scales and blends, and it reads palettised images through their colour table.
    WithPainter(dest, [&](QPainter& p) { p.drawImage(ToQRect(dest), bitmap.Image()); });
}

void TCanvas::CopyRect(const TRect& dest, const TBitmap& source, const TRect& src) {
    if (source.Empty() || dest.IsEmpty()) return;
    TCanvasTarget t = Target();
    if (!t.bitmap || t.bitmap->Empty()) return;
    if (dest.Width() != src.Width() || dest.Height() != src.Height()) {
        WithPainter(dest,
                    [&](QPainter& p) { p.drawImage(ToQRect(dest), source.Image(), ToQRect(src)); });
        return;
    }
    const TRect whole{0, 0, t.bitmap->Width(), t.bitmap->Height()};
    TRect clip = IntersectRect(t.clip, whole);
    TRect on{dest.Left + t.origin.X, dest.Top + t.origin.Y, dest.Right + t.origin.X,
             dest.Bottom + t.origin.Y};
    // A window's fresh surface covered whole by a screen's picture shows the picture itself.
    if (on == whole && clip == whole && src == TRect{0, 0, source.Width(), source.Height()} &&
        t.bitmap->ShareWhole(source)) {
        Changed(dest);
        return;
    }
    // Unscaled copies go row by row: the hot path of every highlight.
    const QImage& from = source.Image();
    TRect fromRect{src.Left, src.Top, src.Right, src.Bottom};
    // Clip against the source too, shifting the destination alongside.
    int dx = on.Left - fromRect.Left, dy = on.Top - fromRect.Top;
    TRect srcOnDest = TRect{0, 0, from.width(), from.height()};
    srcOnDest =
        TRect{srcOnDest.Left + dx, srcOnDest.Top + dy, srcOnDest.Right + dx, srcOnDest.Bottom + dy};
    TRect area = IntersectRect(IntersectRect(on, clip), srcOnDest);
    if (area.IsEmpty()) return;
    const Rows rows(*Pixels(t));
    const uchar* first = from.constBits();
    const qsizetype stride = from.bytesPerLine();
    const int width = area.Width();
    // Only the rows whose pixels came out otherwise are told as changed: a light drawn again
    // in the state it was in changes nothing on the screen.
    int firstChanged = area.Bottom, lastChanged = area.Top - 1;
    auto took = [&](int y) {
        firstChanged = std::min(firstChanged, y);
        lastChanged = y;
    };
    // True-colour rows, each compared with the canvas's and copied where they differ.
    auto copyRows = [&](const uchar* top, qsizetype rowBytes) {
        const std::size_t bytes = std::size_t(width) * sizeof(QRgb);
        for (int y = area.Top; y < area.Bottom; ++y) {
            const uchar* in = top + (y - area.Top) * rowBytes;
            QRgb* out = rows[y] + area.Left;
            if (std::memcmp(out, in, bytes) == 0) continue;
            std::memcpy(out, in, bytes);
            took(y);
        }
    };
    if (from.format() != QImage::Format_Indexed8) {
        copyRows(first + (area.Top - dy) * stride + (area.Left - dx) * 4, stride);
    } else if (const std::uint32_t* kept = source.TrueColourBox(
                   {area.Left - dx, area.Top - dy, area.Right - dx, area.Bottom - dy})) {
        copyRows(reinterpret_cast<const uchar*>(kept), qsizetype(width) * 4);
    } else {
        const QList<QRgb> colours = from.colorTable();
        const QRgb* table = colours.constData();
        for (int y = area.Top; y < area.Bottom; ++y) {
            const uchar* in = first + (y - dy) * stride + (area.Left - dx);
            QRgb* out = rows[y] + area.Left;
            // Looked up and compared while the row is as the canvas holds it; from the first
            // pixel that differs, looked up straight onto the canvas, four at a time: the
            // loop's own work then weighs little beside the lookups.
            const uchar* const end = in + width;
            while (in != end && *out == table[*in]) ++in, ++out;
            if (in == end) continue;
            for (; end - in >= 4; in += 4, out += 4) {
                out[0] = table[in[0]];
                out[1] = table[in[1]];
                out[2] = table[in[2]];
                out[3] = table[in[3]];
            }
            for (; in != end; ++in, ++out) *out = table[*in];
            took(y);
        }
    }
    if (firstChanged <= lastChanged)
        Changed(TRect{area.Left - t.origin.X, firstChanged - t.origin.Y, area.Right - t.origin.X,
                      lastChanged + 1 - t.origin.Y});
}

void TCanvas::FrameRgn(const Region& region, TColor color) {
    TBrush saved = Brush;
    Brush = {color, bsSolid};
    // The outline is itself a region, so filling it with a solid brush of the frame colour draws
    // the frame. The caller's brush is put back afterwards.
    FillRgn(region.Outline());
    Brush = saved;
}

void TCanvas::FillRgn(const Region& region) {
    // Follows the current brush, so a clear one draws nothing. Changes are reported rectangle by
    // rectangle.
    for (const TRect& r : region.Rects()) FillRect(r);
}

// ---------------------------------------------------------------- fonts

namespace {

// The list as the toolkit has it, the fonts read first.
TStringList ReadScreenFonts() {
    TStringList fonts;
    RegisterFonts();
    for (QString family : QFontDatabase::families()) {
        // A family that several foundries make comes as "Name [Foundry]"; the list names
        // each family once, by its name alone.
        if (family.endsWith(u']')) {
            const qsizetype open = family.lastIndexOf(QStringLiteral(" ["));
            if (open > 0) family.truncate(open);
        }
        const AnsiString name = Utf8ToAnsi(family.toStdString());
        if (fonts.IndexOf(name) < 0) fonts.Add(name);
    }
    for (const FontAlias& alias : kFontAliases) {
        if (fonts.IndexOf(alias.windowsName) >= 0) continue;
        for (const char* substitute : alias.substitutes)
            if (QFontDatabase::hasFamily(QString::fromUtf8(substitute))) {
                fonts.Add(alias.windowsName);
                break;
            }
    }
    return fonts;
}

// The list kept from one run to the next (KeptFonts.h), where the program keeps one.
struct KeptList {
    std::mutex mutex;
    bool keeping = false;
    std::string file, fingerprint;
    std::optional<TStringList> fonts;
};
KeptList& Kept() {
    static KeptList kept;
    return kept;
}

bool SameFonts(const TStringList& a, const TStringList& b) {
    if (a.Count() != b.Count()) return false;
    for (int i = 0; i < a.Count(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

bool Keeping() {
    std::lock_guard lock(Kept().mutex);
    return Kept().keeping;
}

// The list as read now takes the kept one's place, and the file's where it differs.
void KeepReadFonts(const TStringList& fonts) {
    KeptList& kept = Kept();
    std::lock_guard lock(kept.mutex);
    if (kept.fonts && SameFonts(*kept.fonts, fonts)) return;
    kept.fonts = fonts;
    KeepFonts(kept.file, kept.fingerprint, fonts);
}

} // namespace

TStringList ScreenFonts() {
    if (!QGuiApplication::instance()) return {};
    KeptList& kept = Kept();
    {
        std::lock_guard lock(kept.mutex);
        if (!kept.keeping) return ReadScreenFonts();
        if (kept.fonts) return *kept.fonts;
    }
    TStringList fonts = ReadScreenFonts();
    KeepReadFonts(fonts);
    return fonts;
}

// Keeps the future behind a pointer, so that users of the class need not know how the reading
// runs.
struct TFontPreload::Reading {
    std::future<void> done;
};

void TFontPreload::ReadConfigurationEarly() {
    static std::once_flag once;
    std::call_once(once, [] {
        ConfigurationRead() = std::async(std::launch::async, [] { FcInit(); }).share();
    });
}

bool TFontPreload::TakeKeptList() {
    KeptList& kept = Kept();
    std::lock_guard lock(kept.mutex);
    if (kept.keeping) return kept.fonts.has_value();
    const std::optional<std::string> folder = PrivateCacheFolder();
    if (!folder) return false;
    kept.keeping = true;
    kept.file = *folder + "/screen-fonts";
    kept.fingerprint = FontsFingerprint(WindowsFontFolders());
    kept.fonts = ReadKeptFonts(kept.file, kept.fingerprint);
    return kept.fonts.has_value();
}

TFontPreload::TFontPreload() {
    if (!QGuiApplication::instance()) return;
    reading_.reset(new Reading{std::async(std::launch::async, [] {
        ReadFonts();
        if (Keeping()) KeepReadFonts(ReadScreenFonts());
    })});
}

TFontPreload::~TFontPreload() = default; // the future of std::async waits for its end
