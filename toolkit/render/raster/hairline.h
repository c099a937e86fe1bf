#pragma once
// Hairlines: strokes of at most one device pixel drawn as lines one
// pixel wide. Every line includes its start pixel and leaves out its end
// pixel, so that the lines of a polyline never draw their common point
// twice. Only the pixels on the band's rows and within the clip's columns
// are worked out, so a long line costs what it shows.
#include "core/geometry/geometry_types.h"
#include "render/context/rend_struct.h"

// One line from (x0, y0) to (x1, y1), device units. Less than a pixel
// wide: a column from the lower end (from the row above the lower end
// when drawn downwards), (|dy| + 0.5) pixels long, or one pixel when that
// is 0; less than a pixel high: likewise a row as one span; otherwise the
// midpoint line from the rounded start point, one pixel a step along the
// longer axis for (|major delta| + 0.5) - 1 steps, the shorter axis
// advancing where the exact line has passed half a pixel. Coordinates are
// rounded by adding 0.5 and truncating.
void drawHairline(RendStruct* context, const FPColour* colour, float x0, float y0, float x1, float y1);

// Lines between consecutive points: (0, 1), (1, 2), ... (count - 2, count - 1).
void drawPolyline(RendStruct* context, int count, const FPPoint* points, const FPColour* colour);
