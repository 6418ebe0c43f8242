// Kira and Tobi, the comic's two heroes, and the pictures of their world.
#include "art.h"

#include "draw.h"

#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace mkcd::art {

using namespace draw;

namespace {

constexpr double kPi = std::numbers::pi;
const QColor kInkLine(28, 22, 30);
const QColor kSkin(255, 222, 196);
const QColor kHair(110, 50, 150);
// Shared by both heroes: Kira's jumpsuit, and Tobi's hands and chest panel.
const QColor kSuit(240, 130, 40);
const QColor kTobiMetal(184, 200, 220);

// Kira's moods, read in two places in kira(): the eye loop treats Asleep and Surprised specially,
// and the mouth switch has a case for all four. A new value needs a mouth there, or the face is
// drawn without one.
enum class Expr { Smile, Open, Asleep, Surprised };

// Kira from the waist up, `s` = 1 for a head 60 pixels wide, centred on `c` (the face).
void kira(QPainter& p, QPointF c, double s, Expr face, double wave = 0) {
    // From here on coordinates are in Kira's own units with the face at the origin, so `s` scales
    // line widths along with shapes. Parts are painted back to front, and the last restore() gives
    // the caller its painter state back.
    p.save();
    p.translate(c);
    p.scale(s, s);
    p.setPen(QPen(kInkLine, 1.6));
    // Body: the orange jumpsuit with a collar and a badge.
    QPainterPath body;
    // The body ends in a flat hem at y = 120, which the callers here push below the visible area.
    // On the poster it is close: 290 + 1.6 * 120 = 482 on a canvas 480 high, so raising or
    // shrinking Kira there would show the cut.
    body.moveTo(-34, 34);
    body.cubicTo(-40, 60, -46, 90, -48, 120);
    body.lineTo(48, 120);
    body.cubicTo(46, 90, 40, 60, 34, 34);
    body.closeSubpath();
    p.setBrush(kSuit);
    p.drawPath(body);
    p.setBrush(QColor(250, 240, 220));
    QPolygonF collar;
    collar << QPointF(-16, 30) << QPointF(0, 48) << QPointF(16, 30) << QPointF(0, 36);
    p.drawPolygon(collar);
    p.setBrush(QColor(80, 200, 255));
    p.drawEllipse(QPointF(22, 64), 6, 6);
    // A waving arm when asked.
    if (wave != 0) {
        p.save();
        p.translate(38, 50);
        // The arm is drawn hanging down and then turned. With `wave` = 1 the angle is -95 degrees,
        // which holds the hand out to the right, about 4 units above the shoulder. The default 0
        // means no arm at all, not a lowered one.
        p.rotate(-120 + wave * 25);
        p.setBrush(kSuit);
        p.drawRoundedRect(QRectF(-7, 0, 14, 44), 7, 7);
        p.setBrush(kSkin);
        p.drawEllipse(QPointF(0, 48), 8, 8);
        p.restore();
    }
    // Hair behind, the face, then the fringe.
    p.setBrush(kHair);
    p.drawEllipse(QRectF(-40, -44, 80, 80));
    p.drawRoundedRect(QRectF(-42, -10, 84, 44), 14, 14);
    p.setBrush(kSkin);
    p.drawEllipse(QRectF(-30, -30, 60, 66));
    p.setBrush(kHair);
    QPainterPath fringe;
    fringe.moveTo(-34, 0);
    // The curve peaks at y = 0.75 * -44 = -33, just above the face's top edge at -30, so no skin
    // shows over the fringe. The lines after it run back from right to left as the jagged lower
    // edge.
    fringe.cubicTo(-36, -44, 36, -44, 34, 0);
    fringe.lineTo(22, -12);
    fringe.lineTo(12, -4);
    fringe.lineTo(0, -16);
    fringe.lineTo(-10, -4);
    fringe.lineTo(-22, -12);
    fringe.closeSubpath();
    p.drawPath(fringe);
    // Eyes.
    for (double ex : {-13.0, 13.0}) {
        if (face == Expr::Asleep) {
            p.setBrush(Qt::NoBrush);
            // drawArc takes sixteenths of a degree, counted anticlockwise from three o'clock. 140
            // degrees from 200 on is the lower part of the ellipse, so the closed lids sag; the
            // smiles use the same angles.
            p.drawArc(QRectF(ex - 8, 2, 16, 10), 200 * 16, 140 * 16);
            continue;
        }
        const double open = face == Expr::Surprised ? 1.2 : 1.0;
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(ex, 8), 8, 10 * open);
        p.setPen(Qt::NoPen);
        QRadialGradient iris(QPointF(ex, 12), 9);
        iris.setColorAt(0, QColor(140, 220, 255));
        iris.setColorAt(1, QColor(30, 100, 200));
        p.setBrush(iris);
        p.drawEllipse(QPointF(ex, 10), 6, 8 * open);
        p.setBrush(kInkLine);
        p.drawEllipse(QPointF(ex, 11), 2.6, 3.6 * open);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(ex - 2.5, 6), 2.4, 2.4);
        p.drawEllipse(QPointF(ex + 2.5, 14), 1.2, 1.2);
        // Iris and pupil were drawn without an outline; the pen has to come back here or the
        // second eye's white would have no edge.
        p.setPen(QPen(kInkLine, 1.6));
    }
    // Cheeks and mouth.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 140, 150, 120));
    p.drawEllipse(QPointF(-20, 22), 5, 3);
    p.drawEllipse(QPointF(20, 22), 5, 3);
    p.setPen(QPen(kInkLine, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    switch (face) {
    case Expr::Smile:
        p.drawArc(QRectF(-7, 16, 14, 10), 200 * 16, 140 * 16);
        break;
    case Expr::Asleep:
        p.drawEllipse(QPointF(0, 25), 2.5, 2);
        break;
    case Expr::Open:
    case Expr::Surprised:
        p.setBrush(QColor(180, 40, 60));
        p.drawEllipse(QPointF(0, 25), 5, face == Expr::Surprised ? 6 : 4);
        break;
    }
    p.restore();
}

// Tobi, whole: `s` = 1 for a robot about 110 pixels tall, `c` the middle of his body.
void tobi(QPainter& p, QPointF c, double s, double armLeft = 0, double armRight = 0,
          bool happy = true) {
    p.save();
    // The origin is in the body, not halfway up the figure: the drawing runs from the antenna's
    // tip at y = -95.5 to the soles at y = 50. Allow for the longer upper part when placing him.
    p.translate(c);
    p.scale(s, s);
    p.setPen(QPen(kInkLine, 1.6));
    // Legs and feet.
    p.setBrush(QColor(90, 96, 108));
    p.drawRect(QRectF(-16, 22, 8, 20));
    p.drawRect(QRectF(8, 22, 8, 20));
    p.setBrush(QColor(60, 64, 74));
    p.drawRoundedRect(QRectF(-24, 40, 20, 10), 5, 5);
    p.drawRoundedRect(QRectF(4, 40, 20, 10), 5, 5);
    // Arms: they swing from the shoulders.
    for (int side : {-1, 1}) {
        p.save();
        p.translate(side * 27, -12);
        // `side` mirrors the angle, so a value means the same for both arms. At 0 an arm leans 20
        // degrees inward, partly behind the body painted later; -20 hangs straight down, and lower
        // values swing it outward. For example, -120 gives 100 degrees, a hand slightly above the
        // shoulder.
        p.rotate(side * (20 + (side < 0 ? armLeft : armRight)));
        p.setBrush(QColor(120, 128, 142));
        p.drawRoundedRect(QRectF(-4, 0, 8, 30), 4, 4);
        p.setBrush(kSuit);
        p.drawEllipse(QPointF(0, 34), 7, 7);
        p.restore();
    }
    // Body with the chest panel.
    QLinearGradient metal(-30, -20, 30, 30);
    metal.setColorAt(0, shade(kTobiMetal, 1.2));
    metal.setColorAt(1, shade(kTobiMetal, 0.7));
    p.setBrush(metal);
    p.drawRoundedRect(QRectF(-28, -22, 56, 48), 12, 12);
    p.setBrush(kSuit);
    p.drawRoundedRect(QRectF(-14, -12, 28, 22), 5, 5);
    const QColor buttons[] = {QColor(255, 70, 60), QColor(80, 230, 110), QColor(80, 200, 255)};
    for (int i = 0; i < 3; ++i) {
        p.setBrush(buttons[i]);
        p.drawEllipse(QPointF(-8 + i * 8, -1), 2.8, 2.8);
    }
    // Neck, head, visor, eyes and smile, antenna.
    p.setBrush(QColor(90, 96, 108));
    p.drawRect(QRectF(-6, -30, 12, 9));
    p.setBrush(metal);
    p.drawRoundedRect(QRectF(-32, -74, 64, 46), 14, 14);
    p.setBrush(QColor(20, 30, 44));
    p.drawRoundedRect(QRectF(-25, -67, 50, 30), 9, 9);
    p.setPen(Qt::NoPen);
    for (double ex : {-11.0, 11.0}) {
        glow(p, QPointF(ex, -54), 9, QColor(80, 230, 255), 0.7);
        p.setBrush(QColor(150, 245, 255));
        if (happy)
            p.drawEllipse(QPointF(ex, -54), 4.5, 5.5);
        else
            p.drawRect(QRectF(ex - 5, -55, 10, 3));
    }
    p.setPen(QPen(QColor(150, 245, 255), 1.8, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    if (happy)
        p.drawArc(QRectF(-8, -50, 16, 9), 200 * 16, 140 * 16);
    else
        p.drawLine(QPointF(-6, -44), QPointF(6, -44));
    p.setPen(QPen(kInkLine, 1.6));
    p.drawLine(QPointF(0, -74), QPointF(0, -88));
    p.setBrush(QColor(255, 70, 60));
    p.drawEllipse(QPointF(0, -91), 4.5, 4.5);
    p.setBrush(QColor(150, 156, 168));
    p.drawEllipse(QPointF(-34, -52), 4, 8);
    p.drawEllipse(QPointF(34, -52), 4, 8);
    p.restore();
}

// A speech balloon whose tail points at `speaker`.
void balloon(QPainter& p, const QRectF& r, QPointF speaker, const QString& text, double size = 13) {
    p.save();
    QPainterPath b;
    b.addEllipse(r);
    QPainterPath tail;
    // The tail starts a quarter of the way across towards the speaker but at a fixed depth below
    // the balloon's centre, so the speaker should be lower than the balloon. With the centre at
    // (122, 38), a height of 52 and the speaker at (141, 100), the base is about (126.8, 57.8).
    const QPointF base =
        r.center() + QPointF((speaker.x() - r.center().x()) * 0.25, r.height() * 0.38);
    tail.moveTo(base + QPointF(-8, 0));
    tail.lineTo(speaker);
    tail.lineTo(base + QPointF(8, 0));
    tail.closeSubpath();
    // Joining the shapes gives a single outline; drawn separately, the ellipse's edge would cut
    // across the tail's mouth.
    b = b.united(tail);
    p.setPen(QPen(kInkLine, 1.8));
    p.setBrush(Qt::white);
    p.drawPath(b);
    p.setFont(font(Face::ComicBold, size));
    p.setPen(kInkLine);
    // The insets keep the words off the curved edge. Text wraps but is not shrunk, so a longer one
    // needs a larger rectangle or a smaller `size`.
    p.drawText(r.adjusted(r.width() * 0.1, r.height() * 0.12, -r.width() * 0.1, -r.height() * 0.12),
               Qt::AlignCenter | Qt::TextWordWrap, text);
    p.restore();
}

void caption(QPainter& p, const QRectF& r, const QString& text) {
    p.save();
    p.setPen(QPen(kInkLine, 1.4));
    p.setBrush(QColor(255, 236, 150));
    p.drawRect(r);
    p.setFont(font(Face::Comic, 11));
    p.setPen(kInkLine);
    p.drawText(r.adjusted(4, 1, -4, -1), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, text);
    p.restore();
}

// Scatters 60 stars over a night gradient whatever the size of `r`, so small areas look denser.
// Star number, channel and seed pick the place (channels 1 and 2) and the brightness and size
// (channel 3). Discs near the edge can overhang `r`, so clip first where that matters.
void starSky(QPainter& p, const QRectF& r, std::uint32_t seed) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(10, 12, 40));
    g.setColorAt(1, QColor(40, 30, 90));
    p.fillRect(r, g);
    p.save();
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 60; ++i) {
        const double b = hashUnit(i, 3, seed);
        p.setBrush(QColor(255, 250, 230, static_cast<int>(120 + 135 * b)));
        p.drawEllipse(QPointF(r.left() + hashUnit(i, 1, seed) * r.width(),
                              r.top() + hashUnit(i, 2, seed) * r.height()),
                      0.6 + b, 0.6 + b);
    }
    p.restore();
}

