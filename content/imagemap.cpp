#include "imagemap.h"

#include <QFile>
#include <QStringList>

#include <stdexcept>

namespace mkcd {

ImageMap ImageMap::load(const std::filesystem::path& file) {
    QFile f(QString::fromStdString(file.string()));
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + file.string());
    return parse(QString::fromLatin1(f.readAll()));
}

ImageMap ImageMap::parse(const QString& text) {
    ImageMap map;
    bool ncsa = false;
    for (const QString& line : text.split('\n')) {
        const QStringList tokens = line.trimmed().split(' ', Qt::SkipEmptyParts);
        if (tokens.isEmpty()) continue;
        if (line.startsWith('#')) {
            if (tokens[0].toUpper().contains("NCSA")) ncsa = true;
            continue;
        }
        if (tokens.size() < 3) continue;
        const QString keyword = tokens[0].toUpper();
        std::vector<QPoint> points;
        for (int i = 2; i < tokens.size() && tokens[i].contains(','); ++i) {
            const QStringList xy = tokens[i].split(',');
            points.emplace_back(xy[0].toInt(), xy[1].toInt());
        }
        HotRegion region{tokens[1].toUpper(), {}, {}};
        if (keyword == "RECT" && points.size() >= 2) {
            region.box = QRect(points[0], points[1] - QPoint(1, 1)).normalized();
            region.shape.addRect(QRectF(region.box));
        } else if (keyword == "CIRCLE" && points.size() >= 2) {
            QPoint a = points[0], b = points[1];
            if (ncsa) {
                const QPoint c = a;
                if (b.x() != c.x()) {
                    a = 2 * c - b;
                } else {
                    const int d = b.y() - c.y();
                    a = c - QPoint(d, d);
                    b = c + QPoint(d, d);
                }
            }
            region.box = QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                               QPoint(std::max(a.x(), b.x()) - 1, std::max(a.y(), b.y()) - 1));
            region.shape.addEllipse(QRectF(region.box));
        } else if (keyword == "POLY" && points.size() >= 3) {
            QPolygon poly;
            for (const QPoint& p : points) poly << p;
            region.shape.addPolygon(QPolygonF(poly));
            region.box = poly.boundingRect();
        } else {
            continue;
        }
        map.regions_.push_back(region);
    }
    return map;
}

const HotRegion& ImageMap::operator[](const QString& name) const {
    for (const HotRegion& r : regions_)
        if (r.name == name) return r;
    throw std::runtime_error("no region " + name.toStdString());
}

} // namespace mkcd
