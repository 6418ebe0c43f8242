/*
 * Paints the sample pictures with QPainter, each into a new image that the function returns. A
 * picture function makes its canvas, opens a painter on it, works from the far background to the
 * nearest detail and ends the painter before handing the image back. Later shapes cover earlier
 * ones, so the order of the drawing calls is the depth order of the scene. Star fields, hill
 * outlines and sky gradients come from the small helpers at the top. Random-looking details use
 * fixed seeds, and nothing is kept between calls, so the pictures can be made in any order.
 */
#include "art.h"

#include "draw.h"

#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace mkcd::art {

using namespace draw;

namespace {

constexpr double kPi = std::numbers::pi;

// Each star takes three hash values from its index: x, y and a brightness b that sets both size
// and alpha. Squaring b keeps large stars rare: b = 0.5 gives a radius of 0.75, b = 1 gives 1.8.
// Alpha starts at 35 percent of maxAlpha, so even the dimmest star stays visible. The same seed
// gives the same sky.
void stars(QPainter& p, const QRectF& area, int count, std::uint32_t seed, int maxAlpha = 255) {
    p.save();
    p.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        const double x = area.left() + hashUnit(i, 1, seed) * area.width();
        const double y = area.top() + hashUnit(i, 2, seed) * area.height();
        const double b = hashUnit(i, 3, seed);
        const double r = 0.4 + b * b * 1.4;
        p.setBrush(QColor(255, 250, 235, static_cast<int>(maxAlpha * (0.35 + 0.65 * b))));
        p.drawEllipse(QPointF(x, y), r, r);
        // Only stars near the top of the brightness range get a halo, five times as wide as the
        // star itself.
        if (b > 0.93) glow(p, QPointF(x, y), r * 5, QColor(200, 220, 255), 0.4);
    }
    // Brings back the caller's pen and brush, which the loop has replaced.
    p.restore();
}

// Builds a closed hill outline ready to be filled: up from the bottom left corner, along the noise
// in steps of 2 pixels, then down to the bottom right. Noise is subtracted because y grows
// downwards, so baseY is the foot of the hills and amplitude their reach above it. A larger scale
// stretches the noise and gives broader hills; the seed picks the shape.
QPainterPath ridge(double width, double baseY, double amplitude, double scale, std::uint32_t seed,
                   double bottom) {
    QPainterPath path;
    path.moveTo(0, bottom);
    for (double x = 0; x <= width; x += 2)
        path.lineTo(x, baseY - amplitude * fractalNoise(x / scale, 0.5, seed, 4));
    path.lineTo(width, bottom);
    path.closeSubpath();
    return path;
}

// The gradient runs down the left edge of r, so stops are fractions of the height of r, not of the
// picture. In a rectangle 220 high that starts at 0, the stop 0.55 lies at y = 121.
void verticalGradient(QPainter& p, const QRectF& r,
                      std::initializer_list<std::pair<double, QColor>> stops) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    for (const auto& [at, c] : stops) g.setColorAt(at, c);
    p.fillRect(r, g);
}

// The text is anchored to the bottom right corner of r. Callers pass a box of 470 by 352 on a
// picture of 480 by 360, which leaves a margin of 10 pixels at the right and 8 below.
void signature(QPainter& p, const QRectF& r, const QString& text, const QColor& c) {
    p.save();
    QFont f = font(Face::Serif, 11);
    f.setItalic(true);
    p.setFont(f);
    p.setPen(c);
    p.drawText(r, Qt::AlignRight | Qt::AlignBottom, text);
    p.restore();
}

} // namespace

