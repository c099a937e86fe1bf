#pragma once
// Pattern and shading colours as paints: shadings through the shading
// writers, tiling patterns through their cell, strokes in a plain colour.
#include "render/context/rend_struct.h"

// Sets up the pattern or shading colour `in` (which carries its dictionary)
// for the fill of path `node` with box `box`; `out` becomes the plain colour
// the fill stands for (a node that is no path takes a shading pattern's end
// colour, as a stroke does). A shading becomes the paint of the fill; while
// a page is prepared it is expanded behind the path instead
// (render/pattern/shading_expand.h), and a shading that cannot be read then
// leaves RGB 0.7 grey as the plain colour. Inside glyph rasterisation a
// pattern is grey 0; a pattern of no known type is RGB 0.7 grey. A tiling
// pattern is drawn into the context's cell (not while preparing a page) and
// marks the paint as read from it; inside a pattern cell it is RGB 0.7 grey.
// A tiling pattern that cannot be read is RGB 0.7 grey, a shading paints
// nothing, each with a trace line. 0, or error 4 or 31 (memory, cancel), which end the render.
int patternSelect(RendStruct* context, FPColour* out, FPColour* in, const FPRect* box, VisObj* node, int mode);

// The paint of a stroke with the Pattern colour `in`: a path's stroke
// takes a shading pattern's shading as a fill does; other nodes (text) take
// its colour at the end of its domain; RGB 0.7 grey for tiling patterns,
// shadings of other types and anything unreadable. 0, or error 4 or 31.
int patternStrokeColour(RendStruct* context, FPColour* out, FPColour* in, VisObj* node);

// Whether `colour` is a shading: the area sh paints, or a shading pattern.
bool patternIsShading(const FPColour* colour);
