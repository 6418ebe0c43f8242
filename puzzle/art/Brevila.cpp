/*
 * Paints an owl on a branch beside a lantern, against a night sky with a village. DrawBrevila
 * makes the canvas and one painter, then runs the scene functions from back to front, so that
 * later ones cover earlier ones. They hand nothing to each other but that painter; where one sets
 * the pen, brush or transform directly, it does so between save and restore. Positions are fixed
 * numbers on a field of 300 by 300 with y growing downward, so parts that touch must be moved
 * together.
 */
#include "Pictures.h"

#include "Paint.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <cmath>
#include <tuple>

namespace art {

namespace {

// These colours serve Owl; the rest of the scene writes its colours in place. Several shades are
// derived from them with lighter() and darker(), so a change here also shifts the gradients of the
// body, wings and scarf.
const QColor kOutline(58, 40, 104);
const QColor kFeather(168, 140, 222);
const QColor kFeatherShade(120, 96, 184);
const QColor kBelly(240, 230, 252);
const QColor kDisc(222, 208, 246);
const QColor kAmber(255, 186, 60);
const QColor kScarf(64, 190, 170);

void Night(QPainter& p) {
    // Below y 260 Qt goes on with the last colour. That strip lies behind the hills, whose upper
    // edge stays above y 258.
    QLinearGradient sky(0, 0, 0, 260);
    sky.setColorAt(0, QColor(18, 24, 70));
    sky.setColorAt(0.55, QColor(44, 46, 112));
    sky.setColorAt(1, QColor(98, 80, 150));
    p.fillRect(0, 0, 300, 300, sky);

    Scatter s(11);
    for (int i = 0; i < 90; ++i) {
        // Stars stop at y 210, clear of the hills, whose edge rises no higher than y 222.
        const QPointF at(s.Between(0, 300), s.Between(0, 210));
        const double r = s.Between(0.5, 1.5);
        Fill(p, Ellipse(at, r, r), QColor(255, 250, 220, int(s.Between(150, 255))), QColor(), 0);
    }
    const QPointF sparkles[] = {{132, 22}, {218, 40}, {276, 92}, {24, 150},
                                {198, 96}, {286, 18}, {110, 70}};
    for (QPointF c : sparkles) {
        Glow(p, c, 7, QColor(255, 248, 200, 170));
        QPainterPath star;
        star.moveTo(c + QPointF(0, -6));
        // Using the centre as the control point pulls the sides inward, which makes a four-pointed
        // star with arms 6 long.
        star.quadTo(c, c + QPointF(6, 0));
        star.quadTo(c, c + QPointF(0, 6));
        star.quadTo(c, c + QPointF(-6, 0));
        star.quadTo(c, c + QPointF(0, -6));
        Fill(p, star, QColor(255, 252, 230), QColor(), 0);
    }

    // A shooting star over the village side, and a wisp of cloud across the stars.
    QLinearGradient trail(QPointF(296, 10), QPointF(214, 54));
    trail.setColorAt(0, QColor(255, 250, 220, 0));
    trail.setColorAt(1, QColor(255, 250, 220, 230));
    QPainterPath streak;
    streak.moveTo(296, 8);
    streak.lineTo(214, 52);
    streak.lineTo(216, 57);
    streak.closeSubpath();
    Fill(p, streak, trail, QColor(), 0);
    Glow(p, {215, 55}, 9, QColor(255, 250, 220, 220));
    Fill(p, Ellipse({215, 55}, 2.2, 2.2), QColor(255, 255, 245), QColor(), 0);
    // The three ellipses are translucent and overlap, so the cloud is denser in its middle.
    for (auto [x, y, rx] :
         {std::tuple{246.0, 124.0, 40.0}, {282.0, 118.0, 26.0}, {226.0, 130.0, 22.0}})
        Fill(p, Ellipse({x, y}, rx, 5), QColor(150, 140, 210, 70), QColor(), 0);

    const QPointF moon(60, 62);
    Glow(p, moon, 80, QColor(255, 244, 200, 110));
    // The gradient's centre is moved up and to the left of the moon's, which puts the brightest
    // spot off centre and makes the disc look round.
    QRadialGradient disc(moon + QPointF(-10, -10), 44);
    disc.setColorAt(0, QColor(255, 252, 226));
    disc.setColorAt(1, QColor(250, 230, 170));
    Fill(p, Ellipse(moon, 34, 34), disc, QColor(230, 206, 140), 1.5);
    const struct {
        double x, y, r;
    } craters[] = {{-12, -8, 7}, {10, 8, 9}, {-6, 16, 4}, {14, -14, 4}};
    // Crater positions are offsets from the moon's centre, so they follow it when it is moved. The
    // furthest reaches about 24 from the centre, well inside the radius of 34.
    for (auto c : craters)
        Fill(p, Ellipse(moon + QPointF(c.x, c.y), c.r, c.r), QColor(240, 218, 160),
             QColor(228, 204, 146), 1);
}

void Land(QPainter& p) {
    // The two curves form the skyline, and the lines down to y 300 close the shape along the
    // bottom edge.
    QPainterPath hills;
    hills.moveTo(0, 244);
    hills.cubicTo(60, 222, 110, 236, 160, 248);
    hills.cubicTo(210, 258, 250, 226, 300, 232);
    hills.lineTo(300, 300);
    hills.lineTo(0, 300);
    QLinearGradient g(0, 226, 0, 300);
    g.setColorAt(0, QColor(52, 52, 110));
    g.setColorAt(1, QColor(28, 30, 72));
    Fill(p, hills, g, QColor(), 0);

    // A village with lit windows on the far hill.
    const struct {
        double x, w, h;
    } houses[] = {{222, 16, 14}, {242, 14, 18}, {260, 18, 12}, {282, 12, 16}};
    for (auto h : houses) {
        const double base = 246;
        QPainterPath house;
        // The wall height excludes the roof, which adds 8. The first house, at x 222 with width 16
        // and height 14, has walls from y 246 to 232, its peak at (230, 224) and its window
        // centred at (230, 239).
        house.moveTo(h.x, base);
        house.lineTo(h.x, base - h.h);
        house.lineTo(h.x + h.w / 2, base - h.h - 8);
        house.lineTo(h.x + h.w, base - h.h);
        house.lineTo(h.x + h.w, base);
        Fill(p, house, QColor(30, 28, 66), QColor(), 0);
        Glow(p, {h.x + h.w / 2, base - h.h / 2}, 7, QColor(255, 210, 110, 120));
        p.fillRect(QRectF(h.x + h.w / 2 - 2, base - h.h / 2 - 2, 4, 4), QColor(255, 214, 120));
    }

    // The nearer ground is painted over the foot of the hills, and the brook, mushrooms and grass
    // then go on top of it.
    QPainterPath near;
    near.moveTo(0, 272);
    near.cubicTo(80, 262, 200, 278, 300, 266);
    near.lineTo(300, 300);
    near.lineTo(0, 300);
    QLinearGradient ng(0, 262, 0, 300);
    ng.setColorAt(0, QColor(30, 56, 74));
    ng.setColorAt(1, QColor(18, 34, 52));
    Fill(p, near, ng, QColor(), 0);

    // A brook that catches the moonlight.
    QPainterPath brook;
    // The banks start 54 apart at the bottom edge and meet in a point at (230, 270), which makes
    // the water seem to run into the distance.
    brook.moveTo(96, 300);
    brook.cubicTo(110, 290, 150, 284, 178, 276);
    brook.cubicTo(196, 271, 214, 272, 230, 270);
    brook.cubicTo(214, 276, 196, 282, 184, 288);
    brook.cubicTo(170, 294, 160, 298, 150, 300);
    brook.closeSubpath();
    QLinearGradient water(96, 300, 230, 270);
    water.setColorAt(0, QColor(70, 110, 170));
    water.setColorAt(1, QColor(120, 140, 200));
    Fill(p, brook, water, QColor(40, 60, 100), 1);
    p.save();
    p.setPen(QPen(QColor(240, 236, 200, 200), 1.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(126, 294), QPointF(138, 291));
    p.drawLine(QPointF(160, 287), QPointF(168, 285));
    p.drawLine(QPointF(196, 278), QPointF(204, 277));
    p.restore();

    // Glowing mushrooms and grass in the foreground.
    const struct {
        double x, y, r;
        QColor cap;
    } mushrooms[] = {{26, 288, 9, QColor(236, 84, 104)},
                     {44, 292, 6, QColor(250, 130, 90)},
                     {72, 284, 7, QColor(236, 84, 104)},
                     {256, 290, 8, QColor(120, 200, 250)},
                     {274, 284, 5, QColor(120, 200, 250)}};
    for (auto m : mushrooms) {
        // The glow takes the cap's own colour at low opacity, so a new row in the table needs no
        // second colour.
        Glow(p, {m.x, m.y - m.r * 0.6}, m.r * 2.2,
             QColor(m.cap.red(), m.cap.green(), m.cap.blue(), 90));
        QPainterPath stem;
        // Stem, cap and spots are measured in multiples of r, so one number scales the whole
        // mushroom. With r 9 at (26, 288) the stem runs from y 282.6 to 294.3 and the cap's rim
        // lies at 283.5; the cap is painted second and hides the top of the stem.
        stem.addRoundedRect(QRectF(m.x - m.r * 0.3, m.y - m.r * 0.6, m.r * 0.6, m.r * 1.3), 2, 2);
        Fill(p, stem, QColor(240, 230, 210), QColor(90, 70, 80), 1);
        QPainterPath cap;
        cap.moveTo(m.x - m.r, m.y - m.r * 0.5);
        cap.cubicTo(m.x - m.r, m.y - m.r * 1.5, m.x + m.r, m.y - m.r * 1.5, m.x + m.r,
                    m.y - m.r * 0.5);
        cap.closeSubpath();
        Fill(p, cap, m.cap, m.cap.darker(170), 1.2);
        Fill(p, Ellipse({m.x - m.r * 0.4, m.y - m.r * 0.85}, m.r * 0.18, m.r * 0.15),
             QColor(255, 250, 240), QColor(), 0);
        Fill(p, Ellipse({m.x + m.r * 0.35, m.y - m.r * 0.95}, m.r * 0.14, m.r * 0.12),
             QColor(255, 250, 240), QColor(), 0);
    }
    Scatter s(5);
    p.save();
    p.setPen(QPen(QColor(50, 90, 96), 1.3, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 40; ++i) {
        const double x = s.Between(0, 300), y = s.Between(276, 300);
        // Keeps grass out of the brook, which spans x 96 to 230, except at the very bottom edge. A
        // skipped tuft is not replaced, so fewer than 40 may appear.
        if (x > 92 && x < 236 && y < 298) continue;
        p.drawLine(QPointF(x, y), QPointF(x - 2, y - 6));
        p.drawLine(QPointF(x + 1, y), QPointF(x + 3, y - 5));
    }
    p.restore();
}

void Leaf(QPainter& p, QPointF base, double angle, double length) {
    p.save();
    // The leaf is drawn along the x axis from its base, and the painter's transform puts it in
    // place. Angles are in degrees and turn clockwise, as y grows downward: a length of 20 at -120
    // from (22, 196) ends near (12, 179). The shading turns with the leaf.
    p.translate(base);
    p.rotate(angle);
    QPainterPath leaf;
    leaf.moveTo(0, 0);
    leaf.cubicTo(length * 0.3, -length * 0.35, length * 0.8, -length * 0.3, length, 0);
    leaf.cubicTo(length * 0.8, length * 0.3, length * 0.3, length * 0.35, 0, 0);
    QLinearGradient g(0, -length * 0.3, 0, length * 0.3);
    g.setColorAt(0, QColor(92, 176, 120));
    g.setColorAt(1, QColor(46, 118, 92));
    Fill(p, leaf, g, QColor(30, 80, 64), 1.2);
    p.setPen(QPen(QColor(36, 96, 72), 0.9));
    p.drawLine(QPointF(length * 0.1, 0), QPointF(length * 0.85, 0));
    p.restore();
}

void Branch(QPainter& p) {
    QPainterPath branch;
    // Starting at x -4 keeps the branch's cut end and its outline outside the picture.
    branch.moveTo(-4, 226);
    branch.cubicTo(60, 230, 150, 238, 236, 240);
    branch.cubicTo(244, 240, 250, 244, 252, 248);
    branch.cubicTo(240, 250, 150, 252, 60, 250);
    branch.cubicTo(30, 250, 10, 252, -4, 254);
    branch.closeSubpath();
    QLinearGradient g(0, 228, 0, 252);
    g.setColorAt(0, QColor(150, 108, 82));
    g.setColorAt(1, QColor(88, 58, 48));
    Fill(p, branch, g, QColor(50, 32, 30), 1.6);
    p.save();
    p.setPen(QPen(QColor(110, 76, 60), 1));
    p.drawLine(QPointF(20, 238), QPointF(50, 240));
    p.drawLine(QPointF(70, 244), QPointF(110, 245));
    p.drawLine(QPointF(190, 246), QPointF(222, 246));
    p.restore();
    QPainterPath twig;
    // The foot of the twig lies on the branch and its top near (22, 196), where the first leaf is
    // attached; moving one means moving the other.
    twig.moveTo(30, 232);
    twig.cubicTo(34, 218, 30, 206, 22, 196);
    twig.lineTo(26, 195);
    twig.cubicTo(36, 208, 40, 220, 38, 233);
    Fill(p, twig, QColor(110, 76, 60), QColor(50, 32, 30), 1.2);
    Leaf(p, {22, 196}, -120, 20);
    Leaf(p, {24, 200}, -40, 18);
    Leaf(p, {8, 234}, -160, 18);
    Leaf(p, {12, 240}, 150, 20);
    Leaf(p, {44, 252}, 110, 16);
    Leaf(p, {248, 246}, -20, 18);
    Leaf(p, {246, 248}, 30, 20);
}

void Lantern(QPainter& p, QPointF top) {
    // The whole lantern hangs from top. With the (240, 192) that DrawBrevila passes, the light is
    // at (240, 222) and the base plate covers y 237 to 243, on the end of the branch.
    const QPointF light = top + QPointF(0, 30);
    Glow(p, light, 62, QColor(255, 214, 110, 150));
    p.save();
    p.setPen(QPen(QColor(60, 50, 60), 2));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock, so
    // this is the upper half of the ring.
    p.drawArc(QRectF(top.x() - 7, top.y() - 6, 14, 14), 0, 180 * 16);
    p.restore();
    Fill(p, QPainterPath([&] {
             QPainterPath cap;
             cap.moveTo(top + QPointF(-12, 12));
             cap.lineTo(top + QPointF(-7, 2));
             cap.lineTo(top + QPointF(7, 2));
             cap.lineTo(top + QPointF(12, 12));
             cap.closeSubpath();
             return cap;
         }()),
         QColor(70, 62, 80), QColor(40, 32, 48), 1.2);
    // The gradient's radius of 16 is wider than the glass, which is 11 to the side. The darkest
    // orange therefore shows at the top and bottom, while the sides stop at about 0.69 of the way.
    QRadialGradient glass(light, 16);
    glass.setColorAt(0, QColor(255, 252, 210));
    glass.setColorAt(0.5, QColor(255, 220, 110));
    glass.setColorAt(1, QColor(240, 160, 60));
    Fill(p, Ellipse(light, 11, 17), glass, QColor(150, 90, 40), 1.4);
    p.save();
    p.setPen(QPen(QColor(150, 90, 40, 180), 1));
    p.drawLine(light + QPointF(0, -16), light + QPointF(0, 16));
    p.restore();
    // Painted after the bar, so that the flame covers its middle.
    Fill(p, Ellipse(light, 3, 5), QColor(255, 255, 240), QColor(), 0);
    QPainterPath base;
    base.addRoundedRect(QRectF(light.x() - 10, light.y() + 15, 20, 6), 2, 2);
    Fill(p, base, QColor(70, 62, 80), QColor(40, 32, 48), 1.2);
}

// Works from the back forward: body, belly, wings, face, scarf and toes. The figure is built about
// the line x 150, with paired parts mirrored either by a factor m of -1 and 1 or by writing both
// sides out; the scarf's hanging end breaks the symmetry.
void Owl(QPainter& p) {
    // Feathered body with two ear tufts.
    QPainterPath body;
    // A point at x has its partner at 300 - x, such as the tuft tips at 94 and 206, so both must
    // be changed together.
    body.moveTo(150, 236);
    body.cubicTo(94, 236, 82, 190, 86, 150);
    body.cubicTo(88, 120, 92, 100, 94, 74);
    body.cubicTo(104, 80, 114, 88, 122, 94);
    body.cubicTo(140, 88, 160, 88, 178, 94);
    body.cubicTo(186, 88, 196, 80, 206, 74);
    body.cubicTo(208, 100, 212, 120, 214, 150);
    body.cubicTo(218, 190, 206, 236, 150, 236);
    body.closeSubpath();
    QRadialGradient fg(QPointF(130, 120), 140);
    fg.setColorAt(0, kFeather.lighter(112));
    fg.setColorAt(1, kFeatherShade);
    Fill(p, body, fg, kOutline, 2.5);

    QRadialGradient bg(QPointF(146, 192), 50);
    bg.setColorAt(0, kBelly);
    bg.setColorAt(1, QColor(216, 200, 240));
    Fill(p, Ellipse({150, 198}, 42, 36), bg, QColor(150, 126, 200), 1.4);
    p.save();
    p.setPen(QPen(QColor(180, 160, 220), 1.3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    for (int row = 0; row < 4; ++row) {
        const double y = 184 + row * 10;
        const int n = row == 3 ? 3 : 4;
        for (int i = 0; i < n; ++i) {
            // Centres the row on x 150, whatever its count. Four feathers stand at 129, 143, 157
            // and 171, and the three of the last row at 136, 150 and 164, in the gaps between
            // them.
            const double x = 150 + (i - (n - 1) / 2.0) * 14;
            // From 200 degrees through 340 the arc passes the lowest point, which gives a shallow
            // cup.
            p.drawArc(QRectF(x - 5, y - 4, 10, 8), 200 * 16, 140 * 16);
        }
    }
    p.restore();

    for (double m : {-1.0, 1.0}) {
        QPainterPath wing;
        // For m -1 the wing starts at x 90, for m 1 at x 210.
        wing.moveTo(150 + m * 60, 150);
        wing.cubicTo(150 + m * 82, 164, 150 + m * 84, 200, 150 + m * 70, 222);
        wing.cubicTo(150 + m * 62, 214, 150 + m * 54, 196, 150 + m * 52, 178);
        wing.cubicTo(150 + m * 52, 166, 150 + m * 54, 156, 150 + m * 60, 150);
        QLinearGradient wg(150 + m * 50, 150, 150 + m * 84, 220);
        wg.setColorAt(0, kFeatherShade.lighter(110));
        wg.setColorAt(1, kFeatherShade.darker(115));
        Fill(p, wing, wg, kOutline, 2);
        p.save();
        p.setPen(QPen(kOutline.lighter(150), 1.1, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(150 + m * 64, 178), QPointF(150 + m * 72, 204));
        p.drawLine(QPointF(150 + m * 60, 186), QPointF(150 + m * 66, 210));
        p.restore();
    }

    // The face: two pale discs, great amber eyes and a small beak.
    QPainterPath face;
    face.addEllipse(QPointF(124, 130), 31, 30);
    face.addEllipse(QPointF(176, 130), 31, 30);
    // The discs overlap by 10, and Qt's default odd-even rule would leave that part empty. The
    // winding rule must be set before simplified(), which then merges the two into one outline
    // with no line across the middle.
    face.setFillRule(Qt::WindingFill);
    face = face.simplified();
    Fill(p, face, kDisc, QColor(150, 126, 200), 1.6);
    // The eyes sit one pixel nearer the middle than the centres of their discs.
    Eye(p, {125, 131}, 20, 20, kAmber, kOutline);
    Eye(p, {175, 131}, 20, 20, kAmber, kOutline);
    p.save();
    p.setPen(QPen(kOutline, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(106, 96, 36, 16), 40 * 16, 100 * 16);
    p.drawArc(QRectF(158, 96, 36, 16), 40 * 16, 100 * 16);
    p.restore();
    Fill(p, Ellipse({101, 158}, 9, 5), QColor(255, 140, 180, 140), QColor(), 0);
    Fill(p, Ellipse({199, 158}, 9, 5), QColor(255, 140, 180, 140), QColor(), 0);
    QPainterPath beak;
    beak.moveTo(143, 148);
    beak.cubicTo(146, 144, 154, 144, 157, 148);
    beak.cubicTo(155, 156, 152, 161, 150, 163);
    beak.cubicTo(148, 161, 145, 156, 143, 148);
    QLinearGradient beakFill(150, 144, 150, 163);
    beakFill.setColorAt(0, QColor(255, 200, 90));
    beakFill.setColorAt(1, QColor(236, 140, 50));
    Fill(p, beak, beakFill, QColor(150, 80, 30), 1.4);

    // A knitted scarf with one end hanging.
    QPainterPath scarf;
    scarf.moveTo(104, 166);
    scarf.cubicTo(130, 180, 170, 180, 196, 166);
    scarf.lineTo(198, 178);
    scarf.cubicTo(170, 192, 130, 192, 102, 178);
    scarf.closeSubpath();
    // The hanging end uses this gradient too. It stops at y 190, so the end, which reaches down to
    // 212, has the darkest shade over its lower part.
    QLinearGradient sg(0, 166, 0, 190);
    sg.setColorAt(0, kScarf.lighter(115));
    sg.setColorAt(1, kScarf.darker(120));
    Fill(p, scarf, sg, QColor(20, 90, 84), 1.6);
    QPainterPath end;
    // The end begins inside the band painted just before, so it looks joined to it.
    end.moveTo(170, 182);
    end.lineTo(186, 180);
    end.lineTo(190, 210);
    end.lineTo(176, 212);
    end.closeSubpath();
    Fill(p, end, sg, QColor(20, 90, 84), 1.6);
    p.save();
    p.setPen(QPen(QColor(255, 255, 255, 150), 2));
    p.drawLine(QPointF(175, 192), QPointF(187, 191));
    p.drawLine(QPointF(176, 200), QPointF(188, 199));
    p.setPen(QPen(QColor(20, 90, 84), 1.2));
    for (double x : {177.0, 181.0, 185.0, 189.0})
        p.drawLine(QPointF(x - 0.5, 212), QPointF(x, 217));
    p.restore();

    // Three toes a foot, at x 124, 130 and 136 and again at 164, 170 and 176. They lie across the
    // body's lower edge at y 236 and must come after it.
    for (double m : {-1.0, 1.0})
        for (double t : {-6.0, 0.0, 6.0})
            Fill(p, Ellipse({150 + m * 20 + t, 238}, 3.2, 5), QColor(246, 168, 64),
                 QColor(150, 80, 30), 1.1);
}

void Fireflies(QPainter& p) {
    // The flies stand clear of the owl's body, which stays between x 82 and 218, so painting it
    // later hides none of them.
    const QPointF flies[] = {{258, 150}, {274, 196}, {238, 128}, {62, 176}, {40, 128}, {280, 240}};
    for (QPointF f : flies) {
        Glow(p, f, 8, QColor(230, 255, 120, 170));
        Fill(p, Ellipse(f, 1.8, 1.8), QColor(250, 255, 200), QColor(), 0);
    }
}

} // namespace

QImage DrawBrevila() {
    QImage image = NewCanvas(300);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The order matters: Branch comes before Owl so that the toes lie over the wood, and Lantern
    // comes last so that its glow falls on the branch and not behind it.
    Night(p);
    Land(p);
    Fireflies(p);
    Branch(p);
    Owl(p);
    Lantern(p, {240, 192});
    return image;
}

} // namespace art
