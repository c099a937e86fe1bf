#pragma once
// Rectangles as PDF arrays [left bottom right top].
#include "core/geometry/geometry_types.h"
#include "core/objects/object.h"

// Reads an array object into `rect`. 0, error 35 "Array required for
// fpRectFromArrayObj" for another object, or fpRectFromArray's error.
int fpRectFromArrayObj(FPRect* rect, const FPObj* object);

// Reads four numbers (references resolved) as left, bottom, right, top. An
// array of another length gives error 12 "Cannot convert array to
// rectangle". Every element is converted even when one fails; the result is
// then the failing codes or-ed together and the failed sides are 0.
int fpRectFromArray(FPRect* rect, FPArray* array);

// Stores left, bottom, right and top as reals into a four-element array. 0,
// or error 12 "Cannot convert array to rectangle" for another length.
int fpRectToArray(const FPRect* rect, FPArray* array);

// Puts a new four-element array of `rect` (as fpRectToArray writes it)
// under `key`. 0 or the error.
int fpDictPutRect(FPDict* dict, const char* key, const FPRect* rect);
