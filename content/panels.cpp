// The viewer's frame, the exit dialog, the window frames, the About logo and the small
// pictures the screens hold: the bullet, the ball and the section pictures.
#include "draw.h"
#include "screens.h"

#include <cmath>
#include <numbers>

namespace mkcd {

using namespace draw;

namespace {

// The logo's lettering: chrome, its horizon halfway between top and bottom, in a dark outline
// `outline` pixels wide.
void chromeLettering(QPainter& p, const QPainterPath& text, double top, double bottom,
                     double outline) {
    // The stops at 0.48 and 0.52 sit close together, so the pale upper half drops to dark blue
    // almost at once, which reads as a horizon.
    QLinearGradient chrome(0, top, 0, bottom);
    chrome.setColorAt(0, QColor(255, 255, 255));
    chrome.setColorAt(0.48, QColor(160, 200, 255));
    chrome.setColorAt(0.52, QColor(40, 80, 160));
    chrome.setColorAt(1, QColor(200, 230, 255));
    // The pen straddles the contour and the fill drawn afterwards covers its inner half. With
    // `outline` 3, about 1.5 pixels of dark edge remain visible outside the letters.
    p.setPen(QPen(QColor(0, 0, 16), outline));
    p.drawPath(text);
    p.setPen(Qt::NoPen);
    p.setBrush(chrome);
    p.drawPath(text);
}

// The logo's five-pointed star, a tip straight up.
void logoStar(QPainter& p, QPointF centre, double inner, double outer) {
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        // y grows downwards, so -90 degrees points up. Ten steps of 36 degrees alternate between
        // the outer radius for tips and the inner one for notches.
        const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        const double r = i % 2 ? inner : outer;
        star << centre + QPointF(std::cos(a) * r, std::sin(a) * r);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 240, 150));
    p.drawPolygon(star);
}

void arrowGlyph(QPainter& p, const QRectF& r, const QColor& ink, bool forward) {
    const QPointF c = r.center();
    // The glyph scales with its rectangle: at a width of 40, s is 9.6, so the tip lies 9.6 from
    // the centre and the base 6.72 on the other side.
    const double s = r.width() * 0.24;
    QPolygonF tri;
    if (forward)
        tri << c + QPointF(s, 0) << c + QPointF(-s * 0.7, -s) << c + QPointF(-s * 0.7, s);
    else
        tri << c + QPointF(-s, 0) << c + QPointF(s * 0.7, -s) << c + QPointF(s * 0.7, s);
    p.setPen(QPen(QColor(0, 0, 0, 120), 1));
    p.setBrush(ink);
    p.drawPolygon(tri);
}

// It takes the same arguments as the lambdas round arrowGlyph, so it can be handed to pushButton
// directly.
void crossGlyph(QPainter& p, const QRectF& r, const QColor& ink) {
    const QPointF c = r.center();
    const double s = r.width() * 0.22;
    p.setPen(QPen(ink, 3.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(-s, -s), c + QPointF(s, s));
    p.drawLine(c + QPointF(s, -s), c + QPointF(-s, s));
}

} // namespace

