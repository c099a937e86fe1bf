#pragma once
// What unembedding and substituting a font share.
#include "core/objects/object.h"
#include "fonts/font/font_record.h"

constexpr int kFontCodes = 256;
// The Widths entry written for a code whose width is 0.
constexpr int32_t kFontMissingWidth = 250;

// The font's FontDescriptor, or null.
FPDict* frDescriptor(FPFont* font);
// The Subtype of the descriptor's FontFile3 stream, else the font's; null
// when neither has one.
const char* frSubtype(FPFont* font, FPDict* descriptor);
// The descriptor key of the program of a Subtype: FontFile for Type1 and
// MMType1, FontFile2 for TrueType, FontFile3 for Type1C; null otherwise.
const char* frProgramKey(const char* subtype);
// 0 when the font may be repaired, else error 3 for a missing Subtype or
// BaseFont, 14 "Cannot unembed type 3 fonts", or 14 `cidMessage` for a
// Type 0 or CIDFontType2 font.
int frCheckRepairable(FPFont* font, const char* subtype, const char* cidMessage);

// Keeps (puts back) the widths table, first and last character, and the
// Widths, FirstChar and LastChar entries as stored (absent ones taken out
// again); the descriptor's Flags likewise.
void frSaveWidths(FPFont* font);
int frRestoreWidths(FPFont* font);
void frSaveFlags(FPFont* font, FPDict* descriptor);
int frRestoreFlags(FPFont* font, FPDict* descriptor);
// Makes the 256-entry `table` the font's widths with a new Widths array
// (250 for a width of 0), FirstChar 0 and LastChar 255.
int frPutWidths(FPDoc* doc, FPFont* font, FPWidthEntry* table);
// Forgets what the font worked out per code.
void frClearCaches(FPFont* font);
