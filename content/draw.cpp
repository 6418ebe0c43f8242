/*
 * Paints the metal, lamps, buttons and text effects from which the screens are built. Textures
 * start at hash(), which hashUnit() turns into fractions, the noise functions smooth, and
 * brushedMetal() colours and caches. The larger parts are stacks of smaller ones: plate() lays a
 * shadow, metal and rims over each other, and lamp() and pushButton() add glow(). Painting helpers
 * that change the painter's state save and restore it, so a caller's pen, brush and clip survive
 * them, while setup() leaves its hints switched on. loadFonts() has to run before text is drawn,
 * because font() finds the faces by family name.
 */
#include "draw.h"

#include <QFontDatabase>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <mutex>
#include <stdexcept>

namespace mkcd::draw {

namespace {

// Regular and bold files share a family name, so the `bold` flag is what tells them apart when a
// font is requested.
struct FontFile {
    Face face;
    const char* path;
    const char* family;
    bool bold;
};

// font() uses the Face value as an index into this table, so the rows must stay in the order of
// the enum. A row out of place would silently give another typeface.
constexpr std::array<FontFile, 8> kFonts = {{
    {Face::Sans, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "DejaVu Sans", false},
    {Face::SansBold, "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "DejaVu Sans", true},
    {Face::Mono, "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", "DejaVu Sans Mono", false},
    {Face::MonoBold, "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf", "DejaVu Sans Mono",
     true},
    {Face::Serif, "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf", "DejaVu Serif", false},
    {Face::SerifBold, "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf", "DejaVu Serif",
     true},
    {Face::Comic, "/usr/share/fonts/opentype/comic-neue/ComicNeue-Regular.otf", "Comic Neue",
     false},
    {Face::ComicBold, "/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf", "Comic Neue",
     true},
}};

} // namespace

// addApplicationFont() returns -1 when a file can't be loaded. Qt needs its GUI application object
// to exist before this runs.
void loadFonts() {
    for (const FontFile& f : kFonts)
        if (QFontDatabase::addApplicationFont(QString::fromLatin1(f.path)) < 0)
            throw std::runtime_error(std::string("font missing: ") + f.path);
}

QFont font(Face face, double pixelSize) {
    const FontFile& f = kFonts[static_cast<std::size_t>(face)];
    QFont q(QString::fromLatin1(f.family));
    q.setBold(f.bold);
    // Pixel sizes are whole numbers in QFont, so 12.5 becomes 13 and 12.4 becomes 12.
    q.setPixelSize(static_cast<int>(std::lround(pixelSize)));
    q.setHintingPreference(QFont::PreferNoHinting);
    // NoFontMerging stops Qt from borrowing missing characters from other installed fonts, which
    // would differ between machines.
    q.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoFontMerging));
    return q;
}

// The spacing is in pixels and is added between letters at any font size. The font is taken by
// value, so the caller's own stays unchanged.
QFont spaced(QFont f, double letterSpacingPx) {
    f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacingPx);
    return f;
}

// Each input gets its own odd multiplier so that swapping x and y gives a different mix, then
// shifts and multiplications spread the bits. Unsigned arithmetic wraps by definition, so the
// result is the same on each platform. Zero for all three inputs gives zero. Changing a constant
// changes the textures built on it.
std::uint32_t hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    std::uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    h ^= h >> 15;
    return h;
}

// Takes the top 24 bits and divides by 2^24, so the result can be 0 but stays below 1; the largest
// is 16777215 / 16777216. Negative coordinates wrap to large unsigned values and still give stable
// results.
double hashUnit(int x, int y, std::uint32_t seed) {
    return static_cast<double>(
               hash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), seed) >> 8) /
           static_cast<double>(1u << 24);
}

// Blends the hashed values at the four whole-number points around (x, y). On a whole-number point
// the result is exactly that point's hash.
double valueNoise(double x, double y, std::uint32_t seed) {
    // floor() rather than a cast keeps the fraction positive left of zero: x = -0.25 gives cell -1
    // and fraction 0.75. A cast would give cell 0 and a visible break at the origin.
    const double fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    double tx = x - fx, ty = y - fy;
    // This easing has zero slope at both ends, so neighbouring cells meet without a crease: 0.25
    // becomes 0.15625 and 0.5 stays 0.5.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    const double a = hashUnit(ix, iy, seed), b = hashUnit(ix + 1, iy, seed);
    const double c = hashUnit(ix, iy + 1, seed), d = hashUnit(ix + 1, iy + 1, seed);
    return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
}

