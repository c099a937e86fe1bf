#pragma once
// The document's dictionary stack, on which executable names are looked up
// and '<<' builds new dictionaries. Its bottom entry is the base dictionary.
#include "core/objects/object.h"

// 0, or error 20 "Dict Stack" when all slots are used.
int fpDictStackPush(FPDoc* doc, FPDict* dict);
// The top dictionary, removed; error 21 "Dict stack" and null when empty.
FPDict* fpDictStackPop(FPDoc* doc);
// The dictionary `depth` entries below the top (0 = the top); error 19
// "Dict Stack peek" and null outside the stack.
FPDict* fpDictStackPeek(FPDoc* doc, int depth);
// The value of `name` in the first dictionary from the top down that holds
// it (the entry's own slot), or null without error.
FPObj* fpDictStackFind(FPDoc* doc, const FPName* name);
