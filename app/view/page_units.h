#pragma once
// The page sizes of the Resize Pages dialog in its units, and the two scale
// factors its three values give. Units: 0 percent of the page as shown, 1
// inches, 2 centimetres, 3 points, 4 picas; any other unit is taken as points.
#include "core/geometry/geometry_types.h"

enum PageSizeUnit : int { kUnitPercent = 0, kUnitInches = 1, kUnitCentimetres = 2, kUnitPoints = 3, kUnitPicas = 4 };

// The width and height of page `media` (its MediaBox) as shown: swapped for a
// page turned by a quarter (rotation code 1 or 3).
struct ShownPageSize {
  float width, height;
};
ShownPageSize shownPageSize(const FPRect& media, int rotation);

// `*w` and `*h` in `unit` turned into points and back.
void PageSizeToPoints(const ShownPageSize& page, int unit, float* w, float* h);
void PageSizeFromPoints(const ShownPageSize& page, int unit, float* w, float* h);

// The horizontal and vertical factors of the page's own space that make its
// shown size `w` x `h` in `unit` (for percent, the percentages themselves),
// swapped back for a page turned by a quarter.
void PageScaleFactors(const FPRect& media, int rotation, int unit, float w, float h, float* sx, float* sy);
