/*
 * Applies a matrix to selected items, recursing through groups to their nodes and refreshing group
 * bounds on the way back. Centring a selection on a target reuses this with a pure shift. An error
 * stops the work, and members already transformed stay so.
 */
#include "edit/select/select_move_internal.h"

#include "core/geometry/rect.h"
#include "doc/content/vis_transform.h"
#include "edit/query/select_query.h"
#include "edit/select/select_items_internal.h"
#include "edit/select/select_nodes_internal.h"

namespace {

int transformMembers(SelectItem* group, const FPMatrix* matrix, float lineScale) {
  for (SelectItem* member = group->firstChild; member; member = member->next) {
    if (member->node && selectIsClippingMask(member->node)) {
      // The mask's call takes its whole run, so later members are not transformed a second time.
      if (int rc = fpVisTransformClipRun(group->page, member->node, matrix, lineScale)) return rc;
      selectGroupBounds(group, 1);
      return 0;
    }
    if (int rc = selectTransformItem(member, matrix, lineScale)) return rc;
  }
  selectGroupBounds(group, 0);
  return 0;
}

}  // namespace

int selectTransformItem(SelectItem* item, const FPMatrix* matrix, float lineScale) {
  if (selectIsGroup(item)) return transformMembers(item, matrix, lineScale);
  if (item->node && selectIsClippingMask(item->node))
    return fpVisTransformClipRun(item->page, item->node, matrix, lineScale);
  return fpVisTransform(item->page, item->node, matrix, lineScale);
}

int selectMoveCentred(FPSelect* select, FPPage* page, const FPRect* target, FPRect* out) {
  FPQuad quad;
  FPRect box;
  if (!fpSelectGetBoundsQuad(select, &quad, page->index, 1, &box)) return 0;
  FPPoint from, to;
  fpRectCentre(&from, &box);
  fpRectCentre(&to, target);
  // From centre (10, 20) to (50, 80), e is 40 and f is 60; the box handed out is shifted by the
  // same amounts rather than measured again.
  const FPMatrix move = {1, 0, 0, 1, to.x - from.x, to.y - from.y};
  SelectItem** slots = selectSlots(select);
  for (int32_t i = 0; i < selectSlotCount(select); ++i)
    if (slots[i] && slots[i]->page == page)
      if (int rc = selectTransformItem(slots[i], &move, 1.0f)) return rc;
  if (out) *out = {box.top + move.f, box.left + move.e, box.bottom + move.f, box.right + move.e};
  return 0;
}