// Both looks share one geometry; `look` changes just the three buttons and the KYREL plate.
// Painting runs from back to front, so the order of the blocks matters. The map must hold UP,
// DOWN, CRUZ and KYREL, since box throws for a missing region.
QImage drawViewer(const ImageMap& map, Look look) {
    const bool lit = look == Look::Lit;
    QImage img = canvas(800, 600, kHull);
    QPainter p(&img);
    setup(p);
    metalFill(p, roundedRect(QRectF(0, 0, 800, 600), 0), kHull, 201, 0.09);

    // Frame around the large browser area, with rivets along it.
    const QRectF large(kViewerBrowserLarge);
    const QPainterPath frame = roundedRect(large.adjusted(-14, -10, 14, 14), 14);
    plate(p, frame, kPanel, 211, 4);
    p.save();
    // The brass line runs 3.5 pixels inside the plate on each side, and its radius is smaller by
    // about as much (11 against 14), which keeps the corners parallel.
    p.setPen(QPen(withAlpha(kBrass, 200), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(roundedRect(large.adjusted(-10.5, -6.5, 10.5, 10.5), 11));
    p.restore();
    // Each fill is one pixel smaller per side than the one before, so what remains of the first
    // two is a light and a dark hairline round the browser area.
    p.fillRect(large.adjusted(-2, -2, 2, 2), QColor(70, 78, 90));
    p.fillRect(large.adjusted(-1, -1, 1, 1), QColor(8, 9, 12));
    p.fillRect(large, QColor(5, 6, 8));
    // In the 640-pixel layout the browser is smaller and the dark area around it shows: a
    // narrow inner bezel frames it there. The large browser covers it.
    const QRectF smallArea(kViewerBrowserSmall);
    {
        // Subtracting the inner shape leaves a hollow band, so the area where the small browser
        // goes is not painted over.
        QPainterPath ring = roundedRect(smallArea.adjusted(-9, -12, 9, 9), 8);
        ring = ring.subtracted(roundedRect(smallArea.adjusted(-1, -1, 1, 1), 2));
        p.save();
        // The clip keeps the bezel off the frame and its hairlines where the two would meet; the
        // restore lifts it again before the button bar is drawn.
        p.setClipRect(large);
        metalFill(p, ring, QColor(44, 52, 62), 231, 0.06);
        emboss(p, ring, 1, true, 70);
        p.restore();
    }
    // The bar of buttons along the top.
    const QPainterPath bar = roundedRect(QRectF(120, 1, 508, 50), 14);
    plate(p, bar, kPanel, 221, 3);
    p.save();
    p.setPen(QPen(withAlpha(kBrass, 200), 1.5));
    p.setBrush(Qt::NoBrush);
    // The same 3.5 pixel inset as on the frame: 120 becomes 123.5, and the width 508 becomes 501.
    p.drawPath(roundedRect(QRectF(123.5, 4.5, 501, 43), 11));
    p.restore();
    // The buttons take their places from the map, so moving a region there moves its picture too.
    const auto bx = [&](const char* name) { return QRectF(map.box(name)); };
    // UP is drawn as an arrow to the left and DOWN as one to the right.
    pushButton(
        p, bx("UP"), QColor(40, 150, 90), lit, lit,
        [](QPainter& q, const QRectF& r, const QColor& ink) { arrowGlyph(q, r, ink, false); });
    pushButton(
        p, bx("DOWN"), QColor(40, 150, 90), lit, lit,
        [](QPainter& q, const QRectF& r, const QColor& ink) { arrowGlyph(q, r, ink, true); });
    pushButton(p, bx("CRUZ"), QColor(200, 46, 40), lit, lit, crossGlyph);

    // KYREL: a long name plate that lights like a sign.
    const QRectF k = bx("KYREL");
    // The recess reaches 1 pixel outside the region and the face begins 3 inside it, leaving a
    // dark rim of 4 pixels around the plate.
    recess(p, roundedRect(k.adjusted(-1, -1, 1, 1), 9), QColor(10, 12, 16));
    const QRectF face = k.adjusted(3, 3, -3, -3);
    p.save();
    QLinearGradient g(face.topLeft(), face.bottomLeft());
    if (lit) {
        g.setColorAt(0, QColor(60, 40, 90));
        g.setColorAt(1, QColor(30, 16, 50));
    } else {
        g.setColorAt(0, QColor(40, 44, 54));
        g.setColorAt(1, QColor(22, 24, 30));
    }
    p.setPen(QPen(lit ? QColor(220, 170, 255) : QColor(90, 96, 110), 1.2));
    p.setBrush(g);
    p.drawRoundedRect(face, 7, 7);
    p.restore();
    const QFont f = spaced(font(Face::SerifBold, 22), 6);
    if (lit)
        glowText(p, face.adjusted(0, 0, 0, -1), "KYREL", f, QColor(255, 250, 255),
                 QColor(200, 120, 255));
    else
        engravedText(p, face.adjusted(0, 0, 0, -1), "KYREL", f, QColor(150, 128, 180));
    // A translucent white strip over the upper part of the plate serves as gloss. It comes after
    // the lettering so that it lies across the letters as well, and it is stronger when lit.
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, lit ? 36 : 20));
    p.drawRoundedRect(QRectF(face.left() + 4, face.top() + 2, face.width() - 8, 11), 4, 4);
    p.restore();

    // The captions stand at fixed coordinates, unlike the buttons. If the regions move in the map,
    // these rectangles have to be moved by hand.
    const QFont small = spaced(font(Face::SansBold, 8), 1);
    engravedText(p, QRectF(244, 9, 60, 12), "ANTERIOR", small, kInk);
    engravedText(p, QRectF(244, 27, 60, 12), "SIGUIENTE", small, kInk);
    engravedText(p, QRectF(500, 19, 62, 14), "CERRAR", small, kInk);
    for (QPointF c : {QPointF(136, 46), QPointF(614, 46)}) screwHead(p, c, 3, 30);
    // Rivets on the hull beside the frame.
    for (int y = 90; y < 540; y += 40) {
        // The loop runs from y = 90 to 530, twelve pairs, at equal distances from the left and
        // right edges of the 800 pixel picture.
        rivet(p, QPointF(20, y), 2, QColor(96, 104, 116));
        rivet(p, QPointF(780, y), 2, QColor(96, 104, 116));
    }
    // The painter is ended before the image is returned, so no painter is still active on it when
    // it is handed over.
    p.end();
    return img;
}

