#pragma once

#include <QRect>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class THSRgnList;

namespace mkcd {

// A screen's hot regions as the screen itself reads them: the program's own region list over
// the same image-map text, so that every control is drawn exactly under its region. The
// pictures need only the regions' bounding boxes.
class ImageMap {
  public:
    static ImageMap load(const std::filesystem::path& file);

    ImageMap(ImageMap&&) noexcept;
    ImageMap& operator=(ImageMap&&) noexcept;
    ~ImageMap();

    // The named region's bounding box; throws when the map has no such region, since a
    // control drawn for a region that the screen lacks could never be lit or pressed.
    QRect box(const std::string& name) const;
    // Every region's bounding box, in the map's order.
    std::vector<QRect> boxes() const;

  private:
    explicit ImageMap(std::unique_ptr<THSRgnList> list);
    std::unique_ptr<THSRgnList> list_;
};

} // namespace mkcd
