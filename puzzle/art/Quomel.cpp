/*
 * Paints a 300 x 300 scene of a small winged creature on a meadow, using absolute coordinates on
 * that fixed canvas. DrawQuomel calls the helpers from back to front: sky, hills and butterflies,
 * then tail, wings, body and head. That order matters, because each later part hides the roots of
 * the earlier ones. The creature is built around the line x = 150, and its paired parts are
 * mirrored about it.
 */
#include "Pictures.h"

#include "Paint.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <cmath>

namespace art {

namespace {

const QColor kOutline(38, 92, 112);
const QColor kSkin(128, 214, 226);
const QColor kSkinShade(88, 178, 200);
const QColor kBelly(255, 242, 214);
const QColor kWing(255, 184, 210);
const QColor kHorn(255, 230, 168);

void Sky(QPainter& p) {
    QLinearGradient sky(0, 0, 0, 220);
    sky.setColorAt(0, QColor(84, 172, 232));
    sky.setColorAt(1, QColor(208, 238, 251));
    p.fillRect(0, 0, 300, 300, sky);

    const QPointF sun(250, 50);
    Glow(p, sun, 72, QColor(255, 246, 190, 200));
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 236, 150, 150));
    for (int i = 0; i < 12; ++i) {
        // Twelve rays stand 30 degrees apart, turned by 0.13 radians. Their bases lie 32 from the
        // centre, clear of the disc's radius of 25, and their tips at 48.
        const double a = i * M_PI / 6 + 0.13;
        QPainterPath ray;
        ray.moveTo(sun + QPointF(std::cos(a - 0.09), std::sin(a - 0.09)) * 32);
        ray.lineTo(sun + QPointF(std::cos(a), std::sin(a)) * 48);
        ray.lineTo(sun + QPointF(std::cos(a + 0.09), std::sin(a + 0.09)) * 32);
        p.drawPath(ray);
    }
    p.restore();
    QRadialGradient disc(sun + QPointF(-6, -6), 30);
    disc.setColorAt(0, QColor(255, 246, 170));
    disc.setColorAt(1, QColor(255, 200, 70));
    Fill(p, Ellipse(sun, 25, 25), disc, QColor(240, 170, 60), 1.5);

    Cloud(p, {62, 58}, 1.0);
    Cloud(p, {172, 30}, 0.62);
    Cloud(p, {268, 128}, 0.5);
}

