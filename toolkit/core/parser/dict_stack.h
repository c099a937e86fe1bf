#pragma once
// The document's dictionary stack, on which executable names are looked up
// and '<<' builds new dictionaries. Its bottom entry is the base dictionary.
// A read sees only the part above the document's dictFloor: the dictionaries
// of the reads it runs inside are neither searched, nor popped, nor defined
// into (see fpInterpEnterScope).
#include "core/objects/object.h"

// 0, or error 20 "Dict Stack" when all slots are used.
int fpDictStackPush(FPDoc* doc, FPDict* dict);
// The top dictionary, removed; error 21 "Dict stack" and null when the
// read's part of the stack is empty.
FPDict* fpDictStackPop(FPDoc* doc);
// The dictionary `depth` entries below the top (0 = the top); error 19
// "Dict Stack peek" and null outside the read's part of the stack.
FPDict* fpDictStackPeek(FPDoc* doc, int depth);
// The value of `name` in the first dictionary from the top down to the
// read's floor that holds it (the entry's own slot), or null without error.
// Each dictionary looked in is a unit of work of the running budget.
FPObj* fpDictStackFind(FPDoc* doc, const FPName* name);
// The same lookup without the work paid: `*searched` becomes the number of
// dictionaries looked in, which fpDictStackFind would have charged.
FPObj* fpDictStackLocate(FPDoc* doc, const FPName* name, int* searched);
// The lowest dictionary of the read's part of the stack: the document's base
// dictionary at the top level, a read's own dictionary inside a read that
// defines names. Null when the read's part is empty.
FPDict* fpDictStackBase(FPDoc* doc);