// The inside of the cabin as the comic draws it: a console with lamps and a round window.
void cabinInside(QPainter& p, const QRectF& r, bool lit, std::uint32_t seed) {
    // There is no save around the whole function, so pen and brush stay changed afterwards; the
    // callers here either run inside inPanel's save or set their own next.
    QLinearGradient wall(r.topLeft(), r.bottomLeft());
    wall.setColorAt(0, lit ? QColor(70, 90, 110) : QColor(30, 36, 48));
    wall.setColorAt(1, lit ? QColor(40, 52, 66) : QColor(16, 20, 28));
    p.fillRect(r, wall);
    const QRectF port(r.left() + r.width() * 0.55, r.top() + 14, r.width() * 0.34,
                      r.width() * 0.34);
    p.save();
    QPainterPath window;
    window.addEllipse(port);
    // setClipPath replaces the current clip instead of narrowing it, so for a moment the panel's
    // clip is gone. The window lies inside the panel, and the restore() below brings the old clip
    // back.
    p.setClipPath(window);
    starSky(p, port, seed);
    p.restore();
    p.setPen(QPen(QColor(200, 150, 80), 5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(port);
    // Console along the bottom with a row of lamps.
    const QRectF console(r.left(), r.bottom() - r.height() * 0.28, r.width(), r.height() * 0.28);
    p.setPen(QPen(kInkLine, 1.4));
    p.setBrush(QColor(64, 80, 94));
    p.drawRect(console);
    const QColor colours[] = {QColor(255, 170, 40), QColor(80, 250, 120), QColor(70, 215, 255),
                              QColor(255, 64, 56)};
    for (int i = 0; i < 8; ++i) {
        // Eight lamps leave seven gaps, so the first and last sit 16 pixels from the ends; a panel
        // 166 wide gets steps of 134 / 7, about 19.
        const QPointF c(console.left() + 16 + i * (console.width() - 32) / 7, console.top() + 12);
        p.setBrush(lit ? colours[i % 4] : shade(colours[i % 4], 0.3));
        p.drawEllipse(c, 4, 4);
        if (lit) glow(p, c, 9, colours[i % 4], 0.6);
    }
}

void panelFrame(QPainter& p, const QRectF& r) {
    p.save();
    p.setPen(QPen(kInkLine, 3));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
    p.restore();
}

// The sky's seed is fixed, so both Moon panels of the last chapter share it. The Earth hangs at a
// set distance from the top right corner, while the ground's outline is measured in fractions of
// `r`.
void moonGround(QPainter& p, const QRectF& r) {
    starSky(p, r, 501);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(80, 160, 255));
    p.drawEllipse(QPointF(r.right() - 40, r.top() + 40), 18, 18);
    p.setBrush(QColor(80, 200, 120));
    p.drawEllipse(QPointF(r.right() - 46, r.top() + 36), 7, 5);
    QPainterPath ground;
    ground.moveTo(r.left(), r.bottom());
    ground.lineTo(r.left(), r.bottom() - r.height() * 0.3);
    ground.cubicTo(r.left() + r.width() * 0.3, r.bottom() - r.height() * 0.4,
                   r.left() + r.width() * 0.7, r.bottom() - r.height() * 0.25, r.right(),
                   r.bottom() - r.height() * 0.35);
    ground.lineTo(r.right(), r.bottom());
    ground.closeSubpath();
    p.setBrush(QColor(200, 200, 210));
    p.drawPath(ground);
    p.setBrush(QColor(160, 160, 175));
    for (int i = 0; i < 5; ++i)
        p.drawEllipse(QPointF(r.left() + 20 + i * r.width() / 5, r.bottom() - 14 - (i % 2) * 8), 10,
                      3.5);
    p.restore();
}

} // namespace

