#pragma once
// The order in which a walk over every object of the directory reads them.
#include <cstdint>
#include <vector>

#include "core/objects/object.h"

// The directory's first `count` entry indexes (all of them when `count` is
// negative) in number order, except that the objects of one object stream
// come together, at the place of the first of them: a walk in this order
// decodes each object stream once, however the file spread its numbers over
// the streams and however little of the streams is held at once.
std::vector<int32_t> fpXrefWalkOrder(FPDoc* doc, int32_t count = -1);
