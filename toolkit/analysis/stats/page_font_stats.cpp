// Counting a page's words into the document's font statistics and the
// size table of line spacings; the font usage of "ClassMarkup".
#include <cmath>
#include <cstdlib>

#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "analysis/stats/font_base_names.h"
#include "analysis/stats/font_stats.h"
#include "analysis/words/word_list.h"
#include "core/base/buffer.h"
#include "core/base/progress.h"
#include "core/ravlin/ravlin.h"
#include "doc/content/text_node.h"

namespace {

// Fragments smaller than this are not counted as words of their own.
constexpr float kMinFragmentSize = 2.5f;
// Lines closer than this are not a line spacing.
constexpr float kMinLineStep = 5;

// The base name a font's words are counted under, null when the input map
// ignores the font.
const char* countedName(FontBaseNames* names, FPFont* font) {
  return names->ignored(font) ? nullptr : names->name(font);
}

// The stat of the last font and size counted: a page's words keep one font
// and size for long stretches, and the search compares names down the
// whole table. The name follows from the font; the answer holds while no
// stat is added (a new one may match the size better).
class StatMemo {
 public:
  void add(TRVDoc* doc, const WordRec& word, TRVPage* page, const char* name) {
    if (word.font != font_ || word.size != size_ || doc->fontStatCount != count_) {
      font_ = word.font;
      size_ = word.size;
      count_ = doc->fontStatCount;
      at_ = fontStatsFind(doc, word.size, name);
    }
    fontStatAddFound(doc, at_, &word, page, name);
  }

 private:
  FPFont* font_ = nullptr;
  float size_ = 0;
  int32_t count_ = -1;
  int at_ = -1;
};

void recordRatio(TRVDoc* doc, float size, float ratio) {
  int at = sizeTableFind(doc, size);
  if (at < 0) {
    if (doc->sizeCount >= kSizeTableCapacity) return;
    at = doc->sizeCount++;
    doc->sizeTable[at] = {};
    doc->sizeTable[at].size = size;
  }
  SizeTableEntry& entry = doc->sizeTable[at];
  for (int r = 0; r < entry.ratioCount; ++r)
    if (entry.ratios[r] == ratio) {
      ++entry.counts[r];
      return;
    }
  if (entry.ratioCount >= kSizeRatioCapacity) return;
  entry.ratios[entry.ratioCount] = ratio;
  entry.counts[entry.ratioCount++] = 1;
}

// The word's further fragments, each counted as a word of its font and size.
void addFragments(TRVPage* page, const WordRec& word, int clamp, FontBaseNames* names, StatMemo* stats) {
  VisObj* node = word.node;
  for (int f = 1; f <= word.fragments && (node = wordNextFragment(node)); ++f) {
    const VisText* text = fpVisText(node);
    if (std::fabs(text->textHeight) < kMinFragmentSize || !text->font) continue;
    const char* name = countedName(names, text->font);
    if (!name) continue;
    colourTableAdd(page->doc, getTextColourRGB(page->pdfPage, node, clamp));
    WordRec fragment = word;
    fragment.font = text->font;
    fragment.size = std::fabs(text->textHeight);
    stats->add(page->doc, fragment, page, name);
  }
}

}  // namespace

int pageFontStats(TRVPage* page) {
  TRVDoc* doc = page->doc;
  ProgBar* progress = trvGetProgress();
  const int clamp = doc->flags & kDocCropWhite ? 1 : 0;
  const WordRec* previous = nullptr;
  FontBaseNames names;
  StatMemo stats;
  for (int32_t i = 0; i < page->wordCount; ++i) {
    if (trvProgressCheckCancel(progress)) return 0;
    const WordRec& word = page->words[i];
    const char* name = word.font ? countedName(&names, word.font) : nullptr;
    if (name) {
      stats.add(doc, word, page, name);
      addFragments(page, word, clamp, &names, &stats);
    }
    if (previous) {
      const float step = previous->quad.p[0].y - word.quad.p[0].y;
      if (step > kMinLineStep && std::fabs(previous->size - word.size) <= 0.1f && word.size > 0)
        recordRatio(doc, word.size, std::floor(step / word.size * 10 + 0.5f) / 10);
    }
    previous = &word;
  }
  page->statsCollected = 1;
  return 1;
}

int fontStyleTableFind(TRVDoc* doc, int stat, uint32_t colour, uint32_t style) {
  const auto* fonts = doc->markupFonts->data ? reinterpret_cast<const MarkupFont*>(doc->markupFonts->data) : nullptr;
  for (int i = 0; i < doc->markupFontCount; ++i)
    if (fonts[i].stat == stat && fonts[i].colour == colour && fonts[i].style == style) return i;
  return -1;
}

int fontUsageCollect(TRVPage* page, float share) {
  TRVDoc* doc = page->doc;
  const float smallest = 0.1f * static_cast<float>(trvGetLimit(kLimitMinFontSize));
  const int clamp = doc->flags & kDocCropWhite ? 1 : 0;
  const float step = page->wordCount ? share / static_cast<float>(page->wordCount) : 0;
  for (int32_t i = 0; i < page->wordCount; ++i) {
    const WordRec& word = page->words[i];
    VisObj* node = word.node;
    for (int f = 0; word.size >= smallest && node && f <= word.fragments; ++f, node = wordNextFragment(node)) {
      const VisText* text = fpVisText(node);
      const char* name = fontNameFor(doc, text->font);
      const int stat = name ? fontStatsFind(doc, std::fabs(text->textHeight), name) : -1;
      if (stat < 0) continue;
      const MarkupFont entry = {stat, getTextColourRGB(page->pdfPage, node, clamp), runAttributeBits(text->font, name)};
      if (fontStyleTableFind(doc, entry.stat, entry.colour, entry.style) >= 0) continue;
      if (int rc = trvBufferAdd(doc->markupFonts, &entry, sizeof entry)) return rc;
      ++doc->markupFontCount;
    }
    trvProgressAdvance(trvGetProgress(), step);
  }
  return 0;
}
