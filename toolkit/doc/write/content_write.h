#pragma once
// The writer of page content inside the toolkit: the state of one run of
// the list writer and the writers of each node kind it calls.
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "core/objects/object.h"
#include "doc/colour/colour_record.h"
#include "doc/page/page_record.h"

// What the written content has put in force, so each value is written only
// when a node needs another: the graphics and text state, and the ExtGState
// dictionaries applied (the document's current list holds those).
struct ContentWriterState {
  FPColour fill;
  FPColour stroke;
  float lineWidth;
  int lineJoin;
  int lineCap;
  std::string dash;  // the dash operator's operands as written ("[] 0")
  float flatness;
  FPFont* font;
  float charSpacing;  // in the units of the written text matrix
  float wordSpacing;
  int renderMode;
  int invisible;
  FPDict** extGList;
  int32_t extGLast;
};

struct ContentWriter {
  FPPage* page;
  FPDoc* doc;
  FILE* file;
  // The dictionary of the form whose own stream is written (its /Resources
  // name what the content uses), or null for the page's content.
  FPDict* formDict;
  ContentWriterState state;
  std::vector<ContentWriterState> saved;  // one per q written and not yet closed
  std::string pending;  // text not yet written to the file
  bool writeFailed;
};

// --- Output --------------------------------------------------------------------------

// Text goes to the file in large blocks; cwFlush writes what is pending
// (before anything else writes to the file, and before it is closed).
void cwText(ContentWriter* w, std::string_view text);
void cwFlush(ContentWriter* w);
void cwBytes(ContentWriter* w, const void* bytes, std::size_t length);
// A number rounded to `decimals` places and written in its shortest fixed
// form ("1.5", "2", "0"): never an exponent, never a locale's comma, no sign
// on a value that rounds to 0; a value that is not finite is 0.
std::string cwFixed(double value, int decimals);
void cwNumber(ContentWriter* w, double value, int decimals);
void cwInteger(ContentWriter* w, long value);
// A string as the object writer writes it: hexadecimal when flagged so,
// else between parentheses with ( ) \\ escaped and bytes 0-31 and 127-255
// as octal escapes.
void cwString(ContentWriter* w, const FPSTRING* string);
// "/" and the name with its delimiters escaped.
void cwName(ContentWriter* w, const char* name);
// `value` in PDF syntax through the object writer. 0, or its error.
int cwValue(ContentWriter* w, const FPObj* value);
// "\n" and the six numbers of `m` with four places, then " cm".
void cwMatrix(ContentWriter* w, const FPMatrix* m, const char* op);

// --- State ---------------------------------------------------------------------------

// The state of content that has written nothing but "0 g".
void cwStateReset(ContentWriter* w);
// q and Q written around a node or for GSave and GRestore nodes.
void cwSave(ContentWriter* w);
void cwRestore(ContentWriter* w);

// Writes the colour (as a fill, or a stroke colour) when it differs from
// the one in force, which it then becomes. 0, or the error of a pattern
// without an integer /PatternType.
int cwFillColour(ContentWriter* w, const FPColour* colour);
int cwStrokeColour(ContentWriter* w, const FPColour* colour);
// Writes the colour whether or not it is in force.
int fpWriterColour(ContentWriter* w, const FPColour* colour, bool stroke);

// Writes the node's ExtGState dictionaries that the content has not applied.
// 0, or the error when one of them can have no name in the page resources.
int fpWriterExtGState(ContentWriter* w, const VisObj* node);

// The line join, cap and width of a stroke, each written when it differs
// from the one in force (a width by 0.0001 or more; 0 for a width of 0 or
// less), which it then becomes.
void cwLineStyle(ContentWriter* w, int join, int cap, float width);

// The lock tag around a content-locked node.
void cwLockBegin(ContentWriter* w);
void cwLockEnd(ContentWriter* w);

// --- Names -----------------------------------------------------------------------------

// The name that a font dictionary, or an image's or form's stream, has or
// is given in the resources the content is written for; null with the
// error status set when none can be had.
FPName* cwFontName(ContentWriter* w, FPFont* font);
FPName* cwXObjectName(ContentWriter* w, const VisObj* node, FPStream* stream, FPName* ownName);

// --- Nodes -----------------------------------------------------------------------------

int fpWriterPath(ContentWriter* w, VisObj* node);
int fpWriterImage(ContentWriter* w, VisObj* node);
// A form drawn with Do: in its own save level at its invocation matrix
// (`withSave`), else after "1 0 0 1 0 0 cm".
int fpWriterForm(ContentWriter* w, VisObj* node, bool withSave);
int fpWriterMarkedContent(ContentWriter* w, VisObj* node);
// The text node and the text nodes that follow it, before `end`, in one
// BT ... ET; `*last` receives the last node handled.
int fpWriterText(ContentWriter* w, VisObj* node, const VisObj* end, VisObj** last);
