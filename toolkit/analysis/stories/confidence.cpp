// How much of the page the stories account for, and the check for a page
// whose line spacing made every line a paragraph.
#include <cmath>

#include "analysis/captions/captions.h"
#include "analysis/chains/galley_chains.h"
#include "analysis/galleys/galley_info.h"
#include "analysis/items/ditem.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "analysis/lines/lines.h"
#include "analysis/stats/font_stats.h"
#include "analysis/stories/stories.h"
#include "analysis/words/word_rec.h"
#include "core/base/error_status.h"
#include "core/ravlin/ravlin.h"

namespace {

// Scores from 0 to 100 how well the stories account for a page, and separately looks for pages
// broken into single-line paragraphs. analysisConfidence takes the lower of the text and picture
// scores and sets an error when it falls below the configured limit. spacingRatioCheck looks for a
// long run of spaced single lines and the size table entry they belong to; spacingChecked lets it
// settle a page once.
constexpr int kStrayWords = 10;
constexpr float kNarrow = 200;
constexpr int kLongGalley = 14;
constexpr int kSpacedRun = 6;
constexpr float kFullConfidence = 100;

bool bodySizedChain(DItem* head) {
  TRVDoc* doc = head->owner->doc;
  // The walk is bounded by the page's galley count, so a chain that loops back on itself still
  // ends.
  const int limit = head->owner->galleys->count;
  int steps = 0;
  for (DItem* g = head; g && steps <= limit; g = g->galley.chainNext, ++steps)
    for (int p = 0; p < g->galley.paraCount; ++p)
      for (const LayoutLine* line = g->galley.paras[p]; line; line = line->next)
        if (!isBodySize(doc, line->startSize)) return false;
  return true;
}

// A chain head no story holds: running text of more than ten words, narrow
// and set in the body size throughout, lying outside every story.
bool stray(DItem* head) {
  const FPRect box = readingRect(head);
  return !storyContaining(head) && galleyIsBody(head) && galleyChainWordCount(head) > kStrayWords &&
         box.right - box.left <= kNarrow && bodySizedChain(head) && !galleyOverlapsStory(head);
}

float textConfidence(TRVPage* page) {
  const GalleyInfo* info = page->galleys;
  float inStories = 0, strays = 0;
  for (int i = 0; i < info->sortedCount; ++i) {
    DItem* head = info->sorted[i];
    if (storyContaining(head)) inStories += static_cast<float>(galleyChainWordCount(head));
    else if (stray(head)) strays += static_cast<float>(galleyChainWordCount(head));
  }
  // Without words in stories there is nothing to compare with, and the division below would be by
  // zero.
  if (inStories <= 0) return kFullConfidence;
  // Stray words are set against story words: 400 in stories and 100 stray give 75, and as many
  // strays as story words give 0.
  return std::fmin(kFullConfidence, std::fmax(0.0f, kFullConfidence - kFullConfidence / inStories * strays));
}

float pictureConfidence(TRVPage* page) {
  int captioned = 0, outside = 0;
  for (DItem* picture = page->pictures; picture; picture = picture->next) {
    if (!picture->picture.captions || captionNamesEps(picture)) continue;
    ++captioned;
    if (!pictureInStory(picture) && !pictureNearStory(picture)) ++outside;
  }
  // Only the captioned pictures counted above matter: with four of them and one outside every
  // story the score is 75.
  return captioned == 0 ? kFullConfidence
                        : kFullConfidence - kFullConfidence / static_cast<float>(captioned) * static_cast<float>(outside);
}

// A single-line paragraph that starts with a spacing break (not a list item).
bool spacedLine(const LayoutLine* first) {
  return !first->next && (first->flags & kLineSpacingBreak) && !(first->flags & kLineListItem);
}

}  // namespace

int analysisConfidence(TRVPage* page) {
  const float confidence = std::fmin(textConfidence(page), pictureConfidence(page));
  page->confidence = confidence;
  const int minimum = trvGetLimit(kLimitMinAnalAccuracy);
  if (confidence >= static_cast<float>(minimum)) return 0;
  // The document gets the whole number, cut and not rounded, so 74.6 is stored as 74, while the
  // page keeps the exact value.
  page->doc->confidence = static_cast<float>(static_cast<int>(confidence));
  return trvSetError(kErrPoorAccuracy, "Low analysis confidence: %.2f", static_cast<double>(confidence));
}

void spacingRatioCheck(TRVPage* page) {
  if (page->spacingChecked) return;
  TRVDoc* doc = page->doc;
  const GalleyInfo* info = page->galleys;
  // Declared outside the loops, so a run continues from one long galley into the next; the seventh
  // spaced line in a row is the first to pass the test.
  int run = 0;
  for (int i = 0; i < info->count; ++i) {
    DItem* g = info->items[i];
    if (galleyLineCount(g) <= kLongGalley) continue;
    for (int p = 0; p < g->galley.paraCount; ++p) {
      const LayoutLine* first = g->galley.paras[p];
      run = spacedLine(first) ? run + 1 : 0;
      if (run <= kSpacedRun) continue;
      int entry = sizeTableFind(doc, first->words[0]->size);
      // The line's last word is tried when the first word's size has no entry; if both fail, the
      // run starts again from zero.
      if (entry < 0) entry = sizeTableFind(doc, first->words[first->wordCount - 1]->size);
      if (entry < 0) {
        run = 0;
        continue;
      }
      SizeTableEntry& size = doc->sizeTable[entry];
      page->spacingChecked = 1;
      if (size.chosen > 4 && size.chosen < 4 * first->words[0]->size) {
        size.chosen *= 2;
        page->repeatFlag = 1;
      }
      return;
    }
  }
}