// Lighting changes the mouth and the two buttons and leaves the rest alone. The map must provide
// BOCA, SI and NO.
QImage drawExit(const ImageMap& map, Look look) {
    const bool lit = look == Look::Lit;
    QImage img = canvas(296, 234, kHull);
    QPainter p(&img);
    setup(p);
    metalFill(p, roundedRect(QRectF(0, 0, 296, 234), 0), kPanel, 301, 0.08);
    emboss(p, roundedRect(QRectF(0, 0, 296, 234), 0), 2, true, 120);
    // The NO button sits close to the bottom-right corner, so only three corners get a screw.
    for (QPointF c : {QPointF(12, 12), QPointF(284, 12), QPointF(12, 222)})
        screwHead(p, c, 3.5, 40);

    const auto bx = [&](const char* name) { return QRectF(map.box(name)); };
    const QRectF mouth = bx("BOCA");
    // The head is built around the mouth's centre line. Moving BOCA sideways carries the whole
    // face along, but the heights of dome, eyes and cheeks are fixed, so a vertical move shifts
    // the mouth alone.
    const double cx = mouth.center().x();

    // The robot's head: antenna, dome, two eyes and the mouth grille.
    p.save();
    p.setPen(QPen(QColor(30, 34, 40), 2));
    p.drawLine(QPointF(cx, 48), QPointF(cx, 28));
    p.restore();
    lamp(p, QRectF(cx - 7, 18, 14, 14), QColor(255, 80, 60), true);
    const QPainterPath head = roundedRect(QRectF(cx - 58, 46, 116, 172), 30);
    plate(p, head, QColor(190, 196, 206), 311, 4);
    const QPainterPath faceplate = roundedRect(QRectF(cx - 48, 70, 96, 140), 22);
    // The faceplate is 96 wide inside a head of 116, leaving 10 pixels of metal on either side.
    recess(p, faceplate, QColor(26, 30, 38));
    // Each eye is stacked from large to small: socket, iris, pupil, glint. The iris gradient and
    // the glint are offset towards the upper left, so both eyes seem lit from the same side.
    for (double ex : {cx - 22.0, cx + 22.0}) {
        const QPointF e(ex, 118);
        p.save();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(10, 12, 16));
        p.drawEllipse(e, 15, 15);
        QRadialGradient iris(e - QPointF(3, 3), 14);
        iris.setColorAt(0, QColor(230, 255, 250));
        iris.setColorAt(0.4, QColor(80, 220, 255));
        iris.setColorAt(1, QColor(10, 80, 120));
        p.setBrush(iris);
        p.drawEllipse(e, 11, 11);
        p.setBrush(QColor(5, 15, 25));
        p.drawEllipse(e + QPointF(1, 2), 4.5, 4.5);
        p.setBrush(QColor(255, 255, 255, 220));
        p.drawEllipse(e + QPointF(-3.5, -4), 2.5, 2.5);
        p.restore();
    }
    // Cheeks.
    glow(p, QPointF(cx - 36, 152), 9, QColor(255, 110, 140), 0.5);
    glow(p, QPointF(cx + 36, 152), 9, QColor(255, 110, 140), 0.5);
    // The mouth: a closed grille, or open and glowing while the farewell plays.
    p.save();
    const QRectF m = mouth.adjusted(2, 4, -2, -4);
    if (lit) {
        // The upper lip arches between the corners, and two curves meet at the bottom centre.
        // Their control points lie 6 below m, but a curve only leans towards its control point: it
        // passes m.bottom() by at most 3 pixels, within the 4 that m was inset, so the mouth stays
        // inside its region.
        QPainterPath open;
        open.moveTo(m.left(), m.top() + 4);
        open.quadTo(m.center().x(), m.top() - 2, m.right(), m.top() + 4);
        open.quadTo(m.right() + 1, m.bottom() + 6, m.center().x(), m.bottom());
        open.quadTo(m.left() - 1, m.bottom() + 6, m.left(), m.top() + 4);
        QRadialGradient inside(m.center() + QPointF(0, 4), m.width() * 0.7);
        inside.setColorAt(0, QColor(255, 200, 90));
        inside.setColorAt(0.5, QColor(230, 80, 40));
        inside.setColorAt(1, QColor(90, 10, 20));
        p.setPen(QPen(QColor(10, 6, 6), 1.5));
        p.setBrush(inside);
        p.drawPath(open);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(250, 248, 240));
        // The teeth: a pale bar set in 6 pixels from each side, painted over the glowing inside.
        p.drawRect(QRectF(m.left() + 6, m.top() + 2.5, m.width() - 12, 3.5));
        // The glow's rectangle is 2 pixels larger than the region, so it is clipped. The mouth
        // then changes nothing outside BOCA when it goes from closed to open.
        p.setClipRect(mouth);
        glow(p, mouth.adjusted(-2, -2, 2, 2), QColor(255, 160, 60), 0.35);
    } else {
        const QRectF closed(m.left(), m.center().y() - 6, m.width(), 12);
        p.setPen(QPen(QColor(8, 10, 12), 1));
        p.setBrush(QColor(60, 66, 76));
        p.drawRoundedRect(closed, 5, 5);
        p.setPen(QPen(QColor(14, 16, 20), 1.2));
        // Slats stand 6 pixels apart, and the limit keeps the last one off the rounded end. A
        // grille 60 wide gets nine, at 6 to 54.
        for (double x = closed.left() + 6; x < closed.right() - 3; x += 6)
            p.drawLine(QPointF(x, closed.top() + 2), QPointF(x, closed.bottom() - 2));
    }
    // This also drops the clip to the mouth; without it the question and the buttons would be cut
    // away.
    p.restore();

    // The question and the two buttons.
    const QRectF text(184, 40, 104, 110);
    // The panel is shared out by offsets: the question gets y 48 to 98, and the smaller text is
    // aligned to the top of a rectangle starting at y 90. A larger font in either would need new
    // offsets.
    recess(p, roundedRect(text, 10), QColor(14, 20, 30));
    glowText(p, text.adjusted(4, 8, -4, -52), "¿Salir?", font(Face::SansBold, 20),
             QColor(255, 248, 225), QColor(255, 170, 60));
    p.save();
    p.setFont(font(Face::Sans, 10));
    p.setPen(QColor(200, 210, 225));
    p.drawText(text.adjusted(6, 50, -6, -6), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
               "La cabina está\napagada.\n¿Te vas ya?");
    p.restore();
    const QRectF si = bx("SI"), no = bx("NO");
    // Builds a painter for one word. The lambda keeps just the pointer, which is fine for string
    // literals because they live as long as the program. The word is drawn twice, first as a dark
    // shadow one pixel lower; fromUtf8 is needed for the accent in SÍ.
    const auto word = [](const char* w) {
        return [w](QPainter& q, const QRectF& r, const QColor& ink) {
            q.setFont(font(Face::SansBold, 12));
            q.setPen(QColor(0, 0, 0, 120));
            q.drawText(r.translated(0, 1), Qt::AlignCenter, QString::fromUtf8(w));
            q.setPen(ink);
            q.drawText(r, Qt::AlignCenter, QString::fromUtf8(w));
        };
    };
    pushButton(p, si, QColor(40, 160, 80), lit, lit, word("SÍ"));
    pushButton(p, no, QColor(200, 50, 40), lit, lit, word("NO"));
    p.end();
    return img;
}

