#pragma once
// The path that clipping text gathers: glyph outlines in page space, one
// chain of path segments with their box.
#include "core/base/chain.h"
#include "core/geometry/geometry_types.h"
#include "core/geometry/path_op.h"
#include "render/context/rend_struct.h"

struct TextClipPath {
  TRVChain* chain;  // the segments
  PathOp* first;
  PathOp* last;
  FPRect box;       // of every point gathered
  bool any;
};

// Appends the segments of a glyph outline to the clip path in page space:
// each point (the running sum of the deltas of a relative outline, else the
// point itself) mapped through `matrix` (glyph space to page units) and
// moved to the character's `start`. Rectangles become closed runs of lines.
// 0, or error 4 from the clip's chain.
int fpFontPathArrayConvertToAbsolute(TextClipPath* clip, const PathOp* elements, bool relative,
                                     const FPMatrix* matrix, FPPoint start);

// Gathers the outlines of the node's glyphs into the clip path: the fonts'
// own outlines, the fallback font's glyphs, or the paths of Type 3 glyph
// procedures drawn at each character. A font without any program gathers
// nothing. 0, or an error of memory.
int renderTextClipGather(RendStruct* context, VisObj* node, TextClipPath* clip);

// Clips what follows to the gathered path (nonzero winding); a path that
// gathered nothing makes the clip empty. 0 or the clip's error.
int renderTextClipApply(RendStruct* context, TextClipPath* clip);
