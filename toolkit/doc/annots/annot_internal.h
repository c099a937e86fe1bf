#pragma once
// Internal to the annotation code.
#include "core/objects/object.h"

// The dictionary of an annotation object; null for anything else.
FPDict* annotDict(const FPObj* annotation);
