#pragma once
// Internal to the outline code: items as dictionaries and the links
// between them.
#include "core/objects/object.h"

// The dictionary of an item object; a stream's when `streamAllowed`; else null.
FPDict* bookmarkDict(const FPObj* item, int streamAllowed = 0);

// 1 when both objects are the same item dictionary.
int bookmarkSame(const FPObj* a, const FPObj* b);

// Unlinks `item` from the children of `parent`, joining its neighbours and
// bringing the parent's /First and /Last up to date. 0 or the error.
int bookmarkDetach(const FPObj* item, const FPObj* parent);
