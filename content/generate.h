#pragma once

#include "cdtree.h"
#include "imagemap.h"

#include <QImage>

#include <filesystem>
#include <vector>

namespace mkcd {

struct Maps {
    ImageMap cabin, menu, viewer, exit;
    static Maps load(const std::filesystem::path& dir);
};

// The parts of the CD, each writing its own folders.
void writePictures(const CdTree& cd, const Maps& maps);
void writeSounds(const CdTree& cd);
// The sections' catalogs and items; the guide shows `cabinPicture`, the cabin as it looks.
void writeSections(const CdTree& cd, const QImage& cabinPicture);
// The movie, alone because it takes longest: it runs beside the rest.
void writeMovies(const CdTree& cd);

// The whole CD. The movie is encoded on a second thread while the rest is drawn.
void generateCd(const std::filesystem::path& out, const Maps& maps);

// The desktop launcher's icon as kyrel-SIZE.png for each of `sizes`.
void writeIcons(const std::filesystem::path& dir, const std::vector<int>& sizes);

// PNGs of the screens as a person sees them, for the documentation.
void renderDocs(const std::filesystem::path& cdDir, const std::filesystem::path& docsDir,
                const Maps& maps);

} // namespace mkcd
