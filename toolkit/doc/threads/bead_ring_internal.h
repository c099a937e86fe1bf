#pragma once
// Internal to the thread code: beads as dictionaries and their ring.
#include <vector>

#include "core/objects/object.h"

// The dictionary of a thread or bead object; null for anything else.
FPDict* beadDict(const FPObj* object);

// 1 when both objects are the same dictionary.
int beadSame(const FPObj* a, const FPObj* b);

// The beads from `from` along `link` ("N" forwards, "V" backwards), each
// once: the walk ends before a bead met already (the ring closing, or a
// chain that loops elsewhere) and after a bead without the link.
std::vector<FPObj*> beadRing(const FPObj* from, const char* link);