// The image is a rectangle, but the window shape is an octagon with 74 pixels cut from each
// corner; the corners keep the dark canvas colour except where the grip covers one. Width and
// height must both exceed 160 for the inner octagon to keep its shape.
QImage drawFrame(int width, int height) {
    QImage img = canvas(width, height, QColor(8, 9, 12));
    QPainter p(&img);
    setup(p);
    const double w = width, h = height;
    QPolygonF outline;
    outline << QPointF(74, 0) << QPointF(w - 74, 0) << QPointF(w, 74) << QPointF(w, h - 74)
            << QPointF(w - 74, h) << QPointF(74, h) << QPointF(0, h - 74) << QPointF(0, 74);
    QPainterPath band;
    band.addPolygon(outline);
    band.closeSubpath();
    // Brass tube along the outline: bright on the top-left edges, deep on the others.
    metalFill(p, band, kBrass, 401, 0.1);
    // The clip keeps the tube's rings on the brass, and the restore ends it, since the grip lies
    // outside the octagon.
    p.save();
    p.setClipPath(band);
    p.setBrush(Qt::NoBrush);
    const double inner[] = {1.5, 3.0, 4.5};
    const QColor tones[] = {QColor(255, 230, 170, 200), QColor(120, 80, 30, 120),
                            QColor(60, 36, 10, 200)};
    for (int i = 0; i < 3; ++i) {
        p.setPen(QPen(tones[i], 1.4));
        QPolygonF ring;
        // Moving all eight edges inwards by d shifts each corner along its edge by d * tan(22.5°),
        // about 0.41 d. For d = 4.5 the first corner goes from (74, 0) to about (75.8, 4.5), and
        // the ring keeps the same distance on straight and diagonal sides.
        const double d = inner[i];
        ring << QPointF(74 + d * 0.41, d) << QPointF(w - 74 - d * 0.41, d)
             << QPointF(w - d, 74 + d * 0.41) << QPointF(w - d, h - 74 - d * 0.41)
             << QPointF(w - 74 - d * 0.41, h - d) << QPointF(74 + d * 0.41, h - d)
             << QPointF(d, h - 74 - d * 0.41) << QPointF(d, 74 + d * 0.41);
        // Each ring is one tone all the way round, from light at the outer edge to dark at the
        // inner one.
        p.drawPolygon(ring);
    }
    p.restore();
    // The inside stays dark: the screens cover it.
    QPolygonF inside;
    // The cut of 80 with an inset of 6 leaves a band 6 pixels wide on the straight sides and about
    // 8.5 on the diagonals, where the bolts need the room.
    inside << QPointF(80, 6) << QPointF(w - 80, 6) << QPointF(w - 6, 80) << QPointF(w - 6, h - 80)
           << QPointF(w - 80, h - 6) << QPointF(80, h - 6) << QPointF(6, h - 80) << QPointF(6, 80);
    p.setPen(QPen(QColor(30, 18, 6), 1));
    p.setBrush(QColor(10, 11, 14));
    p.drawPolygon(inside);
    // Bolts on the wide diagonal bands of the three corners without the grip.
    const QPointF corners[] = {QPointF(w - 40, 40), QPointF(w - 40, h - 40), QPointF(40, h - 40)};
    // Each bolt is 40 pixels from both edges of its corner, a sum of 80. The diagonal band lies
    // between the sums 74 and 86, so the bolt sits in its middle.
    for (int i = 0; i < 3; ++i) screwHead(p, corners[i], 2.8, 45 + 90 * i);

    // The grip: a knurled brass knob in the top-left corner, with a four-way arrow.
    const QPointF g(21, 21);
    // With its centre at (21, 21) and a radius of 21, the knob touches the top and left edges of
    // the image. The diagonal is about 22.6 away from the centre, so the knob fits in the cut-off
    // corner without touching the octagon.
    p.setPen(Qt::NoPen);
    QRadialGradient knob(g - QPointF(6, 6), 30);
    knob.setColorAt(0, QColor(255, 236, 180));
    knob.setColorAt(0.5, kBrass);
    knob.setColorAt(1, QColor(90, 56, 20));
    p.setBrush(knob);
    p.drawEllipse(g, 21, 21);
    p.setPen(QPen(QColor(80, 50, 16, 200), 1));
    // The knurling: 36 short strokes, one each 10 degrees, between the cap's radius of 15 and the
    // rim at 21.
    for (int i = 0; i < 36; ++i) {
        const double a = i * std::numbers::pi / 18;
        p.drawLine(g + QPointF(std::cos(a) * 16.5, std::sin(a) * 16.5),
                   g + QPointF(std::cos(a) * 20.5, std::sin(a) * 20.5));
    }
    QRadialGradient cap(g - QPointF(4, 4), 20);
    cap.setColorAt(0, QColor(250, 240, 215));
    cap.setColorAt(1, QColor(150, 110, 60));
    p.setPen(QPen(QColor(70, 44, 14), 1));
    p.setBrush(cap);
    p.drawEllipse(g, 15, 15);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 36, 10));
    for (int i = 0; i < 4; ++i) {
        // Saving and restoring in each round keeps translation and rotation from adding up, so the
        // four arrows point 0, 90, 180 and 270 degrees from straight up.
        p.save();
        p.translate(g);
        p.rotate(90 * i);
        QPolygonF head;
        head << QPointF(0, -11.5) << QPointF(4, -6.5) << QPointF(-4, -6.5);
        p.drawPolygon(head);
        // The shaft starts at -7, half a pixel inside the head's base at -6.5, so no seam shows
        // between them.
        p.drawRect(QRectF(-1.2, -7, 2.4, 7));
        p.restore();
    }
    p.end();
    return img;
}