QImage sunsetGrid() {
    QImage img = canvas(480, 360);
    QPainter p(&img);
    setup(p);
    verticalGradient(
        p, QRectF(0, 0, 480, 220),
        {{0, QColor(20, 10, 50)}, {0.55, QColor(120, 30, 110)}, {1, QColor(255, 120, 80)}});
    stars(p, QRectF(0, 0, 480, 120), 90, 3, 200);
    // The striped sun.
    QPainterPath sun;
    // The disc spans y 90 to 250, and the gradient below uses the same two values so that its
    // colours run exactly from the top rim to the bottom one.
    sun.addEllipse(QPointF(240, 170), 80, 80);
    for (int i = 0; i < 7; ++i) {
        QPainterPath gap;
        // Gaps move apart and thicken towards the bottom: i = 0 cuts at y = 176 with height 2, i =
        // 1 at 183.6 with 2.9, i = 5 at 246 with 6.5. At 180 wide they reach past both sides of
        // the disc, so each one cuts right through.
        const double y = 176 + i * i * 1.6 + i * 6;
        gap.addRect(QRectF(150, y, 180, 2 + i * 0.9));
        sun = sun.subtracted(gap);
    }
    QLinearGradient sg(0, 90, 0, 250);
    sg.setColorAt(0, QColor(255, 240, 120));
    sg.setColorAt(1, QColor(255, 60, 140));
    p.setPen(Qt::NoPen);
    p.setBrush(sg);
    p.drawPath(sun);
    glow(p, QPointF(240, 170), 130, QColor(255, 120, 160), 0.35);
    // Mountains, then the plain with its perspective grid.
    p.setBrush(QColor(50, 16, 70));
    // The ridges close at y = 240, 20 pixels below the horizon at 220. The plain is painted after
    // them and hides that straight lower edge, so it has to stay behind them in the order.
    p.drawPath(ridge(480, 230, 90, 90, 7, 240));
    p.setBrush(QColor(30, 8, 44));
    p.drawPath(ridge(480, 236, 40, 50, 8, 240));
    verticalGradient(p, QRectF(0, 220, 480, 140), {{0, QColor(30, 6, 40)}, {1, QColor(8, 2, 16)}});
    p.setPen(QPen(QColor(255, 60, 200, 200), 1.2));
    // The lines fan out from the horizon: neighbours are 8 pixels apart at y = 220 and 70 apart at
    // y = 360. The outer ones end far outside the image, where the painter clips them; i = 12 runs
    // from x = 336 to x = 1080.
    for (int i = -12; i <= 12; ++i)
        p.drawLine(QPointF(240 + i * 8, 220), QPointF(240 + i * 70, 360));
    for (int i = 0; i < 12; ++i) {
        // The power 2.2 crowds the lines near the horizon: i = 0 gives 220, i = 5 about 244.7, i =
        // 10 about 333.5 and i = 11 exactly 360. Dividing by 11.0 rather than 11 keeps the
        // fraction; integer division would put all but the last line at 220.
        const double y = 220 + 140 * std::pow(i / 11.0, 2.2);
        p.drawLine(QPointF(0, y), QPointF(480, y));
    }
    glow(p, QRectF(0, 205, 480, 30), QColor(255, 80, 200), 0.5);
    signature(p, QRectF(0, 0, 470, 352), "K.", QColor(255, 200, 240, 180));
    p.end();
    return img;
}

// Works in three stages: sky and stars with the painter, the light directly on the pixels, then
// the land with the painter again. The light is added to what is already there, so stars shine
// through it, and the land painted afterwards covers its lower end.
QImage aurora() {
    QImage img = canvas(480, 360);
    QPainter p(&img);
    setup(p);
    verticalGradient(p, QRectF(0, 0, 480, 360),
                     {{0, QColor(4, 8, 24)}, {0.6, QColor(10, 30, 60)}, {1, QColor(20, 50, 80)}});
    stars(p, QRectF(0, 0, 480, 260), 220, 11);
    // Curtains of light: columns whose brightness follows slow noise.
    p.end();
    for (int x = 0; x < 480; ++x) {
        // Three noise curves with seeds of their own shape each column: where it starts, how long
        // it is and how bright. The smaller divisor for the brightness makes it change faster
        // across the picture than the outline does. The power 1.6 pushes middling values down, 0.5
        // to about 0.33, which separates the bright folds.
        const double top = 40 + 60 * fractalNoise(x / 90.0, 1.3, 21, 3);
        const double len = 90 + 80 * fractalNoise(x / 60.0, 4.1, 22, 3);
        const double intensity = std::pow(fractalNoise(x / 25.0, 7.7, 23, 3), 1.6);
        // The limit of 360 keeps pixel() and setPixel() inside the image when a column would reach
        // past the bottom.
        for (int y = static_cast<int>(top); y < std::min(360.0, top + len); ++y) {
            // t runs from 0 at the top of the column to 1 at its end. The sine fades both ends
            // out, and the factor (1 - t * 0.5) moves the brightest part above the middle. With
            // intensity 0.5 and t = 0.5, a is 0.5 * 1 * 0.75 * 1.6 = 0.6.
            const double t = (y - top) / len;
            const double a = intensity * std::sin(t * kPi) * (1 - t * 0.5) * 1.6;
            const QRgb old = img.pixel(x, y);
            // Green carries the light, red fades away down the column and blue grows. For a = 0.6
            // and t = 0.5 this gives g = 153, r = 24 and b = 48, of which 107, 14 and 33 are added
            // to the old pixel.
            const double g = 255 * std::min(1.0, a), r = 80 * std::min(1.0, a) * (1 - t),
                         b = 160 * a * t;
            // Each sum is capped because qRgb keeps only the low eight bits of a channel: 260
            // would wrap round to 4 and leave dark specks in the brightest places.
            img.setPixel(x, y,
                         qRgb(std::min(255, qRed(old) + static_cast<int>(r * 0.6)),
                              std::min(255, qGreen(old) + static_cast<int>(g * 0.7)),
                              std::min(255, qBlue(old) + static_cast<int>(b * 0.7))));
        }
    }
    // A painter starts with default settings after begin(), so setup has to run again, as do the
    // pen and brush.
    p.begin(&img);
    setup(p);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(14, 22, 34));
    p.drawPath(ridge(480, 300, 60, 120, 31, 360));
    QLinearGradient snow(0, 290, 0, 360);
    snow.setColorAt(0, QColor(170, 200, 220));
    snow.setColorAt(1, QColor(60, 90, 120));
    p.setBrush(snow);
    p.drawPath(ridge(480, 340, 30, 70, 32, 360));
    // A small cabin with a warm window.
    p.setBrush(QColor(30, 20, 20));
    p.drawRect(QRectF(360, 314, 34, 22));
    QPolygonF roof;
    // The roof overlaps the walls by 2 pixels, from 314 to 316, so no gap shows, and it overhangs
    // them by 5 on each side.
    roof << QPointF(355, 316) << QPointF(377, 300) << QPointF(399, 316);
    p.setBrush(QColor(230, 240, 250));
    p.drawPolygon(roof);
    p.setBrush(QColor(255, 200, 90));
    p.drawRect(QRectF(370, 321, 8, 7));
    glow(p, QPointF(374, 324), 18, QColor(255, 180, 80), 0.6);
    signature(p, QRectF(0, 0, 470, 352), "K.", QColor(220, 240, 255, 170));
    p.end();
    return img;
}

