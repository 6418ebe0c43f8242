/*
 * Builds the window outlines as regions whose size follows the given width and height.
 */
#include "kyrgn.h"

HRGN CreateFrameRegion(int W, int H) {
    const TPoint outline[] = {{74, 0},     {W - 74, 0}, {W, 74},     {W, H - 74},
                              {W - 74, H}, {74, H},     {0, H - 74}, {0, 74}};
    HRGN polygon = CreatePolygonRgn(outline, 8, ALTERNATE);
    HRGN disc = CreateEllipticRgn(0, 0, 42, 42);
    HRGN result = CreateRectRgn(0, 0, 0, 0);
    // The disc lies wholly within the cut corner, clear of the polygon, so the union has two
    // separate parts.
    CombineRgn(*result, *disc, *polygon, RGN_OR);
    return result;
}

HRGN CreateScreenRegion(int W, int H) {
    const TPoint outline[] = {{80, 6},         {W - 80, 6}, {W - 6, 80}, {W - 6, H - 80},
                              {W - 80, H - 6}, {80, H - 6}, {6, H - 80}, {6, 80}};
    return CreatePolygonRgn(outline, 8, ALTERNATE);
}
