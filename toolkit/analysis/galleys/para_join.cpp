// Whether a paragraph just closed continues the last galley of the page.
#include <cmath>

#include "analysis/captions/captions.h"
#include "analysis/galleys/galley_info.h"
#include "analysis/items/ditem.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "analysis/lines/lines.h"
#include "analysis/stats/font_stats.h"
#include "analysis/words/reading_angle.h"

namespace {

// Both gap limits are multiples of the height of the galley's last line: at 10 units high they
// allow 70, or 30 with article sorting.
constexpr float kGapLines = 7;
constexpr float kArticleGapLines = 3;
// The size tolerances serve twice, as the largest ratio of the two font sizes and as the scale on
// which their difference lowers the score.
constexpr float kSizeTolerance = 3.5f;
constexpr float kArticleSizeTolerance = 1.9f;
constexpr float kJoinScore = 0.5f;

// The rectangle a quarter turn round, for vertical text.
FPRect turned(const FPRect& r, uint32_t flags, float pageRight) {
  if (flags & kLineDownwards) return {pageRight - r.left, r.bottom, pageRight - r.right, r.top};
  return {r.right, r.bottom, r.left, r.top};
}

// For vertical text a line's thickness runs across the page, so the width of its box is taken.
float lastLineHeight(const DItem* galley, uint32_t flags) {
  FPRect box;
  lineLevelBox(galleyLastLine(galley), &box);
  return flags & kLineVertical ? box.right - box.left : box.top - box.bottom;
}

// The rectangle as the tests see it: turned a quarter round for vertical
// text, turned level for text at an angle.
FPRect asTested(const FPRect& r, uint32_t vertical, float angle, float pageRight) {
  if (vertical) return turned(r, vertical, pageRight);
  FPRect level;
  levelRect(&r, angle, &level);
  return level;
}

bool oneLine(const DItem* galley) { return galley->galley.paraCount == 1 && !galley->galley.paras[0]->next; }

// The placing tests that let a paragraph with a good score join.
bool placedToJoin(TRVPage* page, const DItem* galley, const FPRect& g, const FPRect& p, const LayoutLine* paraLine) {
  // Reached only with a sufficient score; the tests are alternatives, and the first that holds
  // lets the paragraph join.
  TRVDoc* doc = page->doc;
  const float margin = 0.05f * (g.right - g.left);
  const float gCentre = (g.left + g.right) / 2, pCentre = (p.left + p.right) / 2;
  // The paragraph lies within the galley's width give or take 5 percent, 15 units for a width of
  // 300, or is centred on it.
  if ((p.left >= g.left - margin && p.right <= g.right + margin) || std::fabs(gCentre - pCentre) < 8) return true;
  const LayoutLine* lastFirst = galley->galley.paras[galley->galley.paraCount - 1];
  const float s2 = lineAvgFontSize(lastFirst);
  // A galley of a single heading line may be continued by a wider paragraph that starts at the
  // same left edge.
  if (!(doc->flags & kDocArticleSorting) && std::fabs(p.left - g.left) < 3 && p.right > g.right &&
      galley->galley.paraCount == 1 && fontStatHeadingLevel(doc, s2, lastFirst->startFont) > 0 && oneLine(galley))
    return true;
  char galleyFont[kLineFontNameSize], paraFont[kLineFontNameSize];
  float galleySize = 0, paraSize = 0;
  galleyGetMainFont(const_cast<DItem*>(galley), galleyFont, &galleySize);
  lineGetMainFont(paraLine, paraFont, &paraSize);
  // A paragraph reaching out to the left joins only in the galley's own main font and size.
  if (p.left < g.left && p.right < g.right + 2 * margin && galleySize == paraSize &&
      trvFontNameEqual(galleyFont, paraFont) == 0)
    return true;
  // Otherwise the two must overlap by more than three font sizes, 36 units at size 12. A paraSize
  // of 0, when no known font was found, accepts any real overlap.
  return std::fmin(p.right, g.right) - std::fmax(p.left, g.left) > 3 * paraSize;
}

}  // namespace

