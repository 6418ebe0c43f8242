// The cabin and the section menu: one cockpit, drawn part by part. The menu keeps the cabin's
// controls where they are and replaces the eye, the selector and its labels with the list.
#include "draw.h"
#include "screens.h"

#include <cmath>
#include <numbers>
#include <string>

namespace mkcd {

using namespace draw;

namespace {

const QColor kAmber(255, 170, 40);
const QColor kGreen(80, 250, 120);
const QColor kCyan(70, 215, 255);
const QColor kRed(255, 64, 56);
const QColor kMagenta(255, 96, 196);
const QColor kViolet(170, 120, 255);

// The five section labels: each reads its region's name and lights in its own colour.
struct Label {
    // Serves both as the key for the region's box and as the caption painted on the label, so a
    // new wording also needs a region of that name in the map.
    const char* region;
    QColor colour;
};
const Label kLabels[] = {
    {"EMANGA", kMagenta}, {"WEBS", kCyan}, {"TOCALA", kAmber}, {"ART", kGreen}, {"JAPONES", kRed},
};

// Paints one screen through a single painter on a single image. Parts overlap and later calls
// cover earlier ones, so the order of calls is the stacking order; drawCabin and drawMenu fix it.
// Whatever differs between the lit and unlit looks should stay inside the map's regions, because
// litInBoxes carries over only those rectangles.
class Cockpit {
  public:
    Cockpit(const ImageMap& map, Look look, bool menu)
        : img_(canvas(640, 480, kHull)), p_(&img_), map_(map), look_(look), menu_(menu) {
        setup(p_);
    }

    // The painter has to let go of the image before it is handed out. This ends the object's use:
    // no part can be drawn afterwards.
    QImage finish() {
        p_.end();
        return img_;
    }

    // Look::Off counts as unlit here. The places where Off differs from a merely unlit cabin, the
    // power switch and the gauge needle, test look_ themselves.
    bool lit() const { return look_ == Look::Lit; }
    // As a QRectF, right() is left() plus width(), without the minus one of QRect, so insets taken
    // from both sides come out even.
    QRectF box(const char* name) const { return QRectF(map_.box(name)); }

    void plate(const QPainterPath& path, const QColor& base, std::uint32_t seed,
               double shadow = 3) {
        // The draw:: prefix is required: inside the class the member's name hides the free
        // function of the same name. Each part passes a different seed.
        draw::plate(p_, path, base, seed, shadow);
    }
    void recess(const QPainterPath& path, const QColor& colour = kRecess) {
        draw::recess(p_, path, colour);
    }

    // Covers the full canvas, so it has to run before every other part.
    void hull() {
        metalFill(p_, roundedRect(QRectF(0, 0, 640, 480), 0), kHull, 1, 0.09);
        // Seams between the hull's plates, each with its row of rivets.
        p_.save();
        for (int y : {68, 380}) {
            p_.setPen(QPen(QColor(0, 0, 0, 140), 2));
            // The faint white line two pixels below the dark one makes the seam read as a groove
            // lit from above.
            p_.drawLine(0, y, 640, y);
            p_.setPen(QPen(QColor(255, 255, 255, 30), 1));
            p_.drawLine(0, y + 2, 640, y + 2);
        }
        // The rivets sit 6 pixels inside each seam, at 68 + 6 and 380 - 6. Stepping from 14 by 26
        // gives 25 per row, the last at x = 638.
        for (int x = 14; x < 640; x += 26) {
            rivet(p_, QPointF(x, 74), 1.8, QColor(96, 104, 116));
            rivet(p_, QPointF(x, 374), 1.8, QColor(96, 104, 116));
        }
        p_.restore();
        // A darker rim, as if the cockpit curved away from the eye.
        QRadialGradient v(QPointF(320, 240), 420);
        // Clear out to 0.55 * 420 = 231 pixels from the centre, then darker. A corner lies 400
        // pixels out, at 0.95 of the radius, and gets an alpha of about 107; the middle of the top
        // edge, at 240, gets only about 6.
        v.setColorAt(0.55, QColor(0, 0, 0, 0));
        v.setColorAt(1, QColor(0, 0, 0, 120));
        p_.fillRect(img_.rect(), v);
    }

    void topBar() {
        const QPainterPath bar = roundedRect(QRectF(96, 14, 448, 50), 14);
        plate(bar, kPanel, 21);
        p_.save();
        p_.setPen(QPen(withAlpha(kBrass, 200), 1.5));
        p_.setBrush(Qt::NoBrush);
        // Inset 3.5 pixels on each side of the bar, with the corner radius cut from 14 to 11 so
        // the brass line runs parallel to the edge around the corners.
        p_.drawPath(roundedRect(QRectF(99.5, 17.5, 441, 43), 11));
        p_.restore();
        // Two strips of six lamps.
        recess(roundedRect(QRectF(162, 31, 114, 26), 13));
        recess(roundedRect(QRectF(364, 31, 112, 26), 13));
        const QColor rowColours[] = {kAmber, kGreen, kCyan, kAmber, kRed, kGreen};
        // G4 to G15 are the twelve lamps; G1 to G3 are the tubes in leftColumn. The colours repeat
        // after six, so G4 and G10 are both amber and the second strip matches the first.
        for (int i = 4; i <= 15; ++i) {
            lamp(p_, QRectF(map_.box("G" + std::to_string(i))), rowColours[(i - 4) % 6], lit());
        }
        engravedText(p_, QRectF(104, 22, 56, 16), "KY-1", spaced(font(Face::SansBold, 10), 1.5),
                     kInk);
        engravedText(p_, QRectF(104, 38, 56, 14), "CABINA", spaced(font(Face::Sans, 8), 1.2),
                     shade(kInk, 0.8));
        engravedText(p_, QRectF(480, 22, 58, 16), "SEÑAL", spaced(font(Face::SansBold, 9), 1.2),
                     kInk);
        // A small bar meter under SEÑAL, drawn, not lit.
        for (int i = 0; i < 6; ++i) {
            // Heights run 3, 5, 7 up to 13, and each top is placed at 54 - h, so all the bars
            // stand on the same baseline. The last two are grey, like unlit segments.
            const double h = 3 + i * 2;
            p_.fillRect(QRectF(487 + i * 7, 54 - h, 5, h),
                        i < 4 ? shade(kGreen, 0.55) : QColor(40, 46, 54));
        }
        emailButton();
    }

