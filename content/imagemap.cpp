/*
 * Reads an image-map file into the program's own region list and answers questions about the
 * regions' bounding boxes as Qt rectangles. Loading is the public way to obtain a map, so a query
 * finds a filled list unless the map has been moved from.
 */
#include "imagemap.h"

#include "HSRgnList.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace mkcd {

namespace {

// The platform's boxes leave right and bottom outside; QRect keeps them one inside.
QRect toQRect(const TRect& r) {
    // A box from Left 10 to Right 20 becomes a QRect whose right() is 19 and whose width is 10.
    return QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1));
}

} // namespace

ImageMap::ImageMap(std::unique_ptr<THSRgnList> list) : list_(std::move(list)) {}
// The moves and the destructor are defined here because the header only forward-declares
// THSRgnList, and unique_ptr needs the complete type to delete it.
ImageMap::ImageMap(ImageMap&&) noexcept = default;
ImageMap& ImageMap::operator=(ImageMap&&) noexcept = default;
ImageMap::~ImageMap() = default;

ImageMap ImageMap::load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    TStringList lines;
    lines.SetText(AnsiString(std::istreambuf_iterator<char>(in), {}));
    auto list = std::make_unique<THSRgnList>();
    list->LoadFromStrings(lines);
    return ImageMap(std::move(list));
}

QRect ImageMap::box(const std::string& name) const {
    if (!list_->FindRegion(name)) throw std::runtime_error("no region " + name);
    return toQRect(list_->GetRegionBounds(name));
}

std::vector<QRect> ImageMap::boxes() const {
    std::vector<QRect> result;
    for (int i = 0; i < list_->Count(); ++i)
        result.push_back(toQRect(list_->Items(i).Rgn->Bounds()));
    return result;
}

} // namespace mkcd
