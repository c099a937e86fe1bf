#pragma once
// Drawing that the renderer cannot do yet: glyphs and text, images, curves,
// circles and general polygons, strokes, patterns and shadings. Each seam
// fails with error 26 "... is not available yet"; the display-list walk
// counts the node as not drawn and goes on, and the render then reports
// how many nodes it left out instead of succeeding. Each seam is replaced by
// the real drawing once it exists.
#include "render/context/rend_struct.h"

int renderSeamCurve();         // flattening curves into polygons
int renderSeamFillPolygon();   // scan conversion of polygons other than rectangles and lines
int renderSeamFillCircle();
int renderSeamThinLine();      // strokes of device width up to 1.49
int renderSeamWideLine();      // wider strokes, caps and joins
int renderSeamImage();         // image samples
int renderSeamOutlinePath();   // paths of glyph procedures and pattern cells
int renderSeamPatternSelect(); // tiling patterns and shadings as paints

// Glyphs of a text node; text in render mode 3 (neither painted nor
// clipping) has nothing to draw and succeeds.
int renderSeamTextNode(const VisObj* node);

// Text used as a clip: the clip it would set is unknown, so the clip is
// emptied and nothing is drawn until the state is restored (never outside
// the clip the page asks for).
int renderSeamTextClipRun(RendStruct* context);
