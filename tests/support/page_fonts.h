#pragma once
// The font dictionaries a file's pages name in their resources, found by a
// walk of the page tree of our own (for comparing a font list with).
#include <map>

#include "core/objects/object.h"

namespace folvo::test {

// The fonts that the /Font resources of each page (inherited through the
// page tree) refer to, by object number. Each tree node is visited once, at
// most 64 levels deep; forms' resources are not searched.
std::map<int, FPDict*> pageFonts(FPDoc* doc);

}  // namespace folvo::test
