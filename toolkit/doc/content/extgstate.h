#pragma once
// The ExtGState dictionaries in force, as nodes record them.
#include <map>
#include <string>

#include "doc/page/page_record.h"

// The entries of an ExtGState dictionary by key, references resolved (none
// for a null dictionary).
using ExtGStateEntries = std::map<std::string, FPObj>;
ExtGStateEntries fpExtGStateEntries(FPDict* dict);
// True when both hold the same keys with equal values.
bool fpExtGStateEntriesMatch(const ExtGStateEntries& a, const ExtGStateEntries& b);

// Stores the current state's ExtGState stack on `node`: none (depth -1) when
// the stack is empty; otherwise the snapshot handed out last when it was made
// on this page for the same stack and soft-mask CTM, else a new one from the
// page's chain that the document remembers. 0, error 19 "ExtGStack Overflow"
// past kExtGStackSize entries, or 4 without memory.
int fpVisSetExtGState(FPPage* page, VisObj* node);

// The CTM in force at the last gs of the node's state whose dictionary has
// /SMask, kept in the snapshot beside its dictionaries; the zero matrix
// when the node has no ExtGState or no such gs ran.
FPMatrix fpVisExtGMaskCtm(const VisObj* node);
// The same of a snapshot of `depth` + 1 dictionaries (the zero matrix for
// none).
FPMatrix fpExtGSnapshotMaskCtm(FPDict** snapshot, int32_t depth);

// Sets the parameters of `gs` that the ExtGState `dict` carries as plain
// graphics-state values: /LW, /LC, /LJ, /D and /Font. Entries of the wrong
// type or range, and fonts that do not load, are passed over.
void fpExtGStateApplyParams(FPDoc* doc, GState* gs, FPDict* dict);