    void emailButton() {
        const QRectF b = box("EMAIL");
        // This rim reaches 3 pixels outside the region. That works because it looks the same in
        // every look, so it needs no change when only the region itself is swapped for its lit
        // version.
        recess(roundedRect(b.adjusted(-3, -3, 3, 3), 7));
        const QPainterPath cap = roundedRect(b.adjusted(1, 1, -1, -1), 5);
        const QColor base = lit() ? QColor(230, 140, 50) : QColor(150, 86, 40);
        p_.save();
        QLinearGradient g(b.topLeft(), b.bottomLeft());
        g.setColorAt(0, shade(base, 1.35));
        g.setColorAt(1, shade(base, 0.7));
        p_.setPen(Qt::NoPen);
        p_.setBrush(g);
        p_.drawPath(cap);
        p_.restore();
        emboss(p_, cap, 1, true, 110);
        // Kept well inside the region and painted before the envelope and the word, so that they
        // stay sharp on top of the light.
        if (lit()) glow(p_, b.adjusted(6, 2, -6, -2), QColor(255, 220, 140), 0.6);
        // Envelope and word.
        const QRectF env(b.left() + 8, b.top() + 6, 17, 12);
        p_.save();
        p_.setPen(QPen(lit() ? QColor(255, 250, 230) : QColor(240, 220, 190), 1.4));
        p_.setBrush(Qt::NoBrush);
        p_.drawRect(env);
        // The two strokes from the upper corners meet one pixel below the centre and form the
        // flap.
        p_.drawLine(env.topLeft(), env.center() + QPointF(0, 1));
        p_.drawLine(env.topRight(), env.center() + QPointF(0, 1));
        p_.restore();
        const QColor ink = lit() ? QColor(255, 252, 235) : QColor(244, 226, 196);
        engravedText(p_, QRectF(b.left() + 27, b.top(), b.width() - 29, b.height()), "E-MAIL",
                     font(Face::SansBold, 10), ink);
    }

    // The glass is the visible tube, while box is its map region and serves only to bound the
    // light around it. The lit and dark versions share the same outline and filament, so they line
    // up exactly when one replaces the other.
    void tube(const QRectF& box, const QRectF& glass, const QColor& colour) {
        // Half the width as corner radius gives round ends. For a glass 20 wide the radius is 10,
        // and the recess, 2 larger on each side, is 24 wide with radius 12, so the gap stays even
        // all the way round.
        recess(roundedRect(glass.adjusted(-2, -2, 2, 2), glass.width() / 2 + 2));
        p_.save();
        const QPainterPath g = roundedRect(glass, glass.width() / 2);
        QLinearGradient across(glass.topLeft(), glass.topRight());
        if (lit()) {
            across.setColorAt(0, shade(colour, 0.75));
            // The near-white stop is the hot core, set slightly left of the middle so the glass
            // looks round rather than flat.
            across.setColorAt(0.4, QColor(255, 250, 225));
            across.setColorAt(0.6, shade(colour, 1.3));
            across.setColorAt(1, shade(colour, 0.7));
        } else {
            across.setColorAt(0, shade(colour, 0.12));
            across.setColorAt(0.35, shade(colour, 0.32));
            across.setColorAt(1, shade(colour, 0.1));
        }
        p_.setPen(Qt::NoPen);
        p_.setBrush(across);
        p_.drawPath(g);
        // The coiled filament, faint when dark.
        p_.setClipPath(g);
        p_.setPen(QPen(lit() ? QColor(255, 255, 240, 180) : withAlpha(shade(colour, 0.5), 120), 1));
        // Slanted strokes, 5 pixels apart and falling 2 from left to right, suggest the coil. The
        // tall G1 tube, from 148 to 270, gets strokes starting at y = 154 up to 259, which makes
        // 22.
        for (double y = glass.top() + 6; y < glass.bottom() - 6; y += 5)
            p_.drawLine(QPointF(glass.left() + 3, y), QPointF(glass.right() - 3, y + 2));
        // The glass clip would cut the halo off at the tube's edge, so it is lifted and replaced
        // by the region. Without that second clip the glow, 2 pixels wider than the box on each
        // side, would leave light that litInBoxes cannot carry over.
        p_.setClipping(false);
        if (lit()) {
            p_.setClipRect(box);
            glow(p_, box.adjusted(-2, 0, 2, 0), colour, 0.55);
        }
        p_.restore();
    }

