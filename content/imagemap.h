#pragma once

#include <QPainterPath>
#include <QRect>
#include <QString>

#include <filesystem>
#include <vector>

namespace mkcd {

// The hot regions of a screen, read from the same image-map text the screen loads, so that
// every control is drawn exactly under its region.
struct HotRegion {
    QString name;
    QRect box;          // right and bottom exclusive, as the screens copy it
    QPainterPath shape; // the area itself: rectangle, ellipse or polygon
    QPointF centre() const { return QRectF(box).center(); }
};

class ImageMap {
  public:
    static ImageMap load(const std::filesystem::path& file);
    static ImageMap parse(const QString& text);

    const HotRegion& operator[](const QString& name) const;
    const std::vector<HotRegion>& regions() const { return regions_; }

  private:
    std::vector<HotRegion> regions_;
};

} // namespace mkcd
