// The font statistics of a layout document and its font, size and colour
// tables: finding and adding entries.
#include <cmath>
#include <cstring>

#include "analysis/driver/page_analyse.h"
#include "analysis/galleys/galley_info.h"
#include "analysis/items/ditem.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "analysis/lines/layout_line.h"
#include "analysis/stats/font_stats.h"
#include "analysis/words/word_rec.h"
#include "core/base/chain.h"
#include "fonts/font/font.h"

namespace {

// Keeps the document's lookup tables: statistics by font and size, and the font, size and colour
// tables, which are arrays searched linearly. A word enters through fontStatAdd, or directly
// through fontStatAddFound when the caller already has the index, and a new statistic also enters
// its font in the font table. Sizes match within a tolerance and names must be equal. Statistics
// live on the document's chain, so pointers to them or to their names end with fontStatsClear.
constexpr float kSizeTolerance = 0.2f;

// A null name becomes the empty string. strncpy leaves no terminator when the name fills the
// buffer, so the last byte is set by hand; size must be at least 1.
void copyName(char* out, const char* name, std::size_t size) {
  std::strncpy(out, name ? name : "", size - 1);
  out[size - 1] = 0;
}

// The order decides: a font that passes both the monospace and the serif test counts as monospace.
int familyClass(FPFont* font, const char* name) {
  if (fontIsMonospace(font, name)) return kFamilyMonospace;
  if (fontIsSerif(font, name)) return kFamilySerif;
  return fontIsSymbol(name) ? kFamilySymbol : kFamilyOther;
}

void fontTableAdd(TRVDoc* doc, FPFont* font, const char* name) {
  if (fontTableFind(doc, name) >= 0 || doc->fontTableCount >= kFontTableSlots - 1) return;
  FontTableEntry& entry = doc->fontTable[doc->fontTableCount++];
  copyName(entry.name, name, sizeof entry.name);
  entry.family = familyClass(font, name);
}

}  // namespace

void fontStatsClear(TRVDoc* doc) {
  // The pages' words name the statistics cleared here; only the pages
  // noted as held can have any.
  for (int32_t i = 0; i < doc->heldPageCount; ++i) {
    const int32_t index = doc->heldPages[i];
    if (doc->pages[index]) trvPageDiscardResults(doc->pages[index], 1);
    doc->statMap[index] = 0;
    doc->heldMap[index] = 0;
  }
  doc->heldPageCount = 0;
  doc->fontStatCount = 0;
  doc->fontTableCount = 0;
  doc->sizeCount = 0;
  doc->statsChanged = 0;
  doc->wordTotal = 0;
  // The statistics are allocated from this chain, so it is reset after the pages have dropped
  // their results and the counts are zero.
  trvChainReset(doc->chain);
}

char* getFontBaseName(FPFont* font, char* out, int size) {
  char name[kFontStatNameSize];
  fpFontGetName(font, name, sizeof name);
  // Cuts a subset prefix, so "ABCDEF+Helvetica" gives "Helvetica"; a name without a plus is kept
  // whole.
  const char* plus = std::strchr(name, '+');
  copyName(out, plus ? plus + 1 : name, static_cast<std::size_t>(size));
  return out;
}

FPFont* fontStatFindFont(TRVDoc* doc, const char* name) {
  for (int i = doc->fontStatCount - 1; i >= 0; --i)
    if (std::strcmp(doc->fontStats[i]->name, name) == 0) return doc->fontStats[i]->font;
  return nullptr;
}

// Compares font pointers first, then base names, so a second font object with a known name still
// finds its statistic. The result points into that statistic and is not the caller's to free.
const char* fontNameFor(TRVDoc* doc, FPFont* font) {
  if (!font) return nullptr;
  for (int i = 0; i < doc->fontStatCount; ++i)
    if (doc->fontStats[i]->font == font) return doc->fontStats[i]->name;
  char base[kFontStatNameSize];
  getFontBaseName(font, base, sizeof base);
  for (int i = 0; i < doc->fontStatCount; ++i)
    if (std::strcmp(doc->fontStats[i]->name, base) == 0) return doc->fontStats[i]->name;
  return nullptr;
}

