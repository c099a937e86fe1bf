#pragma once
// The Text tool's marks of lines whose width is fixed (their left and
// right limits are their own, not their galley's): each run of such lines
// one after the other in a galley is outlined down its left limits, across
// and back up its right limits, so that the user sees which lines keep
// their width when the text re-flows.
#include <vector>

#include "core/geometry/geometry_types.h"

struct TLine;

// The outlines (upright page space) of the runs of fixed-width lines of
// the story of `line` on page `pageIndex`: each closed, from the first
// line's top left down the left limits, across to the last line's bottom
// right, back up the right limits and across to the start. A limit that
// moves by less than a point from the line before draws no step.
std::vector<std::vector<FPPoint>> fixedWidthOutlines(TLine* line, int pageIndex);
