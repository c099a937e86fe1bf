#pragma once
// The steps of recognising decorations under a stretch of a line's
// characters [first, end) of one angle (radians) and rise.
#include <cstdint>

#include "doc/content/vis_obj.h"
#include "edit/layout/tline.h"

// Tests every thin path of the page against the stretch's underline box
// (down to 0.409 em below its baseline) and strike-through box (up to half
// an em above it).
int detectDecorationsUnder(TLine* line, int32_t first, int32_t end, double angle);
// Makes the path the decoration `slot` of the characters it spans and
// deletes it from the page; nothing when it does not span them.
int applyDetectedDecoration(VisObj* path, int slot, TLine* line, int32_t first, int32_t end, double angle);