QImage drawLogo() {
    QImage img = canvas(180, 44, QColor(18, 24, 48));
    QPainter p(&img);
    setup(p);
    QLinearGradient sky(0, 0, 0, 44);
    sky.setColorAt(0, QColor(26, 36, 80));
    sky.setColorAt(1, QColor(10, 12, 30));
    p.fillRect(img.rect(), sky);
    // An orbit swinging round the name, and a star where it crosses.
    p.setPen(QPen(QColor(255, 150, 40), 2.2));
    p.setBrush(Qt::NoBrush);
    // The whole orbit goes down first and the lettering covers part of it; the lower arc is then
    // painted again on top. That order makes the ring seem to pass behind the name and come back
    // in front.
    p.drawEllipse(QRectF(8, 8, 164, 30));
    // The name is turned into a path because chromeLettering needs an outline to stroke and fill.
    // The point given is the left end of the baseline, not a top corner.
    const QPainterPath text = [] {
        QPainterPath t;
        QFont f = spaced(font(Face::SerifBold, 34), 2);
        f.setItalic(true);
        t.addText(QPointF(38, 35), f, "Kyrel");
        return t;
    }();
    chromeLettering(p, text, 8, 38, 3);
    // The orbit passes in front of the name on its lower half.
    p.setPen(QPen(QColor(255, 170, 60), 2.2));
    p.setBrush(Qt::NoBrush);
    // Qt counts arcs in sixteenths of a degree, anticlockwise from three o'clock. Starting at 200
    // and spanning 140 runs to 340 through 270, the bottom of the ellipse.
    p.drawArc(QRectF(8, 8, 164, 30), 200 * 16, 140 * 16);
    logoStar(p, QPointF(22, 22), 2.4, 6.5);
    p.end();
    return img;
}