// Works from far to near: ridge, trees, front hill, grass, flowers. The ridge paths are left open,
// since filling closes them along the left edge without stroking it.
void Hills(QPainter& p) {
    QPainterPath far;
    far.moveTo(0, 178);
    far.cubicTo(40, 150, 90, 158, 130, 176);
    far.cubicTo(170, 192, 220, 150, 300, 166);
    far.lineTo(300, 300);
    far.lineTo(0, 300);
    QLinearGradient fg(0, 150, 0, 230);
    fg.setColorAt(0, QColor(176, 224, 146));
    fg.setColorAt(1, QColor(132, 198, 110));
    Fill(p, far, fg, QColor(110, 170, 96), 1.2);

    // Small round trees on the far hill.
    const QPointF trees[] = {{24, 166}, {42, 162}, {262, 160}, {284, 162}};
    for (QPointF t : trees) {
        // The trunk starts 2 above t and the crown ends at t, so the crown, painted second, covers
        // the top of the trunk.
        p.fillRect(QRectF(t.x() - 1.5, t.y() - 2, 3, 9), QColor(122, 86, 60));
        QRadialGradient crown(t + QPointF(-3, -14), 12);
        crown.setColorAt(0, QColor(120, 196, 96));
        crown.setColorAt(1, QColor(62, 140, 66));
        Fill(p, Ellipse(t + QPointF(0, -10), 8, 10), crown, QColor(50, 110, 56), 1);
    }

    QPainterPath near;
    near.moveTo(0, 226);
    near.cubicTo(70, 204, 210, 200, 300, 222);
    near.lineTo(300, 300);
    near.lineTo(0, 300);
    QLinearGradient ng(0, 200, 0, 300);
    ng.setColorAt(0, QColor(126, 204, 92));
    ng.setColorAt(1, QColor(74, 160, 66));
    Fill(p, near, ng, QColor(70, 140, 60), 1.5);

    // Grass and flowers draw from this one sequence, so their order and number matter: the 70
    // blades use 140 values, and changing that count would move all the flowers.
    Scatter s(7);
    p.save();
    QPen blade(QColor(58, 130, 56), 1.3);
    blade.setCapStyle(Qt::RoundCap);
    p.setPen(blade);
    for (int i = 0; i < 70; ++i) {
        // x is drawn before y because declarators are evaluated in order. As two arguments of one
        // call, their order would be unspecified.
        const double x = s.Between(0, 300), y = s.Between(228, 298);
        // Keeps the ground around the creature clear; its feet reach down to about y = 265. A
        // blade at (200, 250) is skipped, one at (200, 280) is drawn. The values are already used
        // up by then, so a skip does not disturb later blades.
        if (std::abs(x - 150) < 70 && y < 268) continue;
        p.drawLine(QPointF(x, y), QPointF(x - 2, y - 5));
        p.drawLine(QPointF(x + 2, y), QPointF(x + 3, y - 6));
    }
    p.restore();

    const QColor petals[] = {QColor(255, 120, 150), QColor(255, 255, 255), QColor(255, 214, 80),
                             QColor(190, 140, 255)};
    for (int i = 0; i < 34; ++i) {
        const double x = s.Between(6, 294), y = s.Between(234, 294);
        if (std::abs(x - 150) < 80 && y < 272) continue;
        // Drawn only after the skip test, so a skipped flower uses two values and a painted one
        // three. Moving this line would rearrange the flowers that follow.
        const double r = s.Between(2.2, 3.4);
        const QColor c = petals[i % 4];
        // Five petals stand 72 degrees apart at distance r. With radius 0.8 r neighbours overlap,
        // and the centre is painted last to cover where they meet.
        for (int k = 0; k < 5; ++k) {
            const double a = k * 2 * M_PI / 5;
            Fill(p, Ellipse({x + std::cos(a) * r, y + std::sin(a) * r}, r * 0.8, r * 0.8), c,
                 c.darker(130), 0.6);
        }
        Fill(p, Ellipse({x, y}, r * 0.6, r * 0.6), QColor(255, 190, 40), QColor(), 0);
    }
}