    void leftColumn() {
        QPainterPath side;
        // Starts at x = -20, so the rounded left corners fall off the canvas and the panel seems
        // to run on past the screen's edge. The visible part ends at x = 132.
        side.addRoundedRect(QRectF(-20, 112, 152, 192), 16, 16);
        plate(side, kPanel, 31);
        tube(box("G1"), QRectF(11, 148, 20, 122), kAmber);
        tube(box("G2"), QRectF(40, 134, 17, 73), kGreen);
        tube(box("G3"), QRectF(67, 136, 12, 71), kCyan);
        for (QPointF c : {QPointF(14, 284), QPointF(120, 122), QPointF(120, 292)})
            screwHead(p_, c, 3.2, 30);
        engravedText(p_, QRectF(6, 276, 118, 14), "ENERGÍA", spaced(font(Face::SansBold, 9), 1.5),
                     kInk);
        if (menu_) {
            // No switch on the menu: a speaker grille where the cabin has it.
            recess(roundedRect(QRectF(86, 146, 34, 60), 6), QColor(22, 26, 32));
            p_.save();
            p_.setPen(Qt::NoPen);
            for (int y = 152; y < 202; y += 6)
                for (int x = 92; x < 118; x += 6) {
                    p_.setBrush(QColor(4, 5, 7));
                    // Alternate rows shift by 3, half the spacing, for a staggered pattern: y =
                    // 152 gives 152 / 6 = 25, odd and shifted, while 158 gives 26 and is not.
                    p_.drawEllipse(QPointF(x + ((y / 6) % 2) * 3, y), 1.7, 1.7);
                }
            p_.restore();
        } else {
            // Only Look::Off shows the switch down. A cabin that is powered but unlit already has
            // it up, with the green pilot.
            powerSwitch(look_ != Look::Off);
        }
    }

    void powerSwitch(bool on) {
        const QRectF b = box("ONOFF");
        const QRectF base = b.adjusted(4, 3, -2, -3);
        const QPainterPath plateShape = roundedRect(base, 6);
        dropShadow(p_, plateShape, 2);
        metalFill(p_, plateShape, QColor(150, 156, 166), 41, 0.05);
        emboss(p_, plateShape, 1, true, 120);
        const QPointF pivot = base.center() + QPointF(0, 4);
        engravedText(p_, QRectF(base.left(), base.top() + 2, base.width(), 11), "I",
                     font(Face::SansBold, 10), QColor(30, 34, 40));
        engravedText(p_, QRectF(base.left(), base.bottom() - 13, base.width(), 11), "O",
                     font(Face::SansBold, 10), QColor(30, 34, 40));
        // The collar, then the bat handle pointing up (on) or down (off).
        p_.save();
        QRadialGradient collar(pivot - QPointF(3, 3), 12);
        collar.setColorAt(0, QColor(230, 232, 236));
        collar.setColorAt(1, QColor(70, 74, 82));
        p_.setPen(QPen(QColor(20, 22, 26), 1));
        p_.setBrush(collar);
        p_.drawEllipse(pivot, 10, 10);
        p_.setBrush(QColor(20, 22, 26));
        p_.drawEllipse(pivot, 5, 5);
        // Screen y grows downwards, so -1 points up. The tip lies 26 pixels from the pivot in
        // either direction, and the handle, gradient and knob all follow from it.
        const double dir = on ? -1 : 1;
        const QPointF tip = pivot + QPointF(0, dir * 26);
        QLinearGradient bat(pivot + QPointF(-4, 0), pivot + QPointF(4, 0));
        bat.setColorAt(0, QColor(120, 124, 132));
        bat.setColorAt(0.4, QColor(245, 246, 250));
        bat.setColorAt(1, QColor(90, 94, 102));
        QPainterPath handle;
        handle.moveTo(pivot + QPointF(-3, 0));
        // The handle widens from 6 pixels at the pivot to 9 at the tip, as if it leaned towards
        // the viewer.
        handle.lineTo(tip + QPointF(-4.5, 0));
        handle.lineTo(tip + QPointF(4.5, 0));
        handle.lineTo(pivot + QPointF(3, 0));
        handle.closeSubpath();
        p_.setPen(QPen(QColor(30, 32, 38), 1));
        p_.setBrush(bat);
        p_.drawPath(handle);
        QRadialGradient knob(tip - QPointF(2, 2), 7);
        knob.setColorAt(0, QColor(255, 255, 255));
        knob.setColorAt(1, QColor(120, 124, 132));
        p_.setBrush(knob);
        p_.drawEllipse(tip, 5.5, 5.5);
        p_.restore();
        // Pilot lamp: green when on, a red standby spark when off.
        const QPointF pilot(base.right() - 7, base.top() + 8);
        // The last argument stays true because this lamp burns in both states; only its colour
        // tells on from off.
        lamp(p_, QRectF(pilot.x() - 4, pilot.y() - 4, 8, 8), on ? kGreen : kRed, true);
        engravedText(p_, QRectF(b.left() - 2, b.bottom() + 2, b.width() + 4, 12), "POTENCIA",
                     spaced(font(Face::SansBold, 7), 0.5), kInk);
    }

    // The upper half holds the eye, placed by its map region, and the lower half holds the gauge
    // at a fixed spot. drawMenu leaves this part out altogether, and listDisplay takes its room.
    void eyeConsole() {
        const QPainterPath console = roundedRect(QRectF(146, 80, 122, 296), 18);
        plate(console, kPanel, 51);
        const QRectF eye = box("OJO");
        const QPointF c = eye.center();
        // Brass bezel and the dark socket around the eye.
        p_.save();
        QLinearGradient brass(c - QPointF(30, 30), c + QPointF(30, 30));
        brass.setColorAt(0, shade(kBrass, 1.5));
        brass.setColorAt(0.5, kBrass);
        brass.setColorAt(1, shade(kBrass, 0.45));
        p_.setPen(QPen(QColor(20, 16, 10), 1));
        p_.setBrush(brass);
        p_.drawEllipse(c, 31, 31);
        // Painting a dark disc of radius 24 over the brass one of 31 leaves a ring 7 pixels wide.
        p_.setBrush(QColor(10, 11, 14));
        p_.drawEllipse(c, 24, 24);
        p_.restore();
        for (int i = 0; i < 8; ++i) {
            // Eight rivets 45 degrees apart, turned by 22.5 so that none sits exactly above, below
            // or beside the eye. The radius 27.5 is the middle of the ring between 24 and 31.
            const double a = i * std::numbers::pi / 4 + std::numbers::pi / 8;
            rivet(p_, c + QPointF(std::cos(a) * 27.5, std::sin(a) * 27.5), 1.6, shade(kBrass, 0.9));
        }
        drawEye(eye);
        engravedText(p_, QRectF(150, 96, 114, 14), "SENSOR", spaced(font(Face::SansBold, 9), 2),
                     kInk);
        gauge(QPointF(207, 262), 36);
        engravedText(p_, QRectF(150, 322, 114, 14), "TIEMPO", spaced(font(Face::SansBold, 9), 2),
                     kInk);
    }

