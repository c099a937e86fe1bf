// Building, cleaning and ordering a layout page's word list.
#include <cmath>
#include <cstdlib>

#include "analysis/items/ditem.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "analysis/stats/font_stats.h"
#include "analysis/words/word_list.h"
#include "core/base/chain.h"
#include "core/base/error_status.h"
#include "core/base/sort.h"
#include "core/geometry/quad.h"
#include "core/geometry/rect.h"
#include "core/geometry/rect_overlap.h"
#include "core/ravlin/ravlin.h"
#include "doc/content/text_node.h"
#include "doc/model/struct_tree.h"

namespace {

// Share of a word's area that must lie inside the analysis box.
constexpr float kInsideShare = 0.6f;
// Words smaller than this share of the MinFontSize limit are dropped.
constexpr float kMinSizeShare = 0.1f;

static_assert(sizeof(WordRec) <= kShellSortMaxElement, "the word list is sorted in place");

// Keeps the words `keep` accepts, closing up in order.
template <typename Keep>
void keepWords(TRVPage* page, Keep keep) {
  int32_t kept = 0;
  for (int32_t i = 0; i < page->wordCount; ++i)
    if (keep(page->words[i])) page->words[kept++] = page->words[i];
  page->wordCount = kept;
}

bool mostlyInside(const WordRec& word, const FPRect* box) {
  const float area = fpRectArea(&word.box);
  if (area == 0) return true;
  FPRect common;
  return fpRectIntersect(&common, &word.box, box) && fpRectArea(&common) > kInsideShare * area;
}

// The statistics read no word's reading angle (the analysis places the
// words again), so `statisticsOnly` leaves it.
void placeWords(TRVPage* page, int statisticsOnly) {
  const Ravlin* record = trvGetRavlin();
  const bool keepAll = record && record->textEditAnalysis;
  keepWords(page, [&](WordRec& word) {
    wordUprightQuad(page, &word, &word.quad);
    fpQuadBBox(&word.box, &word.quad);
    if (!statisticsOnly) word.angle = wordReadingAngle(page, &word);
    return keepAll || mostlyInside(word, &page->analysisBox);
  });
}

void fillWords(TRVPage* page, int statisticsOnly) {
  TRVDoc* doc = page->doc;
  const int clamp = doc->flags & kDocCropWhite ? 1 : 0;
  // Words come in runs of one font: its name is looked up once a run.
  FPFont* named = nullptr;
  const char* name = nullptr;
  for (int32_t i = 0; i < page->wordCount; ++i) {
    WordRec& word = page->words[i];
    const VisText* text = fpVisText(word.node);
    word.colour = getTextColourRGB(page->pdfPage, word.node, clamp);
    colourTableAdd(doc, word.colour);
    word.font = text->font;
    if (!statisticsOnly && (word.font != named || i == 0)) {
      named = word.font;
      name = fontNameFor(doc, named);
    }
    if (!statisticsOnly) word.fontName = name;
    word.size = std::fabs(text->textHeight);
    word.role = kWordNoRole;
  }
}

int compareWords(const void* a, const void* b) {
  return wordXYCompare(static_cast<const WordRec*>(a), static_cast<const WordRec*>(b));
}

// The role of each word's structure element (by its marked content).
void structureRoles(TRVPage* page) {
  for (int32_t i = 0; i < page->wordCount; ++i) {
    FPObj* marked = wordGetMarkedContent(&page->words[i]);
    const int32_t mcid = marked && marked->type == kObjDict ? fpTagLeafGetMCID(marked) : -1;
    FPObj* element = mcid >= 0 ? fpTagFindByMCID(page->pdfPage, mcid) : nullptr;
    const char* name = element ? fpTagGetName(element) : nullptr;
    if (name) page->words[i].role = dItemRoleByName(name);
  }
  trvClearError();
}

}  // namespace

int wordListBuild(TRVPage* page, int statisticsOnly, std::size_t textListLimit) {
  TRVDoc* doc = page->doc;
  trvDocNotePageHeld(doc, page->index);
  if (!page->wordChain) {
    trvClearError();
    if (int rc = wordListCollect(page, textListLimit)) return rc;
  }
  placeWords(page, statisticsOnly);
  fillWords(page, statisticsOnly);
  const float smallest = kMinSizeShare * static_cast<float>(trvGetLimit(kLimitMinFontSize));
  keepWords(page, [&](const WordRec& word) { return word.size >= smallest; });
  if (statisticsOnly) return 0;
  keepWords(page, [](const WordRec& word) { return word.fontName && word.text && word.text[0]; });
  if (!(doc->flags & kDocRenderText) && (doc->flags & kDocFullPageRenderZone)) keepWords(page, [](const WordRec& word) { return wordIsUpright(&word) != 0; });
  if (doc->flags & kDocRemoveOverprint)
    if (int rc = removeOverprint(page)) return rc;
  if (doc->flags & kDocXYSorting) shellSort(page->words, page->wordCount, sizeof(WordRec), compareWords);
  if (doc->flags & kDocStructureRoles) structureRoles(page);
  return 0;
}

void wordListFree(TRVPage* page) {
  std::free(page->words);
  page->words = nullptr;
  page->wordCount = page->wordCapacity = 0;
  trvChainFree(page->wordChain);
  page->wordChain = nullptr;
  page->statsCollected = 0;
}