void Butterfly(QPainter& p, QPointF c) {
    const QColor wing(255, 164, 60);
    Fill(p, Ellipse(c + QPointF(-6, -4), 6, 7), wing, QColor(150, 80, 30), 1);
    Fill(p, Ellipse(c + QPointF(6, -4), 6, 7), wing, QColor(150, 80, 30), 1);
    Fill(p, Ellipse(c + QPointF(-5, 5), 4, 5), wing.lighter(115), QColor(150, 80, 30), 1);
    Fill(p, Ellipse(c + QPointF(5, 5), 4, 5), wing.lighter(115), QColor(150, 80, 30), 1);
    Fill(p, Ellipse(c + QPointF(-6, -4), 2, 2), QColor(255, 240, 200), QColor(), 0);
    Fill(p, Ellipse(c + QPointF(6, -4), 2, 2), QColor(255, 240, 200), QColor(), 0);
    p.save();
    p.setPen(QPen(QColor(70, 40, 30), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(0, -7), c + QPointF(0, 8));
    p.setPen(QPen(QColor(70, 40, 30), 0.9));
    p.drawLine(c + QPointF(0, -7), c + QPointF(-4, -13));
    p.drawLine(c + QPointF(0, -7), c + QPointF(4, -13));
    p.restore();
}

// The wide end of the tail, near x = 186 to 190, lies inside the body ellipse, so Body must be
// painted afterwards to hide the join. The small cloud makes a tuft over the tip.
void Tail(QPainter& p) {
    QPainterPath tail;
    tail.moveTo(186, 236);
    tail.cubicTo(222, 250, 250, 236, 252, 206);
    tail.cubicTo(253, 196, 246, 188, 240, 192);
    tail.cubicTo(236, 214, 218, 226, 190, 212);
    tail.closeSubpath();
    QLinearGradient g(190, 190, 250, 250);
    g.setColorAt(0, kSkin);
    g.setColorAt(1, kSkinShade);
    Fill(p, tail, g, kOutline, 2.2);
    Cloud(p, {247, 186}, 0.42);
}

void Wing(QPainter& p, bool right) {
    const double m = right ? -1 : 1;
    // Points are given for the left wing and mirrored about x = 150 for the right: x = 62 stays 62
    // or becomes 238. The gradient and the ribs go through it too, so the shading is mirrored as
    // well.
    auto at = [&](double x, double y) { return QPointF(150 - m * (150 - x), y); };
    QPainterPath wing;
    wing.moveTo(at(118, 188));
    wing.cubicTo(at(96, 170), at(78, 160), at(62, 150));
    wing.cubicTo(at(64, 166), at(66, 176), at(72, 184));
    wing.cubicTo(at(74, 190), at(80, 194), at(86, 196));
    wing.cubicTo(at(88, 202), at(94, 206), at(100, 208));
    wing.cubicTo(at(106, 210), at(114, 208), at(120, 206));
    wing.closeSubpath();
    QLinearGradient g(at(62, 150), at(118, 206));
    g.setColorAt(0, kWing.lighter(108));
    g.setColorAt(1, kWing.darker(112));
    Fill(p, wing, g, kOutline, 2);
    p.save();
    p.setPen(QPen(QColor(220, 130, 170), 1.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(at(112, 192), at(72, 184));
    p.drawLine(at(112, 196), at(88, 198));
    p.restore();
}

void Body(QPainter& p) {
    QRadialGradient skin(QPointF(136, 190), 80);
    skin.setColorAt(0, kSkin.lighter(110));
    skin.setColorAt(1, kSkinShade);
    Fill(p, Ellipse({150, 212}, 54, 46), skin, kOutline, 2.5);

    QRadialGradient belly(QPointF(146, 210), 40);
    belly.setColorAt(0, kBelly);
    belly.setColorAt(1, QColor(246, 222, 186));
    Fill(p, Ellipse({150, 220}, 32, 32), belly, QColor(214, 180, 140), 1.5);
    p.save();
    p.setPen(QPen(QColor(226, 196, 156), 1.4, Qt::SolidLine, Qt::RoundCap));
    for (double y : {207.0, 219.0, 231.0}) {
        // Half the belly circle's chord at height y, less 8 so that the line stops short of the
        // rim. At y = 207 that is sqrt(1024 - 169) - 8, about 21.2, so the line runs from about
        // 128.8 to 171.2.
        const double half = std::sqrt(std::max(0.0, 32 * 32 - (y - 220) * (y - 220))) - 8;
        p.drawLine(QPointF(150 - half, y), QPointF(150 + half, y));
    }
    p.restore();

    // Arms hugging the tummy.
    for (double m : {-1.0, 1.0}) {
        QPainterPath arm;
        // With m as -1 or 1 the shoulder lands at x = 104 or 196. The arms follow the belly so
        // that the hands, near 130 and 170, rest on it.
        arm.moveTo(150 + m * 46, 196);
        arm.cubicTo(150 + m * 40, 210, 150 + m * 30, 218, 150 + m * 20, 216);
        arm.cubicTo(150 + m * 16, 214, 150 + m * 18, 206, 150 + m * 24, 204);
        arm.cubicTo(150 + m * 32, 200, 150 + m * 36, 194, 150 + m * 38, 188);
        arm.closeSubpath();
        Fill(p, arm, kSkin, kOutline, 2);
    }

    // The feet come last in the body and cover its lower edge; each gets a pad and three toes
    // along its top.
    for (double m : {-1.0, 1.0}) {
        const QPointF foot(150 + m * 30, 254);
        Fill(p, Ellipse(foot, 19, 11), kSkin, kOutline, 2.2);
        Fill(p, Ellipse(foot + QPointF(0, 1), 9, 5), QColor(255, 180, 196), QColor(), 0);
        for (double t : {-10.0, 0.0, 10.0})
            Fill(p, Ellipse(foot + QPointF(t, -8), 3, 2.4), QColor(255, 250, 236), kOutline, 1);
    }
}

// Fins and horns are painted first because their inner ends lie within the head ellipse, which
// then hides them. The face goes on top of the head.
void Head(QPainter& p) {
    // Fins behind the cheeks.
    for (double m : {-1.0, 1.0}) {
        QPainterPath fin;
        fin.moveTo(150 + m * 52, 108);
        fin.cubicTo(150 + m * 70, 98, 150 + m * 80, 96, 150 + m * 88, 92);
        fin.cubicTo(150 + m * 84, 108, 150 + m * 78, 124, 150 + m * 54, 138);
        fin.closeSubpath();
        QLinearGradient g(150 + m * 52, 100, 150 + m * 88, 130);
        g.setColorAt(0, kWing);
        g.setColorAt(1, kWing.darker(115));
        Fill(p, fin, g, kOutline, 2);
    }
    for (double m : {-1.0, 1.0}) {
        QPainterPath horn;
        horn.moveTo(150 + m * 22, 84);
        horn.cubicTo(150 + m * 28, 70, 150 + m * 34, 62, 150 + m * 44, 56);
        horn.cubicTo(150 + m * 44, 68, 150 + m * 42, 80, 150 + m * 38, 90);
        horn.closeSubpath();
        Fill(p, horn, kHorn, QColor(180, 140, 80), 1.8);
    }

    QRadialGradient skin(QPointF(134, 104), 80);
    skin.setColorAt(0, kSkin.lighter(112));
    skin.setColorAt(0.7, kSkin);
    skin.setColorAt(1, kSkinShade);
    Fill(p, Ellipse({150, 128}, 58, 52), skin, kOutline, 2.5);

    // A tuft of hair over the crown, which also covers part of the horns. It ends near y = 99,
    // above the eyes, which start at 110.
    Cloud(p, {150, 80}, 0.72);

    // Both eyes get the same arguments apart from position and are not mirrored, so their
    // highlights fall on the same side, as from one light.
    Eye(p, {127, 126}, 13, 16, QColor(40, 70, 150), kOutline);
    Eye(p, {173, 126}, 13, 16, QColor(40, 70, 150), kOutline);

    Fill(p, Ellipse({108, 150}, 10, 6), QColor(255, 140, 170, 150), QColor(), 0);
    Fill(p, Ellipse({192, 150}, 10, 6), QColor(255, 140, 170, 150), QColor(), 0);

    Fill(p, Ellipse({145, 145}, 1.6, 1.2), kOutline, QColor(), 0);
    Fill(p, Ellipse({155, 145}, 1.6, 1.2), kOutline, QColor(), 0);

    // The two curves meet at the corners and leave an opening from about y = 156 to 166 in the
    // middle. The tongue spans about 159 to 165 there, so it fits without a clip.
    QPainterPath mouth;
    mouth.moveTo(136, 153);
    mouth.cubicTo(140, 170, 160, 170, 164, 153);
    mouth.cubicTo(156, 157, 144, 157, 136, 153);
    Fill(p, mouth, QColor(170, 50, 80), kOutline, 1.8);
    QPainterPath tongue;
    tongue.moveTo(143, 162);
    tongue.cubicTo(146, 158, 154, 158, 157, 162);
    tongue.cubicTo(154, 166, 146, 166, 143, 162);
    Fill(p, tongue, QColor(255, 130, 150), QColor(), 0);
    QPainterPath fang;
    fang.moveTo(140, 155);
    fang.lineTo(143, 160);
    fang.lineTo(145, 155.6);
    Fill(p, fang, QColor(255, 255, 255), QColor(), 0);
}

} // namespace

QImage DrawQuomel() {
    QImage image = NewCanvas(300);
    QPainter p(&image);
    // Set once for the whole picture; the helpers' save and restore pairs leave it in force.
    p.setRenderHint(QPainter::Antialiasing);
    Sky(p);
    Hills(p);
    Butterfly(p, {34, 112});
    Butterfly(p, {282, 214});
    Tail(p);
    Wing(p, false);
    Wing(p, true);
    Body(p);
    Head(p);
    return image;
}

} // namespace art
