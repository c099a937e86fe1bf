#pragma once
// The fill and stroke of display-list nodes: reading and setting their
// colours and switching a path's paint code or a text's render mode with
// them. Text in the toolkit's own control font is coloured through its
// galley and left alone here. A null node gives 0 and changes nothing.
#include "doc/colour/colour_record.h"
#include "doc/page/page_record.h"

// The `fill` / `stroke` of a text or path node (points into the node, which
// the caller may change); for other kinds a shared black DeviceGray record
// with every other field 0, refreshed by each call.
FPColour* fpVisGetFillColour(VisObj* node);
FPColour* fpVisGetStrokeColour(VisObj* node);

// Copies `colour` into a text's or path's fill (stroke) unchanged; a galley
// colours its characters (fpGalleySetTextColour, mode left as it is).
void fpVisPutFillColour(VisObj* node, const FPColour* colour);
void fpVisPutStrokeColour(VisObj* node, const FPColour* colour);

// Sets the fill of a path or text: a fill of the colour's kind is replaced,
// any other keeps its colour space and takes the colour converted. With
// `add` the node fills from now on (a path keeps its fill rule, even-odd
// when it had none; text mode 2 when it strokes, else 0); without it a
// stroke-only path fills even-odd and stroke-only text (mode 1) fills too.
// Marks the page and the enclosing forms changed.
void fpVisSetFillColour(FPPage* page, VisObj* node, const FPColour* colour, int add);

// Sets the stroke of a path or text and makes it stroke: paths 6 -> 3,
// 5 -> 1, 23 -> 21, 22 -> 20 and a path that neither fills nor clips -> 15;
// text mode 2 when it fills, else 1. Marks the page and forms changed.
void fpVisSetStrokeColour(FPPage* page, VisObj* node, const FPColour* colour);

// Stops a path or text from filling: a path strokes only (15) or paints
// nothing (10); text mode 1 when it strokes, else 3. Marks the forms changed.
void fpVisRemoveFill(VisObj* node);

// Stops a path or text from stroking: paths 1, 15 -> 5, 3 -> 6, 20 -> 22,
// 21 -> 23, and one that neither strokes, fills nor clips -> 10; stroking
// text mode 6 -> 4 and other stroking modes -> 0, text that neither strokes
// nor fills -> 3. Marks the forms changed.
void fpVisRemoveStroke(VisObj* node);

// Text: the render mode fills; path: it fills (fpPathFills); galley: 1.
int fpVisHasFill(const VisObj* node);
// As fpVisHasFill, but a path only for paint codes 1, 3, 5 and 6.
int fpVisHasPaintedFill(const VisObj* node);
// Text: the render mode strokes; path: it strokes, gradients included;
// galley: 1.
int fpVisHasStroke(const VisObj* node);
