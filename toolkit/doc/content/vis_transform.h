#pragma once
// Moving, scaling and rotating display-list nodes: applying a page-space
// matrix to a node keeps its geometry, matrix, box and quad consistent,
// scales its line width, and marks the page and the enclosing forms changed.
// A null node gives 0 and changes nothing; a null page is not marked.
#include "core/geometry/geometry_types.h"
#include "doc/page/page_record.h"

// By kind: text, path, image and inline image, galley; other kinds are left
// alone. `widthScale` multiplies the line width. 0, or the kind's error.
int fpVisTransform(FPPage* page, VisObj* node, const FPMatrix* matrix, float widthScale);

// Transforms every segment point (a circle's radius scales by the square
// root of the matrix's area factor), then the line width, the CTM, the box
// and the quad. Error 3 "Invalid path op" at a segment of another kind: the
// segments before it stay transformed and nothing else changes.
int fpPathTransform(FPPage* page, VisObj* node, const FPMatrix* matrix, float widthScale);

// fpPathTransform of a gradient path, then marks it for restriping; a
// failure is returned and leaves the mark as it was.
int fpGradientPathTransform(FPPage* page, VisObj* node, const FPMatrix* matrix, float widthScale);

// A clipping mask (a gradient fill's path) by fpGradientPathTransform, then
// every stripe of its run up to the one marked as the run's end; a mask
// without such an end moves alone. 0, or the first transform's error.
int fpVisTransformClipRun(FPPage* page, VisObj* mask, const FPMatrix* matrix, float widthScale);

// The text matrix, quad, box and every placed character move; characters
// still unplaced keep their marker. 0.
int fpTextTransform(FPPage* page, VisObj* node, const FPMatrix* matrix, float widthScale);

// The image's CTM and, through it, its quad and box, for the node and every
// strip merged into it. 0.
int fpImageTransform(FPPage* page, VisObj* node, const FPMatrix* matrix);
