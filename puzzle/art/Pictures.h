#pragma once

#include <QImage>

namespace art {

// The two pictures, 300 x 300, in full colour before they are reduced to 256.
QImage DrawQuomel();
QImage DrawBrevila();

// The window icon both deliverables share, size x size.
QImage DrawIcon(int size);

} // namespace art
