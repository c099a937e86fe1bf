#pragma once
// Placing a page of another file onto a page: the source page's display
// list joins the target's, fitted into a rectangle and wrapped into a new
// form XObject whose members are written into the target's own content.
#include <cstdint>

#include "core/geometry/geometry_types.h"
#include "doc/page/page_record.h"

// The rectangle in which a page of box `source` is placed on a page of box
// `target` when no rectangle is given: the source's proportions fitted into
// half the target's width or height (the one that keeps it inside), centred
// on the target. 0, or error 19 "Cannot fit an empty box" when either box
// has no width or height (`out` then unchanged).
int fpPlaceFitRect(const FPRect* source, const FPRect* target, FPRect* out);

// The matrix that maps `sourceBox` (null: the source page's MediaBox) onto
// `rect` (normalised first): scaled by the ratio of widths and heights, the
// box's own lower-left corner landing on the rectangle's (a box that does
// not start at the origin would otherwise land off the rectangle by its
// scaled corner); the identity without a rectangle.
void fpPlaceMatrix(FPMatrix* out, FPPage* sourcePage, const FPRect* rect, const FPRect* sourceBox);

// Moves the source page's whole display list (parsed first) to the end of
// the target's. Unless `direct`, the nodes are fitted from the source's
// MediaBox into `rect` (null: fpPlaceFitRect in the target's CropBox) and
// wrapped into a new form of the target page, whose start node is marked
// changed so the target's content takes them in. The source page is left
// empty and unmodified. The document's selection, when it has one, then
// holds the placed nodes, recorded as one undo step ("place PDF"). 0 (also
// for an empty source page: nothing is placed), or the parse's, the fit's,
// the form's or the undo record's error.
int fpPagePlace(FPPage* targetPage, FPPage* sourcePage, const FPRect* rect, int direct);

// Places page `sourceIndex` of the file at `path` onto page `targetIndex`
// of `doc` (loaded and parsed for it) through a borrowed page
// (fpDocBorrowPage) and counts a change on the target. 0, or error 36 when
// the target's content could not be read whole (saving would keep its old
// content and drop what is placed), or the load's, the borrow's or the
// placement's error.
int fpDocPlacePage(FPDoc* doc, const char* path, int32_t sourceIndex, int32_t targetIndex, const FPRect* rect,
                   int direct);

// Marks the path nodes of the page from `first` on (null: all) that the
// renderer must prepare again (restripe 128): those filled with a pattern
// or shading colour and shadings without a fill colour. For a page the
// renderer has prepared already.
void fpPageMarkPatternPaths(FPPage* page, VisObj* first);