// Adds layers of noise, each twice as fine and half as strong as the one before. Four octaves
// weigh 0.5 + 0.25 + 0.125 + 0.0625 = 0.9375, and dividing by that sum keeps the result between 0
// and 1. At least one octave is required, otherwise the division is 0 / 0.
double fractalNoise(double x, double y, std::uint32_t seed, int octaves) {
    double sum = 0, amp = 0.5, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        // A different seed per octave keeps the layers from repeating one pattern at several
        // scales.
        sum += amp * valueNoise(x, y, seed + static_cast<std::uint32_t>(i) * 131u);
        norm += amp;
        x *= 2;
        y *= 2;
        amp *= 0.5;
    }
    return sum / norm;
}

// Blends alpha along with the colours. Because t is clamped, a value outside 0 to 1 gives one of
// the two ends, and shade() relies on that for large factors.
QColor mix(const QColor& a, const QColor& b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t),
                            static_cast<float>(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

// Up to 1 the factor is the share of the colour kept over black, so 0.5 turns a channel of 100
// into 50. Above 1 the excess is the share of white mixed in, so 1.5 is halfway to white and 2 or
// more is white. Alpha stays as it was, since both ends carry it.
QColor shade(const QColor& c, double factor) {
    if (factor <= 1) return mix(QColor(0, 0, 0, c.alpha()), c, factor);
    return mix(c, QColor(255, 255, 255, c.alpha()), factor - 1);
}

QColor withAlpha(const QColor& c, int alpha) {
    QColor r = c;
    r.setAlpha(alpha);
    return r;
}

QImage canvas(int w, int h, const QColor& fill) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels, so the fill is needed even when the picture will be
    // painted over.
    img.fill(fill);
    return img;
}

void setup(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::TextAntialiasing);
}

namespace {

// The same plates are drawn for the normal, lit and dark pictures of a screen; their texture is
// made once.
struct MetalKey {
    // Each argument that brushedMetal() takes has to be part of the key. One left out would make
    // two different textures share a cache entry.
    int w, h;
    QRgb base;
    std::uint32_t seed;
    double amount;
    bool vertical;
    // The generated ordering is what lets std::map use this struct as a key.
    auto operator<=>(const MetalKey&) const = default;
};

} // namespace

QImage brushedMetal(QSize size, const QColor& base, std::uint32_t seed, double amount,
                    bool vertical) {
    // The cache lives as long as the program and drops nothing, so its size grows with the number
    // of different plates. QImage shares its pixels until written to, so handing out a copy is
    // cheap and painting on it leaves the cached picture alone.
    static std::mutex lock;
    static std::map<MetalKey, QImage> made;
    const MetalKey key{size.width(), size.height(), base.rgba(), seed, amount, vertical};
    {
        // The lock covers only the lookup and the insertion, not the slow drawing. Two threads may
        // therefore make the same texture at once; the pixels come out equal and emplace() keeps
        // the first.
        std::lock_guard guard(lock);
        if (auto it = made.find(key); it != made.end()) return it->second;
    }
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    // One streak value per line across, smeared a little along the grain.
    for (int j = 0; j < size.height(); ++j) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(j));
        for (int i = 0; i < size.width(); ++i) {
            // `a` runs along the grain and `c` across it, so swapping them is all that turns the
            // streaks.
            const int a = vertical ? j : i;
            const int c = vertical ? i : j;
            // `c` is a whole number here, so valueNoise() blends nothing between lines and each
            // has its own streak. The weights 0.55, 0.25 and 0.2 add up to 1, which keeps the mean
            // near 0.5.
            const double streak = valueNoise(a / 37.0, c * 1.0, seed) * 0.55 +
                                  valueNoise(a / 9.0, c * 1.0, seed + 7) * 0.25 +
                                  hashUnit(a, c, seed + 3) * 0.2;
            const double cloud = fractalNoise(a / 90.0, c / 60.0, seed + 11, 3);
            // Both noises are centred on zero, so the metal keeps its average brightness. At
            // amount 0.07 the extremes are 1 plus or minus 0.07 * (0.8 + 0.6), roughly 0.90 to
            // 1.10.
            const double k = 1 + amount * ((streak - 0.5) * 1.6 + (cloud - 0.5) * 1.2);
            // Bright bases can pass 255, so the channels are clamped. The texture is opaque
            // whatever the base's alpha.
            row[i] = qRgb(std::clamp(static_cast<int>(base.red() * k), 0, 255),
                          std::clamp(static_cast<int>(base.green() * k), 0, 255),
                          std::clamp(static_cast<int>(base.blue() * k), 0, 255));
        }
    }
    std::lock_guard guard(lock);
    made.emplace(key, img);
    return img;
}

