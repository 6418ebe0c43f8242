#pragma once

#include <QImage>

namespace art {

// Reduces a picture to at most 256 colours chosen for it (median cut, then a few rounds of
// refinement), without dithering, so flat areas stay flat and edges stay clean.
QImage ToIndexed256(const QImage& picture);

} // namespace art