// Draws one chapter as three panels side by side. 1 and 2 have their own cases; other numbers all
// give the last chapter, so a new one needs a case of its own.
QImage comicStrip(int chapter) {
    QImage img = canvas(520, 220, Qt::white);
    QPainter p(&img);
    setup(p);
    const QRectF panels[] = {QRectF(6, 6, 166, 208), QRectF(177, 6, 166, 208),
                             QRectF(348, 6, 166, 208)};
    // Runs a panel's drawing clipped to its rectangle, then restores the painter before framing.
    // The order matters: the 3 pixel frame straddles the rectangle's edge, and with the clip still
    // set its outer half would be cut off. Drawn last, it also covers the picture's rim.
    auto inPanel = [&](int i, auto&& drawIt) {
        p.save();
        p.setClipRect(panels[i]);
        drawIt(panels[i]);
        p.restore();
        panelFrame(p, panels[i]);
    };
    switch (chapter) {
    case 1:
        inPanel(0, [&](const QRectF& r) {
            cabinInside(p, r, false, 11);
            kira(p, r.center() + QPointF(-30, 30), 0.8, Expr::Asleep);
            tobi(p, r.center() + QPointF(45, 40), 0.65, 0, -60);
            balloon(p, QRectF(r.left() + 70, r.top() + 6, 92, 52), r.center() + QPointF(52, -10),
                    "¡Kira, despierta!", 12);
            caption(p, QRectF(r.left(), r.top(), 66, 32), "Medianoche...");
        });
        inPanel(1, [&](const QRectF& r) {
            cabinInside(p, r, true, 12);
            // Surprise lines round Kira's head and the switch's sound in big letters.
            const QPointF head = r.center() + QPointF(0, 50);
            p.save();
            p.setPen(QPen(QColor(255, 230, 80), 3, Qt::SolidLine, Qt::RoundCap));
            for (int i = 0; i < 7; ++i) {
                // Angles run from 180 to 360 degrees in steps of 30. As y grows downward, the
                // seven lines fan over the top of the head. `head` repeats the position given to
                // kira() below, so the two have to move together.
                const double a = kPi + i * kPi / 6;
                p.drawLine(head + QPointF(std::cos(a) * 38, std::sin(a) * 38),
                           head + QPointF(std::cos(a) * 54, std::sin(a) * 54));
            }
            QPainterPath clic;
            clic.addText(QPointF(0, 0), font(Face::ComicBold, 24), "¡CLIC!");
            p.translate(r.left() + 12, r.top() + 86);
            p.rotate(-12);
            // White stroke first, red fill second: the fill covers the inner half of the 4 pixel
            // stroke and leaves a 2 pixel rim, with the letters at full weight.
            p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            p.drawPath(clic);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(230, 50, 40));
            p.drawPath(clic);
            p.restore();
            kira(p, r.center() + QPointF(0, 50), 0.8, Expr::Surprised);
            balloon(p, QRectF(r.left() + 8, r.top() + 4, 150, 40), r.center() + QPointF(-4, 30),
                    "¡La cabina se enciende sola!", 11);
        });
        inPanel(2, [&](const QRectF& r) {
            cabinInside(p, r, true, 13);
            kira(p, r.center() + QPointF(-36, 40), 0.75, Expr::Smile);
            tobi(p, r.center() + QPointF(40, 44), 0.6, -30, 0);
            balloon(p, QRectF(r.left() + 20, r.top() + 6, 130, 50), r.center() + QPointF(-30, 10),
                    "¡Vamos a ver qué pasa!", 12);
        });
        break;
    case 2:
        inPanel(0, [&](const QRectF& r) {
            cabinInside(p, r, true, 21);
            // The monitor with a wave on it.
            const QRectF mon(r.left() + 20, r.top() + 30, 110, 70);
            p.setPen(QPen(kInkLine, 2));
            p.setBrush(QColor(10, 40, 30));
            p.drawRoundedRect(mon, 8, 8);
            p.setPen(QPen(QColor(100, 255, 160), 2));
            QPainterPath wave;
            // A fast sine shaped by a slow one. The slow factor is zero at x = 0 and nearly so
            // again at 97, so the trace swells once across the screen. It stays within 18 pixels
            // of the centre line, inside the monitor's half-height of 35.
            for (int x = 0; x < 100; ++x) {
                const QPointF pt(mon.left() + 5 + x,
                                 mon.center().y() + 18 * std::sin(x / 6.0) * std::sin(x / 31.0));
                if (x == 0)
                    wave.moveTo(pt);
                else
                    wave.lineTo(pt);
            }
            p.setBrush(Qt::NoBrush);
            p.drawPath(wave);
            caption(p, QRectF(r.left(), r.bottom() - 30, r.width(), 30),
                    "Una señal llega del espacio.");
        });
        inPanel(1, [&](const QRectF& r) {
            cabinInside(p, r, true, 22);
            tobi(p, r.center() + QPointF(0, 40), 0.8, -80, -80, false);
            balloon(p, QRectF(r.left() + 8, r.top() + 4, 150, 48), r.center() + QPointF(0, -30),
                    "Bip... bup... descifrando...", 11);
        });
        inPanel(2, [&](const QRectF& r) {
            cabinInside(p, r, true, 23);
            kira(p, r.center() + QPointF(-34, 40), 0.75, Expr::Open);
            tobi(p, r.center() + QPointF(42, 44), 0.6, -90, 30);
            balloon(p, QRectF(r.left() + 10, r.top() + 4, 146, 54), r.center() + QPointF(34, -20),
                    "¡Es un mensaje de la Luna!", 12);
        });
        break;
    default:
        inPanel(0, [&](const QRectF& r) {
            starSky(p, r, 31);
            // The cabin flies as a small ship with a flame.
            p.save();
            p.translate(r.center());
            // The ship is drawn level with its nose to the right; the turn points it upwards, with
            // the flame trailing down to the left. The restore() before the caption keeps the text
            // upright.
            p.rotate(-25);
            p.setPen(QPen(kInkLine, 1.6));
            p.setBrush(QColor(220, 226, 236));
            p.drawRoundedRect(QRectF(-40, -16, 80, 32), 14, 14);
            p.setBrush(QColor(120, 220, 255));
            p.drawEllipse(QRectF(14, -9, 18, 14));
            p.setBrush(QColor(255, 150, 40));
            p.setPen(Qt::NoPen);
            QPolygonF flame;
            flame << QPointF(-40, -10) << QPointF(-78, 0) << QPointF(-40, 10);
            p.drawPolygon(flame);
            glow(p, QPointF(-50, 0), 30, QColor(255, 160, 60), 0.7);
            p.restore();
            caption(p, QRectF(r.left(), r.top(), r.width(), 30), "Rumbo a la Luna...");
        });
        inPanel(1, [&](const QRectF& r) {
            moonGround(p, r);
            kira(p, r.center() + QPointF(-34, 44), 0.7, Expr::Surprised);
            tobi(p, r.center() + QPointF(40, 52), 0.55, -60, -60);
            balloon(p, QRectF(r.left() + 14, r.top() + 6, 140, 46), r.center() + QPointF(-30, 14),
                    "¡Hay alguien ahí!", 12);
        });
        inPanel(2, [&](const QRectF& r) {
            moonGround(p, r);
            // The one who sent the message: a little moon creature.
            p.setPen(QPen(kInkLine, 1.6));
            p.setBrush(QColor(170, 255, 200));
            p.drawEllipse(QPointF(r.center().x() + 30, r.bottom() - 70), 26, 22);
            p.setBrush(Qt::white);
            p.drawEllipse(QPointF(r.center().x() + 22, r.bottom() - 74), 6, 7);
            p.drawEllipse(QPointF(r.center().x() + 38, r.bottom() - 74), 6, 7);
            p.setBrush(kInkLine);
            p.drawEllipse(QPointF(r.center().x() + 23, r.bottom() - 73), 2.5, 3);
            p.drawEllipse(QPointF(r.center().x() + 37, r.bottom() - 73), 2.5, 3);
            p.drawArc(QRectF(r.center().x() + 22, r.bottom() - 66, 16, 8), 200 * 16, 140 * 16);
            kira(p, r.center() + QPointF(-36, 44), 0.7, Expr::Smile, 1);
            // The tail ends 2 pixels above the creature, whose top is at bottom - 70 - 22 = bottom
            // - 92. Move both together.
            balloon(p, QRectF(r.left() + 10, r.top() + 4, 146, 58),
                    QPointF(r.center().x() + 30, r.bottom() - 94), "¡Hola, amigos de la Tierra!",
                    12);
        });
        break;
    }
    // Finish painting before the image is returned; `p` would otherwise still be active on `img`
    // while the return value is made. The other pictures do the same.
    p.end();
    return img;
}

