// A story's characters in the display list. A character keeps the place it
// has: the fills, images and clips drawn before and after it stay so, and
// untouched text is written as it was. Only a character in no list (typed,
// or put back by an undo) gets one, beside its neighbour in the story.
#include "doc/content/vis_list.h"
#include "doc/page/page_record.h"
#include "edit/layout/layout_undo.h"
#include "edit/layout/line_nodes_internal.h"
#include "edit/layout/lines.h"
#include "edit/layout/story_reflow.h"
#include "edit/undo/text_layout_undo.h"

namespace {

// Links the node into the page's list after `place` (before `next` when
// `place` is null), recorded for undo, with its neighbour's clip parent.
void linkBeside(FPPage* page, VisObj* node, VisObj* place, VisObj* next) {
  if (place) {
    fpPageInsertVisAfter(page, place, node);
  } else {
    fpPageInsertVisAfter(page, next->prev, node);
  }
  node->clipParent = (place ? place : next)->clipParent;
  if (FPSelect* select = page->doc->select) fpTLUndoSave(select, node, nullptr, 0, kUndoNodeMove, page->index);
}

// The nearest character of the galley before index `i` of the line that
// stands in the line's page list, or null.
VisObj* linkedBefore(TLine* line, int32_t i) {
  for (TLine* l = line; l && l->galley == line->galley && l->page == line->page; l = l->prev) {
    for (int32_t k = (l == line ? i : l->count) - 1; k >= 0; --k)
      if (tlTextLinked(l->nodes[k])) return l->nodes[k];
  }
  return nullptr;
}

VisObj* linkedAfter(TLine* line, int32_t i) {
  for (TLine* l = line; l && l->galley == line->galley && l->page == line->page; l = l->next) {
    for (int32_t k = l == line ? i + 1 : 0; k < l->count; ++k)
      if (tlTextLinked(l->nodes[k])) return l->nodes[k];
  }
  return nullptr;
}

// The anchor of the line's galley when it stands in the page's list.
VisObj* anchorOf(TLine* line) {
  TextGalley* galley = line->galley;
  if (!galley) return nullptr;
  if (galley->anchor && fpPageHasVis(line->page, galley->anchor)) return galley->anchor;
  VisObj* clip = galley->node.obj.clipParent;
  galley->anchor = clip && fpPageHasVis(line->page, clip) ? clip : nullptr;
  return galley->anchor;
}

void placeUnlinked(TLine* line, int32_t i) {
  VisObj* node = line->nodes[i];
  if (VisObj* before = linkedBefore(line, i)) {
    linkBeside(line->page, node, before, nullptr);
  } else if (VisObj* after = linkedAfter(line, i)) {
    linkBeside(line->page, node, nullptr, after);
  } else if (VisObj* anchor = anchorOf(line)) {
    linkBeside(line->page, node, anchor, nullptr);
  }
}

}  // namespace

void fpTLReorderLines(TLine* first, TLine* last) {
  for (TLine* l = first; l; l = l == last ? nullptr : l->next)
    for (int32_t i = 0; i < l->count; ++i)
      if (!tlTextLinked(l->nodes[i])) placeUnlinked(l, i);
}

void fpTLReorderNodes(TLine* line) { fpTLReorderLines(fpTLFirstLine(line), nullptr); }
