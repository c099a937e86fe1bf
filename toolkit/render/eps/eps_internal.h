#pragma once
// The EPS writer's own state: the PostScript section being written, the
// graphics-state stack that tells which line and colour settings are in
// force, and the fonts already defined in the file.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "core/objects/char_string.h"
#include "doc/colour/colour_record.h"
#include "doc/content/vis_obj.h"
#include "doc/page/page_record.h"

struct FPFont;
struct RawFont;

struct FPFont;

// Saved states the writer follows; deeper nesting fails the export.
constexpr int kEpsStackDepth = 128;
// Type 3 glyphs and pattern cells that show further glyphs and cells are
// written to this depth; deeper ones are written empty.
constexpr int kEpsNestingDepth = 8;

// What the PostScript's graphics state holds at one save level: the colour
// last set (as the device colour written), the line settings.
struct EpsGState {
  FPColour colour;  // kind 0: none set yet
  float lineWidth;
  float flatness;
  int lineJoin;
  int lineCap;
  float miterLimit;
};

// An accented glyph shown as two: the codes of its base and accent in the
// program's Encoding and the accent's offset in glyph units.
struct EpsComposite {
  uint32_t base, accent;
  float accentX, accentY;
};

// How a font's glyphs are written: shown from a font defined in the file
// (or found by the interpreter), or drawn as outlines.
struct EpsFont {
  std::string name;    // the PostScript name its text selects ("/..." escaped)
  int type3 = 0;
  int outlines = 0;    // no program the PostScript can use: glyph outlines as paths
  // A TrueType font written as a Type 42 font: the glyph name of
  // each code its page shows, for glyphshow (escaped literal names).
  std::map<uint32_t, std::string> glyphNames;
  // A code-named Type 1 program keeps its own Encoding: the code each
  // document code is shown with (empty: the codes unchanged), and the
  // accented glyphs that Encoding lacks, drawn as base plus accent.
  std::vector<uint8_t> shownCodes;
  std::map<uint32_t, EpsComposite> composites;
  float fontMatrixA = 0.001f, fontMatrixD = 0.001f;
  int tried = 0;       // the written mark: its program was handled
  int usable = 0;      // 0: the text is left out
};

struct EpsContext {
  FILE* out = nullptr;
  int writeFailed = 0;
  FPPage* page = nullptr;
  const char* fontsFolder = nullptr;
  std::vector<EpsGState> stack;  // one stack per node chain: the page's, a cell's, a glyph's
  int top = 0;
  // Glyph procedures and uncoloured pattern cells take their colour from
  // where they are used: no colour is set inside them.
  int glyphMode = 0;
  int nesting = 0;
  int clipPathMode = 0;
  VisObj* clipNode = nullptr;
  VisObj* currentNode = nullptr;  // the node being written (a pattern's space depends on its form)
  // Fonts handled in this file (their written marks and re-encoded names).
  std::map<FPFont*, EpsFont> fonts;
  // Area mode: the area written, which images are written for.
  bool hasArea = false;
  FPRect area = {};
  // Something was written that needs PostScript 3 (a masked image): the
  // header's language level says so.
  bool needsLevel3 = false;
};

// Writes `text` to the PostScript section; a failed write is remembered and
// reported by epsFlushError.
void epsPut(EpsContext* eps, const std::string& text);
// 0, or error 22 when a write failed.
int epsFlushError(EpsContext* eps);
// A number with `decimals` digits after the point, whatever the locale; a
// value that is not finite is written as 0.
void epsAppendNumber(std::string* out, double value, int decimals);

// A fresh stack for one node chain, entry 0 starting from `initial`.
void epsStackReset(EpsContext* eps, const EpsGState& initial);
EpsGState* epsCurrentState(EpsContext* eps);
// "gsave"/"grestore" with the stack moved; 20 "Graphics state nesting
// too deep" beyond kEpsStackDepth; a restore below the chain's start is
// not written.
int epsSave(EpsContext* eps);
int epsRestore(EpsContext* eps);

