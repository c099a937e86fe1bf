// Where two galleys stand to each other, and how sentences end and start.
#include <cmath>

#include "analysis/galleys/galley_info.h"
#include "analysis/items/ditem.h"
#include "analysis/layout/layout_page.h"
#include "analysis/lines/lines.h"
#include "core/geometry/rect_overlap.h"
#include "core/text/char_class.h"

namespace {

// Beside: overlapping by more than 60 percent of the smaller height gives
// `level`, else `higher` when B's top is above A's, `lower` when its bottom is below.
int sideCode(const FPRect& a, const FPRect& b, int level) {
  // Page coordinates grow upwards, so the larger top is the higher box. With a at 100 to 0 and b
  // at 110 to 60, b shares 40 of its 50 units, 80 percent, and counts as level although its top is
  // higher.
  float percent = 0;
  if (fpRectVertOverlap(&a, &b, &percent) && percent > 60) return level;
  if (b.top > a.top) return level + 1;
  return b.bottom < a.bottom ? level + 2 : 0;
}

}  // namespace

// The result says where b stands as seen from a. kPositionTouching is given before the bands are
// looked at.
int compareGalleyPositions(DItem* a, DItem* b) {
  const FPRect r = readingRect(a);
  const FPRect s = readingRect(b);
  if (fpRectOverlap(&r, &s)) return kPositionTouching;
  // Both band tests are strict, so boxes that only meet at an edge share nothing.
  const bool sharesBand = s.bottom < r.top && s.top > r.bottom;   // a horizontal band
  const bool sharesColumn = s.left < r.right && s.right > r.left;  // a vertical band
  // With no band in common b lies diagonally, and a vertical and a horizontal code are combined.
  if (!sharesBand && !sharesColumn) {
    const int vertical = s.bottom > r.top ? kPositionAbove : kPositionBelow;
    return vertical | (s.right <= r.left ? kPositionLeft : kPositionRight);
  }
  // When no column is shared one of these two side tests must succeed, so the above and below
  // tests after them are reached only by galleys that share a column.
  if (s.left >= r.right) return sideCode(r, s, kPositionRight);
  if (s.right <= r.left) return sideCode(r, s, kPositionLeft);
  if (s.bottom > r.top) return kPositionAbove;
  return s.top < r.bottom ? kPositionBelow : 0;
}

// Gives 1 when the rectangles are apart, 4 when they overlap but no two lines do, and 2 or 3 for
// colliding lines, where 3 is the harmless kind.
int galleyLinesOverlap(DItem* a, DItem* b) {
  if (!fpRectOverlap(&a->rect, &b->rect)) return 1;
  const LayoutLine* firstOfB = b->galley.paras[0];
  const LayoutLine* lastOfA = galleyLastLine(a);
  for (int p = 0; p < a->galley.paraCount; ++p)
    for (const LayoutLine* x = a->galley.paras[p]; x; x = x->next) {
      const FPRect bx = lineReadingBox(x);
      for (int q = 0; q < b->galley.paraCount; ++q)
        for (const LayoutLine* y = b->galley.paras[q]; y; y = y->next) {
          const FPRect by = lineReadingBox(y);
          if (!fpRectOverlap(&bx, &by)) continue;
          // The first colliding pair decides for both galleys. It gives 3 when a's last line meets
          // b's first, or when the dip is under one unit: a bottom of 700 against a top of 700.6
          // gives 3, against a top of 702 it gives 2.
          return (x == lastOfA && y == firstOfB) || bx.bottom > by.top - 1 ? 3 : 2;
        }
    }
  return 4;
}

int shareColumn(DItem* a, DItem* b) {
  const int code = galleyLinesOverlap(a, b);
  if (code == 3) return 1;
  if (code == 4) return 0;
  // Codes 1 and 2 are settled by the centres, each of which must lie within the other's width.
  // Spans of 0 to 300 and 0 to 100 fail, since 150 is outside the second.
  const FPRect ra = readingRect(a), rb = readingRect(b);
  const float ca = (ra.left + ra.right) / 2, cb = (rb.left + rb.right) / 2;
  return ca > rb.left && ca < rb.right && cb > ra.left && cb < ra.right ? 1 : 0;
}

int lineEndsSentence(const char16_t* text) {
  // Stays -1 for null, empty or blank text, which then ends no sentence.
  int last = -1;
  for (int i = 0; text && text[i]; ++i)
    if (!isSpaceChar(text[i]) && text[i] != 0xFFFB) last = i;
  if (last < 0) return 0;
  const char16_t c = text[last];
  if (isLetterChar(c) || isDigitChar(c)) return 0;
  // After these marks the text is taken to go on. "Wait, " gives 0, while "Wait. " passes the list
  // and gives 1.
  for (const char* continuing = "#$&(*+,-:<[{~@"; *continuing; ++continuing)
    if (c == *continuing) return 0;
  // 0xAD is the soft hyphen, so the word itself continues on the next line.
  return c == 0xAD ? 0 : 1;
}

int startsCapital(const char16_t* text) {
  for (int i = 0; text && text[i]; ++i) {
    const char16_t c = text[i];
    if (isSpaceChar(c) || c == 0xFFFB) continue;
    // The first character that is neither a space nor 0xFFFB decides alone. A leading digit or a
    // small letter gives 0 whatever follows.
    return (c >= u'A' && c <= u'Z') || c == u'"' || (c >= 141 && c <= 144) ? 1 : 0;
  }
  return 0;
}
