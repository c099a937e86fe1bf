#pragma once
// The fonts of edited pages before a full save: standard fonts drawn with
// built-in metrics get a complete /Widths array, and TrueType, Type 1 and
// CFF fonts that editing embedded whole (/OffDisc) are trimmed to the glyphs
// the document shows in them.
#include <cstdint>

#include "core/objects/object.h"
#include "fonts/font/font_record.h"
#include "fonts/sfnt/tt_subset.h"

class FontTrimBackup;

// One font shown on edited pages.
struct SubSetFontData {
  FPFont* font;
  uint16_t characters[kSubsetMaxChars];  // the codes shown in the font, each once, in the order first met
  int32_t characterCount;
  int32_t recordCount;                   // in the first record: the records allocated
  int32_t overflow;                      // 1 when more codes are shown than a subset holds
  int32_t standardFont;                  // 1: a standard font with built-in metrics; 0: embedded by editing
  int32_t* pages;                        // one per page of the document: 1 where the font was found
  FPObjKey replacedProgram;              // set by fpFontSubsetAndReplace: the programs the font no longer uses
  FPObjKey replacedMap;
};

// `fontCount` zero-filled records (tag "fpSubSetFontDataCreate fonts"),
// each with a page array of `pageCount` entries (tag
// "fpSubSetFontDataCreate pages"), freed with fpSubSetFontDataFree. Null
// with error 4 (nothing left allocated).
SubSetFontData* fpSubSetFontDataCreate(int32_t pageCount, int32_t fontCount);

// Frees the page arrays of the first `count` records and the array; null
// is ignored.
void fpSubSetFontDataFree(int32_t count, SubSetFontData* records);

// Takes the /EditedPage mark of an earlier intermediate save off every
// loaded page and finds the fonts the text of edited pages (modified, or
// marked) shows. A standard font drawn with built-in metrics whose
// dictionary has a /Widths array gets a complete one (fpFontCompleteWidths).
// A TrueType, Type 1 or CFF font that editing embedded whole is trimmed in
// its own dictionary (fpFontSubsetAndReplace) when every use of it in the
// document is known (only page content, read whole, shows it: every such
// page is read for the codes it shows) and it shows at most kSubsetMaxChars
// codes; otherwise, and when the subset fails its check, it stays whole. The
// programs the trimmed fonts no longer use are left out of the file when
// nothing else reaches them. Unloaded pages keep their mark. Each font is
// noted in `backup` (when given) before it is trimmed. 0 (also when there
// is nothing to do), or error 4.
int fpDocSubsetFonts(FPDoc* doc, FontTrimBackup* backup = nullptr);

// Trims the font of `record`, whose codes are its characters, in place:
// the subset of its TrueType program (fpFontLoadSubSetRf, keyed by the
// Unicode value of a simple font's codes, by the CIDs of a CID font) is
// checked against the whole program (ttSubsetCheck) and becomes its
// FontFile2; a CID font gets a CIDToGIDMap for the subset's glyphs and a W
// array of its shown CIDs. A simple font's Type 1 program keeps the glyphs
// its codes name (fpType1Subset) and becomes its FontFile; its CFF program
// (FontFile3 /Type1C) does so through cffSubset. The names get a
// subset tag; /OffDisc goes. The font record then draws from the subset. The replaced program and map are
// noted in the record. 0 with nothing changed when the font cannot be
// trimmed (its error status cleared); error 42 "NULL font pointer" for a
// record without font, 4, or the errors the tagged name or the streams
// meet after the font was changed.
int fpFontSubsetAndReplace(FPDoc* doc, SubSetFontData* record);

// Gives the trimmed font a subset name: `name` behind a fresh tag becomes
// the /BaseFont of the font's dictionary and of `holder` (a Type 0 font's
// descendant; null or the font's own dictionary for a simple font) and the
// /FontName of `descriptor` (fpFontSetSubsetName). 0, or its errors or 4.
int fpFontSubsetRename(FPDoc* doc, FPFont* font, FPDict* holder, FPDict* descriptor, const char* name);