QImage kiraPortrait() {
    QImage img = canvas(400, 300);
    QPainter p(&img);
    setup(p);
    cabinInside(p, QRectF(0, 0, 400, 300), true, 41);
    kira(p, QPointF(170, 130), 2.2, Expr::Smile, 1);
    p.setFont(spaced(font(Face::ComicBold, 26), 2));
    p.setPen(QColor(255, 240, 120));
    p.drawText(QRectF(250, 20, 140, 40), Qt::AlignRight, "KIRA");
    p.end();
    return img;
}

QImage tobiPicture() {
    QImage img = canvas(320, 240, QColor(250, 226, 140));
    QPainter p(&img);
    setup(p);
    p.setPen(Qt::NoPen);
    // Twelve rays of 15 degrees with equal gaps, since `i` moves by two. Their circle has a radius
    // of 400 around the picture's centre, well beyond the corners 200 pixels away, so no rounded
    // ends show.
    for (int i = 0; i < 24; i += 2) {
        p.setBrush(QColor(255, 238, 170));
        p.drawPie(QRectF(-240, -280, 800, 800), i * 15 * 16, 15 * 16);
    }
    tobi(p, QPointF(160, 140), 1.6, -40, -120);
    p.setFont(spaced(font(Face::ComicBold, 24), 2));
    p.setPen(QColor(200, 70, 30));
    p.drawText(QRectF(10, 10, 300, 36), Qt::AlignLeft, "TOBI");
    p.end();
    return img;
}

