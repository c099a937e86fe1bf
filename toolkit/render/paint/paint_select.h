#pragma once
// Paint selection: a node's colour record turned into a device colour in
// the colour model of the render's device, with components 0..255.
#include "render/context/rend_struct.h"

// Selects `in` as the paint: the colour is reduced to a device colour
// through the page's colour spaces, converted to the device's model (RGB
// for devices 5, 15 and 39, grey for 100, CMYK for 211) and scaled to
// 0..255, with coverage weight 0. The context's current operations become
// the device's plain writers. Pattern and shading paints are black inside
// glyph outlines and glyph procedures, else fail with error 26 (not drawn
// yet). `box` and `node` are those of the node painted.
// 0, or the error of the colour conversion.
int paintSelect(RendStruct* context, FPColour* out, FPColour* in, const FPRect* box, VisObj* node, int mode);

// paintSelect without the scaling: components stay 0..1.
int paintSelectRaw(RendStruct* context, FPColour* out, FPColour* in, const FPRect* box, VisObj* node, int mode);

// Sets up only pattern and shading paints (the preparation of a page);
// other colours need nothing. 0, or 26 for a pattern or shading paint.
int paintSelectPatternOnly(RendStruct* context, FPColour* in, const FPRect* box, VisObj* node);
