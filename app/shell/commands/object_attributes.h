#pragma once
// Object Attributes: the fill colour, line colour and line width of the
// selected objects, read for the dialog and applied as one undo step
// "object attributes", without a window.
#include "core/objects/document_record.h"

struct GState;

// A colour of the dialog: left alone (the selection's differ), none, or RGB.
struct AttributeColour {
  enum Kind { Mixed, None, Rgb } kind = Mixed;
  float rgb[3] = {0, 0, 0};
};

struct ObjectAttributes {
  AttributeColour fill, stroke;
  float lineWidth = -1;  // -1: the selection's differ (left alone)
};

// The attributes common to the selection on page `pageIndex`; all mixed
// without a selection.
ObjectAttributes readObjectAttributes(FPDoc* doc, int pageIndex);

// Applies what `chosen` changes from `before` to the selection: a line
// width that differs by 0.0001 or more, then the fill, then the line (a
// mixed colour left alone, none removed). One undo group. 0 or the error.
int applyObjectAttributes(FPDoc* doc, int pageIndex, const ObjectAttributes& before, const ObjectAttributes& chosen);

// The colours of the tool bar's fill/line button: red, green and blue from
// 0 to 255, all -1 for no colour or colours that differ.
struct ButtonColours {
  int fill[3] = {-1, -1, -1};
  int line[3] = {-1, -1, -1};
};

// The selection's fill and line colours on page `pageIndex` when objects are
// selected there, else those of the draw attributes (none: no colours).
// Returns 1.
int getSelectionColours(FPDoc* doc, int pageIndex, const GState* drawAttributes, ButtonColours* out);
