#pragma once
// The document's font statistics: one FontStat per font name and size,
// counted over the words of every page before it is first analysed, with
// the font, size and colour tables of the layout document. Sorting them
// gives the body size and a heading level per font and size.
#include <cstdint>

struct FPFont;
struct TRVDoc;
struct TRVPage;
struct WordRec;
struct DItem;

constexpr int kFontStatNameSize = 256;

struct FontStat {
  FPFont* font;  // of the first word seen with this name and size
  char name[kFontStatNameSize];  // without a subset prefix
  float size;
  int32_t words;
  uint8_t bold;
  int32_t one;   // 1 at creation
  int32_t page;  // where first seen
  int16_t level; // 1 the strongest heading font; 0 none
  uint8_t bodyMark;
  uint8_t superscript;
  float weight;
  float sampleSum;
  int32_t sampleCount;
};

// Family classes of the font table.
enum FontFamilyClass : int32_t {
  kFamilySerif = 1,
  kFamilyOther = 2,
  kFamilyMonospace = 3,
  kFamilySymbol = 4,
};

// One entry of the markup font table ("ClassMarkup").
struct MarkupFont {
  int32_t stat;
  uint32_t colour;
  uint32_t style;
};

// Empties the statistics, the font and size tables, the changed flag and
// every Stat Map byte.
void fontStatsClear(TRVDoc* doc);

// The font's name without a subset prefix (the text after the first "+")
// into `out` of `size` bytes; returns `out`.
char* getFontBaseName(FPFont* font, char* out, int size);

FPFont* fontStatFindFont(TRVDoc* doc, const char* name);
// The name of the stat holding `font`, else of one named as its base name; null.
const char* fontNameFor(TRVDoc* doc, FPFont* font);
int fontTableFind(TRVDoc* doc, const char* name);
// The last stat with an equal name and a size within 0.2; -1.
int fontStatsFind(TRVDoc* doc, float size, const char* name);
int fontStatHeadingLevel(TRVDoc* doc, float size, const char* name);
// 1 / the heading level of the galley's main font; 0 when it has none.
float galleyHeadingWeight(DItem* galley);
// 1 when `size` lies strictly between 0.8 and 1.5 times the body size.
int isBodySize(TRVDoc* doc, float size);

int colourTableFind(TRVDoc* doc, uint32_t colour);
void colourTableAdd(TRVDoc* doc, uint32_t colour);
int sizeTableFind(TRVDoc* doc, float size);
// The chosen line-spacing ratio of the size, or the document's default.
float lineSpacingRatio(TRVDoc* doc, float size);

// Counts one word of `name` at the word's size (a new stat while fewer than
// 1000 exist; its name into the font table).
void fontStatAdd(TRVDoc* doc, const WordRec* word, TRVPage* page, const char* name);
// The same with the stat fontStatsFind gives for the word's size and name
// found already (`at`, -1 for none).
void fontStatAddFound(TRVDoc* doc, int at, const WordRec* word, TRVPage* page, const char* name);
void fontStatAddSample(TRVDoc* doc, float size, const char* name, float value);
void fontStatMarkSuperscript(TRVDoc* doc, const char* name, float size);

// Body mark on the first heading font of the galley's lines; the page
// repeats its analysis with the new levels.
void fontStatsMarkGalleyFonts(DItem* galley);

// Body size, heading levels and spacing ratios from the statistics, when
// they changed since the last sort.
void fontStatsSort(TRVDoc* doc);

// Counts the page's words: 1, or 0 when the progress record cancels.
int pageFontStats(TRVPage* page);

// The (font, colour, style) combinations of the page's words into the
// markup font table: 0 or the table's error 4.
int fontUsageCollect(TRVPage* page, float share);
int fontStyleTableFind(TRVDoc* doc, int stat, uint32_t colour, uint32_t style);

// Style bits of a font (bold 0x1, italic 0x2, one family bit: 0x10
// monospace, 0x4 serif, 0x8 other) and its family tests by the input map
// in force, else by the descriptor flags (serif 0x2, fixed pitch 0x1).
uint32_t runAttributeBits(FPFont* font, const char* name);
int fontIsSerif(FPFont* font, const char* name);
int fontIsMonospace(FPFont* font, const char* name);
int fontIsSymbol(const char* name);