// The texture starts at the corner of the shape's bounding box, so equal shapes with equal
// arguments get the same streaks wherever they stand. An empty shape paints nothing.
void metalFill(QPainter& p, const QPainterPath& area, const QColor& base, std::uint32_t seed,
               double amount, bool vertical) {
    const QRect r = area.boundingRect().toAlignedRect();
    if (r.isEmpty()) return;
    p.save();
    // Intersecting keeps a clip the caller has already set; replacing it would let the metal spill
    // outside.
    p.setClipPath(area, Qt::IntersectClip);
    p.drawImage(r.topLeft(), brushedMetal(r.size(), base, seed, amount, vertical));
    QLinearGradient light(r.topLeft(), r.bottomLeft());
    light.setColorAt(0, QColor(255, 255, 255, 34));
    light.setColorAt(0.45, QColor(255, 255, 255, 0));
    light.setColorAt(1, QColor(0, 0, 0, 60));
    p.fillRect(r, light);
    p.restore();
}

// Strokes the outline twice, moved by `depth` each way, with a pen twice as wide. Moved down and
// right, the stroke falls inside the shape along its top and left edges, while along the others it
// falls outside and is clipped off. The opposite move leaves the bottom and right rims.
void emboss(QPainter& p, const QPainterPath& area, double depth, bool raised, int strength) {
    p.save();
    p.setClipPath(area, Qt::IntersectClip);
    p.setBrush(Qt::NoBrush);
    const QColor light(255, 255, 255, strength);
    const QColor dark(0, 0, 0, std::min(255, strength + 40));
    p.setPen(QPen(raised ? light : dark, depth * 2));
    p.drawPath(area.translated(depth, depth));
    p.setPen(QPen(raised ? dark : light, depth * 2));
    p.drawPath(area.translated(-depth, -depth));
    p.restore();
}

// Paints three copies, the farthest and faintest first. With offset 3 and alpha 110 they are
// shifted by 4.5, 3 and 1.5 pixels with alphas 27, 36 and 55, so the shadow darkens towards the
// shape. It also fills the area under the shape, which must be painted afterwards.
void dropShadow(QPainter& p, const QPainterPath& area, double offset, int alpha) {
    p.save();
    p.setPen(Qt::NoPen);
    for (int i = 3; i >= 1; --i) {
        p.setBrush(QColor(0, 0, 0, alpha / (i + 1)));
        p.drawPath(area.translated(offset * i / 2.0, offset * i / 2.0));
    }
    p.restore();
}

void rivet(QPainter& p, QPointF c, double r, const QColor& base) {
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 90));
    p.drawEllipse(c + QPointF(r * 0.35, r * 0.45), r, r);
    // The light's centre sits up and left. The far rim is then about 1.57 r away, so a gradient of
    // 1.6 r reaches nearly full darkness at the lower right.
    QRadialGradient g(c - QPointF(r * 0.4, r * 0.4), r * 1.6);
    g.setColorAt(0, shade(base, 1.5));
    g.setColorAt(0.5, base);
    g.setColorAt(1, shade(base, 0.45));
    p.setBrush(g);
    p.drawEllipse(c, r, r);
    p.restore();
}

void glow(QPainter& p, QPointF c, double radius, const QColor& colour, double strength) {
    glow(p, QRectF(c.x() - radius, c.y() - radius, radius * 2, radius * 2), colour, strength);
}

