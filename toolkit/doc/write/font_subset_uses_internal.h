#pragma once
// Where the fonts that editing embedded whole are shown, before a save
// trims them: a font may be trimmed only when every use of it is known, and
// then its subset must hold every glyph those uses show. Page content (with
// the forms it draws) is read into display lists, so its uses are known;
// a font reached any other way (an annotation's appearance, the form
// fields' resources, a Type 3 font's or a pattern's resources, another
// font sharing its descriptor or program) is not.
#include <cstdint>
#include <map>
#include <unordered_set>
#include <vector>

#include "core/objects/object.h"
#include "fonts/font/font_record.h"

// The parts of a font that a trimmed program replaces: the dictionary that
// holds the FontDescriptor (a Type 0 font's descendant), the descriptor,
// its program and a CIDToGIDMap stream, with every object key on the way.
struct SubsetFontParts {
  FPDict* holder;
  FPDict* descriptor;
  FPObjKey program;              // the FontFile2 stream (FontFile: a Type 1 program; FontFile3: a CFF one)
  const char* programKey;        // "FontFile2", "FontFile" or "FontFile3"
  FPObjKey map;                  // the CIDToGIDMap stream, or 0
  std::vector<FPObjKey> keys;    // the objects above that are stored as objects of their own
};

// The parts of font dictionary `fontDict`; false when it has no TrueType
// program in a FontFile2 stream, nor (a simple font) a Type 1 program in a
// FontFile stream or a CFF one in a FontFile3 stream, stored as an object.
bool subsetFontParts(FPDoc* doc, FPDict* fontDict, SubsetFontParts* parts);

// What is known of one font's uses.
struct SubsetFontUses {
  bool known = false;             // every use lies in page content
  std::vector<int32_t> pages;     // the pages (0-based) whose resources name it
};

// The uses of each font dictionary object of `fonts`, by its key. The
// document's objects are walked from the trailer: page and page-tree
// resources are followed only along /Font entries and into form XObjects;
// a font (or a part of it) met on any other way is not known. Then each
// page whose resources name a known font is listed. 0, or error 4 (the sets
// may throw std::bad_alloc).
int subsetFindUses(FPDoc* doc, const std::unordered_set<FPObjKey>& fonts, std::map<FPObjKey, SubsetFontUses>* uses);

// The codes that pages `pages` show in `font`, added to `codes` (each once,
// in the order first met): pages not loaded are loaded and read for it and
// released again. False when a page's content cannot be read whole (its
// uses are not known then); `*overflow` is set, and the reading stops,
// past `limit` distinct codes.
bool subsetGatherCodes(FPDoc* doc, FPFont* font, const std::vector<int32_t>& pages, int32_t limit,
                       std::vector<uint16_t>* codes, bool* overflow);