QImage desertMoons() {
    QImage img = canvas(480, 360);
    QPainter p(&img);
    setup(p);
    verticalGradient(
        p, QRectF(0, 0, 480, 360),
        {{0, QColor(40, 70, 140)}, {0.55, QColor(240, 170, 120)}, {1, QColor(250, 210, 150)}});
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 250, 235));
    p.drawEllipse(QPointF(110, 90), 34, 34);
    p.setBrush(QColor(255, 230, 200, 200));
    p.drawEllipse(QPointF(190, 60), 14, 14);
    glow(p, QPointF(110, 90), 70, QColor(255, 240, 220), 0.35);
    const QColor dunes[] = {QColor(214, 140, 80), QColor(196, 112, 60), QColor(170, 86, 44),
                            QColor(140, 62, 34)};
    // Dunes go from far to near, each base 36 pixels lower than the last: 220, 256, 292, 328.
    // Nearer ones cover the feet of those behind. The divisor grows from 70 to 145, so near dunes
    // roll in longer waves, and the phase i * 1.7 keeps their crests from lining up.
    for (int i = 0; i < 4; ++i) {
        QPainterPath d;
        d.moveTo(0, 360);
        for (double x = 0; x <= 480; x += 2)
            d.lineTo(x, 220 + i * 36 + 26 * std::sin(x / (70.0 + i * 25) + i * 1.7) +
                            10 * fractalNoise(x / 40.0, i, 40 + static_cast<std::uint32_t>(i), 2));
        d.lineTo(480, 360);
        d.closeSubpath();
        // The gradient starts 20 pixels above the dune's middle height and moves down with i, so
        // each crest gets the light end of its own colour.
        QLinearGradient g(0, 200 + i * 36, 0, 360);
        g.setColorAt(0, shade(dunes[i], 1.15));
        g.setColorAt(1, shade(dunes[i], 0.8));
        p.setBrush(g);
        p.drawPath(d);
    }
    // A caravan of tiny travellers on the ridge.
    p.setBrush(QColor(60, 30, 20));
    // The body and both legs use the same sin(i) * 2 shift, so a traveller moves up or down as a
    // whole by less than 2 pixels. Legs start at 243, one pixel inside the body, which ends at
    // 244.
    for (int i = 0; i < 4; ++i) {
        const double x = 300 + i * 16;
        p.drawEllipse(QRectF(x, 238 + std::sin(i) * 2, 9, 6));
        p.drawRect(QRectF(x + 2, 243 + std::sin(i) * 2, 1.5, 6));
        p.drawRect(QRectF(x + 6, 243 + std::sin(i) * 2, 1.5, 6));
    }
    signature(p, QRectF(0, 0, 470, 352), "K.", QColor(80, 30, 10, 170));
    p.end();
    return img;
}

