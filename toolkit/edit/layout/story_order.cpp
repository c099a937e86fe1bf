// A story's characters in reading order in the display list. A character
// already following the one before it with only non-text nodes between
// them is left where it is: moving it across a save level or a clipping
// path would change what clips it and how the untouched text is written.
#include <algorithm>
#include <vector>

#include "doc/content/vis_clip.h"
#include "doc/content/vis_list.h"
#include "doc/model/select_hooks.h"
#include "doc/page/page_record.h"
#include "edit/layout/layout_undo.h"
#include "edit/layout/line_nodes_internal.h"
#include "edit/layout/lines.h"
#include "edit/layout/story_reflow.h"
#include "edit/undo/text_layout_undo.h"

namespace {

// 1 when `node` follows `before` with no text node between them.
bool follows(const VisObj* before, const VisObj* node) {
  for (const VisObj* n = before->next; n; n = n->next) {
    if (n == node) return true;
    if (n->kind == kVisText) return false;
  }
  return false;
}

// Takes the node out and links it after `place`, both steps recorded for
// undo (the first says where it stood, the second undoes the link).
void moveAfter(FPPage* page, VisObj* node, VisObj* place) {
  FPSelect* select = page->doc->select;
  if (select) fpTLUndoSave(select, node, nullptr, 0, kUndoNodeDelete, page->index);
  fpPageUnlinkVis(page, node);
  fpPageInsertVisAfter(page, place, node);
  if (select) fpTLUndoSave(select, node, nullptr, 0, kUndoNodeMove, page->index);
}

// The anchor a galley's first character goes after when it is in no list.
VisObj* anchorOf(TLine* line) {
  TextGalley* galley = line->galley;
  if (!galley) return nullptr;
  if (galley->anchor && fpPageHasVis(line->page, galley->anchor)) return galley->anchor;
  VisObj* clip = galley->node.obj.clipParent;
  galley->anchor = clip && fpPageHasVis(line->page, clip) ? clip : nullptr;
  return galley->anchor;
}

}  // namespace

void fpTLReorderNodes(TLine* line) {
  VisObj* previous = nullptr;
  const TLine* previousLine = nullptr;
  std::vector<FPPage*> pages;
  for (TLine* l = fpTLFirstLine(line); l; l = l->next) {
    for (int32_t i = 0; i < l->count; ++i) {
      VisObj* node = l->nodes[i];
      const bool sameRun = previous && tlTextLinked(previous) && previousLine->page == l->page &&
                           previousLine->galley == l->galley;
      if (sameRun && !follows(previous, node)) {
        moveAfter(l->page, node, previous);
        node->clipParent = previous->clipParent;
      } else if (!tlTextLinked(node)) {
        if (VisObj* anchor = anchorOf(l)) moveAfter(l->page, node, anchor);
      }
      previous = node;
      previousLine = l;
    }
    if (l->page && std::find(pages.begin(), pages.end(), l->page) == pages.end()) pages.push_back(l->page);
  }
  for (FPPage* page : pages) fpVisSetClipParents(page->listHead.next, nullptr);
}