QImage cityNight() {
    QImage img = canvas(480, 360);
    QPainter p(&img);
    setup(p);
    starSky(p, QRectF(0, 0, 480, 360), 51);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 250, 220));
    p.drawEllipse(QPointF(380, 70), 30, 30);
    // A second disc in a night colour, set up and to the right, leaves a crescent at the lower
    // left.
    p.setBrush(QColor(30, 30, 80));
    p.drawEllipse(QPointF(392, 62), 26, 26);
    // Three rows of towers, nearer ones darker and with more windows lit.
    for (int layer = 0; layer < 3; ++layer) {
        double x = -10;
        int i = 0;
        while (x < 480) {
            const double w = 26 + 30 * hashUnit(i, layer, 52);
            const double h = 80 + 140 * hashUnit(i, layer + 7, 52) + layer * 30;
            // The base lies 0, 40 or 80 pixels below the picture by layer, while `h` gains only 30
            // per layer. For equal hash values a nearer tower's top is thus 10 pixels lower, which
            // keeps the rows behind in view.
            const QRectF tower(x, 360 - h + layer * 40, w, h);
            p.setBrush(QColor(30 - layer * 8, 34 - layer * 8, 70 - layer * 16));
            p.drawRect(tower);
            if (hashUnit(i, layer, 53) > 0.6) {
                p.drawRect(QRectF(tower.center().x() - 1, tower.top() - 18, 2, 18));
                glow(p, QPointF(tower.center().x(), tower.top() - 18), 5, QColor(255, 60, 60), 0.9);
            }
            // Windows stand on a grid of 9 by 12 pixels. One is lit when the hash of its position
            // passes a limit that falls from 0.55 to 0.43 and 0.31 in nearer rows; its light also
            // gets less transparent, from alpha 140 up to 240.
            for (double wy = tower.top() + 8; wy < 356; wy += 12)
                for (double wx = tower.left() + 5; wx < tower.right() - 6; wx += 9)
                    if (hashUnit(static_cast<int>(wx * 3 + wy), layer, 54) > 0.55 - layer * 0.12) {
                        p.setBrush(QColor(255, 220, 120, 140 + layer * 50));
                        p.drawRect(QRectF(wx, wy, 4, 6));
                        p.setBrush(QColor(30 - layer * 8, 34 - layer * 8, 70 - layer * 16));
                    }
            x += w + 4;
            ++i;
        }
    }
    // A flying car with its light trail.
    p.setPen(QPen(QColor(255, 100, 200, 160), 2));
    p.setBrush(Qt::NoBrush);
    QPainterPath trail;
    trail.moveTo(0, 180);
    trail.cubicTo(120, 150, 200, 200, 300, 160);
    p.drawPath(trail);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 120, 200));
    p.drawRoundedRect(QRectF(296, 152, 26, 10), 5, 5);
    glow(p, QPointF(322, 157), 12, QColor(255, 240, 200), 0.8);
    p.end();
    return img;
}

