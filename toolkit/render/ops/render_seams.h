#pragma once
// Drawing that the renderer cannot do yet: tiling patterns. Each seam
// fails with error 26 "... is not available yet"; the display-list walk
// counts the node as not drawn and goes on, and the render then reports
// how many nodes it left out instead of succeeding. Each seam is replaced by
// the real drawing once it exists.
#include "render/context/rend_struct.h"

int renderSeamOutlinePath();   // paths of pattern cells
int renderSeamPatternSelect(); // tiling patterns as paints