QImage oceanLighthouse() {
    QImage img = canvas(480, 360);
    QPainter p(&img);
    setup(p);
    verticalGradient(
        p, QRectF(0, 0, 480, 200),
        {{0, QColor(30, 40, 90)}, {0.7, QColor(230, 120, 90)}, {1, QColor(255, 200, 120)}});
    verticalGradient(p, QRectF(0, 200, 480, 160),
                     {{0, QColor(40, 60, 110)}, {1, QColor(10, 20, 50)}});
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 220, 150));
    p.drawEllipse(QPointF(300, 196), 30, 30);
    // A translucent layer over the sea only. The sun reaches down to y = 226, so its part below
    // the waterline at 200 is dimmed and seems to lie under water. It has to come after the sun
    // for that.
    p.fillRect(QRectF(0, 200, 480, 160), QColor(20, 34, 70, 120));
    // The sun's path on the water, then the wave crests.
    for (int i = 0; i < 40; ++i) {
        const double y = 204 + i * 4;
        // Strips widen towards the viewer while their alpha falls from 200 to 44. The loop count
        // and the 4 in the alpha belong together: from i = 51 on the alpha would be negative,
        // which makes the colour invalid.
        const double w = 20 + i * 3 + 10 * hashUnit(i, 0, 5);
        p.setBrush(QColor(255, 210, 140, 200 - i * 4));
        p.drawRoundedRect(QRectF(300 - w / 2 + 12 * (hashUnit(i, 1, 5) - 0.5), y, w, 1.6), 1, 1);
    }
    p.setPen(QPen(QColor(140, 170, 220, 120), 1));
    for (int row = 0; row < 18; ++row) {
        // Rows spread out with the square of the row number: 210, 212.45, 215.8 and so on, which
        // gives the water its depth. Each row starts at x = -20 so that no bare strip is left at
        // the left edge.
        const double y = 210 + row * row * 0.45 + row * 2;
        for (double x = -20; x < 500; x += 26 + row * 3)
            p.drawArc(
                QRectF(x + 9 * hashUnit(static_cast<int>(x), row, 6), y, 10 + row, 4 + row * 0.3),
                20 * 16, 140 * 16);
    }
    // The lighthouse on its rock.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 16, 24));
    QPainterPath rock;
    rock.moveTo(40, 260);
    rock.cubicTo(60, 220, 130, 215, 160, 262);
    rock.closeSubpath();
    p.drawPath(rock);
    QPolygonF tower;
    tower << QPointF(88, 236) << QPointF(94, 140) << QPointF(110, 140) << QPointF(116, 236);
    p.setBrush(QColor(235, 230, 220));
    p.drawPolygon(tower);
    p.setBrush(QColor(200, 40, 40));
    for (int i = 0; i < 3; ++i) p.drawRect(QRectF(90 + i * 1.2, 160 + i * 26, 24 - i * 2.4, 10));
    p.setBrush(QColor(40, 40, 50));
    p.drawRect(QRectF(90, 126, 24, 14));
    p.setBrush(QColor(255, 240, 170));
    p.drawRect(QRectF(95, 129, 14, 9));
    // The beam.
    QPolygonF beam;
    beam << QPointF(104, 133) << QPointF(480, 80) << QPointF(480, 150);
    // The gradient is horizontal, so only x matters. Both stops have the same colour and differ in
    // alpha, which lets the beam fade from the lamp at x = 104 to nothing at the right edge.
    QLinearGradient bg(104, 0, 480, 0);
    bg.setColorAt(0, QColor(255, 250, 200, 170));
    bg.setColorAt(1, QColor(255, 250, 200, 0));
    p.setBrush(bg);
    p.drawPolygon(beam);
    glow(p, QPointF(104, 133), 30, QColor(255, 240, 170), 0.8);
    signature(p, QRectF(0, 0, 470, 352), "K.", QColor(200, 210, 240, 170));
    p.end();
    return img;
}

// Dot i sits at i times the golden angle, about 137.5 degrees, at a distance of 7.2 * sqrt(i). The
// square root gives each dot the same share of area, so the disc fills evenly; the outermost
// centre lies at about 176, just inside half the picture's height.
QImage phyllotaxis() {
    QImage img = canvas(480, 360, QColor(16, 14, 24));
    QPainter p(&img);
    setup(p);
    const double golden = kPi * (3 - std::sqrt(5.0));
    // Counting down draws the rim first, so the larger inner dots overlap the smaller outer ones.
    // The size goes from 4 at i = 600 through 6.5 at i = 300 to almost 9 at i = 1.
    for (int i = 600; i >= 1; --i) {
        const double r = 7.2 * std::sqrt(i);
        const double a = i * golden;
        const QPointF c(240 + r * std::cos(a), 180 + r * std::sin(a));
        const double size = 2 + 5 * (1 - i / 600.0) + 2;
        // fmod brings the hue back into the 0 to 1 range that fromHsvF needs: i = 300 gives 0.95,
        // while i = 600 gives 1.35 and wraps to 0.35.
        QColor col = QColor::fromHsvF(static_cast<float>(std::fmod(i / 600.0 * 0.8 + 0.55, 1.0)),
                                      0.75f, 1.0f);
        p.setPen(Qt::NoPen);
        p.setBrush(col);
        p.drawEllipse(c, size, size);
        p.setBrush(QColor(255, 255, 255, 90));
        p.drawEllipse(c - QPointF(size * 0.3, size * 0.3), size * 0.35, size * 0.35);
    }
    signature(p, QRectF(0, 0, 470, 352), "K.", QColor(255, 255, 255, 150));
    p.end();
    return img;
}

