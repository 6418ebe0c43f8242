/*
 * Supplies what the puzzle's windows share: the twips scale of a widget's screen, the font and the
 * icon.
 */
#include "Forms.h"

#include <QScreen>
#include <QWidget>

namespace puzzle {

Twips DisplayTwips(const QWidget& widget) {
    const QScreen* screen = widget.screen();
    // Without a screen, 96 dots per inch is assumed, so 15 twips make a pixel.
    return Twips(screen != nullptr ? screen->logicalDotsPerInchY() : 96.0);
}

QFont FormFont() {
    QFont font;
    font.setFamilies({"DejaVu Sans Condensed", "DejaVu Sans"});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(8);
    return font;
}

QIcon PuzzleIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QString(":/puzzle/icon-%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace puzzle