void glow(QPainter& p, const QRectF& e, const QColor& colour, double strength) {
    p.save();
    p.setPen(Qt::NoPen);
    // The gradient is defined on a circle of radius 1 and the painter is scaled to the box, which
    // is how a round gradient fills an ellipse. Alpha is capped at 255, which the centre reaches
    // at a strength of 1.275.
    QRadialGradient g(0, 0, 1);
    g.setColorAt(0, withAlpha(colour, static_cast<int>(std::min(255.0, 200 * strength))));
    g.setColorAt(0.4, withAlpha(colour, static_cast<int>(std::min(255.0, 90 * strength))));
    g.setColorAt(1, withAlpha(colour, 0));
    p.translate(e.center());
    p.scale(e.width() / 2, e.height() / 2);
    p.setBrush(g);
    p.drawEllipse(QPointF(0, 0), 1.0, 1.0);
    p.restore();
}

QPainterPath roundedRect(const QRectF& r, double radius) {
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

QPainterPath ellipse(const QRectF& r) {
    QPainterPath path;
    path.addEllipse(r);
    return path;
}

// The dark and light copies go first and the coloured text last, so only their one-pixel edges
// stay visible.
void engravedText(QPainter& p, const QRectF& r, const QString& text, const QFont& f,
                  const QColor& colour, int flags) {
    p.save();
    p.setFont(f);
    p.setPen(QColor(0, 0, 0, 150));
    p.drawText(r.translated(0, -1), flags, text);
    p.setPen(QColor(255, 255, 255, 60));
    p.drawText(r.translated(0, 1), flags, text);
    p.setPen(colour);
    p.drawText(r, flags, text);
    p.restore();
}

void glowText(QPainter& p, const QRectF& r, const QString& text, const QFont& f,
              const QColor& colour, const QColor& halo, int flags) {
    // The halo is the text drawn blurred: a small picture of the text, scaled down and up.
    const int pad = 6;
    // The margin gives the halo room to spread past the text box. A 100 by 20 box gives a mask of
    // 112 by 32, which shrinks to 37 by 11 before it is enlarged again.
    const QSize size = r.size().toSize() + QSize(2 * pad, 2 * pad);
    QImage mask(size, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter m(&mask);
        setup(m);
        m.setFont(f);
        m.setPen(halo);
        m.drawText(QRectF(pad, pad, r.width(), r.height()), flags, text);
    }
    QImage blurred = mask.scaled(size / 3, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                         .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    p.save();
    // Moving back by the margin puts the halo right behind the text. It is drawn twice because the
    // blur thins it out.
    p.drawImage(r.topLeft() - QPointF(pad, pad), blurred);
    p.drawImage(r.topLeft() - QPointF(pad, pad), blurred);
    p.setFont(f);
    p.setPen(colour);
    p.drawText(r, flags, text);
    p.restore();
}

// The order matters: the metal covers the part of the shadow beneath it, and the rims need the
// finished metal to lie on.
void plate(QPainter& p, const QPainterPath& path, const QColor& base, std::uint32_t seed,
           double shadow) {
    dropShadow(p, path, shadow);
    metalFill(p, path, base, seed);
    emboss(p, path, 1.0, true, 90);
}

void recess(QPainter& p, const QPainterPath& path, const QColor& colour) {
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(path);
    p.restore();
    emboss(p, path, 1.0, false, 100);
}

void lamp(QPainter& p, const QRectF& box, const QColor& colour, bool lit) {
    const QPointF c = box.center();
    // The smaller side sets the radius, so in an oblong box the lamp stays round and centred. A
    // box of 20 by 20 gives a socket of radius 10 and a lens of radius 7.2.
    const double r = std::min(box.width(), box.height()) / 2;
    p.save();
    p.setPen(Qt::NoPen);
    // Socket ring.
    QLinearGradient ring(box.topLeft(), box.bottomRight());
    ring.setColorAt(0, QColor(30, 32, 38));
    ring.setColorAt(1, QColor(120, 126, 138));
    p.setBrush(ring);
    p.drawEllipse(c, r, r);
    const double g = r * 0.72;
    QRadialGradient lens(c - QPointF(g * 0.35, g * 0.35), g * 1.4);
    if (lit) {
        lens.setColorAt(0, QColor(255, 255, 240));
        lens.setColorAt(0.35, shade(colour, 1.25));
        lens.setColorAt(1, colour);
    } else {
        lens.setColorAt(0, shade(colour, 0.55));
        lens.setColorAt(0.5, shade(colour, 0.3));
        lens.setColorAt(1, shade(colour, 0.16));
    }
    p.setBrush(lens);
    p.drawEllipse(c, g, g);
    // The glow goes over the lens but under the glint, and its radius is that of the socket.
    if (lit) glow(p, c, r, colour, 0.9);
    // A glint on the glass.
    p.setBrush(QColor(255, 255, 255, lit ? 170 : 70));
    p.drawEllipse(c - QPointF(g * 0.35, g * 0.4), g * 0.28, g * 0.2);
    p.restore();
}

void pushButton(QPainter& p, const QRectF& box, const QColor& cap, bool pressed, bool lit,
                const std::function<void(QPainter&, const QRectF&, const QColor&)>& glyph) {
    p.save();
    p.setPen(Qt::NoPen);
    // Bezel.
    QLinearGradient bezel(box.topLeft(), box.bottomRight());
    bezel.setColorAt(0, QColor(200, 206, 214));
    bezel.setColorAt(0.5, QColor(110, 116, 128));
    bezel.setColorAt(1, QColor(40, 44, 52));
    p.setBrush(bezel);
    p.drawEllipse(box);
    // The well is inset by 9% and the raised cap by 10%, leaving a thin dark ring. In a 50-pixel
    // button that is 4.5 against 5 pixels; pressed, the cap moves in to 6.5 and the ring widens.
    const QRectF well = box.adjusted(box.width() * 0.09, box.height() * 0.09, -box.width() * 0.09,
                                     -box.height() * 0.09);
    p.setBrush(QColor(12, 13, 16));
    p.drawEllipse(well);
    // Cap: sits lower and darker when pressed, and glows from inside when lit.
    const double inset = pressed ? 0.13 : 0.1;
    QRectF capRect = box.adjusted(box.width() * inset, box.height() * inset, -box.width() * inset,
                                  -box.height() * inset);
    if (pressed)
        capRect.translate(0.6, 1.0);
    else
        capRect.translate(-0.4, -0.8);
    QRadialGradient g(capRect.center() - QPointF(capRect.width() * 0.2, capRect.height() * 0.25),
                      capRect.width() * 0.75);
    const QColor base = lit ? shade(cap, 1.25) : cap;
    g.setColorAt(0, shade(base, pressed ? 1.1 : 1.45));
    g.setColorAt(0.6, base);
    g.setColorAt(1, shade(base, pressed ? 0.55 : 0.45));
    p.setBrush(g);
    p.drawEllipse(capRect);
    if (lit) glow(p, capRect.adjusted(2, 2, -2, -2), shade(cap, 1.6), 0.55);
    if (!pressed) {
        p.setBrush(QColor(255, 255, 255, 80));
        p.drawEllipse(QRectF(capRect.left() + capRect.width() * 0.22,
                             capRect.top() + capRect.height() * 0.1, capRect.width() * 0.4,
                             capRect.height() * 0.22));
    }
    // The glyph gets the cap's rectangle after its shift, so it moves with the cap when pressed.
    // It is painted last, over glow and shine, and starts without a pen. An empty function leaves
    // the cap blank.
    if (glyph) glyph(p, capRect, lit ? QColor(255, 255, 230) : QColor(240, 240, 235, 220));
    p.restore();
}

void screwHead(QPainter& p, QPointF c, double r, double angleDeg) {
    rivet(p, c, r, QColor(140, 146, 156));
    p.save();
    // Moving the origin to the screw's centre first makes the slot turn around that centre. The
    // slot is never thinner than one pixel, so it still shows on tiny screws.
    p.translate(c);
    p.rotate(angleDeg);
    p.setPen(QPen(QColor(40, 42, 48), std::max(1.0, r * 0.35)));
    p.drawLine(QPointF(-r * 0.65, 0), QPointF(r * 0.65, 0));
    p.restore();
}

} // namespace mkcd::draw
