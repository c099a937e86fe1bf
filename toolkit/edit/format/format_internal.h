#pragma once
// What the formatting setters share: walking the selected characters,
// recording their undo while the document records text edits, and the
// preparation that lets undo put the story's lines back.
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "doc/colour/colour_record.h"
#include "edit/decor/text_decoration.h"
#include "edit/layout/text_select.h"

// Text-layout undo kinds of the formatting setters.
constexpr int32_t kUndoWordSpacing = 0x8014;
constexpr int32_t kUndoFontSize = 0x8016;
constexpr int32_t kUndoFontCode = 0x8017;
constexpr int32_t kUndoRise = 0x801B;
constexpr int32_t kUndoTextColour = 0x8020;

// Payloads.
struct WordSpacingUndo {
  float sourceWordSpacing;
  float wordSpacing;
};
struct FontCodeUndo {
  uint16_t code;
  FPFont* font;
  FPFont* standsInFor;
};

// Calls f(node, line) for each selected character; a non-zero result
// stops the walk and is returned.
template <typename F>
int formatEachChar(TLSelect* selection, F&& f) {
  using Fn = std::remove_reference_t<F>;
  auto visit = [](VisObj* node, TLine* line, void* user) -> int {
    return static_cast<int>((*static_cast<Fn*>(user))(node, line));
  };
  return fpTLSelectForEachChar(selection, visit, &f);
}

// 1 for a selection with a line and a start character.
bool formatHasStart(const TLSelect* selection);
// Error 35 "No Text Selection".
int formatNoSelection();
FPDoc* formatDoc(const TLSelect* selection);
// 1 while the selection's document records text edits.
int formatRecording(const TLSelect* selection);
// Records `kind` for the node on its line's page while the document
// records text edits; 0 otherwise.
int formatRecord(TLine* line, VisObj* node, const void* payload, std::size_t length, int32_t kind);
// The selection, a snapshot of its story, the selection again as a
// re-flow mark.
int formatPrepareUndo(TLSelect* selection);
// The code of `unicode` in the font: a blank the font cannot encode
// becomes a soft space; -1 when the font cannot show the value, so that a
// character never shows whatever glyph sits at its old code.
int formatCodeInFont(FPFont* font, int unicode);
// The character's first code; 0 without glyphs.
int formatFirstCode(const VisObj* node);

// A paragraph style's font and size given up for another's.
struct StyleChange {
  FPFont* oldFont;
  FPFont* newFont;
  float oldSize;
  float newSize;
};
// The characters of the paragraph that `end` ends: those in the old font
// take the new one (where the fonts differ; one the new font cannot show
// keeps its font and sets `*leftOut`), those of the old size (within
// 0.0001) the new size; each recorded while the document records text
// edits. 0 or the error.
int formatRestylePara(TLine* end, const StyleChange& change, bool* leftOut);

// The colours and render-mode byte (without its edit bit) of a text node.
struct TextColourUndo {
  uint8_t renderMode;
  FPColour fill;
  FPColour stroke;
};

