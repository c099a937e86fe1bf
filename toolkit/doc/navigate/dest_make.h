#pragma once
// Making explicit destination arrays.
#include <cstdint>

#include "core/objects/object.h"

// A new direct array [page view values...]: a reference to the dictionary
// of page `pageIndex` (from 0) of `doc`, the view name (e.g. "XYZ", "Fit",
// "FitR") and `count` reals. Null with error 19 "fpDocGetPage: pageNum" for
// a page outside the document, or the array's error.
FPArray* fpDestArrayCreate(FPDoc* doc, int32_t pageIndex, const char* view, const float* values, int count);
