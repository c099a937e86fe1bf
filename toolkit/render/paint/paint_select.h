#pragma once
// Paint selection: a node's colour record turned into a device colour in
// the colour model of the render's device, with components 0..255.
#include "render/context/rend_struct.h"

// Modes of a paint selection: for a fill, or for a stroke (a pattern stroke
// takes a plain stand-in colour).
constexpr int kPaintModeFill = 0;
constexpr int kPaintModeStroke = 1;
// The preparation of a page: shadings are expanded into path nodes, tiling
// cells wait for their fill.
constexpr int kPaintModePrepare = 2;
// An image sample's colour: a fill whose transparency the image chose once.
constexpr int kPaintModeSample = 3;

// Selects `in` as the paint: the colour is reduced to a device colour
// through the page's colour spaces, converted to the device's model (RGB
// for devices 5, 15 and 39, grey for 100, CMYK for 211) and scaled to
// 0..255, with coverage weight 0. The context's current operations become
// the device's plain writers. A shading paint makes them the shading
// writers, which paint each pixel of the fill in the shading's colour there
// (render/pattern/shading_paint.h); while a page is prepared it is expanded
// into path nodes behind `node` instead (render/pattern/shading_expand.h);
// a tiling pattern's cell is drawn and the current operations
// become the device's pattern writers, which paint from it; inside glyph
// outlines and glyph procedures a pattern is black. The node's transparency
// for the mode becomes the paint's (render/paint/paint_alpha.h).
// 0, or the error of the colour conversion.
int paintSelect(RendStruct* context, FPColour* out, FPColour* in, const FPRect* box, VisObj* node, int mode);

// paintSelect without the scaling: components stay 0..1.
int paintSelectRaw(RendStruct* context, FPColour* out, FPColour* in, const FPRect* box, VisObj* node, int mode);

// The colour a stroke in `in` is drawn in: for a pattern or shading colour
// the plain stand-in patternStrokeColour chooses, else `in` itself. 0, or
// the stand-in's error.
int paintSelectStrokePattern(RendStruct* context, FPColour* out, FPColour* in, VisObj* node);

// Sets up only pattern and shading paints (the preparation of a page);
// other colours need nothing; tiling patterns wait for their fill. 0, or
// the set-up's error.
int paintSelectPatternOnly(RendStruct* context, FPColour* in, const FPRect* box, VisObj* node);