QImage poster() {
    QImage img = canvas(360, 480);
    QPainter p(&img);
    setup(p);
    starSky(p, QRectF(0, 0, 360, 480), 61);
    glow(p, QPointF(180, 250), 200, QColor(120, 60, 220), 0.35);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 240, 250));
    p.drawEllipse(QPointF(270, 110), 50, 50);
    tobi(p, QPointF(250, 330), 1.5, -70, -20);
    kira(p, QPointF(120, 290), 1.6, Expr::Smile, 1);
    QPainterPath title;
    // A path rather than plain text, so the letters can be stroked and then filled with a
    // gradient. The fill goes last and leaves half the stroke, 3 pixels, as the outline. The y of
    // 70 is the baseline, so a moved title needs its gradient, set from 30 to 75, moved too.
    title.addText(QPointF(20, 70), spaced(font(Face::ComicBold, 46), 2), "Kira y Tobi");
    p.setPen(QPen(QColor(40, 10, 40), 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(title);
    QLinearGradient gold(0, 30, 0, 75);
    gold.setColorAt(0, QColor(255, 250, 180));
    gold.setColorAt(1, QColor(255, 140, 40));
    p.setPen(Qt::NoPen);
    p.setBrush(gold);
    p.drawPath(title);
    p.setFont(spaced(font(Face::SansBold, 14), 3));
    p.setPen(QColor(255, 255, 255));
    p.drawText(QRectF(0, 430, 360, 30), Qt::AlignCenter, "UNA HISTORIA EMANGA");
    p.end();
    return img;
}

QImage eyesLesson() {
    QImage img = canvas(480, 160, QColor(250, 248, 240));
    QPainter p(&img);
    setup(p);
    // The steps add up: an eye repeats what the one before has and adds its own part, from bare
    // outline through iris and pupil to highlights and lid. Hence the `>=` tests.
    for (int step = 0; step < 4; ++step) {
        const QPointF c(60 + step * 120, 70);
        p.setPen(QPen(kInkLine, 2));
        p.setBrush(Qt::white);
        p.drawEllipse(c, 26, 34);
        if (step >= 1) {
            p.setPen(Qt::NoPen);
            QRadialGradient iris(c + QPointF(0, 6), 24);
            iris.setColorAt(0, QColor(140, 220, 255));
            iris.setColorAt(1, QColor(30, 100, 200));
            p.setBrush(step >= 1 ? QBrush(iris) : QBrush(Qt::NoBrush));
            p.drawEllipse(c + QPointF(0, 6), 18, 26);
        }
        if (step >= 2) {
            // Has no outline because the iris step, which runs whenever this one does, has
            // switched the pen off.
            p.setBrush(kInkLine);
            p.drawEllipse(c + QPointF(0, 8), 8, 12);
        }
        if (step >= 3) {
            p.setBrush(Qt::white);
            p.drawEllipse(c + QPointF(-8, -6), 7, 7);
            p.drawEllipse(c + QPointF(7, 18), 3, 3);
            p.setPen(QPen(kInkLine, 4, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            p.drawArc(QRectF(c.x() - 30, c.y() - 40, 60, 40), 30 * 16, 120 * 16);
        }
        p.setFont(font(Face::ComicBold, 14));
        p.setPen(kInkLine);
        p.drawText(QRectF(c.x() - 55, 120, 110, 30), Qt::AlignCenter,
                   QStringLiteral("Paso %1").arg(step + 1));
    }
    p.end();
    return img;
}

QImage banner(const QString& title) {
    QImage img = canvas(520, 80);
    QPainter p(&img);
    setup(p);
    QLinearGradient g(0, 0, 520, 0);
    g.setColorAt(0, QColor(30, 20, 80));
    g.setColorAt(1, QColor(10, 60, 100));
    p.fillRect(img.rect(), g);
    starSky(p, QRectF(300, 0, 220, 80), 71);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 170, 40));
    p.drawEllipse(QPointF(40, 40), 22, 22);
    p.setPen(QPen(QColor(255, 220, 150), 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(10, 30, 60, 20));
    p.setFont(spaced(font(Face::SerifBold, 30), 3));
    // The shadow is drawn first so the bright title covers it. Both rectangles need the same size,
    // or the offset is no longer 2 pixels. The title is not wrapped, so its room is the 430 pixels
    // right of the planet.
    p.setPen(QColor(0, 0, 0, 120));
    p.drawText(QRectF(82, 2, 430, 78), Qt::AlignVCenter | Qt::AlignLeft, title);
    p.setPen(QColor(255, 244, 220));
    p.drawText(QRectF(80, 0, 430, 78), Qt::AlignVCenter | Qt::AlignLeft, title);
    p.end();
    return img;
}

QImage avatar(int who) {
    QImage img = canvas(120, 120, who == 0 ? QColor(255, 200, 220) : QColor(190, 230, 255));
    QPainter p(&img);
    setup(p);
    if (who == 0)
        kira(p, QPointF(60, 56), 1.15, Expr::Smile);
    else
        tobi(p, QPointF(60, 92), 0.95, -10, -10);
    p.end();
    return img;
}

// Draws one frame of a clip from its arguments alone. `frames` and `fps` are divisors and must not
// be zero. The place in the clip (`t`) drives hues and notes; the time (`beat`) drives lights and
// body. Sway and lights repeat after two seconds, so a clip meant to loop smoothly needs a
// multiple of 2 * fps frames.
QImage tobiDance(int frame, int fps, int frames, QSize size) {
    QImage img = canvas(320, 240);
    QPainter p(&img);
    setup(p);
    const double t = static_cast<double>(frame) / frames;
    const double beat = frame * 2 * kPi / fps; // one step a second
    // A dance floor of tiles that light in turn, under turning spotlights.
    p.fillRect(QRectF(0, 0, 320, 240), QColor(20, 10, 40));
    for (int i = 0; i < 3; ++i) {
        // 2.1 radians is about a third of a turn, which keeps the three beams out of step.
        const double a = beat * 0.5 + i * 2.1;
        QPolygonF spot;
        const QPointF top(60 + i * 100, -10);
        spot << top << top + QPointF(std::sin(a) * 120 - 40, 260)
             << top + QPointF(std::sin(a) * 120 + 40, 260);
        const QColor c = i == 0   ? QColor(255, 80, 200, 60)
                         : i == 1 ? QColor(80, 200, 255, 60)
                                  : QColor(255, 220, 80, 60);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawPolygon(spot);
    }
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 8; ++x) {
            // Integer division holds the pattern for three frames before it moves on by a tile;
            // one tile in three along a row is lit.
            const bool on = ((x + y + frame / 3) % 3) == 0;
            // The hue sum can pass 2, while fromHsvF expects 0 to 1, so fmod wraps it.
            const QColor c =
                on ? QColor::fromHsvF(static_cast<float>(std::fmod((x * 0.13 + y * 0.3 + t), 1.0)),
                                      0.7f, 1.0f)
                   : QColor(50, 30, 80);
            QPolygonF tile;
            const double y0 = 180 + y * 20, y1 = y0 + 20;
            // Widens the rows towards the viewer around x = 160. A row's `s1` equals the next
            // row's `s0`, so the tiles meet: the floor's left edge goes from 0 at y = 180 to -72
            // at y = 240.
            const double s0 = 1 + y * 0.15, s1 = 1 + (y + 1) * 0.15;
            tile << QPointF(160 + (x * 40 - 160) * s0, y0)
                 << QPointF(160 + ((x + 1) * 40 - 160) * s0, y0)
                 << QPointF(160 + ((x + 1) * 40 - 160) * s1, y1)
                 << QPointF(160 + (x * 40 - 160) * s1, y1);
            p.setPen(QPen(QColor(20, 10, 40), 1));
            p.setBrush(c);
            p.drawPolygon(tile);
        }
    // Tobi: bouncing, swaying and swinging his arms to the beat.
    const double bounce = std::fabs(std::sin(beat)) * 14;
    const double sway = std::sin(beat / 2) * 50;
    // The arms swing in opposition around -60: when one is at 0, the other is at -120.
    tobi(p, QPointF(160 + sway, 150 - bounce), 1.1, -60 + std::sin(beat) * 60,
         -60 - std::sin(beat) * 60);
    // Notes float up.
    p.setFont(font(Face::SansBold, 22));
    for (int i = 0; i < 4; ++i) {
        // A note climbs from y = 170 to 20 three times in the clip, a quarter of a climb ahead of
        // the one to its left. It fades out towards the top, which hides the jump back down.
        const double phase = std::fmod(t * 3 + i * 0.25, 1.0);
        p.setPen(QColor(255, 240, 150, static_cast<int>(255 * (1 - phase))));
        p.drawText(QPointF(30 + i * 80, 170 - phase * 150), QString(QChar(0x266A)));
    }
    p.setFont(spaced(font(Face::ComicBold, 20), 1));
    p.setPen(QColor(255, 255, 255));
    p.drawText(QRectF(0, 6, 320, 30), Qt::AlignCenter, "¡Tobi baila!");
    p.end();
    // The scene is laid out for 320 by 240 and only then stretched to `size`; proportions other
    // than 4:3 distort it.
    return img.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace mkcd::art