// The 12 by 9 cells of 40 pixels fill the picture exactly. Each cell holds two quarter circles of
// radius 20 round opposite corners. They meet the cell's edges at their midpoints whichever way
// the cell is turned, so the curves run on from cell to cell.
QImage truchetMosaic() {
    QImage img = canvas(480, 360, QColor(245, 236, 214));
    QPainter p(&img);
    setup(p);
    const int cell = 40;
    const QColor colours[] = {QColor(230, 80, 60), QColor(40, 120, 190), QColor(250, 190, 50),
                              QColor(40, 160, 120)};
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 12; ++x) {
            const QRectF r(x * cell, y * cell, cell, cell);
            // The index grows by 1 per column and by 3 per row, modulo 4, so cells that share an
            // edge have different backgrounds.
            p.fillRect(r, colours[(x + y * 3) % 4].lighter(170));
            const bool flip =
                hash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), 77) & 1;
            // Flat caps end the stroke right at the cell's edge. A longer cap would stick out and
            // be cut off wherever a later cell fills its background.
            p.setPen(QPen(colours[(x * 7 + y) % 4], 9, Qt::SolidLine, Qt::FlatCap));
            p.setBrush(Qt::NoBrush);
            if (flip) {
                // The arc's box is centred on the cell's top left corner, and the quarter from 270
                // to 360 degrees is the one that lies inside the cell. The other three arcs follow
                // the same scheme for their corners.
                p.drawArc(QRectF(r.left() - cell / 2.0, r.top() - cell / 2.0, cell, cell), 270 * 16,
                          90 * 16);
                p.drawArc(QRectF(r.left() + cell / 2.0, r.top() + cell / 2.0, cell, cell), 90 * 16,
                          90 * 16);
            } else {
                p.drawArc(QRectF(r.left() + cell / 2.0, r.top() - cell / 2.0, cell, cell), 180 * 16,
                          90 * 16);
                p.drawArc(QRectF(r.left() - cell / 2.0, r.top() + cell / 2.0, cell, cell), 0,
                          90 * 16);
            }
        }
    signature(p, QRectF(0, 0, 470, 352), "K.", QColor(40, 30, 20, 200));
    p.end();
    return img;
}

QImage bauhausCircles() {
    QImage img = canvas(480, 360, QColor(238, 230, 210));
    QPainter p(&img);
    setup(p);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 30, 36));
    p.drawRect(QRectF(0, 250, 480, 110));
    p.setBrush(QColor(220, 50, 40));
    p.drawEllipse(QPointF(150, 160), 100, 100);
    p.setBrush(QColor(250, 200, 40));
    p.drawEllipse(QPointF(310, 120), 60, 60);
    p.setBrush(QColor(30, 90, 170));
    // Half a turn from 0 degrees is the upper half of the circle, with its flat side at y = 260.
    p.drawPie(QRectF(250, 170, 180, 180), 0, 180 * 16);
    p.setPen(QPen(QColor(30, 30, 36), 4));
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 5; ++i) p.drawEllipse(QPointF(400, 70), 10 + i * 9, 10 + i * 9);
    p.drawLine(QPointF(40, 40), QPointF(240, 40));
    p.setPen(QPen(QColor(238, 230, 210), 3));
    p.drawLine(QPointF(20, 300), QPointF(460, 300));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(238, 230, 210));
    // Filled with the same colour as the canvas, so the disc looks like a hole in the red circle.
    // If the background colour changes, this one and the line across the dark band must change
    // too.
    p.drawEllipse(QPointF(150, 160), 24, 24);
    signature(p, QRectF(0, 0, 470, 352), "K.", QColor(238, 230, 210));
    p.end();
    return img;
}

