/*
 * Shared drawing helpers that paint in the caller's coordinates. Most shapes end up in Fill, which
 * saves and restores the painter, so no pen or brush leaks into later drawing. Later calls cover
 * earlier ones, so callers work from back to front.
 */
#include "Paint.h"

#include <QLinearGradient>
#include <QRadialGradient>

namespace art {

QImage NewCanvas(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, so it has to be cleared before anything translucent
    // is blended in.
    image.fill(Qt::transparent);
    return image;
}

void Glow(QPainter& p, QPointF centre, double radius, QColor colour) {
    QRadialGradient g(centre, radius);
    g.setColorAt(0, colour);
    QColor edge = colour;
    edge.setAlpha(0);
    g.setColorAt(1, edge);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(centre, radius, radius);
    p.restore();
}

void Fill(QPainter& p, const QPainterPath& path, const QBrush& brush, QColor outline,
          double width) {
    p.save();
    p.setBrush(brush);
    // A QPen of width 0 would still draw a one-pixel line, so no outline needs NoPen. Callers then
    // pass an empty QColor.
    if (width > 0) {
        QPen pen(outline, width);
        pen.setJoinStyle(Qt::RoundJoin);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
    } else {
        p.setPen(Qt::NoPen);
    }
    p.drawPath(path);
    p.restore();
}

QPainterPath Ellipse(QPointF centre, double rx, double ry) {
    QPainterPath path;
    path.addEllipse(centre, rx, ry);
    return path;
}

void Cloud(QPainter& p, QPointF c, double s) {
    struct Puff {
        double x, y, r;
    };
    const Puff puffs[] = {{-30, 6, 16}, {-12, -6, 20}, {10, -12, 22}, {30, 0, 17},
                          {0, 8, 18},   {-42, 12, 10}, {44, 10, 11}};
    QPainterPath shape;
    for (const Puff& f : puffs) shape.addEllipse(c + QPointF(f.x, f.y) * s, f.r * s, f.r * s);
    // Winding fill must be set before simplified(): the default odd-even rule would turn overlaps
    // into holes. Merging the circles then leaves one outer contour to stroke.
    shape.setFillRule(Qt::WindingFill);
    shape = shape.simplified();
    QLinearGradient g(c + QPointF(0, -30 * s), c + QPointF(0, 24 * s));
    g.setColorAt(0, QColor(255, 255, 255));
    g.setColorAt(0.65, QColor(246, 250, 255));
    g.setColorAt(1, QColor(206, 224, 242));
    Fill(p, shape, g, QColor(180, 206, 232), 1.2 * s);
}

void Eye(QPainter& p, QPointF c, double rx, double ry, QColor iris, QColor outline) {
    Fill(p, Ellipse(c, rx, ry), QColor(255, 255, 255), outline, 2.0);
    // Iris and pupil sit slightly low and to the right; with these factors the iris stays inside
    // the white without a clip.
    const QPointF ic = c + QPointF(rx * 0.08, ry * 0.16);
    QRadialGradient ig(ic + QPointF(0, ry * 0.3), ry * 0.8);
    ig.setColorAt(0, iris.lighter(150));
    ig.setColorAt(1, iris);
    Fill(p, Ellipse(ic, rx * 0.72, ry * 0.74), ig, QColor(), 0);
    Fill(p, Ellipse(ic, rx * 0.42, ry * 0.44), QColor(24, 20, 40), QColor(), 0);
    Fill(p, Ellipse(c + QPointF(-rx * 0.25, -ry * 0.2), rx * 0.26, ry * 0.24),
         QColor(255, 255, 255), QColor(), 0);
    Fill(p, Ellipse(c + QPointF(rx * 0.3, ry * 0.42), rx * 0.12, ry * 0.11), QColor(255, 255, 255),
         QColor(), 0);
}

} // namespace art
