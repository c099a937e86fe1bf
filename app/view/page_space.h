#pragma once
// A page's rectangles and points between the upright space the view shows
// (the crop box turned by the page's rotation) and the page's own space.
#include "core/geometry/geometry_types.h"
#include "doc/page/page_record.h"

FPRect uprightRectToPage(const FPPage* page, FPRect rect);
FPRect pageRectToUpright(const FPPage* page, FPRect rect);
FPPoint uprightPointToPage(const FPPage* page, FPPoint point);
FPPoint pagePointToUpright(const FPPage* page, FPPoint point);
FPQuad uprightQuadToPage(const FPPage* page, FPQuad quad);
FPQuad pageQuadToUpright(const FPPage* page, FPQuad quad);

// `rect` with its sides in order (top above bottom, left before right) and
// moved out by `by` on every side.
FPRect grownRect(FPRect rect, float by);
