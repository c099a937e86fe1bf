#pragma once
// One glyph's outline as the toolkit's own font parsers build it: advance
// and side bearing, an element list of PathOp segments (moves, lines and
// curves as deltas from the previous point, in glyph space), the hint data
// the renderer reads (stem edges, alignment zones, a snapped stem width) and
// the path node made from it. The renderer owns the record and its chain;
// everything a build takes comes from that chain and goes with the reset.
// Each element's values are deltas from the point the previous element
// ended at (the first from the glyph origin); a close element (Type 1
// closepath) adds no point and leaves that point where it was.
#include <cstdint>

#include "core/geometry/geometry_types.h"
#include "core/geometry/path_op.h"

struct FPPage;
struct TRVChain;
struct VisObj;

// A glyph drawn from two others: the seven numbers of a composite-character
// entry (glyph indices are positions in the glyph-name list).
struct GlyphComposite {
  int32_t composite;
  int32_t base;
  int32_t baseX, baseY;
  int32_t accent;
  int32_t accentX, accentY;
};

struct GlyphOutline {
  float statedWidth;   // Type 2: nominalWidthX plus the width operand, or defaultWidthX
  float advanceX;      // hsbw/sbw width, Type 2 width, TrueType horizontal metric
  float advanceY;      // sbw only
  float penX, penY;    // running pen: each glyph adds its advance
  float sideBearingX;  // Type 1 side-bearing point (hsbw/sbw); TrueType: hmtx's side bearing less the glyph's xMin
  float sideBearingY;
  PathOp* first;       // the element list
  PathOp* last;
  int32_t* topAlignment;     // the glyph's top after alignment
  int32_t* bottomAlignment;  // its bottom after alignment
  float blueScale;
  FPPoint* hStemEdges;       // (0, edge) pairs
  int32_t hStemEdgeCount;
  FPPoint* vStemEdges;       // (edge, 0) pairs
  int32_t vStemEdgeCount;
  float snappedStemWidth;    // StdVW or the nearest StemSnapV entry
  VisObj* pathNode;          // made from the elements by the page layer, or null
  GlyphComposite* composite; // null: the builds here draw accented characters themselves
  void* owner;               // the render context that made the record
  TRVChain* chain;           // elements, stem arrays, alignments and the node
  FPPage* page;              // the page whose parse state runs glyph procedures (fallback font)
};

// Drops everything the outline's chain holds and clears the elements, the
// path node, the alignments and the stem edges.
void fpGlyphPathReset(GlyphOutline* outline);

// Appends one element of `code` with `count` values taken from the outline's
// chain after the last element. 0, or error 4 from the chain (the element is
// then left out).
int glyphPathAddOp(GlyphOutline* outline, uint8_t code, const float* values, uint32_t count);
int glyphPathMoveTo(GlyphOutline* outline, float dx, float dy);
int glyphPathLineTo(GlyphOutline* outline, float dx, float dy);
int glyphPathCurveTo(GlyphOutline* outline, const float deltas[6]);
// Control point from the current point, end point from the control point.
int glyphPathQuadTo(GlyphOutline* outline, const float deltas[4]);
int glyphPathClose(GlyphOutline* outline);

// The box of every point of the element list, control points included (what
// FreeType calls the control box); false for an outline without points.
bool glyphOutlineControlBox(const GlyphOutline* outline, FPRect* box);