    // Both states fill the same oval, 28 by 34, so opening and closing change nothing outside it
    // except the glow, and that is clipped to the region.
    void drawEye(const QRectF& eye) {
        const QPointF c = eye.center();
        const QRectF ball(c.x() - 14, c.y() - 17, 28, 34);
        p_.save();
        if (lit()) {
            // Open: a glowing iris looking out.
            QRadialGradient white(c - QPointF(3, 5), 20);
            white.setColorAt(0, QColor(255, 252, 240));
            white.setColorAt(1, QColor(170, 176, 190));
            p_.setPen(Qt::NoPen);
            p_.setBrush(white);
            p_.drawEllipse(ball);
            QRadialGradient iris(c, 10);
            iris.setColorAt(0, QColor(255, 255, 200));
            iris.setColorAt(0.35, QColor(120, 255, 220));
            iris.setColorAt(1, QColor(0, 120, 160));
            p_.setBrush(iris);
            p_.drawEllipse(c, 10, 10);
            p_.setBrush(QColor(5, 20, 30));
            p_.drawEllipse(c, 4.2, 4.2);
            p_.setBrush(QColor(255, 255, 255, 230));
            p_.drawEllipse(c + QPointF(-3.5, -4), 2.2, 2.2);
            // The clip goes on only after the eyeball is done and limits just the glow; the
            // restore at the end removes it.
            p_.setClipRect(eye);
            glow(p_, ball.adjusted(-2, -2, 2, 2), QColor(120, 255, 230), 0.35);
        } else {
            // Closed: two metal lids meeting across the eye.
            QLinearGradient lid(ball.topLeft(), ball.bottomLeft());
            lid.setColorAt(0, QColor(150, 158, 170));
            // The two middle stops are only 0.04 apart, about 1.4 pixels of the 34, so the shade
            // jumps instead of fading and reads as the edge between two lids.
            lid.setColorAt(0.48, QColor(60, 66, 76));
            lid.setColorAt(0.52, QColor(40, 44, 52));
            lid.setColorAt(1, QColor(110, 118, 130));
            p_.setPen(QPen(QColor(8, 9, 12), 1));
            p_.setBrush(lid);
            p_.drawEllipse(ball);
            p_.setPen(QPen(QColor(5, 6, 8), 1.6));
            p_.drawLine(QPointF(ball.left() + 2, c.y()), QPointF(ball.right() - 2, c.y()));
            p_.setPen(QPen(QColor(255, 255, 255, 60), 1));
            // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock.
            // This one starts at 40 degrees and sweeps 100, ending at 140, a highlight across the
            // upper lid.
            p_.drawArc(ball.adjusted(4, 3, -4, -3), 40 * 16, 100 * 16);
        }
        p_.restore();
    }

    // Layers go from back to front: shadow, rim, face, scale, needle, hub and glass. Lengths are
    // mostly fixed offsets from r, so a much smaller radius would squeeze the ticks and the unit
    // text together. Nothing here depends on lit().
    void gauge(QPointF c, double r) {
        p_.save();
        p_.setPen(Qt::NoPen);
        p_.setBrush(QColor(0, 0, 0, 90));
        p_.drawEllipse(c + QPointF(2, 3), r + 3, r + 3);
        QLinearGradient rim(c - QPointF(r, r), c + QPointF(r, r));
        rim.setColorAt(0, QColor(210, 214, 222));
        rim.setColorAt(1, QColor(50, 54, 62));
        p_.setBrush(rim);
        p_.drawEllipse(c, r + 3, r + 3);
        QRadialGradient face(c - QPointF(0, r * 0.3), r * 1.3);
        face.setColorAt(0, QColor(244, 236, 214));
        face.setColorAt(1, QColor(196, 184, 156));
        p_.setBrush(face);
        p_.drawEllipse(c, r, r);
        // Scale from -135 to +135 degrees with a red zone at the top end.
        for (int i = 0; i <= 20; ++i) {
            // With y downwards, -90 degrees is straight up. Tick 0 is at -225, lower left; tick 10
            // at -225 + 135 = -90, the top; tick 20 at 45, lower right.
            const double a = (-225 + i * 13.5) * std::numbers::pi / 180;
            // Ticks end 3 pixels inside the rim. Every fifth begins at r - 9 and is 6 long; the
            // others begin at r - 6 and are 3 long.
            const double inner = i % 5 == 0 ? r - 9 : r - 6;
            p_.setPen(QPen(i >= 16 ? QColor(200, 40, 30) : QColor(40, 36, 30), i % 5 ? 1 : 1.6));
            p_.drawLine(c + QPointF(std::cos(a) * inner, std::sin(a) * inner),
                        c + QPointF(std::cos(a) * (r - 3), std::sin(a) * (r - 3)));
        }
        p_.setFont(font(Face::SansBold, 7));
        p_.setPen(QColor(60, 52, 40));
        p_.drawText(QRectF(c.x() - 20, c.y() + 9, 40, 10), Qt::AlignCenter, "kW");
        // The needle uses the same scale as the ticks. Off rests on tick 0; any other look stands
        // at 12.5, which is -56.25 degrees, to the right of the top and short of the red zone that
        // begins at tick 16.
        const double needle =
            (-225 + (look_ == Look::Off ? 0 : 12.5) * 13.5) * std::numbers::pi / 180;
        p_.setPen(QPen(QColor(190, 30, 20), 1.8, Qt::SolidLine, Qt::RoundCap));
        p_.drawLine(c, c + QPointF(std::cos(needle) * (r - 8), std::sin(needle) * (r - 8)));
        p_.setPen(Qt::NoPen);
        p_.setBrush(QColor(30, 30, 34));
        p_.drawEllipse(c, 3.5, 3.5);
        // Glass reflection.
        QLinearGradient glass(c - QPointF(0, r), c);
        // The white fades to nothing at the gauge's centre, so the reflection has no visible lower
        // edge across the needle.
        glass.setColorAt(0, QColor(255, 255, 255, 90));
        glass.setColorAt(1, QColor(255, 255, 255, 0));
        p_.setBrush(glass);
        p_.drawEllipse(QRectF(c.x() - r * 0.8, c.y() - r * 0.95, r * 1.6, r * 0.9));
        p_.restore();
    }

