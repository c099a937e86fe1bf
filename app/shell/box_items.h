#pragma once
// Finding the page boxes and article beads of a page under a point: the
// look-ups the page view uses (and the box exports) over the document's
// annotation items and article threads.
#include <cstdint>

#include "core/geometry/geometry_types.h"
#include "core/objects/object.h"

struct AnnotItem;

// Among the items from `list` on (join nodes followed) whose pages hold
// page `page` of `pageCount` and start at it, of `subtype` (null: any),
// whose rectangle holds `point` (upright page space): the one of the
// smallest area, its rectangle into `rect`; null when none.
AnnotItem* findAnnotItemAt(AnnotItem* list, FPPoint point, int32_t page, int32_t pageCount, const char* subtype,
                           FPRect* rect);

// The first "Tarvel Crop Box" item from `list` on whose pages hold page
// `page` of `pageCount` and start at it; null when none.
AnnotItem* findCropBoxItem(AnnotItem* list, int32_t page, int32_t pageCount);

// The first bead of the document's threads, in thread order, that lies on
// page `page` and whose rectangle (the page's own space) holds `point`,
// its rectangle into `rect`; null when none. An error 34 left from before
// is cleared first.
FPObj* findBeadAt(FPDoc* doc, int32_t page, FPPoint point, FPRect* rect);

// The page (from 0) a bead lies on, or -1.
int32_t beadPageIndex(FPDoc* doc, const FPObj* bead);
