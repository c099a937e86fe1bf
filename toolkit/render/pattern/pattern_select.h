#pragma once
// Pattern and shading colours as paints: shadings expanded into path nodes,
// tiling patterns through their cell, strokes in a plain colour.
#include "render/context/rend_struct.h"

// Sets up the pattern or shading colour `in` (which carries its dictionary)
// for the fill of path `node` with box `box`; `out` becomes the plain colour
// the path itself is painted with (a node that is no path takes a shading
// pattern's end colour, as a stroke does). Inside glyph rasterisation a
// pattern is grey 0; a pattern of no known type is RGB 0.7 grey. A tiling
// pattern is drawn into the context's cell (not while preparing a page) and
// marks the paint as read from it; inside a pattern cell it is RGB 0.7 grey.
// A pattern or shading that cannot be read is RGB 0.7 grey with a trace
// line. 0, or error 4 or 31 (memory, cancel), which end the render.
int patternSelect(RendStruct* context, FPColour* out, FPColour* in, const FPRect* box, VisObj* node, int mode);

// The plain colour a stroke with the Pattern colour `in` is drawn in: a
// shading pattern's colour at the end of its domain; RGB 0.7 grey for tiling
// patterns, unsupported shadings and anything unreadable. 0.
int patternStrokeColour(RendStruct* context, FPColour* out, FPColour* in, VisObj* node);
