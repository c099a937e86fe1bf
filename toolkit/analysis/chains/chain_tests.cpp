// Whether one galley may continue another: where they stand, what they are
// set in, and what lies between them.
#include <cmath>
#include <cstring>

#include "analysis/chains/galley_chains.h"
#include "analysis/columns/column_flow.h"
#include "analysis/dividers/dividers.h"
#include "analysis/galleys/galley_info.h"
#include "analysis/items/ditem.h"
#include "analysis/items/item_roles.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "analysis/lines/lines.h"
#include "core/geometry/rect.h"
#include "core/geometry/rect_distance.h"
#include "core/geometry/rect_overlap.h"
#include "core/ravlin/ravlin.h"

namespace {

// In sizes of the second galley's first line, the unit galleyDistanceRatio gives.
constexpr int kFarApart = 30;
constexpr float kWideShare = 0.2f;
constexpr float kScorePass = 0.85f;

float centreX(const FPRect& r) { return (r.left + r.right) / 2; }
float width(const FPRect& r) { return r.right - r.left; }

// Each centre strictly inside the other's width.
bool sameColumn(const FPRect& a, const FPRect& b) {
  // For 0 to 200 and 90 to 130 the centres 100 and 110 each lie inside the other, so the two share
  // a column; 0 to 200 and 150 to 350 do not, as 100 is left of 150.
  return centreX(a) > b.left && centreX(a) < b.right && centreX(b) > a.left && centreX(b) < a.right;
}

// Refusing a galley without lines here is what lets galleysContinue use the first lines afterwards
// without a null test.
bool unchainable(const DItem* galley) {
  const LayoutLine* first = galleyFirstLine(galley);
  return !first || (first->flags & (kLineTableCell | kLineAbsorbed)) || !roleIsMergeable(galley->role);
}

FPPoint centreOf(const FPRect& r) { return {centreX(r), (r.top + r.bottom) / 2}; }

// The last test of galleysContinue: the next galley of the list, near
// enough, continues; any other needs the same main font.
int continuesByFont(DItem* a, DItem* b, int g, int* code) {
  if (galleyLineCount(a) == 1 && galleyLineCount(b) > 1 && galleyDistanceRatio(a, b) > kFarApart) return 0;
  // When the font decides, the code stays 0 as galleysContinue set it; only a near list neighbour
  // passes its overlap code on to galleysDiffer.
  if (b->galley.index != a->galley.index + 1 || galleyDistanceRatio(a, b) > kFarApart) return sameMainFont(a, b);
  *code = g;
  return 1;
}

// Steps 6 and 7 for galleys not in one column (or whose lines do not touch).
int continuesBeside(DItem* a, DItem* b, int g, int* code) {
  const FPRect ra = readingRect(a), rb = readingRect(b);
  if (g == 4 && (ra.top < rb.top || ra.left > rb.left)) return 0;
  if (g == 4 || g == 1) {
    const int p = compareGalleyPositions(a, b);
    FPRect last;
    lineLevelBox(galleyLastLine(a), &last);
    // B counts as directly below when the gap is less than the height of A's last line: with that
    // line from 112 down to 100 and A ending at 100, a B whose top is 90 leaves 10, less than 12.
    // Otherwise B is judged as a neighbour to the side, which may not start left of A or have a
    // vertical rule between the centres.
    if ((p & kPositionBelow) && ra.bottom - rb.top < last.top - last.bottom) {
      if (rb.top > ra.top) return 0;
    } else {
      if (rb.left < ra.left || p == 6) return 0;
      const FPPoint ca = centreOf(a->rect), cb = centreOf(b->rect);
      if (verticalRuleBetween(a->owner, &ca, &cb)) return 0;
    }
  }
  // A galley that starts higher than A is accepted only if it begins at or past A's right edge, as
  // the top of a next column does.
  if (rb.top > ra.top && rb.left < ra.right) return 0;
  if (!galleyIsBody(a) || !galleyIsBody(b)) return 0;
  // With A 200 wide, B's left edge may stand at most 400 from A's.
  if (g != 4 && std::fabs(rb.left - ra.left) > 2 * width(ra)) return 0;
  return continuesByFont(a, b, g, code);
}

int sameFontRank(const char* chain, const char* font) {
  return std::strcmp(chain, font) == 0 ? 10 : trvFontNameEqual(chain, font) == 0 ? 5
                                          : trvFontNameEqualNoBold(chain, font) ? 1 : 0;
}

// The mean width of the chain from its head (from the head's successor when
// the two overlap without sharing lines: a heading set over the text).
float chainMeanWidth(DItem* head) {
  DItem* from = head;
  if (head->galley.chainNext && compareGalleyPositions(head, head->galley.chainNext) == kPositionTouching &&
      galleyLinesOverlap(head, head->galley.chainNext) == 4)
    from = head->galley.chainNext;
  float sum = 0;
  int count = 0;
  // The bound ends the walk on a looping chain; the mean is then taken over the galleys visited up
  // to there.
  const int limit = head->owner->galleys->count;
  for (DItem* at = from; at && count <= limit; at = at->galley.chainNext, ++count) sum += width(readingRect(at));
  return count ? sum / static_cast<float>(count) : 0;
}

}  // namespace