// Expects variant 0, 1 or 2. Colours and names are picked with variant % 3, but the shapes compare
// variant itself, so a larger value would mix one sitter's colours with the last sitter's face,
// and a negative one can index before the arrays.
QImage robotPortrait(int variant) {
    const QColor bodies[] = {QColor(90, 170, 210), QColor(230, 140, 60), QColor(150, 200, 90)};
    const QColor backs[] = {QColor(250, 220, 120), QColor(60, 90, 150), QColor(220, 120, 160)};
    const QColor body = bodies[variant % 3];
    QImage img = canvas(480, 360, backs[variant % 3]);
    QPainter p(&img);
    setup(p);
    // Sunburst behind the sitter.
    p.setPen(Qt::NoPen);
    // Every second wedge of 15 degrees is painted, 12 in all, and the backdrop shows between them.
    // The circle is centred on the picture with radius 400; the corners are 300 away, so the rays
    // always run off the edge.
    for (int i = 0; i < 24; i += 2) {
        p.setBrush(shade(backs[variant % 3], 1.15));
        p.drawPie(QRectF(-160, -220, 800, 800), i * 15 * 16, 15 * 16);
    }
    const double cx = 240;
    // Shoulders and neck.
    p.setBrush(shade(body, 0.7));
    p.drawRoundedRect(QRectF(cx - 130, 280, 260, 120), 40, 40);
    p.setBrush(QColor(80, 84, 92));
    p.drawRect(QRectF(cx - 18, 240, 36, 44));
    // The head: square, round or domed.
    QRectF head(cx - 90, 70, 180, 170);
    QPainterPath shape;
    if (variant == 0)
        shape.addRoundedRect(head, 24, 24);
    else if (variant == 1)
        shape.addEllipse(head.adjusted(-6, 0, 6, 0));
    else {
        shape.moveTo(head.bottomLeft());
        shape.lineTo(head.left(), head.top() + 70);
        // The arc's box is 140 high, so its left end lies at top + 70, just where the line before
        // it stops. The negative span sweeps clockwise over the crown to the right side.
        shape.arcTo(QRectF(head.left(), head.top(), head.width(), 140), 180, -180);
        shape.lineTo(head.bottomRight());
        shape.closeSubpath();
    }
    QLinearGradient g(head.topLeft(), head.bottomRight());
    g.setColorAt(0, shade(body, 1.35));
    g.setColorAt(1, shade(body, 0.65));
    p.setBrush(g);
    p.drawPath(shape);
    p.setPen(QPen(shade(body, 0.4), 3));
    p.setBrush(Qt::NoBrush);
    // The same path again, now as an outline only, so the dark edge lies over the shaded fill.
    p.drawPath(shape);
    // Eyes, mouth, ears and antennae differ per sitter.
    p.setPen(Qt::NoPen);
    // Each eye is stacked from the back: socket, glow, iris, highlight. Variant 2 gets an iris of
    // 8 by 14, a narrow upright oval.
    for (double ex : {cx - 40.0, cx + 40.0}) {
        p.setBrush(QColor(20, 24, 30));
        p.drawEllipse(QPointF(ex, 140), 26, 26);
        const QColor eye = variant == 1 ? QColor(255, 80, 60) : QColor(120, 240, 255);
        glow(p, QPointF(ex, 140), 30, eye, 0.6);
        p.setBrush(eye);
        p.drawEllipse(QPointF(ex, 140), variant == 2 ? 8 : 14, 14);
        p.setBrush(QColor(255, 255, 255, 220));
        p.drawEllipse(QPointF(ex - 5, 134), 4, 4);
    }
    p.setBrush(QColor(30, 30, 36));
    if (variant == 0) {
        p.drawRoundedRect(QRectF(cx - 45, 190, 90, 22), 6, 6);
        p.setBrush(QColor(240, 240, 230));
        // Six teeth of 10 pixels with gaps of 4 run from x = 200 to 280 inside a mouth that spans
        // 195 to 285.
        for (int i = 0; i < 6; ++i) p.drawRect(QRectF(cx - 40 + i * 14, 194, 10, 14));
    } else if (variant == 1) {
        p.drawChord(QRectF(cx - 40, 170, 80, 50), 180 * 16, 180 * 16);
    } else {
        p.setPen(QPen(QColor(30, 30, 36), 4, Qt::SolidLine, Qt::RoundCap));
        QPainterPath wave;
        wave.moveTo(cx - 40, 200);
        // Odd steps go up to 192 and even ones down to 208, which makes a zigzag 80 pixels wide.
        for (int i = 1; i <= 8; ++i) wave.lineTo(cx - 40 + i * 10, 200 + (i % 2 ? -8 : 8));
        p.setBrush(Qt::NoBrush);
        p.drawPath(wave);
        // The ears that follow are filled shapes and would otherwise get the mouth's thick
        // outline.
        p.setPen(Qt::NoPen);
    }
    p.setBrush(shade(body, 0.55));
    p.drawRoundedRect(QRectF(cx - 110, 120, 22, 60), 8, 8);
    p.drawRoundedRect(QRectF(cx + 88, 120, 22, 60), 8, 8);
    p.setPen(QPen(QColor(60, 60, 70), 4));
    // Variant 1 has two antennae leaning outwards, from 40 to 60 pixels off centre; the others
    // have a single upright one. The bulbs below repeat the same offsets and must match the tips.
    p.drawLine(QPointF(cx - (variant == 1 ? 40 : 0), 74),
               QPointF(cx - (variant == 1 ? 60 : 0), 30));
    if (variant == 1) p.drawLine(QPointF(cx + 40, 74), QPointF(cx + 60, 30));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 70, 60));
    p.drawEllipse(QPointF(cx - (variant == 1 ? 60 : 0), 28), 9, 9);
    if (variant == 1) p.drawEllipse(QPointF(cx + 60, 28), 9, 9);
    // Name plate on the chest.
    const char* names[] = {"ROBI", "TUERCA", "BIP-3"};
    p.setBrush(QColor(240, 232, 210));
    p.drawRoundedRect(QRectF(cx - 50, 300, 100, 28), 6, 6);
    p.setFont(font(Face::SansBold, 16));
    p.setPen(QColor(50, 40, 30));
    p.drawText(QRectF(cx - 50, 300, 100, 28), Qt::AlignCenter, names[variant % 3]);
    p.end();
    return img;
}