    void labels() {
        const QPainterPath panel = roundedRect(QRectF(298, 76, 194, 256), 12);
        plate(panel, kPanelLight, 61, 3);
        recess(roundedRect(QRectF(304, 80, 182, 248), 9), QColor(20, 24, 31));
        for (const Label& l : kLabels) {
            // The whole row hangs on the region's box: the socket lies to its left, the label
            // fills it. Moving a region in the map moves both.
            const QRectF r = box(l.region);
            // The socket where the ball settles beside the selected label.
            const QRectF socket(r.left() - 46, r.top(), 40, 40);
            // A sunken cup: its rim catches the light at the bottom, its floor is one flat
            // colour, the one the ball's edge is blended with.
            const QPointF c = socket.center();
            p_.save();
            p_.setPen(Qt::NoPen);
            QLinearGradient rim(c - QPointF(0, 21), c + QPointF(0, 21));
            rim.setColorAt(0, QColor(8, 10, 14));
            rim.setColorAt(1, QColor(96, 108, 124));
            p_.setBrush(rim);
            p_.drawEllipse(c, 20.5, 20.5);
            p_.setBrush(QColor(kSocketColour));
            // A radius 2 smaller than the rim's leaves a thin ring of the gradient showing around
            // the flat floor.
            p_.drawEllipse(c, 18.5, 18.5);
            // A small dark pilot under the cup, the place marked even while it is empty.
            p_.setBrush(QColor(0, 0, 0, 110));
            p_.drawEllipse(c, 3, 3);
            p_.restore();
            label(r, l);
        }
    }

    // Draws from the back: drop shadow, body, outline, caption, then the sheen over the text so
    // that the caption seems to lie behind glass.
    void label(const QRectF& r, const Label& l) {
        const QRectF face(r.left() + 2, r.top() + 3, r.width() - 4, 34);
        const QPainterPath shape = roundedRect(face, 6);
        p_.save();
        p_.setPen(Qt::NoPen);
        p_.setBrush(QColor(0, 0, 0, 120));
        p_.drawPath(shape.translated(1.5, 2));
        QLinearGradient g(face.topLeft(), face.bottomLeft());
        if (lit()) {
            g.setColorAt(0, shade(l.colour, 0.55));
            g.setColorAt(0.5, shade(l.colour, 0.4));
            g.setColorAt(1, shade(l.colour, 0.28));
        } else {
            g.setColorAt(0, QColor(46, 52, 62));
            g.setColorAt(1, QColor(26, 30, 36));
        }
        p_.setBrush(g);
        p_.drawPath(shape);
        p_.setPen(QPen(lit() ? shade(l.colour, 1.2) : QColor(90, 98, 110), 1.2));
        p_.setBrush(Qt::NoBrush);
        p_.drawPath(roundedRect(face.adjusted(0.6, 0.6, -0.6, -0.6), 5.5));
        p_.restore();
        // Each byte becomes one character, which suits these plain ASCII names. An accented name
        // stored as UTF-8 would come out as two wrong characters per accent.
        const QString caption = QString::fromLatin1(l.region);
        // Longer names get the smaller size to fit the same face: EMANGA, TOCALA and JAPONES use
        // 14, while WEBS and ART use 16.
        QFont f = spaced(font(Face::SansBold, caption.size() > 5 ? 14 : 16), 1.2);
        if (lit()) {
            glowText(p_, face, caption, f, QColor(255, 252, 240), l.colour);
        } else {
            // Even unlit, the caption keeps a dim trace of the label's own colour.
            engravedText(p_, face, caption, f, shade(l.colour, 0.42));
        }
        // Glass sheen over the top half.
        p_.save();
        p_.setPen(Qt::NoPen);
        p_.setBrush(QColor(255, 255, 255, lit() ? 40 : 22));
        p_.drawPath(roundedRect(QRectF(face.left() + 3, face.top() + 2, face.width() - 6, 12), 4));
        p_.restore();
    }

