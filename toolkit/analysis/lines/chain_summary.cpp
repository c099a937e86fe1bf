// The current line chain summed up as it grows: the lines before the
// current one are added once, the current one (still growing) on each ask.
#include <cfloat>
#include <cmath>

#include "analysis/layout/layout_page.h"
#include "analysis/lines/lines.h"
#include "core/base/work_counter.h"
#include "core/geometry/rect.h"

namespace {

constexpr float kHangingIndent = 5;

void fold(ChainSummary* s, const LayoutLine* line) {
  FPRect box, level;
  lineBox(line, &box);
  lineLevelBox(line, &level);
  if (s->lines == 0) {
    s->box = box;
    s->level = level;
  } else {
    fpRectUnion(&s->box, &s->box, &box);
    fpRectUnion(&s->level, &s->level, &level);
  }
  if (line != s->head) s->laterLeft = std::fmin(s->laterLeft, level.left);
  ++s->lines;
  s->folded = line;
}

}  // namespace

ChainShape currentChainShape(TRVPage* page) {
  const LayoutLine* head = page->lineHead.next;
  ChainSummary& s = page->chainSummary;
  if (s.head != head) s = {head, nullptr, 0, {}, {}, FLT_MAX};
  for (const LayoutLine* next = s.folded ? s.folded->next : head; next && next != page->currentLine; next = next->next) {
    trvWorkAdd(1);
    fold(&s, next);
  }
  ChainSummary all = s;
  if (head && page->currentLine != &page->lineHead && page->currentLine != s.folded) fold(&all, page->currentLine);
  FPRect first;
  if (head) lineLevelBox(head, &first);
  const bool hanging = head && head->next && !lineIsVertical(head) && all.laterLeft >= first.left + kHangingIndent;
  return {all.box, all.level, all.lines, hanging};
}
