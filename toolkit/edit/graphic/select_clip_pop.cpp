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

// Going up the clip parents from `node`'s, the GRestore of the outermost
// group `node` left and the first clip up that it meets (or null).
VisObj* outermostLeft(const VisObj* node, const VisObj* from, VisObj** kept) {
  const VisObj* left = from;
  *kept = from->clipParent;
  for (int depth = 0; *kept && !meets(node, *kept) && depth < 10000; ++depth) {
    left = *kept;
    *kept = (*kept)->clipParent;
  }
  return fpVisClipGroupEnd(const_cast<VisObj*>(left));
}

// A node that left its clipping path's box goes right after the GRestore
// of the outermost group it left, clipped by the first clip up that it
// meets (or by none).
int popNode(FPSelect* select, FPPage* page, VisObj* node) {
  VisObj* kept = nullptr;
  VisObj* end = outermostLeft(node, node->clipParent, &kept);
  if (!end) return 0;
  if (int rc = popAfter(select, page, node, end)) return rc;
  node->clipParent = kept;
  return 0;
}

// A selected clip group whose clipping path left its own clip parent's box
// moves out as one object: its GSave, clipping path, selected members and
// GRestore, in their order. The members left behind stay in the parent's
// group, clipped by it (each recorded, kind 39).
int popGroup(FPSelect* select, FPPage* page, const std::vector<VisObj*>& run, VisObj* clip) {
  VisObj* parent = clip->clipParent;
  if (!parent || meets(clip, parent)) return 0;
  VisObj* kept = nullptr;
  VisObj* end = outermostLeft(clip, parent, &kept);
  if (!end) return 0;
  for (auto node = run.rbegin(); node != run.rend(); ++node)
    if (int rc = fpSelectUndoSaveNode(select, *node, (*node)->clipParent, page->index, kPopLabel, kUndoClipMemberMove))
      return rc;
  const std::unordered_set<const VisObj*> moving(run.begin(), run.end());
  VisObj* restore = run.back();
  for (VisObj* node = clip->next; node && node != restore; node = node->next) {
    if (moving.count(node) || node->clipParent != clip) continue;
    if (int rc = fpSelectUndoSaveNode(select, node, clip, page->index, kPopLabel, kUndoClipParent)) return rc;
    node->clipParent = parent;
  }
  VisObj* after = end;
  for (VisObj* node : run) {
    fpPageUnlinkVis(page, node);
    fpPageInsertVisAfter(page, after, node);
    after = node;
  }
  clip->clipParent = kept;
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

// The last pass: a collected node that still lies outside its clip parent
// (not itself collected) leaves that group for right after its GRestore.
int popStragglers(FPSelect* select, FPPage* page, const std::vector<VisObj*>& nodes,
                  const std::unordered_set<const VisObj*>& collected) {
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    VisObj* node = *it;
    VisObj* parent = node->clipParent;
    if (selectIsClipPath(node) || !fpVisIsVisual(node) || !parent || collected.count(parent) || meets(node, parent))
      continue;
    VisObj* end = fpVisClipGroupEnd(parent);
    if (!end) continue;
    if (int rc = popAfter(select, page, node, end)) return rc;
    node->clipParent = parent->clipParent;
  }
  return 0;
}

// The run of a selected clip group among the sorted nodes from its GSave at
// `at`: the GSave, its clipping path, the selected members and the closing
// GRestore; `*next` becomes the index after it.
std::vector<VisObj*> groupRun(const std::vector<VisObj*>& nodes, size_t at, size_t* next) {
  VisObj* restore = fpVisFindGRestore(nodes[at]);
  std::vector<VisObj*> run;
  size_t i = at;
  for (; i < nodes.size(); ++i) {
    run.push_back(nodes[i]);
    if (nodes[i] == restore) break;
  }
  if (run.back() != restore) {
    *next = at + 1;
    return {};
  }
  *next = i + 1;
  return run;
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
  for (size_t i = 0; i < nodes.size() && rc == 0;) {
    VisObj* node = nodes[i];
    if (node->kind == kVisGSave && i + 1 < nodes.size() && selectIsClipPath(nodes[i + 1])) {
      VisObj* clip = nodes[i + 1];
      const std::vector<VisObj*> run = groupRun(nodes, i, &i);
      if (!run.empty()) rc = popGroup(select, page, run, clip);
      if (rc == 0) rc = popMembers(select, page, clip, selected);
      continue;
    }
    if (fpVisIsVisual(node) && node->clipParent && !meets(node, node->clipParent)) rc = popNode(select, page, node);
    ++i;
  }
  fpVisSetClipParents(page->listHead.next, nullptr);
  if (rc == 0) rc = popStragglers(select, page, nodes, selected);
  fpPageSetModified(page);
  return rc;
}
