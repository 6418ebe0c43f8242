/*
 * Draws everything in a 64-unit square that the painter scales to the requested size, so no
 * coordinate depends on it. Board and gap go down first. Then the whole landscape is repainted
 * once per tile through that tile's clip, and a pale rim is laid on top.
 */
#include "Pictures.h"

#include "Paint.h"

#include <QLinearGradient>
#include <QRadialGradient>

namespace art {

// A tiny sunny landscape cut into 3 x 3 tiles, the bottom-right place empty and the tile
// beside it halfway into the gap: it reads as a picture puzzle down to 16 pixels.
QImage DrawIcon(int size) {
    QImage image = NewCanvas(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0);

    QPainterPath board;
    board.addRoundedRect(QRectF(1.5, 1.5, 61, 61), 9, 9);
    QLinearGradient bg(0, 2, 0, 62);
    bg.setColorAt(0, QColor(70, 76, 150));
    bg.setColorAt(1, QColor(40, 40, 100));
    Fill(p, board, bg, QColor(26, 24, 70), 2);

    // Cells start every 18.5 units and are 17 wide, which leaves a 1.5 seam; the third runs from
    // 42.5 to 59.5.
    const double pitch = 18.5, cell = 17, origin = 5.5;
    auto picture = [&](QPainter& q) {
        QLinearGradient sky(0, origin, 0, origin + 3 * pitch);
        sky.setColorAt(0, QColor(84, 172, 232));
        sky.setColorAt(1, QColor(200, 236, 250));
        q.fillRect(QRectF(0, 0, 64, 64), sky);
        Glow(q, {20, 20}, 16, QColor(255, 240, 170, 220));
        QRadialGradient sun(QPointF(18, 18), 10);
        sun.setColorAt(0, QColor(255, 246, 170));
        sun.setColorAt(1, QColor(255, 196, 60));
        Fill(q, Ellipse({20, 20}, 8, 8), sun, QColor(), 0);
        QPainterPath hill;
        hill.moveTo(0, 46);
        hill.cubicTo(20, 32, 44, 34, 64, 44);
        hill.lineTo(64, 64);
        hill.lineTo(0, 64);
        QLinearGradient green(0, 34, 0, 64);
        green.setColorAt(0, QColor(130, 210, 96));
        green.setColorAt(1, QColor(60, 150, 60));
        Fill(q, hill, green, QColor(), 0);
        Fill(q, Ellipse({44, 26}, 7, 4.5), QColor(255, 255, 255), QColor(), 0);
        Fill(q, Ellipse({50, 24}, 5, 4), QColor(255, 255, 255), QColor(), 0);
    };

    QPainterPath gap;
    gap.addRoundedRect(QRectF(origin + 2 * pitch, origin + 2 * pitch, cell, cell), 2.5, 2.5);
    Fill(p, gap, QColor(22, 20, 60), QColor(), 0);
    for (int k = 0; k < 8; ++k) {
        const double x = origin + (k % 3) * pitch, y = origin + (k / 3) * pitch;
        // Tile 7 sits in column 1, row 2, so x is 24 and the shift is 8.325. It spans 32.325 to
        // 49.325, overlapping the gap that starts at 42.5.
        const double shift = k == 7 ? pitch * 0.45 : 0;
        QPainterPath tile;
        tile.addRoundedRect(QRectF(x + shift, y, cell, cell), 2.5, 2.5);
        p.save();
        // The clip already includes the shift, so it must be set before the translate, which then
        // moves only the landscape along with its tile.
        p.setClipPath(tile);
        p.translate(shift, 0);
        picture(p);
        p.restore();
        Fill(p, tile, Qt::NoBrush, QColor(255, 255, 255, 200), 1);
    }
    return image;
}

} // namespace art
