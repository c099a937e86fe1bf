#pragma once
// What the page view finds under the mouse: the annotation item (a box or
// a link) of smallest area holding a point, the crop box of a page, and an
// article bead holding a point. Points and rectangles are in page space.
#include <cstdint>

#include "core/geometry/geometry_types.h"
#include "core/objects/object.h"

struct AnnotItem;
struct TRVDoc;

// An item is found on the page where its pages start (its first part's
// first page): a box over several pages is edited there, and drawn
// cross-hatched on the others.

// Among the items from `list` on (join nodes followed) whose pages hold
// page `page` (from 0) of a document of `pageCount` pages and start at it,
// of `subtype` (any when null), whose rectangle holds (x, y): the one of
// smallest area, its rectangle in `rect` (when not null). Null when none.
AnnotItem* findAnnotItemAt(AnnotItem* list, float x, float y, int32_t page, int32_t pageCount, const char* subtype,
                           TRVRect* rect);

// The first item from `list` on of `subtype` whose pages hold page `page`
// and start at it; null when none.
AnnotItem* findBoxItem(AnnotItem* list, const char* subtype, int32_t page, int32_t pageCount);

// The first "Tarvel Crop Box" item of `list` starting on the page; null
// when none.
AnnotItem* findCropBoxItem(AnnotItem* list, int32_t page, int32_t pageCount);

// The first bead, thread by thread along each ring (each bead met once), on
// page `page` whose rectangle holds (x, y); its rectangle in `rect` (when
// not null). A bead without its own page is on the page of the next bead
// that has one. Null when none; the errors of beads without a page, and an
// error 34 left from before, are cleared.
FPObj* findBeadAt(TRVDoc* doc, int32_t page, float x, float y, FPRect* rect);
