#pragma once
// The path nodes a shading expands into: inserted into the page's display
// list behind the shaded path (which becomes a clip of its own shape), between
// a save and a restore node, or refilled in place when the shaded path was
// expanded before. Every node is inserted directly after the shaded path,
// so the first one made ends up last; the node next to the restore carries
// the end marker that tells the content writer where the expansion ends.
#include "core/geometry/geometry_types.h"
#include "doc/colour/colour_record.h"
#include "render/context/rend_struct.h"

// Nodes of one expansion at most: 50 steps and the closing band.
constexpr int kShadingRunMaxNodes = 51;

struct ShadingNodes {
  RendStruct* context;
  VisObj* shaded;
  VisObj* refill;  // the next node to refill (walking back from the restore), or null to insert
  bool refilling;
  int made;        // nodes made or refilled so far
};

// Sets up the expansion of `shaded`: nothing (returns false) when the path
// is already a clip of a shading; otherwise the frame is made (or found, to
// refill), the path's paint code becomes its clip variant and its painting
// colour is kept in the node. False with an error set when a node cannot be
// made.
bool shadingNodesBegin(RendStruct* context, VisObj* shaded, ShadingNodes* nodes);

// One generated node each, in page space. 0, or error 4 when a node cannot
// be made (the expansion then ends).
int pathNodeRect(ShadingNodes* nodes, float left, float bottom, float right, float top, const FPColour* colour);
int pathNodeBand(ShadingNodes* nodes, const FPPoint corners[4], float width, const FPColour* colour);
int pathNodeLine(ShadingNodes* nodes, FPPoint from, FPPoint to, float width, const FPColour* colour);
int pathNodeCircle(ShadingNodes* nodes, float x, float y, float radius, const FPColour* colour);
