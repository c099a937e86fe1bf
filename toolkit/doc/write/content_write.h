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
  float miterLimit;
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
  // One entry per GSave node met and not yet restored, and per BDC or BMC
  // node met and not yet ended: whether its q, or its tag, was written.
  // Nodes passed over (an unchanged form's members, excluded nodes, a
  // gradient's stripes) open levels that are not written, so their
  // partners are not written either.
  std::vector<bool> saveLevels;
  std::vector<bool> markLevels;
  // The Q and EMC (as node kinds) of written levels that nodes passed over
  // closed, in order: written when the walk writes again.
  std::vector<int> owedClosers;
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
// The value a reader gets from cwNumber's text, and a matrix from cwMatrix's:
// what written places and spacings are computed with, so that the rounding
// does not add up along a line of text.
double cwAsWritten(double value, int decimals);
// The places that keep `places` of a value once a matrix scales it by up to
// `scale`: one more for each tenfold above 1.
int cwPlacesUnder(int places, double scale);
FPMatrix cwMatrixAsWritten(const FPMatrix& m);
void cwInteger(ContentWriter* w, long value);
// A string as the object writer writes it: hexadecimal when flagged so,
// else between parentheses with ( ) \\ escaped and bytes 0-31 and 127-255
// as octal escapes.
void cwString(ContentWriter* w, const FPSTRING* string);
// "/" and the name with its delimiters escaped.
void cwName(ContentWriter* w, const char* name);
// `value` in PDF syntax through the object writer. 0, or its error.
int cwValue(ContentWriter* w, const FPObj* value);
// "\n" and the six numbers of `m` with four places (more for a scale below
// 1, so that it keeps five significant digits), then " cm".
void cwMatrix(ContentWriter* w, const FPMatrix* m, const char* op);
// The same with each number as the shortest fixed text that reads back as
// the same float: for a matrix that places content in a space of its own
// (a form's, a shading's), whose coordinates may be large enough for four
// places to move it visibly.
void cwMatrixExact(ContentWriter* w, const FPMatrix* m, const char* op);

// --- State ---------------------------------------------------------------------------

// The state of content that has written nothing but "0 g".
void cwStateReset(ContentWriter* w);
// The state of a form's own content after "0 g": it starts from whatever
// state it is drawn in, so every other value is written where a node
// needs it.
void cwStateUnknown(ContentWriter* w);
// q and Q written around a node or for GSave and GRestore nodes.
void cwSave(ContentWriter* w);
void cwRestore(ContentWriter* w);

// GSave and GRestore, BDC or BMC and EMC nodes: each level is written or
// not as a whole, so written content never restores a state it did not
// save nor ends marked content it did not begin. cwOpenLevel writes q (or
// nothing for a mark, whose tag its writer gives); cwCloseLevel writes Q
// or EMC when the level it closes was written.
void cwOpenLevel(ContentWriter* w, const VisObj* node);
void cwCloseLevel(ContentWriter* w, const VisObj* node);
// A node that is not written: the levels it opens or closes are kept.
void cwPassOver(ContentWriter* w, const VisObj* node);
// Writes the closers owed by nodes passed over.
void cwSettleOwed(ContentWriter* w);
// Closes every level still open, so the content ends as it began.
void cwCloseAllLevels(ContentWriter* w);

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
void cwLineStyle(ContentWriter* w, int join, int cap, float width, int decimals = 3);
// The miter limit of a stroke (0: the default), written when it differs
// from the one in force, which it then becomes.
void cwMiterLimit(ContentWriter* w, float limit);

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
// The node that ends the run of stripes after a gradient path (paint code
// 20 to 23), from the path itself on; null when none does before `end`.
// The stripes are the renderer's: the walk passes over them.
VisObj* cwGradientRunEnd(VisObj* node, const VisObj* end);
// The operands of d for a dash array (null: solid) and phase, each
// number scaled: "[3 1 ] 0".
std::string cwDashText(FPArray* array, float phase, float scale);
// A circle as the writer writes it: a move to `points[0]` and four cubic
// curves (three points each) counter-clockwise from its right, then closed.
void cwCirclePoints(float x, float y, float r, FPPoint* points /* 13 */);
// The control points of the cubic curve that draws the quadratic one from
// `from` through `control` to `end`.
void cwQuadraticControls(const FPPoint& from, const FPPoint& control, const FPPoint& end, FPPoint* c1, FPPoint* c2);
// The move that ends a path, which the path's enumeration passes over, or
// null: it is written all the same, so that a path of a lone move (which
// draws nothing, and as a clip clips everything away) reads back as one.
const PathOp* cwTrailingMove(const VisObj* node);
// False for a path with a coordinate beyond 1e10 either way: never written.
bool cwPathIsWritten(const VisObj* node);
int fpWriterImage(ContentWriter* w, VisObj* node);
// A form drawn with Do: in its own save level at its invocation matrix
// (`withSave`), else after "1 0 0 1 0 0 cm".
int fpWriterForm(ContentWriter* w, VisObj* node, bool withSave);
// BDC, BMC, MP and DP nodes: the tag and its property list, and the operator.
int fpWriterMarkedContent(ContentWriter* w, VisObj* node);
// The text node and the text nodes that follow it, before `end`, in one
// BT ... ET; `*last` receives the last node handled.
int fpWriterText(ContentWriter* w, VisObj* node, const VisObj* end, VisObj** last);
// True for a text node that writes nothing: its first character deleted or
// a placeholder, or in the toolkit's own edit font.
bool cwTextWritesNothing(const VisObj* node);