    void monitor() {
        // The housing ends at x = 644, 4 pixels beyond the canvas, so its right edge is cut off by
        // the screen.
        const QPainterPath housing = roundedRect(QRectF(494, 118, 150, 146), 16);
        plate(housing, QColor(178, 170, 150), 71, 4);
        // The glass: a slightly bulged screen around the section picture.
        const QRectF glass = QRectF(kThemeArea).adjusted(-7, -7, 7, 7);
        recess(roundedRect(glass.adjusted(-5, -5, 5, 5), 10), QColor(30, 30, 30));
        p_.save();
        const QPainterPath g = roundedRect(glass, 8);
        QRadialGradient phosphor(glass.center(), glass.width() * 0.7);
        if (lit()) {
            phosphor.setColorAt(0, QColor(40, 90, 70));
            phosphor.setColorAt(1, QColor(8, 30, 22));
        } else {
            phosphor.setColorAt(0, QColor(44, 50, 48));
            phosphor.setColorAt(1, QColor(14, 16, 16));
        }
        p_.setPen(Qt::NoPen);
        p_.setBrush(phosphor);
        p_.drawPath(g);
        // The clip stays on until the restore and trims both the scan lines and the highlight to
        // the rounded glass. The highlight needs it: its ellipse starts 30 pixels above the glass
        // and only its lowest 20 show.
        p_.setClipPath(g);
        // One-pixel stripes at a step of two darken every other line, like the scan lines of a
        // tube.
        for (double y = glass.top(); y < glass.bottom(); y += 2)
            p_.fillRect(QRectF(glass.left(), y, glass.width(), 1), QColor(0, 0, 0, 50));
        p_.setBrush(QColor(255, 255, 255, 28));
        p_.drawEllipse(QRectF(glass.left() - 10, glass.top() - 30, glass.width() * 0.9, 50));
        p_.restore();
        // Name plate and power lamp, inside the region.
        engravedText(p_, QRectF(504, 228, 80, 14), "MONITOR", spaced(font(Face::SansBold, 9), 1.5),
                     QColor(60, 54, 44));
        lamp(p_, QRectF(602, 229, 12, 12), kGreen, lit());
        for (QPointF c :
             {QPointF(506, 130), QPointF(506, 250), QPointF(626, 130), QPointF(626, 250)})
            screwHead(p_, c, 3, 45);
    }

    void speaker() {
        const QPainterPath plateShape = roundedRect(QRectF(502, 276, 128, 92), 12);
        plate(plateShape, kPanel, 81);
        recess(roundedRect(QRectF(512, 286, 108, 64), 8), QColor(20, 23, 28));
        p_.save();
        p_.setPen(Qt::NoPen);
        for (int row = 0; row < 6; ++row)
            for (int col = 0; col < 11; ++col) {
                // Odd rows shift by 4.7, half the column spacing of 9.4, so the holes interlock.
                const QPointF c(519 + col * 9.4 + (row % 2) * 4.7, 293 + row * 10);
                // An even row ends at 519 + 94 = 613 and keeps its 11 holes. In a shifted row the
                // last would fall at 617.7, too near the recess's edge at 620, so those rows have
                // 10.
                if (c.x() > 615) continue;
                p_.setBrush(QColor(2, 3, 4));
                p_.drawEllipse(c, 2.6, 2.6);
            }
        p_.restore();
        engravedText(p_, QRectF(502, 352, 128, 14), "AUDIO", spaced(font(Face::SansBold, 9), 2),
                     kInk);
    }

    // A small plate with three knobs, looking the same in every look.
    void radar() {
        const QPainterPath plateShape = roundedRect(QRectF(500, 76, 112, 36), 10);
        plate(plateShape, kPanel, 91);
        for (int i = 0; i < 3; ++i) {
            const QPointF c(520 + i * 34, 94);
            p_.save();
            QRadialGradient k(c - QPointF(3, 3), 12);
            k.setColorAt(0, QColor(90, 96, 108));
            k.setColorAt(1, QColor(20, 22, 26));
            p_.setPen(QPen(QColor(0, 0, 0), 1));
            p_.setBrush(k);
            p_.drawEllipse(c, 10, 10);
            // Moving the origin to the knob lets the mark be drawn as a plain upright stroke and
            // then turned. The angles are -60, -5 and 50 degrees. The save and restore for each
            // knob keep one knob's turn from adding to the next.
            p_.translate(c);
            p_.rotate(-60 + i * 55);
            p_.setPen(QPen(QColor(240, 200, 120), 2, Qt::SolidLine, Qt::RoundCap));
            p_.drawLine(QPointF(0, -3), QPointF(0, -8));
            p_.restore();
        }
    }

    // Both screens draw this after the panels around it, so no other part's shadow or edge falls
    // on the black window.
    void clockWindow() {
        const QRectF w(kClockWindow);
        const QPainterPath bezel = roundedRect(w.adjusted(-6, -6, 6, 6), 7);
        dropShadow(p_, bezel, 2);
        metalFill(p_, bezel, QColor(30, 34, 40), 101, 0.05);
        emboss(p_, bezel, 1, true, 80);
        // One pixel larger on each side than the black fill that follows, which leaves a thin grey
        // frame.
        p_.fillRect(w.adjusted(-1, -1, 1, 1), QColor(60, 66, 76));
        p_.fillRect(kClockWindow, Qt::black);
    }

