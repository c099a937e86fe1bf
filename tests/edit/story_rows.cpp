/*
 * Builds stories for layout tests in two steps: a page's text is exploded into single nodes, then
 * the rows a test has grouped them into become linked lines.
 */
#include "story_rows.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "doc/page/page.h"
#include "doc/page/page_display.h"
#include "edit/layout/lines.h"
#include "edit/text/page_explode.h"

namespace folvo::test {

// Sorts the caller's rows in place by each node's first glyph, so every node needs at least one.
// An empty `rows` also gives null.
TLine* storyOfRows(FPPage* page, std::vector<std::vector<VisObj*>>& rows) {
  TLine* first = nullptr;
  TLine* last = nullptr;
  for (std::vector<VisObj*>& nodes : rows) {
    std::sort(nodes.begin(), nodes.end(), [](VisObj* a, VisObj* b) {
      return fpVisText(a)->glyphs->entries[0].x0 < fpVisText(b)->glyphs->entries[0].x0;
    });
    TLine* line = fpTLLineFromNodes(page, nodes.data(), static_cast<int32_t>(nodes.size()), nullptr);
    if (!line) return nullptr;
    fpTLLinkLines(last, line);
    if (!first) first = line;
    last = line;
  }
  return first;
}

// The assertions return early from a void function, so the page comes back through a pointer set
// last.
void explodeFirstPage(FPDoc* doc, FPPage** page) {
  *page = nullptr;
  FPPage* first = fpDocGetPage(doc, 0);
  ASSERT_NE(first, nullptr);
  int error = 0;
  fpPageGetVisList(first, &error);
  ASSERT_EQ(error, 0);
  TLPageExplosion* explosion = fpTLExplodePage(first);
  ASSERT_NE(explosion, nullptr);
  fpTLExplosionFree(explosion);
  *page = first;
}

}  // namespace folvo::test