QImage drawIcon() {
    constexpr double kSize = 256, kCut = 72;
    // A transparent canvas leaves the corners outside the octagon see-through.
    QImage img = canvas(int(kSize), int(kSize), Qt::transparent);
    QPainter p(&img);
    setup(p);
    // The window's octagon in brass, seen small: a band round a dark cabin.
    const auto octagon = [](double inset, double cut) {
        // The cut shrinks with the inset, so the inner octagon keeps its proportions: inset 4 cuts
        // 70.36 and inset 22 cuts 62.98. The brass between them is 18 pixels wide on the straight
        // sides and about 20 on the diagonals.
        const double lo = inset, hi = kSize - inset, c = cut - inset * 0.41;
        QPolygonF o;
        o << QPointF(lo + c, lo) << QPointF(hi - c, lo) << QPointF(hi, lo + c)
          << QPointF(hi, hi - c) << QPointF(hi - c, hi) << QPointF(lo + c, hi)
          << QPointF(lo, hi - c) << QPointF(lo, lo + c);
        QPainterPath path;
        path.addPolygon(o);
        path.closeSubpath();
        return path;
    };
    metalFill(p, octagon(4, kCut), kBrass, 411, 0.1);
    emboss(p, octagon(4, kCut), 3, true, 140);
    const QPainterPath inside = octagon(22, kCut);
    QLinearGradient night(0, 22, 0, kSize - 22);
    night.setColorAt(0, QColor(26, 36, 80));
    night.setColorAt(1, QColor(8, 10, 26));
    p.setPen(QPen(QColor(60, 36, 10), 2));
    p.setBrush(night);
    p.drawPath(inside);
    // The name's initial in chrome inside the logo's orbit, with its star.
    const QRectF orbit(40, 92, 176, 72);
    p.setPen(QPen(QColor(255, 150, 40), 9));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(orbit);
    QPainterPath initial;
    QFont f = font(Face::SerifBold, 170);
    f.setItalic(true);
    // The letter is laid out at the origin first, because its ink does not start at the text
    // position and its size depends on the font. Its measured box is then centred in the icon, 4
    // pixels low.
    initial.addText(0, 0, f, "K");
    const QRectF box = initial.boundingRect();
    initial.translate(kSize / 2 - box.center().x(), kSize / 2 - box.center().y() + 4);
    // The bounds are taken anew, since `box` still describes the letter before it was moved and
    // would put the chrome's horizon in the wrong place.
    chromeLettering(p, initial, initial.boundingRect().top(), initial.boundingRect().bottom(), 8);
    p.setPen(QPen(QColor(255, 170, 60), 9));
    p.setBrush(Qt::NoBrush);
    // The same lower arc as in the logo, over the letter, with a pen as wide as the full orbit's
    // so the two strokes coincide.
    p.drawArc(orbit, 200 * 16, 140 * 16);
    logoStar(p, QPointF(orbit.left() + 20, orbit.top() + 14), 8, 22);
    p.end();
    return img;
}

QImage drawBullet() {
    // The canvas is opaque, so the arrow's smoothed edges blend into the list's background colour.
    QImage img = canvas(14, 14, QColor(kListBackground));
    QPainter p(&img);
    setup(p);
    QPolygonF arrow;
    // The last point, (5, 7), lies inside the back edge and gives the arrow its notch.
    arrow << QPointF(2.5, 2) << QPointF(12, 7) << QPointF(2.5, 12) << QPointF(5, 7);
    p.setPen(QPen(QColor(10, 60, 10), 1));
    QLinearGradient g(0, 2, 0, 12);
    g.setColorAt(0, QColor(220, 255, 160));
    g.setColorAt(1, QColor(40, 200, 40));
    p.setBrush(g);
    p.drawPolygon(arrow);
    p.end();
    return img;
}

QImage drawBall(int frame) {
    QImage img = canvas(40, 40, Qt::transparent);
    QPainter p(&img);
    setup(p);
    const QPointF c(20, 20);
    const double r = 16.5;
    QRadialGradient body(c - QPointF(5, 6), r * 1.5);
    body.setColorAt(0, QColor(255, 250, 220));
    body.setColorAt(0.25, QColor(255, 190, 60));
    body.setColorAt(0.7, QColor(220, 90, 20));
    body.setColorAt(1, QColor(90, 30, 10));
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawEllipse(c, r, r);
    // A band turning round the ball, a quarter of its turn per frame.
    p.save();
    QPainterPath clip;
    clip.addEllipse(c, r, r);
    // The bands are upright ellipses as tall as the ball, so near the rim they would stick out
    // without this clip.
    p.setClipPath(clip);
    const double phase = frame * std::numbers::pi / 2 / 4;
    for (int k = 0; k < 4; ++k) {
        const double a = phase + k * std::numbers::pi / 2;
        // The sine gives the band's sideways place and the cosine its depth; a negative cosine
        // means it is on the far side and is skipped. In frame 1 the band at 22.5 degrees is drawn
        // 6.3 right of centre and 4.6 wide, the one at 292.5 degrees 15.2 left and 1.9 wide.
        const double x = std::sin(a) * r;
        if (std::cos(a) < 0) continue;
        const double wdt = std::max(1.5, std::cos(a) * 5.0);
        p.setBrush(QColor(120, 20, 10, 150));
        p.drawEllipse(QRectF(c.x() + x - wdt / 2, c.y() - r, wdt, 2 * r));
    }
    p.restore();
    // The highlight is painted after the bands and does not depend on `frame`, so the light stays
    // still while the ball turns.
    p.setBrush(QColor(255, 255, 255, 180));
    p.drawEllipse(QRectF(c.x() - 10, c.y() - 12, 9, 6));
    p.end();
    return img;
}

