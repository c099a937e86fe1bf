#pragma once
// Object Attributes: the fill colour, line colour and line width of the
// selected objects, read for the dialog (the selection's tool applies them,
// applyObjectAttributes in view/view_commands.cpp), without a window.
#include "core/objects/document_record.h"
#include "doc/colour/colour_record.h"

struct GState;
struct FPSelect;

// A colour of the dialog: left alone (the selection's differ), none, or a
// colour (`Rgb`): its RGB form, and where it came from a grey, RGB or CMYK
// colour, that colour in its own space, so that it is written back in it.
struct AttributeColour {
  enum Kind { Mixed, None, Rgb } kind = Mixed;
  float rgb[3] = {0, 0, 0};
  FPColour colour{};  // space 0: only the RGB form

  // The toolkit's colour as the dialog shows it: RGB, or left alone when
  // it has no RGB form.
  static AttributeColour FromColour(const FPColour& colour);
  // The toolkit colour of the value, in its own space; false (nothing
  // written) for none or mixed.
  bool ToColour(FPColour* out) const;
};

// The colours and width common to a selection (objects or text), for the
// colour dialog: a colour is copied only when common.
struct SelectionColours {
  FPColour fill = {}, stroke = {};
  bool noFill = false, noStroke = false;
  bool fillMixed = false, strokeMixed = false;
  float lineWidth = -1;  // -1: the widths differ
};

// The colours common to the objects selected on page `pageIndex`; false
// without a selection there.
bool readSelectColours(FPSelect* select, int pageIndex, SelectionColours* out);

// The colour picker's form of a colour (shell/colour_value.h): in the model
// of its own space (grey, RGB, CMYK), none and left alone as the no-colour
// and mixed markers; and back, in the space of the model it was left in.
struct ColourValue;
ColourValue pickerColour(const AttributeColour& colour);
AttributeColour attributeColour(const ColourValue& colour);

// The colour picker's colours of the selection on page `pageIndex`, each in
// the model of its own space; a colour with none takes the other's model
// for its marker (grey when neither has one). 1 when they came from a
// selection; 0, nothing written, without one.
int readSelectionColours(FPDoc* doc, int pageIndex, ColourValue* fill, ColourValue* stroke, float* width);
// The same from colours read already (the objects' or the edited text's).
void readSelectionColours(const SelectionColours& read, ColourValue* fill, ColourValue* stroke, float* width);

struct ObjectAttributes {
  AttributeColour fill, stroke;
  float lineWidth = -1;  // -1: the selection's differ (left alone)
};

// The attributes common to the selection on page `pageIndex`, as the
// colour picker shows them (readSelectionColours); all mixed without a
// selection.
ObjectAttributes readObjectAttributes(FPDoc* doc, int pageIndex);
ObjectAttributes readObjectAttributes(const SelectionColours& read);

// The draw attributes that new objects take (no colour for an unset one).
ObjectAttributes readDrawAttributes(const GState* attributes);
// The draw attributes take what the dialog chose: a width other than -1,
// each colour not left alone (no colour unsets it).
void storeDrawAttributes(GState* attributes, const ObjectAttributes& chosen);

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