    void deck() {
        QPainterPath d;
        // The plate reaches down to y = 494 on a canvas 480 high, so only its upper corners are
        // seen; the brass line below does the same.
        d.addRoundedRect(QRectF(84, 384, 472, 110), 18, 18);
        plate(d, kPanel, 111, 4);
        p_.save();
        p_.setPen(QPen(withAlpha(kBrass, 200), 1.5));
        p_.setBrush(Qt::NoBrush);
        p_.drawPath(roundedRect(QRectF(87.5, 387.5, 465, 110), 15));
        p_.restore();

        // Returns a drawing function for the chosen direction. The flag is captured by value, so
        // the inner function stays valid after the outer call ends. Sizes come from the rectangle
        // it is given: at 40 wide, s is 10.4, the point lies that far from the centre and the base
        // 7.3 on the other side.
        const auto arrow = [](bool up) {
            return [up](QPainter& p, const QRectF& r, const QColor& ink) {
                const QPointF c = r.center();
                const double s = r.width() * 0.26;
                QPolygonF tri;
                if (up)
                    tri << c + QPointF(0, -s) << c + QPointF(s, s * 0.7)
                        << c + QPointF(-s, s * 0.7);
                else
                    tri << c + QPointF(0, s) << c + QPointF(s, -s * 0.7)
                        << c + QPointF(-s, -s * 0.7);
                p.setPen(QPen(QColor(0, 0, 0, 120), 1));
                p.setBrush(ink);
                p.drawPolygon(tri);
            };
        };
        const auto cross = [](QPainter& p, const QRectF& r, const QColor& ink) {
            const QPointF c = r.center();
            const double s = r.width() * 0.22;
            p.setPen(QPen(ink, 3.2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(c + QPointF(-s, -s), c + QPointF(s, s));
            p.drawLine(c + QPointF(s, -s), c + QPointF(-s, s));
        };
        pushButton(p_, box("UP"), QColor(40, 150, 90), lit(), lit(), arrow(true));
        pushButton(p_, box("DOWN"), QColor(40, 150, 90), lit(), lit(), arrow(false));
        // On the menu this button follows the look like the other two. In the cabin it is a dull
        // one that stays dark in every look, and its caption is dimmed to match.
        if (menu_)
            pushButton(p_, box("CRUZ"), QColor(200, 46, 40), lit(), lit(), cross);
        else
            pushButton(p_, box("CRUZ"), QColor(70, 34, 34), false, false, cross);
        const QFont small = spaced(font(Face::SansBold, 8), 1);
        engravedText(p_, QRectF(176, 437, 58, 11), "SUBIR", small, kInk);
        engravedText(p_, QRectF(222, 437, 58, 11), "BAJAR", small, kInk);
        engravedText(p_, QRectF(392, 437, 60, 11), menu_ ? "VOLVER" : "CERRAR", small,
                     menu_ ? kInk : shade(kInk, 0.6));
        engravedText(p_, QRectF(288, 447, 72, 11), "ABRIR", small, kInk);
        leverControl();
        // Name plate and vents on the deck's wings.
        const QPainterPath nameplate = roundedRect(QRectF(100, 400, 70, 34), 5);
        dropShadow(p_, nameplate, 2);
        metalFill(p_, nameplate, QColor(190, 150, 90), 121, 0.06);
        emboss(p_, nameplate, 1, true, 120);
        engravedText(p_, QRectF(100, 401, 70, 20), "KYREL", spaced(font(Face::SerifBold, 14), 1.5),
                     QColor(60, 36, 12));
        engravedText(p_, QRectF(100, 419, 70, 12), "MODELO 1.1", font(Face::SansBold, 7),
                     QColor(70, 44, 18));
        // Five slots, 4 high at a step of 9, from y = 402 to 438.
        for (int i = 0; i < 5; ++i) {
            const QPainterPath vent = roundedRect(QRectF(462, 402 + i * 9, 76, 4), 2);
            recess(vent, QColor(8, 9, 11));
        }
    }

    // The handle has two positions and no others: at the top when unlit, at the bottom when lit.
    // Both stay within the region, so swapping that one rectangle is enough to show the lever
    // pulled.
    void leverControl() {
        const QRectF b = box("PALANCA");
        // The slot the lever travels in.
        const QRectF slot(b.center().x() - 5, b.top() + 4, 10, b.height() - 8);
        recess(roundedRect(slot.adjusted(-5, -3, 5, 3), 7), QColor(40, 44, 52));
        recess(roundedRect(slot, 5), QColor(4, 4, 6));
        const bool pulled = lit();
        // The slot starts 4 pixels inside the region and the handle stops 6 short of its end, so
        // the centre is 10 from the region's edge. The grip balls, of radius 8, stay 2 pixels
        // clear of it.
        const double y = pulled ? slot.bottom() - 6 : slot.top() + 6;
        p_.save();
        // Shaft from the slot, then the cross handle with a red grip ball at each end.
        p_.setPen(QPen(QColor(20, 22, 26), 1));
        // Only y varies between the two points, so the shading runs across the bar and travels
        // with it as the handle moves.
        QLinearGradient bar(QPointF(0, y - 4), QPointF(0, y + 4));
        bar.setColorAt(0, QColor(240, 242, 246));
        bar.setColorAt(0.5, QColor(150, 154, 162));
        bar.setColorAt(1, QColor(70, 74, 82));
        p_.setBrush(bar);
        p_.drawRoundedRect(QRectF(b.left() + 10, y - 3.5, b.width() - 20, 7), 3, 3);
        for (double x : {b.left() + 9.0, b.right() - 9.0}) {
            QRadialGradient ball(QPointF(x - 2.5, y - 3), 10);
            ball.setColorAt(0, QColor(255, 190, 170));
            ball.setColorAt(0.35, QColor(230, 40, 30));
            ball.setColorAt(1, QColor(110, 10, 8));
            p_.setBrush(ball);
            p_.drawEllipse(QPointF(x, y), 8, 8);
        }
        p_.setBrush(QColor(200, 204, 212));
        p_.drawEllipse(QPointF(b.center().x(), y), 4, 4);
        p_.restore();
    }

    // Laid out around kListArea: the margins are 22 at the sides, 16 below and 40 above, where the
    // title goes. The help panel and the clock caption are at fixed coordinates instead, so they
    // do not follow if the list moves.
    void listDisplay() {
        const QRectF list(kListArea);
        const QPainterPath housing = roundedRect(list.adjusted(-22, -40, 22, 16), 16);
        plate(housing, kPanelLight, 131, 4);
        const QRectF glassRect = list.adjusted(-8, -8, 8, 8);
        recess(roundedRect(glassRect.adjusted(-4, -4, 4, 4), 10), QColor(14, 16, 20));
        p_.save();
        p_.setPen(Qt::NoPen);
        p_.setBrush(QColor(kListBackground));
        p_.drawPath(roundedRect(glassRect, 7));
        p_.restore();
        // The glass has the same colour but soft, rounded edges. This plain rectangle keeps the
        // list area itself one flat colour, even if the margin around it were reduced.
        p_.fillRect(kListArea, QColor(kListBackground));
        const QRectF title(list.left(), list.top() - 34, list.width(), 20);
        engravedText(p_, title, "CONTENIDO", spaced(font(Face::SansBold, 13), 4), kInk);
        // Status lamps at the ends of the title.
        for (double x : {title.left() + 12, title.right() - 12})
            lamp(p_, QRectF(x - 4, title.center().y() - 4, 8, 8), kGreen, true);
        for (QPointF c : {QPointF(list.left() - 14, list.bottom() + 8),
                          QPointF(list.right() + 14, list.bottom() + 8),
                          QPointF(list.left() - 14, list.top() - 30),
                          QPointF(list.right() + 14, list.top() - 30)})
            screwHead(p_, c, 3, 20);
        // Help line below the list, beside the clock.
        const QRectF help(238, 340, 250, 36);
        recess(roundedRect(help, 6), QColor(24, 28, 34));
        const QFont f = font(Face::SansBold, 9);
        engravedText(p_, QRectF(help.left() + 8, help.top() + 3, help.width() - 16, 15),
                     "SUBIR / BAJAR: elegir un título", f, shade(kInk, 0.9),
                     Qt::AlignLeft | Qt::AlignVCenter);
        engravedText(p_, QRectF(help.left() + 8, help.top() + 18, help.width() - 16, 15),
                     "ABRIR: ver el título elegido", f, shade(kInk, 0.9),
                     Qt::AlignLeft | Qt::AlignVCenter);
        // The cabin gets this caption from eyeConsole, which the menu does not draw, so it is
        // repeated here for the clock window.
        engravedText(p_, QRectF(150, 321, 90, 14), "TIEMPO", spaced(font(Face::SansBold, 9), 2),
                     kInk);
    }

    // Has to come after all the other parts, since it lays a veil over what is already painted.
    // The veil is the full canvas minus a rounded hole over the switch; at alpha 236 of 255 it
    // hides about 93 percent and leaves a faint hint of the cockpit.
    void darkenAllButSwitch() {
        p_.save();
        QPainterPath all;
        all.addRect(QRectF(0, 0, 640, 480));
        QPainterPath keep;
        // One pixel larger on every side than the switch's base plate, so the plate's edge stays
        // visible.
        keep.addRoundedRect(box("ONOFF").adjusted(3, 2, -1, -2), 6, 6);
        p_.setPen(Qt::NoPen);
        p_.setBrush(QColor(2, 3, 6, 236));
        p_.drawPath(all.subtracted(keep));
        // The pilot light throws a faint red glow on the panel beside the switch.
        glow(p_, QPointF(box("ONOFF").right() - 7, box("ONOFF").top() + 11), 26,
             QColor(255, 40, 30), 0.25);
        p_.restore();
    }

  private:
    // Must stay declared before p_. Members are built in this order and destroyed in reverse, so
    // the painter opens on an existing image and is gone before the image is.
    QImage img_;
    QPainter p_;
    // Held by reference, so the map has to outlive the object; here each Cockpit is local to a
    // function that receives the map.
    const ImageMap& map_;
    Look look_;
    bool menu_;
};

} // namespace

// Gives the cabin in any look. For Off the ordinary unlit parts are drawn first, with switch down
// and needle at zero, and then darkened.
QImage drawCabin(const ImageMap& map, Look look) {
    Cockpit c(map, look, false);
    c.hull();
    c.topBar();
    c.leftColumn();
    c.eyeConsole();
    c.labels();
    c.radar();
    c.monitor();
    c.speaker();
    c.deck();
    c.clockWindow();
    if (look == Look::Off) c.darkenAllButSwitch();
    return c.finish();
}

// There is no switch, gauge or veil here, so any look other than Lit gives the same picture, Off
// included.
QImage drawMenu(const ImageMap& map, Look look) {
    Cockpit c(map, look, true);
    c.hull();
    c.topBar();
    c.leftColumn();
    c.listDisplay();
    c.radar();
    c.monitor();
    c.speaker();
    c.deck();
    c.clockWindow();
    return c.finish();
}

// Combines two pictures of the same screen: the normal one everywhere, the lit one inside the
// map's regions. Both must have the same size and layout, because each rectangle is read and
// written at the same coordinates.
QImage litInBoxes(const QImage& normal, const QImage& allLit, const ImageMap& map) {
    // Works on a converted copy, so the caller's picture stays as it was.
    QImage out = normal.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&out);
    // Source mode replaces the pixels outright, alpha included. The default mode would blend any
    // translucent lit pixel with the normal picture beneath it.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& region : map.boxes()) {
        // A region may reach past the canvas. Trimming it first keeps the part read and the place
        // written the same rectangle.
        const QRect box = region.intersected(out.rect());
        p.drawImage(box.topLeft(), allLit, box);
    }
    return out;
}

} // namespace mkcd
