/*
 * Reads and writes a line's left and right limits; setting them marks the line modified even with
 * equal values.
 */
#include "edit/layout/lines.h"

void fpTLLineGetLimits(const TLine* line, float* left, float* right) {
  *left = line->leftLimit;
  *right = line->rightLimit;
}

void fpTLLineSetLimits(TLine* line, float left, float right) {
  line->leftLimit = left;
  line->rightLimit = right;
  line->modified = line->changed = 1;
}

int fpTLLineHasFixedExtent(const TLine* line) { return line ? line->ownLimits : 0; }
