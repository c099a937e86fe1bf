#pragma once
// A path node's paint code, colours and line parameters, and joining the
// segment lists of path nodes. Every function takes path nodes (VisObj of
// kind 2); a null node gives 0 and changes nothing.
#include "doc/colour/colour_record.h"
#include "doc/content/vis_obj.h"

int fpVisGetPaintCode(const VisObj* node);
void fpVisSetPaintCode(VisObj* node, int code);

// Copies both colours out; a null out is skipped.
void fpVisGetPathColours(const VisObj* node, FPColour* fill, FPColour* stroke);
// Copies each colour that is given.
void fpVisSetPathColours(VisObj* node, const FPColour* fill, const FPColour* stroke);

float fpPathGetLineWidth(const VisObj* node);
int fpPathGetFlatness(const VisObj* node);
int fpPathGetLineJoin(const VisObj* node);
int fpPathGetLineCap(const VisObj* node);
// The longest miter of a miter join, in line widths (the default for a
// node made without one).
float fpPathGetMiterLimit(const VisObj* node);

// A path whose fill the renderer expands into stripes becomes a gradient
// path: paint codes 1 -> 20, 3 -> 21, 5 and 17 -> 22, 6 -> 23.
void fpPathAddClip(VisObj* node);

// Paint-code tests.
int fpPathFillsOrClips(const VisObj* node);  // 1, 3, 5, 6, 17 to 23
int fpPathFills(const VisObj* node);         // 1, 3, 5, 6, 20 to 23
int fpPathFillsOnly(const VisObj* node);     // 1, 3, 5, 6
// 1, 3, 15; with `withClips` also 20 and 21.
int fpPathIsStroked(const VisObj* node, int withClips);
// 20 to 23.
int fpPathIsClipPainted(int code);
// Stroked (with clips), fills or clips.
int fpPathPaints(const VisObj* node);

// Links `other`'s segments after the last segment of `node` (shared, not
// copied) and widens `node`'s box by `other`'s.
void fpPathAppend(VisObj* node, const VisObj* other);
// Links the segment lists of the non-null nodes one after the other.
void fpPathJoinMany(VisObj* const* nodes, int count);
