#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdint>

namespace art {

// A small fixed generator, so that every build scatters stars and flowers alike.
class Scatter {
  public:
    explicit Scatter(std::uint32_t seed) : state_(seed) {}
    double Next() {
        state_ = state_ * 1664525u + 1013904223u;
        return double(state_ >> 8) / double(1u << 24);
    }
    double Between(double lo, double hi) { return lo + (hi - lo) * Next(); }

  private:
    std::uint32_t state_;
};

QImage NewCanvas(int size);

// A soft round light fading to nothing at radius.
void Glow(QPainter& p, QPointF centre, double radius, QColor colour);

// A filled shape with an outline.
void Fill(QPainter& p, const QPainterPath& path, const QBrush& brush, QColor outline, double width);

QPainterPath Ellipse(QPointF centre, double rx, double ry);

// A puffy cloud of overlapping circles, lit from above.
void Cloud(QPainter& p, QPointF centre, double scale);

// A large eye: white, iris, pupil and two highlights.
void Eye(QPainter& p, QPointF centre, double rx, double ry, QColor iris, QColor outline);

} // namespace art
