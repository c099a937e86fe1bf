#pragma once
// What the transforms of the selection share.
#include <cstdint>

#include "core/geometry/geometry_types.h"
#include "edit/select/select_record.h"

// In an undo group `label`: with `record`, `kind` recorded with `matrix`
// and `lineScale` for every selected item of the page; then each item from
// slot `firstSlot` on transformed by them. A failed record drops the group.
int selectTransformRecorded(FPSelect* select, int32_t pageIndex, const FPMatrix* matrix, float lineScale, int kind,
                            const char* label, const char* groupLabel, int record, int32_t firstSlot);