int epsUseColour(EpsContext* eps, const FPColour* colour);
// The device colour (kinds 1 to 3) written for `colour`: the renderer's
// reduction, 0.5 grey for a pattern or shading; false when it has none.
bool epsDeviceColour(FPPage* page, const FPColour* colour, FPColour* out);
// "/DeviceGray", "/DeviceRGB" or "/DeviceCMYK" for kinds 1 to 3.
const char* epsDeviceSpaceName(int kind);
// Appends "<name> setcolorspace" for the device family `kind` (1 to 3).
void epsSetColourSpace(std::string* out, int kind);
// Appends the device colour's components, each clamped to 0..1 with five
// decimals, and "setcolor".
void epsSetColour(const FPColour* colour, std::string* out);
int epsWritePath(EpsContext* eps, VisObj* node);
// A stroke's line settings (miter limit 0: the default).
struct EpsLineStyle {
  float width;
  int join;
  int cap;
  float miterLimit;
};
// Writes the line settings that differ from those in force.
void epsWriteLineStyle(EpsContext* eps, const EpsLineStyle& style);
int epsWriteImage(EpsContext* eps, VisObj* node);
int epsWriteText(EpsContext* eps, VisObj* node);
// Appends one glyph of a text node drawn with text matrix `matrix`:
// nothing for a glyph deleted or not placed; a font shown by glyph names
// shows it with glyphshow (nothing when the font has no name for its
// code); an accented glyph of a code-named program as its base and accent;
// any other by epsShowGlyph with the code the program shows it under.
void epsWriteGlyph(const FPCharEntry& entry, const char* ops, const EpsFont& font, const FPMatrix& matrix,
                   std::string* out);
// For a code-named Type 1 program written without re-encoding: the codes
// its own Encoding shows the document's codes under (info->shownCodes) and
// the accented glyphs it lacks (info->composites).
void epsMapGlyphCodes(FPFont* font, RawFont* raw, EpsFont* info);
// Appends a moveto at the glyph's start point, its code as a string
// (epsWriteString) and the painting operators `ops`.
void epsShowGlyph(const FPCharEntry& entry, const char* ops, std::string* out);
// Appends the low byte of `code` as a PostScript string: "(", ")" and the
// backslash escaped, tab, line feed, form feed and carriage return as \t,
// \n, \f and \r, other bytes outside 32..126 in octal.
void epsWriteString(uint32_t code, std::string* out);
int epsWritePattern(EpsContext* eps, const FPColour* colour);
// Writes the node chain from `first` on a stack of its own; the chain's
// saves are balanced at its end.
int epsWriteDisplayList(EpsContext* eps, VisObj* first, int glyphMode);
// Starts the page's own stack.
void epsStartPage(EpsContext* eps);
// One node of the page's list or of a chain.
int epsWriteNode(EpsContext* eps, VisObj* node);

// The font of a text node as the file defines it: its program written on
// first use (epsEmbedFont), then copied under a numbered name with the
// document's encoding (epsReencodeFont).
int epsPrepareFont(EpsContext* eps, FPFont* font, EpsFont** out);
int epsEmbedFont(EpsContext* eps, FPFont* font, EpsFont* info);
int epsWriteType3Font(EpsContext* eps, FPFont* font, EpsFont* info);
// A TrueType font (simple or CID-keyed) with its program as a Type 42 font
// whose glyphs are the codes its page shows (info->glyphNames); false, with
// nothing written, when the font has no such program.
bool epsWriteTrueTypeGlyphs(EpsContext* eps, FPFont* font, EpsFont* info);
// `source`'s font copied under a new numbered name (info->name), with the
// document's encoding when `withEncoding`.
int epsReencodeFont(EpsContext* eps, FPFont* font, const std::string& source, bool withEncoding, EpsFont* info);
// The font name `base` (or "Font") followed by the next number of the
// process-wide counter, escaped as a literal name.
std::string epsNumberedName(const char* base);
// The document's fonts as a "%%DocumentFonts:" comment (nothing for none).
int epsWriteDocumentFonts(FPDoc* doc, std::string* out);
