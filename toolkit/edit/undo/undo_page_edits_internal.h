#pragma once
// The undo of page edits the page model makes before the engine joins it:
// resizing a page and placing a page onto another.
#include "edit/select/select_record.h"

// One group "Resize Page/s": the page's boxes (kind 47) and the `count`
// nodes about to be transformed by `matrix` (kind 41), the selection
// cleared before and after. On a failure the group closes on what was
// recorded.
int undoRecordPageResize(FPSelect* select, FPPage* page, VisObj* const* nodes, int32_t count, const FPMatrix* matrix,
                         float widthScale);

// The nodes after `before` become the selection and are recorded as a
// placement (kind 46).
int undoRecordPlacement(FPSelect* select, FPPage* page, VisObj* before);
