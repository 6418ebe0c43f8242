#pragma once

#include <QFont>
#include <QIcon>
#include <QRect>
#include <QSize>
#include <cmath>

class QWidget;

namespace puzzle {

// The forms are laid out in twips, 1/1440 inch: 15 to a pixel at 96 dots per inch.
class Twips {
  public:
    explicit Twips(double dotsPerInch) : pixelsPerTwip_(dotsPerInch / 1440.0) {}

    int operator()(int twips) const {
        return static_cast<int>(std::lround(twips * pixelsPerTwip_));
    }
    QSize Size(int width, int height) const { return {(*this)(width), (*this)(height)}; }
    QRect Rect(int left, int top, int width, int height) const {
        return {(*this)(left), (*this)(top), (*this)(width), (*this)(height)};
    }

  private:
    double pixelsPerTwip_;
};

// Twips on the display the widget is (or will be) shown on.
Twips DisplayTwips(const QWidget& widget);

// The small sans-serif face of both windows, which the labels' texts are written to fit.
QFont FormFont();

// The window icon both deliverables share, drawn at every size the build makes.
QIcon PuzzleIcon();

} // namespace puzzle