// The refusals that hold for any layout come first. A pair in one column with overlap code 3 or 1
// is then settled by columnContinues alone, and every other pair, even one in a column, goes to
// continuesBeside.
int galleysContinue(DItem* a, DItem* b, int* code) {
  *code = 0;
  if (a == b || a->galley.ownerTable != b->galley.ownerTable || a->zone != b->zone) return 0;
  if (unchainable(a) || unchainable(b)) return 0;
  // Text turned against the page's reading direction is read on its own.
  if (lineAngle(galleyFirstLine(a)) != a->owner->readingAngle || lineAngle(galleyFirstLine(b)) != b->owner->readingAngle)
    return 0;
  const bool column = sameColumn(readingRect(a), readingRect(b));
  if ((b->galley.chainPrev && (b->flags & kItemNeverChained)) || (a->galley.chainNext && (a->flags & kItemNeverChained)))
    return 0;
  const int g = galleyLinesOverlap(a, b);
  if (g == 2) return 0;
  if ((g == 3 || g == 1) && column) {
    if (!columnContinues(a, b, 1)) return 0;
    *code = g;
    return 1;
  }
  return continuesBeside(a, b, g, code);
}

int galleysDiffer(DItem* a, DItem* b, int code) {
  const int limit = trvGetLimit(kLimitMaxWordsInHeading);
  // Style is compared only when both galleys have at least as many words as the limit; with a
  // shorter one the pair counts as alike.
  if (galleyWordCount(a) < limit || galleyWordCount(b) < limit) return 0;
  const LayoutLine* aLast = galleyLastLine(a);
  const LayoutLine* bFirst = galleyFirstLine(b);
  const int sameFont = std::strcmp(aLast->startFont, bFirst->startFont) == 0 ? 1 : 0;
  const FPRect ra = readingRect(a), rb = readingRect(b);
  // Widths of 200 and 250 differ by 50, more than a fifth of A's 200, so the pair is wide. Code 4
  // turns this test off.
  const bool wide =
      code != 4 && (fpRectOverlap(&ra, &rb) || std::fabs(width(ra) - width(rb)) > kWideShare * width(ra));
  int shift = 0;
  if (wide) {
    const int p = compareGalleyPositions(a, b);
    // A galley to the right that does not touch A differs at once, whatever the font and alignment
    // say.
    if ((p & kPositionRight) && !(p & kPositionTouching)) return 1;
    shift = 1;
  }
  // Different alignment and a wide pair add one each, and the same font takes one off. Different
  // alignment in the same font gives 0 and passes; if the pair is wide as well, the sum is 1 and
  // it differs.
  return (galleyAlignment(a) != galleyAlignment(b) ? 1 : 0) + shift - sameFont > 0 ? 1 : 0;
}

int galleysMayChain(DItem* a, DItem* b) {
  int code = 0;
  return galleysContinue(a, b, &code) && !galleysDiffer(a, b, code) ? 1 : 0;
}

int continuationScore(DItem* a, DItem* b) {
  // Only a galley standing purely to the right of one that already has a predecessor is scored;
  // the rest pass here.
  if (!a->galley.chainPrev || compareGalleyPositions(a, b) != kPositionRight) return 1;
  DItem* head = chainHead(a);
  char chainFont[kLineFontNameSize], font[kLineFontNameSize];
  float chainSize = 0, size = 0;
  chainMainFont(head, chainFont, &chainSize);
  galleyGetMainFont(b, font, &size);
  const float fontFactor = static_cast<float>(sameFontRank(chainFont, font)) / 10;
  const float larger = std::fmax(chainSize, size), smaller = std::fmin(chainSize, size);
  const float sizeFactor = chainSize == size ? 1 : larger == 0 ? smaller : smaller / larger;
  const float mean = chainMeanWidth(head);
  const float bWidth = width(readingRect(b));
  const float w = std::fmin(bWidth, mean);
  // The difference is taken as a percentage of the narrower width: 180 against a mean of 200 gives
  // 11.1 percent and a factor of 0.889. The cap at 100 keeps the factor from falling below 0, and
  // a zero width gives 0, which fails the score.
  const float widthFactor = w != 0 ? 1 - std::fmin(100.0f, std::fabs(bWidth - mean) * 100 / w) * 0.01f : 0;
  const LayoutLine* bFirst = galleyFirstLine(b);
  const LayoutLine* hFirst = galleyFirstLine(head);
  // A large initial opens a new text, so B is refused whatever the score unless the chain's head
  // has one too.
  if ((bFirst->flags & kLineLargeInitial) && !(hFirst->flags & kLineLargeInitial)) return 0;
  // The factors multiply, so small differences add up: sizes 9 and 10 with widths 180 and 200 give
  // 0.9 * 0.889 = 0.8, which fails even in the same font. A font rank of 5 already holds the
  // product to about 0.5.
  return sizeFactor * widthFactor * fontFactor >= kScorePass ? 1 : 0;
}

int galleysSeparatedByRule(DItem* a, DItem* b) {
  const FPPoint ca = centreOf(a->rect), cb = centreOf(b->rect);
  return verticalRuleBetween(a->owner, &ca, &cb) || horizontalRuleBetween(a->owner, &ca, &cb) ? 1 : 0;
}

int galleyDistanceRatio(DItem* a, DItem* b) {
  const FPRect ra = readingRect(a), rb = readingRect(b);
  const float gap = fpRectGap(&ra, &rb);
  const LayoutLine* first = galleyFirstLine(b);
  // A gap of 25 at size 10 is 2.5 and rounds to 3. Without a first line, or with size 0, the plain
  // gap is returned.
  const float size = first ? first->startSize : 0;
  return static_cast<int>(std::lround(size != 0 ? gap / size : gap));
}
