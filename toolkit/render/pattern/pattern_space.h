#pragma once
// The space a pattern's Matrix maps into.
#include "core/geometry/geometry_types.h"
#include "render/context/rend_struct.h"

// The default space of the content `node` belongs to: the page's or,
// inside a form, the form's (page units).
FPMatrix patternSpace(const RendStruct* context, const VisObj* node);
