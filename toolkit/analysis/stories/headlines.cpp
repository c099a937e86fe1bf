// The headlines of body galleys: the galleys above a body galley, set
// larger (or as headings) and reaching over it, nearest first.
#include <algorithm>
#include <cmath>
#include <vector>

#include "analysis/captions/captions.h"
#include "analysis/chains/galley_chains.h"
#include "analysis/galleys/galley_info.h"
#include "analysis/items/ditem.h"
#include "analysis/items/item_roles.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "analysis/lines/lines.h"
#include "analysis/stats/font_stats.h"
#include "analysis/stories/stories.h"
#include "core/ravlin/ravlin.h"

namespace {

// Finds the headlines of each body galley. findHeadlines clears the old list, lets
// mayHaveHeadlines rule out unsuitable galleys, gathers candidates with nearestAbove and accepts
// them upwards until fails rejects one. The accepted ones are stored farthest first, so the last
// slot and headlineIndex name the nearest, an order the chaining of shared headlines relies on.
// Each also gets a headline flag on its first line.
constexpr int kShortChain = 25;
constexpr float kStrongCaption = 5;
constexpr float kLargerShare = 1.05f;
constexpr uint32_t kNotBody = kLineCaption | kLineVertical;
constexpr uint32_t kNoHeadline = kLineCaption | kLineAbsorbed | kLineVertical;

float captionScore(DItem* galley) {
  float score = 0;
  captionScoreOf(galley->owner, galley, &score);
  return score;
}

bool isCaptionOfPicture(DItem* galley) {
  float score = 0;
  return captionScoreOf(galley->owner, galley, &score) != 0;
}

bool sameLeft(const FPRect& a, const FPRect& b) { return std::fabs(a.left - b.left) < 0.0001f; }

// A candidate for G's headlines (step 4 of the search).
bool candidate(DItem* c, DItem* g) {
  if (c == g || c->zone != g->zone || galleysMayChain(c, g)) return false;
  if (roleIsCaption(c->role) || roleIsByline(c->role)) return false;
  const LayoutLine* first = galleyFirstLine(c);
  if (!first || (first->flags & kNoHeadline)) return false;
  if (isCaptionOfPicture(c)) {
    const float score = captionScore(c);
    if (score > kStrongCaption) return false;
    char font[kLineFontNameSize];
    float size = 0;
    galleyGetMainFont(c, font, &size);
    const int level = fontStatHeadingLevel(c->owner->doc, size, font);
    // The higher the heading level, the more caption evidence is needed to refuse it. Level 4
    // gives 2.5, so a score of 3 refuses it; level 1 gives 10, which no score that passed the test
    // above can reach.
    if (level > 0 && 10.0f / static_cast<float>(level) <= score) return false;
  }
  if (galleysDiffer(c, g, galleyLinesOverlap(c, g))) return false;
  const FPRect rc = readingRect(c), rg = readingRect(g);
  // Coordinates grow upwards: C must start higher than G and overlap it horizontally; edges that
  // only touch do not count.
  return rc.top > rg.top && rc.left < rg.right && rc.right > rg.left;
}

// The ten candidates whose bottoms lie nearest above G's top.
std::vector<DItem*> nearestAbove(DItem* g) {
  const GalleyInfo* info = g->owner->galleys;
  const float top = readingRect(g).top;
  std::vector<DItem*> kept;
  for (int i = 0; i < info->count; ++i) {
    DItem* c = info->items[i];
    if (!candidate(c, g)) continue;
    kept.push_back(c);
    // One entry too many is dropped at once, the farthest. findHeadlines writes its slots without
    // a count check of its own, so this limit is what bounds them.
    if (static_cast<int>(kept.size()) > kGalleyHeadlineSlots) {
      const auto farthest = std::max_element(kept.begin(), kept.end(), [&](const DItem* a, const DItem* b) {
        return std::fabs(readingRect(a).bottom - top) < std::fabs(readingRect(b).bottom - top);
      });
      kept.erase(farthest);
    }
  }
  // The lowest first line comes first, so the candidates run upwards from G.
  std::stable_sort(kept.begin(), kept.end(), [](const DItem* a, const DItem* b) {
    return lineReadingBox(galleyFirstLine(a)).bottom < lineReadingBox(galleyFirstLine(b)).bottom;
  });
  return kept;
}

bool fails(DItem* c, DItem* g, float limit, float previous) {
  TRVDoc* doc = g->owner->doc;
  char font[kLineFontNameSize];
  float s = 0;
  galleyGetMainFont(c, font, &s);
  const bool aligned = sameLeft(readingRect(c), readingRect(g));
  if (fontStatHeadingLevel(doc, s, font) == 0 && !galleyIsHeading(c) && !aligned) return true;
  // Sizes must reach 1.05 times the body and must not shrink on the way up. Over body 10, a 14
  // followed by a 12 fails, unless the 12 shares G's left edge and has at most two lines.
  if ((s < previous || s < limit) && (!aligned || galleyLineCount(c) > 2)) return true;
  return (galleyFirstLine(c)->flags & kLineHeading) && galleyWordCount(c) > trvGetLimit(kLimitMaxWordsInHeading);
}

// Needs a galley with a first line, which findHeadlines checks before calling.
bool mayHaveHeadlines(DItem* g) {
  if (!galleyIsBody(g)) return false;
  if (isCaptionOfPicture(g) && (roleIsCaption(g->role) || captionScore(g) > kStrongCaption)) return false;
  const LayoutLine* first = galleyFirstLine(g);
  if (first->flags & kLineTableCell) return false;
  if (galleyChainWordCount(g) < kShortChain) {
    const GalleyInfo* info = g->owner->galleys;
    const int next = g->galley.index + 1;
    // A chain of fewer than 25 words is accepted only when it could continue into the next galley
    // of the page.
    if (next >= info->count || !galleysMayChain(g, info->items[next])) return false;
  }
  return !(first->flags & kNotBody);
}

}  // namespace

void findHeadlines(DItem* g) {
  g->galley.headlineCount = 0;
  // Set before any return, because -1 is what tells later code that there is no current headline.
  g->galley.headlineIndex = -1;
  if (!galleyFirstLine(g) || !mayHaveHeadlines(g)) return;
  char font[kLineFontNameSize];
  float size = 0;
  chainMainFont(g, font, &size);
  const float limit = kLargerShare * size;
  float previous = 0;
  std::vector<DItem*> accepted;
  for (DItem* c : nearestAbove(g)) {
    // A rejected candidate ends the search and is not skipped, so nothing above it can become a
    // headline.
    if (fails(c, g, limit, previous)) break;
    accepted.push_back(c);
    galleyGetMainFont(c, font, &previous);
  }
  const int count = static_cast<int>(accepted.size());
  for (int i = 0; i < count; ++i) {
    // Reverses the order: if A is nearest and B above it, the slots hold B, A and the index is 1.
    DItem* headline = accepted[static_cast<std::size_t>(count - 1 - i)];
    g->galley.headlines[i] = headline;
    galleyFirstLine(headline)->flags |= kLineHeadline;
  }
  g->galley.headlineCount = count;
  g->galley.headlineIndex = count - 1;
}

void findAllHeadlines(TRVPage* page) {
  const GalleyInfo* info = page->galleys;
  for (int i = 0; i < info->count; ++i) findHeadlines(info->items[i]);
}