int fontTableFind(TRVDoc* doc, const char* name) {
  if (!name || !*name) return -1;
  for (int i = 0; i < doc->fontTableCount; ++i)
    if (std::strcmp(doc->fontTable[i].name, name) == 0) return i;
  return -1;
}

int fontStatsFind(TRVDoc* doc, float size, const char* name) {
  // Searching from the end lets the newest entry win when two lie within the tolerance. With 10.0
  // and then 10.3 stored, a search for 10.15 returns the 10.3 entry.
  for (int i = doc->fontStatCount - 1; i >= 0; --i) {
    const FontStat* stat = doc->fontStats[i];
    if (std::fabs(stat->size - size) <= kSizeTolerance && std::strcmp(stat->name, name ? name : "") == 0) return i;
  }
  return -1;
}

int fontStatHeadingLevel(TRVDoc* doc, float size, const char* name) {
  const int at = fontStatsFind(doc, size, name);
  return at >= 0 ? doc->fontStats[at]->level : 0;
}

float galleyHeadingWeight(DItem* galley) {
  char name[kLineFontNameSize];
  float size = 0;
  galleyGetMainFont(galley, name, &size);
  const int level = fontStatHeadingLevel(galley->owner->doc, size, name);
  // Level 1 weighs 1, level 4 weighs 0.25, and no level weighs 0.
  return level > 0 ? 1.0f / static_cast<float>(level) : 0.0f;
}

int isBodySize(TRVDoc* doc, float size) {
  // Both bounds are excluded: a body size of 10 accepts sizes between 8 and 15.
  return size > 0.8f * doc->bodySize && size < 1.5f * doc->bodySize ? 1 : 0;
}

int colourTableFind(TRVDoc* doc, uint32_t colour) {
  for (int i = doc->colourCount - 1; i >= 0; --i)
    if (doc->colours[i] == colour) return i;
  return -1;
}

void colourTableAdd(TRVDoc* doc, uint32_t colour) {
  if (colourTableFind(doc, colour) < 0 && doc->colourCount < kColourTableSlots - 1)
    doc->colours[doc->colourCount++] = colour;
}

int sizeTableFind(TRVDoc* doc, float size) {
  for (int i = doc->sizeCount - 1; i >= 0; --i)
    if (std::fabs(doc->sizeTable[i].size - size) <= kSizeTolerance) return i;
  return -1;
}

float lineSpacingRatio(TRVDoc* doc, float size) {
  const int at = sizeTableFind(doc, size);
  return at >= 0 ? doc->sizeTable[at].chosen : doc->defaultRatio;
}

void fontStatAdd(TRVDoc* doc, const WordRec* word, TRVPage* page, const char* name) {
  fontStatAddFound(doc, fontStatsFind(doc, word->size, name), word, page, name);
}

// The index must come from fontStatsFind for this same size and name, with -1 asking for a new
// statistic.
void fontStatAddFound(TRVDoc* doc, int at, const WordRec* word, TRVPage* page, const char* name) {
  // Counted before any early return, so words that find no room in the table still enter the total
  // that weigh divides by.
  ++doc->wordTotal;
  if (at >= 0) {
    ++doc->fontStats[at]->words;
    return;
  }
  if (doc->fontStatCount >= kFontStatCapacity) return;
  auto* stat = static_cast<FontStat*>(trvChainAllocr(doc->chain, sizeof(FontStat)));
  if (!stat) return;
  std::memset(stat, 0, sizeof *stat);
  stat->font = word->font;
  copyName(stat->name, name, sizeof stat->name);
  stat->size = word->size;
  stat->words = 1;
  stat->bold = static_cast<uint8_t>(fpFontIsBold(fpFontGetDescriptorFlags(word->font), name));
  stat->one = 1;
  stat->page = page->index;
  doc->fontStats[doc->fontStatCount++] = stat;
  fontTableAdd(doc, word->font, name);
}

void fontStatAddSample(TRVDoc* doc, float size, const char* name, float value) {
  const int at = fontStatsFind(doc, size, name);
  if (at < 0) return;
  doc->fontStats[at]->sampleSum += value;
  ++doc->fontStats[at]->sampleCount;
}

void fontStatMarkSuperscript(TRVDoc* doc, const char* name, float size) {
  const int at = fontStatsFind(doc, size, name);
  if (at >= 0) doc->fontStats[at]->superscript = 1;
}
