#pragma once
// Text lines of a layout page: the words line building put on one line,
// their text joined with separators, the line's quad and the fonts it starts
// and ends with. Lines of one paragraph are chained by `next`.
#include <cstdint>

#include "core/geometry/geometry_types.h"

struct DItem;
struct TRVPage;
struct WordRec;

constexpr int kLineMaxWords = 120;
constexpr int kLineTextUnits = 500;
constexpr int kLineMaxChars = 498;  // characters a line stores
constexpr int kLineFontNameSize = 256;

// Bits of LayoutLine::flags.
constexpr uint32_t kLineLargeInitial = 0x8;      // starts with a merged large initial
constexpr uint32_t kLineHyphenJoined = 0x10;     // its hyphenated end was joined by the export
constexpr uint32_t kLineDownwards = 0x20;        // vertical text running down
constexpr uint32_t kLineUpwards = 0x40;          // vertical text running up
constexpr uint32_t kLineVertical = kLineDownwards | kLineUpwards;
constexpr uint32_t kLineIndent = 0x80;           // break reasons of the line builder
constexpr uint32_t kLineHeldBreak = 0x100;
constexpr uint32_t kLineParaBreak = 0x200;
constexpr uint32_t kLineSpacingBreak = 0x800;
constexpr uint32_t kLineListItem = 0x1000;
constexpr uint32_t kLineZoneChange = 0x4000;
constexpr uint32_t kLineAbsorbed = 0x10000;      // merged into another line; not written
constexpr uint32_t kLineHeading = 0x20000;
constexpr uint32_t kLineCaption = 0x40000;
constexpr uint32_t kLineHeadline = 0x80000;
constexpr uint32_t kLineTableCell = 0x100000;
constexpr uint32_t kLineSplitOff = 0x200000;
// The part of a line left before a split at a wide gap (the part after it
// carries kLineSplitOff).
constexpr uint32_t kLineSplitRow = 0x4000000;

// A word mark of a line: a raised prefix was merged before the first word.
constexpr uint8_t kLineWordPrefix = 0x20;

struct LayoutLine {
  DItem* owner;         // the ParaInfo item of its chain
  TRVPage* page;
  int32_t wordCount;    // at most kLineMaxWords
  int32_t charCount;    // at most kLineMaxChars
  uint32_t flags;
  char16_t text[kLineTextUnits];  // word texts separated by kWordSeparator
  FPQuad quad;                    // union of the word quads
  float gaps[kLineMaxWords];      // the gap before each word (0 for the first)
  float offsets[kLineMaxWords];   // each word's left edge less the line's start x
  WordRec* words[kLineMaxWords];
  uint8_t marks[kLineMaxWords];   // the word's mark; kLineWordPrefix on the first
  float startSize;
  char startFont[kLineFontNameSize];
  float currentSize;
  char currentFont[kLineFontNameSize];
  float sizeSum;  // (characters + 1) x current size over the words
  int32_t headingLevel;  // of its font while it carries kLineHeading
  LayoutLine* next;
};
