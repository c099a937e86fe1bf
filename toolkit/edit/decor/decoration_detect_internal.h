#pragma once
// The steps of recognising decorations under a stretch of a line's
// characters [first, end) of one angle (radians) and rise.
#include <cstdint>
#include <vector>

#include "doc/content/vis_obj.h"
#include "edit/layout/tline.h"

// Tests each thin path of the page in `paths` against the stretch's
// underline box (down to 0.409 em below its baseline) and strike-through
// box (up to half an em above it); a path taken as a decoration leaves the
// list (its entry becomes null).
int detectDecorationsUnder(TLine* line, int32_t first, int32_t end, double angle, std::vector<VisObj*>* paths);
// Makes the path the decoration `slot` of the characters it spans and
// deletes it from the page; nothing when it does not span them.
int applyDetectedDecoration(VisObj* path, int slot, TLine* line, int32_t first, int32_t end, double angle);
