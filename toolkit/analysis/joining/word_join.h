#pragma once
// Whether a word continues the current line: superscripts, subscripts,
// raised prefixes, vertical text, and the merging of large initials and
// lone number prefixes into the lines they belong to.
#include "core/geometry/geometry_types.h"

struct LayoutLine;
struct TRVPage;
struct WordRec;

struct WordBaseline {
  float top;
  float left;
  float baseline;  // the height of its first glyph's origin
  float right;
};

// The word's top, left, baseline and right in upright space.
WordBaseline wordBaselineInfo(const WordRec* word, const TRVPage* page);

// 1 when the word continues the line (`lineBox` its box): it may mark the
// word a superscript or subscript, or the line's first word a raised number.
int wordJoinsLine(LayoutLine* line, const FPRect* lineBox, WordRec* word);

// When the word is a raised prefix of the line it goes in front of it: 1.
int linePrefixMerge(LayoutLine* line, WordRec* word);

// Lone number prefixes and large initials merged into their lines.
void mergeLargeInitials(TRVPage* page);
