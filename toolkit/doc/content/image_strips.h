#pragma once
// Image strips: producers often cut one picture into many thin images drawn
// edge to edge. When the process-wide switch is on, the parse driver joins
// such runs after parsing a page, so the picture is one node with its strips
// chained behind it (VisImage::nextStrip).
#include "core/geometry/geometry_types.h"
#include "doc/colour/colour_record.h"
#include "doc/page/page_record.h"

// The strip-merge switch (off until set).
void fpSetMergeImageStrips(int on);
int fpGetMergeImageStrips();

// Joins the strips of every image of the page's list to the image they
// continue: a column of at least nine strips of equal width stacked edge to
// edge, or thin images (one row, or under 2 units high) near each other.
// Joined strips leave the list, empty q/Q pairs after the image go with
// them, and the image's box and size cover the whole. 0.
int fpPageMergeImageStrips(FPPage* page);

// 1 when the top of one, rounded (halves away from zero), is the bottom of
// the other, rounded.
int fpRectsMeetVertically(const FPRect* a, const FPRect* b);

// 1 when the rectangles overlap or touch, or lie at most `distance` apart:
// the gap along one axis when they overlap along the other, else the
// distance between their nearest corners.
int fpRectsNear(const FPRect* a, const FPRect* b, float distance);

// 1 when the two colour spaces are of one kind, or one is Indexed and its
// device-level table has as many components as the other; 0 otherwise and
// when an Indexed table cannot be loaded.
int fpColoursCompatible(FPPage* page, FPColour* a, FPColour* b);
