// The selection's boxes, quadrilateral and matrix.
#include <optional>
#include <unordered_map>

#include "core/geometry/quad.h"
#include "core/geometry/rect.h"
#include "doc/content/path_geometry.h"
#include "doc/content/vis_clip.h"
#include "doc/content/vis_flags.h"
#include "doc/content/vis_list.h"
#include "edit/query/select_query.h"
#include "edit/query/select_query_internal.h"
#include "edit/select/select_items_internal.h"
#include "edit/select/select_nodes_internal.h"

namespace {

// The first box is copied rather than joined to the zeroed start, which could stretch the result
// to the origin. `add` is a copy, so normalising it leaves the caller's box alone.
void join(FPRect* box, bool* have, FPRect add) {
  fpRectNormalise(&add);
  if (*have) {
    fpRectUnion(box, box, &add);
  } else {
    *box = add;
    *have = true;
  }
}

// The boxes of the clipping nodes of `page` with the visual nodes of their
// groups, found in one walk of the page: with nested clips selected, a walk
// for each would cost the square of the page.
std::unordered_map<const VisObj*, FPRect> clipRunBoxes(FPPage* page) {
  std::unordered_map<const VisObj*, FPRect> boxes;
  for (const ClipRunBox& group : fpVisClipRunBoxes(page->listHead.next)) {
    FPRect box = selectNodeBox(group.clip);
    // The clip's own box is already in place, so the run's box is joined to it instead of
    // replacing it.
    bool have = true;
    if (!fpRectIsNull(&group.run)) join(&box, &have, group.run);
    boxes.emplace(group.clip, box);
  }
  return boxes;
}

// A group's leaves up to and including the first clipping mask.
FPRect leavesBox(SelectItem* group) {
  FPRect box = {};
  bool have = false, done = false;
  selectForEachLeaf(group, [&](SelectItem* leaf) {
    if (done || !leaf->node) return;
    join(&box, &have, leaf->node->bbox);
    // Set after the join, so the mask's own box still counts while the leaves after it are left
    // out.
    done = selectIsClippingMask(leaf->node);
  });
  return box;
}

FPQuad nodeQuad(VisObj* node) {
  FPQuad quad;
  if (selectIsPath(node)) {
    FPRect box = selectNodeBox(node);
    fpPathGetRotatedQuad(&quad, node, &box, 0, 0);
  } else if (node->kind == kVisTextGalley) {
    FPRect box = selectNodeBox(node);
    fpQuadFromRect(&quad, &box);
  } else {
    quad = node->quad;
  }
  return quad;
}

}  // namespace

// The result is one static box that the next call overwrites, so a caller that needs it longer
// must copy it. A page with nothing selected gives a zero box; null means no selection or no page.
FPRect* fpSelectGetBBox(FPSelect* select, int32_t pageIndex) {
  static FPRect shared;
  FPPage* page = select ? selectPage(select, pageIndex) : nullptr;
  if (!page) return nullptr;
  shared = {};
  bool have = false;
  std::optional<std::unordered_map<const VisObj*, FPRect>> clipBoxes;
  selectForEachSelected(select, page, [&](SelectItem* item) {
    if (selectIsGroup(item)) {
      join(&shared, &have, item->bounds);
    } else if (item->node && fpVisIsClipping(item->node)) {
      // The page is walked for the first selected clip only; later clips use the same map, and a
      // selection without clips costs no walk.
      if (!clipBoxes) clipBoxes = clipRunBoxes(page);
      auto found = clipBoxes->find(item->node);
      join(&shared, &have, found != clipBoxes->end() ? found->second : item->node->bbox);
    } else if (item->node) {
      join(&shared, &have, item->node->bbox);
    }
  });
  return &shared;
}

// Both outs are written only when true is returned. The quad follows the object's own turn only
// for one ungrouped item; a group or several items get the upright box as a quad.
bool fpSelectGetBoundsQuad(FPSelect* select, FPQuad* quad, int32_t pageIndex, int recompute, FPRect* rect) {
  FPPage* page = select ? selectPage(select, pageIndex) : nullptr;
  if (!page) return false;
  FPRect box = {};
  bool have = false;
  int items = 0;
  SelectItem* single = nullptr;
  selectForEachSelected(select, page, [&](SelectItem* item) {
    ++items;
    // Each item overwrites this, so it means something only together with items == 1.
    single = selectIsGroup(item) ? nullptr : item;
    if (selectIsGroup(item)) {
      join(&box, &have, recompute ? leavesBox(item) : item->bounds);
    } else if (item->node) {
      join(&box, &have, item->node->bbox);
    }
  });
  if (items == 0) return false;
  *rect = box;
  if (items == 1 && single && single->node) {
    *quad = nodeQuad(single->node);
  } else {
    fpQuadFromRect(quad, &box);
  }
  return true;
}

FPMatrix* fpSelectGetMatrix(FPSelect* select) {
  static FPMatrix identity;
  // Filled in again on each call because callers get a writable pointer to it and may have changed
  // it.
  identity = {1, 0, 0, 1, 0, 0};
  SelectItem* plain = nullptr;
  selectForEachSelected(select, nullptr, [&](SelectItem* item) {
    if (!selectIsGroup(item)) plain = item;
  });
  // The count is of leaves, so a group with one leaf passes it; `plain` is still null then, and
  // the identity is returned.
  if (fpSelectCountObjects(select) != 1 || !plain) return &identity;
  return fpVisGetMatrix(plain->node);
}