QImage sunrise() {
    QImage img = canvas(480, 360);
    QPainter p(&img);
    setup(p);
    verticalGradient(
        p, QRectF(0, 0, 480, 360),
        {{0, QColor(250, 160, 120)}, {0.5, QColor(255, 220, 160)}, {1, QColor(255, 240, 200)}});
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 250, 230));
    p.drawEllipse(QPointF(320, 190), 46, 46);
    glow(p, QPointF(320, 190), 140, QColor(255, 255, 230), 0.5);
    const QColor layers[] = {QColor(230, 150, 140), QColor(200, 110, 120), QColor(150, 80, 110),
                             QColor(100, 50, 90), QColor(60, 30, 60)};
    for (int i = 0; i < 5; ++i) {
        p.setBrush(layers[i]);
        // From back to front each layer sits 34 pixels lower, from 200 to 336, with a smaller
        // amplitude, 60 down to 36, and a smaller scale. A seed of its own keeps a layer from
        // repeating the outline behind it.
        p.drawPath(ridge(480, 200 + i * 34, 60 - i * 6, 120 - i * 12,
                         60 + static_cast<std::uint32_t>(i), 360));
    }
    // Birds.
    p.setPen(QPen(QColor(60, 30, 60), 2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    for (auto [x, y] : {std::pair{120.0, 90.0}, std::pair{146.0, 104.0}, std::pair{170.0, 84.0}}) {
        QPainterPath b;
        b.moveTo(x - 8, y);
        // Each wing is a curve with its control point 5 pixels up, so it rises 2.5 at most, and
        // both wings meet at (x, y).
        b.quadTo(x - 4, y - 5, x, y);
        b.quadTo(x + 4, y - 5, x + 8, y);
        p.drawPath(b);
    }
    signature(p, QRectF(0, 0, 470, 352), "K.", QColor(255, 240, 220));
    p.end();
    return img;
}

// Variant 0 gives the first figure and any other value the second. The branches only fill the four
// paths; the drawing afterwards is shared.
QImage sketch(int variant) {
    QImage img = canvas(480, 360, QColor(246, 240, 224));
    QPainter p(&img);
    setup(p);
    // Squared paper.
    p.setPen(QPen(QColor(160, 190, 220, 120), 1));
    for (int x = 0; x < 480; x += 16) p.drawLine(x, 0, x, 360);
    for (int y = 0; y < 360; y += 16) p.drawLine(0, y, 480, y);
    // Pencil lines drawn twice with a small wobble, as a hand would.
    auto pencil = [&](const QPainterPath& path, std::uint32_t seed) {
        for (int pass = 0; pass < 2; ++pass) {
            // Taking 0.5 off centres the shift round zero. It depends on pass and seed, so a part
            // moves as a whole, and the seeds 1 to 4 below let head, eyes, body and arms slip
            // separately.
            const double dx = (hashUnit(pass, 1, seed) - 0.5) * 2.4;
            const double dy = (hashUnit(pass, 2, seed) - 0.5) * 2.4;
            p.setPen(QPen(QColor(50, 50, 60, 170), 1.3, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            p.drawPath(path.translated(dx, dy));
        }
    };
    QPainterPath head, body, eyes, arms;
    if (variant == 0) {
        head.addRoundedRect(QRectF(180, 60, 120, 90), 20, 20);
        eyes.addEllipse(QPointF(215, 100), 14, 14);
        eyes.addEllipse(QPointF(265, 100), 14, 14);
        body.addRoundedRect(QRectF(190, 160, 100, 110), 16, 16);
        arms.moveTo(190, 180);
        arms.cubicTo(150, 200, 140, 240, 150, 270);
        // moveTo starts a new piece of the same path, so no line joins the two arms across the
        // body.
        arms.moveTo(290, 180);
        arms.cubicTo(330, 170, 350, 130, 360, 100);
        arms.addEllipse(QPointF(362, 92), 10, 10);
        arms.addEllipse(QPointF(150, 278), 10, 10);
    } else {
        head.addEllipse(QRectF(170, 50, 140, 120));
        eyes.addRect(QRectF(200, 95, 30, 14));
        eyes.addRect(QRectF(250, 95, 30, 14));
        body.moveTo(200, 170);
        body.lineTo(180, 300);
        body.lineTo(300, 300);
        body.lineTo(280, 170);
        body.closeSubpath();
        arms.addEllipse(QPointF(240, 240), 22, 22);
    }
    pencil(head, 1);
    pencil(eyes, 2);
    pencil(body, 3);
    pencil(arms, 4);
    // Construction lines and notes.
    p.setPen(QPen(QColor(60, 60, 80, 90), 1, Qt::DashLine));
    p.drawLine(240, 30, 240, 330);
    QFont f = font(Face::Comic, 14);
    p.setFont(f);
    p.setPen(QColor(40, 60, 140));
    p.drawText(QRectF(20, 20, 200, 24), Qt::AlignLeft,
               variant == 0 ? "Tobi, primer boceto" : "¿Otra cabeza?");
    p.drawText(QRectF(300, 300, 170, 40), Qt::AlignRight,
               variant == 0 ? "brazos más largos" : "versión vieja");
    p.end();
    return img;
}

QImage orbitWallpaper() {
    QImage img = canvas(800, 600);
    QPainter p(&img);
    setup(p);
    verticalGradient(p, QRectF(0, 0, 800, 600), {{0, QColor(4, 6, 20)}, {1, QColor(16, 10, 40)}});
    stars(p, QRectF(0, 0, 800, 600), 420, 91);
    // A nebula of soft coloured clouds.
    for (int i = 0; i < 30; ++i) {
        const QPointF c(100 + hashUnit(i, 1, 92) * 600, 80 + hashUnit(i, 2, 92) * 260);
        glow(p, c, 60 + 60 * hashUnit(i, 3, 92),
             i % 2 ? QColor(120, 60, 200) : QColor(40, 120, 220), 0.12);
    }
    // The ringed planet.
    const QPointF c(520, 330);
    // The ring is drawn in two halves with the planet between them: the upper half here, behind
    // the disc, and the lower half after it. Both must use the same translation, rotation and box,
    // or their ends no longer meet.
    p.save();
    p.translate(c);
    p.rotate(-18);
    p.setPen(QPen(QColor(230, 200, 150, 160), 10));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(-260, -60, 520, 120), 0, 180 * 16);
    p.restore();
    // The centre of the gradient is moved 60 pixels up and left, which puts the light there and
    // leaves the far rim in the darkest colour.
    QRadialGradient planet(c - QPointF(60, 60), 220);
    planet.setColorAt(0, QColor(255, 210, 150));
    planet.setColorAt(0.5, QColor(210, 110, 70));
    planet.setColorAt(1, QColor(50, 20, 30));
    p.setPen(Qt::NoPen);
    p.setBrush(planet);
    p.drawEllipse(c, 150, 150);
    p.save();
    QPainterPath clip;
    clip.addEllipse(c, 150, 150);
    // The stripes are 320 wide and the disc only 300, so the clip trims them to its round edge.
    // The restore after the loop removes the clip; without that the front ring would be cut off
    // too.
    p.setClipPath(clip);
    for (int i = 0; i < 8; ++i) {
        p.setBrush(QColor(120, 50, 40, 50));
        p.drawRect(
            QRectF(c.x() - 160, c.y() - 120 + i * 34 + 8 * std::sin(i), 320, 10 + 6 * (i % 3)));
    }
    p.restore();
    p.save();
    p.translate(c);
    p.rotate(-18);
    p.setPen(QPen(QColor(240, 215, 170, 200), 10));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(-260, -60, 520, 120), 180 * 16, 180 * 16);
    p.setPen(QPen(QColor(200, 170, 130, 120), 4));
    p.drawArc(QRectF(-290, -72, 580, 144), 180 * 16, 180 * 16);
    // Also brings back the state without a pen, so the cabin is drawn without the ring's outline.
    p.restore();
    // A tiny cabin flying past.
    p.setBrush(QColor(220, 226, 236));
    p.drawRoundedRect(QRectF(150, 150, 40, 18), 8, 8);
    p.setBrush(QColor(255, 150, 40));
    p.drawEllipse(QRectF(138, 153, 14, 12));
    glow(p, QPointF(136, 159), 20, QColor(255, 150, 40), 0.7);
    p.setBrush(QColor(120, 220, 255));
    p.drawEllipse(QRectF(172, 153, 10, 8));
    p.setFont(spaced(font(Face::SerifBold, 30), 10));
    p.setPen(QColor(255, 255, 255, 200));
    p.drawText(QRectF(0, 520, 780, 60), Qt::AlignRight | Qt::AlignVCenter, "KYREL");
    p.end();
    return img;
}

} // namespace mkcd::art
