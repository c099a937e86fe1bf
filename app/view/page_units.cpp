/*
 * Turns sizes between the dialog's units and points, and turns a wanted shown size into scale
 * factors. PageScaleFactors goes through points to percent of the shown page, then divides by 100.
 */
#include "view/page_units.h"

#include <utility>

namespace {

// Points per unit; 1 for points and unknown units (percent is apart).
float pointsPerUnit(int unit) {
  switch (unit) {
    case kUnitInches: return 72.0f;
    case kUnitCentimetres: return 28.3465f;
    case kUnitPicas: return 12.0f;
    default: return 1.0f;
  }
}

bool quarterTurned(int rotation) { return rotation == 1 || rotation == 3; }

}  // namespace

ShownPageSize shownPageSize(const FPRect& media, int rotation) {
  // Sides are subtracted as they stand, so media must have right above left and top above bottom
  // to give positive sizes.
  ShownPageSize size{media.right - media.left, media.top - media.bottom};
  if (quarterTurned(rotation)) std::swap(size.width, size.height);
  return size;
}

void PageSizeToPoints(const ShownPageSize& page, int unit, float* w, float* h) {
  if (unit == kUnitPercent) {
    *w = *w * 0.01f * page.width;
    *h = *h * 0.01f * page.height;
    return;
  }
  *w *= pointsPerUnit(unit);
  *h *= pointsPerUnit(unit);
}

void PageSizeFromPoints(const ShownPageSize& page, int unit, float* w, float* h) {
  // A page without width or height yields 0 percent there instead of a division by zero.
  if (unit == kUnitPercent) {
    *w = page.width != 0 ? *w / page.width * 100.0f : 0.0f;
    *h = page.height != 0 ? *h / page.height * 100.0f : 0.0f;
    return;
  }
  *w /= pointsPerUnit(unit);
  *h /= pointsPerUnit(unit);
}

void PageScaleFactors(const FPRect& media, int rotation, int unit, float w, float h, float* sx, float* sy) {
  if (unit != kUnitPercent) {
    const ShownPageSize page = shownPageSize(media, rotation);
    PageSizeToPoints(page, unit, &w, &h);
    PageSizeFromPoints(page, kUnitPercent, &w, &h);
  }
  *sx = w * 0.01f;
  *sy = h * 0.01f;
  // Media 200 x 100 with rotation 1 shows as 100 x 200. Asking for 50 x 200 points gives 0.5 and
  // 1, swapped to sx 1 and sy 0.5, since the shown width is the page's own height.
  if (quarterTurned(rotation)) std::swap(*sx, *sy);
}