// Values 0 to 3 pick their own picture, and any other value gets the last one. The pictures keep
// to the upper 39 rows or so, and the caption is centred in the 12 below.
QImage drawTheme(int section) {
    // Drawn four times larger and scaled down, for smooth edges at 77x51.
    constexpr int kScale = 4;
    QImage big = canvas(77 * kScale, 51 * kScale, QColor(6, 20, 16));
    QPainter p(&big);
    setup(p);
    // From here on coordinates are those of the final 77x51 picture; the painter enlarges them to
    // 308x204.
    p.scale(kScale, kScale);
    QRadialGradient bg(QPointF(38, 25), 50);
    bg.setColorAt(0, QColor(20, 60, 50));
    bg.setColorAt(1, QColor(4, 16, 12));
    p.fillRect(QRectF(0, 0, 77, 51), bg);
    switch (section) {
    case 0: { // EMANGA: a comic heroine's face with big eyes.
        p.setPen(QPen(QColor(20, 10, 20), 0.8));
        p.setBrush(QColor(90, 40, 120));
        p.drawEllipse(QRectF(22, 4, 34, 30));
        p.setBrush(QColor(255, 224, 196));
        p.drawEllipse(QRectF(26, 10, 26, 28));
        p.setBrush(QColor(90, 40, 120));
        // The fringe is drawn over the face in the colour of the hair behind it, so the two read
        // as one shape with a jagged lower edge.
        QPainterPath fringe;
        fringe.moveTo(25, 20);
        fringe.cubicTo(26, 6, 52, 6, 53, 20);
        fringe.lineTo(46, 14);
        fringe.lineTo(40, 18);
        fringe.lineTo(34, 13);
        fringe.closeSubpath();
        p.drawPath(fringe);
        for (double ex : {33.0, 45.0}) {
            p.setBrush(QColor(255, 255, 255));
            p.drawEllipse(QPointF(ex, 24), 4, 5);
            p.setBrush(QColor(60, 150, 230));
            p.drawEllipse(QPointF(ex, 25), 3, 3.8);
            p.setBrush(QColor(255, 255, 255));
            p.drawEllipse(QPointF(ex - 1, 23.5), 1, 1);
        }
        p.setPen(QPen(QColor(200, 60, 80), 0.8));
        p.drawArc(QRectF(36, 29, 6, 4), 200 * 16, 140 * 16);
        p.setPen(QPen(QColor(255, 120, 200), 0.6));
        p.setBrush(Qt::NoBrush);
        p.setFont(font(Face::ComicBold, 8));
        p.setPen(QColor(255, 140, 210));
        p.drawText(QRectF(0, 39, 77, 12), Qt::AlignCenter, "EMANGA");
        break;
    }
    case 1: { // WEBS: a globe with a network of links.
        p.setPen(QPen(QColor(120, 230, 255), 0.9));
        p.setBrush(QColor(20, 80, 140));
        p.drawEllipse(QPointF(38.5, 21), 16, 16);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(30.5, 5, 16, 32));
        p.drawLine(QPointF(22.5, 21), QPointF(54.5, 21));
        // Half arcs stand in for the parallels: the northern one runs from 0 to 180 degrees, the
        // upper half of its ellipse, the southern one from 180 to 360, the lower half.
        p.drawArc(QRectF(24, 10, 29, 8), 0, 180 * 16);
        p.drawArc(QRectF(24, 24, 29, 8), 180 * 16, 180 * 16);
        const QPointF nodes[] = {{10, 10}, {66, 8}, {68, 32}, {8, 34}};
        for (QPointF n : nodes) {
            p.setPen(QPen(QColor(255, 220, 120), 0.7, Qt::DashLine));
            // Each link ends at the globe's centre and is drawn after the globe, so the dashes
            // show across it. The node's dot follows and covers the line's outer end.
            p.drawLine(n, QPointF(38.5, 21));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 220, 120));
            p.drawEllipse(n, 2.5, 2.5);
            p.setBrush(Qt::NoBrush);
        }
        p.setFont(font(Face::SansBold, 7));
        p.setPen(QColor(140, 230, 255));
        p.drawText(QRectF(0, 39, 77, 12), Qt::AlignCenter, "WEBS");
        break;
    }
    case 2: { // TOCALA: notes flying from a speaker.
        p.setPen(QPen(QColor(20, 16, 10), 0.8));
        p.setBrush(QColor(230, 150, 40));
        p.drawRect(QRectF(10, 14, 8, 14));
        QPolygonF cone;
        cone << QPointF(18, 14) << QPointF(30, 6) << QPointF(30, 36) << QPointF(18, 28);
        p.drawPolygon(cone);
        p.setPen(QPen(QColor(255, 200, 90), 1.2));
        p.setBrush(Qt::NoBrush);
        // Each round moves the rectangle's corner by (-3, -4) and adds 6 and 8 to its size, so all
        // three stay centred on (33, 21). The arcs span 50 degrees either side of three o'clock
        // and open away from the speaker.
        for (int i = 0; i < 3; ++i)
            p.drawArc(QRectF(26 - i * 3, 10 - i * 4, 14 + i * 6, 22 + i * 8), -50 * 16, 100 * 16);
        // (x, y) is the top of the stem: the note's head hangs 12 below it, and a short slanted
        // flag leaves from the same point.
        for (auto [x, y] : {std::pair{50.0, 18.0}, std::pair{62.0, 12.0}}) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 230, 120));
            p.drawEllipse(QPointF(x, y + 12), 3.4, 2.6);
            p.setPen(QPen(QColor(255, 230, 120), 1.2));
            p.drawLine(QPointF(x + 3, y + 12), QPointF(x + 3, y));
            p.drawLine(QPointF(x + 3, y), QPointF(x + 8, y + 3));
        }
        p.setFont(font(Face::SansBold, 7));
        p.setPen(QColor(255, 200, 90));
        p.drawText(QRectF(0, 39, 77, 12), Qt::AlignCenter, "TOCALA");
        break;
    }
    case 3: { // ART: a painter's palette and brush.
        QPainterPath pal;
        pal.addEllipse(QRectF(14, 6, 44, 32));
        QPainterPath hole;
        hole.addEllipse(QRectF(44, 24, 7, 6));
        p.setPen(QPen(QColor(60, 40, 20), 0.8));
        p.setBrush(QColor(214, 170, 110));
        // The thumb hole is subtracted, not painted, so the background gradient shows through it.
        p.drawPath(pal.subtracted(hole));
        const QColor paints[] = {QColor(230, 40, 40), QColor(250, 210, 40), QColor(40, 180, 80),
                                 QColor(40, 110, 230), QColor(180, 60, 200)};
        const QPointF at[] = {{24, 14}, {34, 11}, {45, 14}, {22, 25}, {31, 30}};
        p.setPen(Qt::NoPen);
        // `paints` and `at` are read in step and must keep the same length as this loop's count.
        for (int i = 0; i < 5; ++i) {
            p.setBrush(paints[i]);
            p.drawEllipse(at[i], 3.4, 3);
        }
        p.setPen(QPen(QColor(140, 90, 40), 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(50, 38), QPointF(68, 10));
        p.setPen(QPen(QColor(40, 180, 80), 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(68, 10), QPointF(70, 6));
        p.setFont(font(Face::SansBold, 7));
        p.setPen(QColor(150, 255, 170));
        p.drawText(QRectF(0, 39, 77, 12), Qt::AlignCenter, "ART");
        break;
    }
    default: { // JAPONES: the mountain under a red sun.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(230, 40, 50));
        p.drawEllipse(QPointF(52, 13), 8, 8);
        QPolygonF mountain;
        mountain << QPointF(6, 38) << QPointF(30, 12) << QPointF(36, 12) << QPointF(62, 38);
        QLinearGradient m(0, 12, 0, 38);
        m.setColorAt(0, QColor(120, 150, 210));
        m.setColorAt(1, QColor(40, 60, 120));
        p.setBrush(m);
        p.drawPolygon(mountain);
        QPolygonF snow;
        // The snow shares the summit's two points and ends in a zigzag. At its lowest outer
        // points, y = 19, the mountain spans about 23.5 to 43, so the cap at 27.5 to 42.5 stays on
        // the slopes.
        snow << QPointF(30, 12) << QPointF(36, 12) << QPointF(42.5, 19) << QPointF(38, 17)
             << QPointF(35, 20) << QPointF(32, 17) << QPointF(27.5, 19);
        p.setBrush(QColor(250, 250, 255));
        p.drawPolygon(snow);
        p.setFont(font(Face::SansBold, 7));
        p.setPen(QColor(255, 150, 150));
        p.drawText(QRectF(0, 39, 77, 12), Qt::AlignCenter, "JAPONES");
        break;
    }
    }
    p.end();
    QImage small = big.scaled(77, 51, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Scan lines, as the monitor's picture tube would show them.
    QPainter s(&small);
    // The lines are drawn after scaling so that each is exactly one row; drawn on the large
    // picture they would be blurred. Rows 1, 3 and so on to 49 lose about a sixth of their
    // brightness (40 of 255).
    for (int y = 1; y < 51; y += 2) s.fillRect(0, y, 77, 1, QColor(0, 0, 0, 40));
    s.end();
    return small;
}

} // namespace mkcd
