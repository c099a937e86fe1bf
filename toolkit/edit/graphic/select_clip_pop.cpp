// Objects moved outside their clipping path's box leave its clip group.
#include <cstdlib>
#include <memory>
#include <unordered_set>
#include <vector>

#include "core/base/error_status.h"
#include "doc/content/vis_clip.h"
#include "doc/content/vis_flags.h"
#include "doc/content/vis_hit.h"
#include "doc/content/vis_list.h"
#include "doc/page/page_state.h"
#include "edit/graphic/select_graphic.h"
#include "edit/query/select_query.h"
#include "edit/select/select_items_internal.h"
#include "edit/select/select_nodes_internal.h"
#include "edit/undo/undo.h"

namespace {

constexpr const char* kPopLabel = "fpSelectPopFromClip";

bool meets(const VisObj* node, const VisObj* clip) {
  const FPRect box = selectNodeBox(clip);
  return fpVisIntersectsRect(node, &box) != 0;
}

// Records `node` (kind 36) and moves it right after `anchor`.
int popAfter(FPSelect* select, FPPage* page, VisObj* node, VisObj* anchor) {
  if (int rc = fpSelectUndoSaveNode(select, node, node->clipParent, page->index, kPopLabel, kUndoClipMemberMove))
    return rc;
  fpPageUnlinkVis(page, node);
  fpPageInsertVisAfter(page, anchor, node);
  return 0;
}

// A node that left its clipping path's box goes right after the GRestore
// of the outermost group it left, clipped by the first clip up that it
// meets (or by none).
int popNode(FPSelect* select, FPPage* page, VisObj* node) {
  VisObj* left = node->clipParent;
  VisObj* kept = left->clipParent;
  for (int depth = 0; kept && !meets(node, kept) && depth < 10000; ++depth) {
    left = kept;
    kept = kept->clipParent;
  }
  VisObj* end = fpVisClipGroupEnd(left);
  if (!end) return 0;
  if (int rc = popAfter(select, page, node, end)) return rc;
  node->clipParent = kept;
  return 0;
}

// The members of a selected clip group that its clipping path, moved away,
// no longer meets leave it for directly above it, in their order; a nested
// clip group goes whole or stays whole.
int popMembers(FPSelect* select, FPPage* page, VisObj* clip, const std::unordered_set<const VisObj*>& selected) {
  VisObj* end = fpVisClipGroupEnd(clip);
  if (!end) return 0;
  std::vector<std::pair<VisObj*, VisObj*>> runs;  // first and last node of each member leaving
  for (VisObj* node = clip->next; node && node != end; node = node->next) {
    if (node->kind == kVisGSave) {
      VisObj* restore = fpVisFindGRestore(node);
      if (!restore) return 0;
      if (selectIsClipPath(node->next) && !meets(node->next, clip)) runs.push_back({node, restore});
      node = restore;
    } else if (fpVisIsVisual(node) && !selected.count(node) && !meets(node, clip)) {
      runs.push_back({node, node});
    }
  }
  for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
    std::vector<VisObj*> run;
    for (VisObj* node = it->first; node != it->second->next; node = node->next) run.push_back(node);
    for (auto back = run.rbegin(); back != run.rend(); ++back)
      if (int rc = popAfter(select, page, *back, end)) return rc;
  }
  return 0;
}

}  // namespace

int fpSelectPopFromClip(FPSelect* select, int32_t pageIndex) {
  FPPage* page = selectPage(select, pageIndex);
  if (!page) return trvGetError();
  int32_t count = 0;
  std::unique_ptr<VisObj*, decltype(&std::free)> array(fpSelectGetVisArray(select, page, &count, 1), &std::free);
  if (!array) return trvGetError();
  const std::vector<VisObj*> nodes(array.get(), array.get() + count);
  const std::unordered_set<const VisObj*> selected(nodes.begin(), nodes.end());
  int rc = 0;
  for (size_t i = 0; i < nodes.size() && rc == 0; ++i) {
    VisObj* node = nodes[i];
    if (node->kind == kVisGSave && i + 1 < nodes.size() && selectIsClipPath(nodes[i + 1])) {
      rc = popMembers(select, page, nodes[i + 1], selected);
      VisObj* restore = fpVisFindGRestore(node);
      while (i + 1 < nodes.size() && nodes[i] != restore) ++i;
    } else if (fpVisIsVisual(node) && node->clipParent && !selected.count(node->clipParent) &&
               !meets(node, node->clipParent)) {
      rc = popNode(select, page, node);
    }
  }
  fpVisSetClipParents(page->listHead.next, nullptr);
  fpPageSetModified(page);
  return rc;
}
