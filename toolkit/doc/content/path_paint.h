#pragma once
// Turning the page's current path into a path node.
#include "core/objects/document_record.h"
#include "core/geometry/geometry_types.h"
#include "doc/page/page_record.h"

// How much `matrix` scales a line width into page units: the larger axis
// scale of a matrix that keeps the axes (or swaps them), else the scale of
// the diagonal; 1 for a scale within 0.0001 of 1 and for a matrix whose
// axis scales are both exactly 0.
float fpPathLineScale(const FPMatrix* matrix);

// Makes a path node of the current path with paint `code` and the current
// state's colours, line parameters, CTM and clip, and empties the path.
// With `heap` the node is a heap block (tag "pagePathFlush") that the caller
// frees, outside every list, with no ExtGState and no tag; otherwise it
// comes from the page's chain and is appended to the list. A clip code
// makes the node the state's clip (a path that is a single point on the
// line x = y instead marks the next `n` path as the clip). `*out` (when not
// null) receives the node, or null when the path was empty. 0, or error 4,
// or fpVisSetExtGState's error.
int pagePathFlush(FPPage* page, int heap, int code, VisObj** out);

// Replaces the current path of the document's current page by the polygon
// through `count` page-space points (closed after at least one edge) and
// flushes it with `code`. The node (see pagePathFlush for `heap`), or null
// with the error set (error 24 "No points for polygon" for none).
VisObj* fpPathAddPolygon(FPDoc* doc, int heap, const FPPoint* points, int count, int code);

// As fpPathAddPolygon, the ellipse inscribed in `rect` (normalised first):
// from the top of its vertical axis clockwise through four cubic arcs whose
// control points lie 1/1.8 of the half axes from the axes, then closed.
VisObj* fpPathAddEllipse(FPDoc* doc, int heap, const FPRect* rect, int code);
