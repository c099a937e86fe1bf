#pragma once
// The widget record of page analysis: one entry of a layout page's widget
// list. The document model reads and fills these members; page analysis
// owns the record and may add its own after them.
#include "core/objects/object.h"

struct PageWidget {
  FPDict* field;   // the field (widget annotation) dictionary
  FPDict* parent;  // its /Parent, cached on first need; null until then
  FPObj options;   // the /Opt array once fpFieldLoadOptions found one; null otherwise
};
