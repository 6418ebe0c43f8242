#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdint>
#include <functional>

// Drawing helpers shared by the screens, animations and sample pictures: fonts from files we
// know, textures from hashes instead of random generators, and the cabin's stock parts.
namespace mkcd::draw {

enum class Face { Sans, SansBold, Mono, MonoBold, Serif, SerifBold, Comic, ComicBold };

// Registers the fonts the pictures are drawn with; throws when one is missing, since a
// fallback would change the pictures from one machine to the next.
void loadFonts();
QFont font(Face face, double pixelSize);

std::uint32_t hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed);
double hashUnit(int x, int y, std::uint32_t seed);         // 0..1
double valueNoise(double x, double y, std::uint32_t seed); // smooth, 0..1
double fractalNoise(double x, double y, std::uint32_t seed, int octaves = 4);

QColor mix(const QColor& a, const QColor& b, double t);
QColor shade(const QColor& c, double factor); // < 1 darker, > 1 lighter
QColor withAlpha(const QColor& c, int alpha);

QImage canvas(int w, int h, const QColor& fill = Qt::black);
void setup(QPainter& p); // antialiasing and smooth scaling on

// A texture of brushed metal: fine streaks along one direction and a slow cloudiness.
QImage brushedMetal(QSize size, const QColor& base, std::uint32_t seed, double amount = 0.07,
                    bool vertical = false);
// Fills `area` with metal and a soft light from above.
void metalFill(QPainter& p, const QPainterPath& area, const QColor& base, std::uint32_t seed,
               double amount = 0.07, bool vertical = false);
// Light and dark rims inside `area`: raised when the light falls on the top-left rim.
void emboss(QPainter& p, const QPainterPath& area, double depth, bool raised, int strength = 110);
void dropShadow(QPainter& p, const QPainterPath& area, double offset, int alpha = 110);
void rivet(QPainter& p, QPointF c, double r, const QColor& base = QColor(150, 158, 170));
// A soft radial glow, transparent at `radius`.
void glow(QPainter& p, QPointF c, double radius, const QColor& colour, double strength = 1.0);
void glow(QPainter& p, const QRectF& ellipse, const QColor& colour, double strength = 1.0);

QPainterPath roundedRect(const QRectF& r, double radius);
QPainterPath ellipse(const QRectF& r);

// Text centred in `r` with a one-pixel engraving (dark above, light below) or a glow.
void engravedText(QPainter& p, const QRectF& r, const QString& text, const QFont& f,
                  const QColor& colour, int flags = Qt::AlignCenter);
void glowText(QPainter& p, const QRectF& r, const QString& text, const QFont& f,
              const QColor& colour, const QColor& halo, int flags = Qt::AlignCenter);
QFont spaced(QFont f, double letterSpacingPx);

// The cockpit's materials, shared by every screen so that they read as one machine.
inline const QColor kHull(33, 39, 49);
inline const QColor kPanel(64, 80, 94);
inline const QColor kPanelLight(84, 102, 116);
inline const QColor kRecess(16, 19, 25);
inline const QColor kBrass(201, 146, 74);
inline const QColor kInk(226, 216, 190);

// A raised metal plate with its shadow, and a dark recess pressed into a plate.
void plate(QPainter& p, const QPainterPath& path, const QColor& base, std::uint32_t seed,
           double shadow = 3);
void recess(QPainter& p, const QPainterPath& path, const QColor& colour = kRecess);

// Stock parts.
// A round lamp filling `box`, in a dark socket; lit it burns with a halo kept inside the box.
void lamp(QPainter& p, const QRectF& box, const QColor& colour, bool lit);
// A round push button of the given cap colour with a glyph painted by `glyph`.
void pushButton(QPainter& p, const QRectF& box, const QColor& cap, bool pressed, bool lit,
                const std::function<void(QPainter&, const QRectF&, const QColor&)>& glyph);
void screwHead(QPainter& p, QPointF c, double r, double angleDeg);

} // namespace mkcd::draw
