#pragma once
// The words of a layout page: one WordRec per word of the page's text, in an
// array owned by the page (TRVPage::words), their texts in the page's word
// chain. The page's text nodes are not cut at word breaks when a page is
// read, so a word names the glyphs it is made of: from glyph `firstGlyph` of
// `node` to before glyph `endGlyph` of the last fragment, the fragments
// being `node` and the `fragments` text nodes that follow it in the display
// list. Geometry is in the page's upright space.
#include <cstdint>

#include "core/geometry/geometry_types.h"

struct FPFont;
struct VisObj;

// Marks of a word (WordRec::mark), set by word joining.
constexpr uint8_t kWordSuperscript = 0x20;
constexpr uint8_t kWordSubscript = 0x40;

// The role of a word without a structure role.
constexpr uint8_t kWordNoRole = 255;

// The separator between the words of a line's text.
constexpr char16_t kWordSeparator = 0xFFFB;

struct WordRec {
  const char* fontName;  // the name in the document's font statistics; null: unknown
  uint16_t fragments;    // text nodes of the word less one
  uint8_t mark;          // kWordSuperscript, kWordSubscript or 0
  uint8_t role;          // export role of its structure element; kWordNoRole
  uint8_t spaceAfter;    // line building put a space after it
  uint8_t hyphenMark;    // the export's de-hyphenation joined it to the next line
  VisObj* node;          // its first text node
  FPFont* font;          // the first node's font
  float size;            // one em in page units
  FPQuad quad;           // upright space, normalised
  FPRect box;            // of the quad
  uint32_t colour;       // 0xRRGGBB of the first node's paint
  char16_t* text;        // in the page's word chain; null until filled
  int32_t firstGlyph;    // of `node`
  int32_t endGlyph;      // of the last fragment, exclusive
  // The direction its baseline runs in upright space, in degrees (-180 to
  // 180; 0 for level text, 90 reading upwards, 180 upside down). The quad,
  // normalised, no longer tells it for text turned half round.
  float angle;
};
