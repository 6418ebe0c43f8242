#pragma once
// The two window outlines: the background window's rectangle with cut corners and the
// grip disc, and the screens' same shape set 6 pixels inside.
#include "Region.h"

HRGN CreateFrameRegion(int W, int H);
HRGN CreateScreenRegion(int W, int H);