// Only the newest galley of the page is a candidate. Plain exclusions come first, then a score
// made of gap, size and width, then the placing tests.
int paraJoinsGalley(TRVPage* page, GalleyInfo* info, DItem* para) {
  const uint32_t flags = page->doc->flags;
  const bool article = flags & kDocArticleSorting;
  if (info->count == 0 || (flags & kDocTabTable)) return 0;
  DItem* galley = info->items[info->count - 1];
  const LayoutLine* galleyLine = galley->galley.paras[0];
  const LayoutLine* paraLine = para->para.first;
  // Refusing at the capacity of 99 leaves the last of the 100 slots unused.
  if (galley->galley.paraCount >= kGalleyParaCapacity || galley->galley.ownerTable != page->currentTable ||
      (flags & kDocLayout) || ((paraLine->flags | galleyLine->flags) & kLineSplitOff) || galley->zone != para->zone ||
      (paraLine->flags & kLineVertical) != (galleyLine->flags & kLineVertical) ||
      angleBetween(lineAngle(paraLine), lineAngle(galleyLine)) > 0.1f)
    return 0;
  const uint32_t vertical = paraLine->flags & kLineVertical;
  const float angle = lineAngle(paraLine);
  // Both rectangles are turned by the paragraph's own direction and angle, so below, gap and width
  // mean the same for either whichever way the text runs.
  const FPRect g = asTested(galley->rect, vertical, angle, page->analysisBox.right);
  const FPRect p = asTested(para->rect, vertical, angle, page->analysisBox.right);
  // A paragraph that ends higher than the galley does not carry it on downwards.
  if (p.bottom > g.bottom) return 0;
  float gapFactor = 1;
  // A paragraph that starts at or above the galley's bottom has no gap, and its factor stays 1.
  if (p.top < g.bottom) {
    const float gap = g.bottom - p.top;
    const float limit = (article ? kArticleGapLines : kGapLines) * lastLineHeight(galley, vertical);
    if (gap > limit) return 0;
    // No other factor exceeds 1, so half the limit is already too far: with a limit of 70, a gap
    // of 35 gives 0.5, which is not above kJoinScore.
    gapFactor = limit == 0 ? 0 : std::fmax(0.0f, 1 - gap / limit);
  }
  if (p.left > g.right || p.right < g.left) return 0;
  const float tolerance = article ? kArticleSizeTolerance : kSizeTolerance;
  const float s1 = lineAvgFontSize(paraLine);
  const float s2 = lineAvgFontSize(galley->galley.paras[galley->galley.paraCount - 1]);
  if (s1 * tolerance < s2 || s2 * tolerance < s1) return 0;
  // Sizes 10 and 12 give 1 / (1 + 2 / 3.5), about 0.64. A difference as large as the tolerance
  // gives 0.5 and fails by itself.
  const float sizeFactor = 1 / (1 + std::fabs(s2 - s1) / tolerance);
  float widthFactor = 1;
  const float gw = g.right - g.left, pw = p.right - p.left;
  const bool alignedInside = std::fabs(p.left - g.left) < 1 && p.right < g.right;
  // The caption score counts only where the widths would be weighed.
  const bool weighed = gapFactor != 1 && !alignedInside;
  const float caption = weighed && !article && (flags & kDocCaptions) ? galleyCaptionScore(page, galley) : 0;
  // Widths lower the score only below a likely caption or with article sorting. Widths of 300 and
  // 150 then give 0.5, too little to join.
  if (weighed && (caption > 0.5f || article)) {
    const float larger = std::fmax(gw, pw);
    widthFactor = larger == 0 ? 1 : std::fmin(gw, pw) / larger;
  }
  if (widthFactor * sizeFactor * gapFactor <= kJoinScore) return 0;
  return placedToJoin(page, galley, g, p, paraLine) ? 1 : 0;
}
