#pragma once
// The platform's texts and rectangles as the toolkit's, and back: for the parts that draw
// and show through Qt.
#include "Text.h"
#include "Types.h"

#include <QRect>
#include <QString>

inline QString ToQString(const AnsiString& s) {
    return QString::fromStdString(AnsiToUtf8(s));
}

inline QRect ToQRect(const TRect& r) {
    return QRect(r.Left, r.Top, r.Width(), r.Height());
}

inline TRect ToTRect(const QRect& r) {
    return Bounds(r.x(), r.y(), r.width(), r.height());
}
