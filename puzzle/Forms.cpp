#include "Forms.h"

#include <QScreen>
#include <QWidget>

namespace puzzle {

Twips DisplayTwips(const QWidget& widget) {
    const QScreen* screen = widget.screen();
    return Twips(screen != nullptr ? screen->logicalDotsPerInchY() : 96.0);
}

QFont FormFont() {
    QFont font;
    font.setFamilies({"DejaVu Sans Condensed", "DejaVu Sans"});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(8);
    return font;
}

} // namespace puzzle
