// A story runs through linked galleys: hiding or locking one of them acts
// on every galley of its story, so the selection takes them all.
#include <unordered_set>
#include <vector>

#include "doc/content/vis_flags.h"
#include "doc/page/page_record.h"
#include "edit/layout/galleys.h"
#include "edit/select/select.h"
#include "edit/select/select_items_internal.h"
#include "edit/select/select_nodes_internal.h"

namespace {

TextGalley* galleyOf(const SelectItem* item) {
  if (!item || selectIsGroup(item) || !item->node || item->node->kind != kVisTextGalley) return nullptr;
  return reinterpret_cast<TextGalley*>(item->node);
}

// The story's first line; the walk stops at a line met twice.
TLine* storyStart(TLine* line) {
  std::unordered_set<const TLine*> seen{line};
  while (line->prev && seen.insert(line->prev).second) line = line->prev;
  return line;
}

// The story's galleys in line order, each once.
std::vector<TextGalley*> storyGalleys(TextGalley* galley) {
  std::vector<TextGalley*> galleys;
  if (!galley->firstLine) return galleys;
  std::unordered_set<const TLine*> seen;
  std::unordered_set<const TextGalley*> taken;
  for (TLine* line = storyStart(galley->firstLine); line && seen.insert(line).second; line = line->next)
    if (line->galley && taken.insert(line->galley).second) galleys.push_back(line->galley);
  return galleys;
}

// Calls `visit` with every character of the galley node's lines.
template <typename Visit>
void forEachChar(VisObj* node, Visit&& visit) {
  auto* galley = reinterpret_cast<TextGalley*>(node);
  std::unordered_set<const TLine*> seen;
  for (TLine* line = galley->firstLine; line && line->galley == galley && seen.insert(line).second; line = line->next)
    for (int32_t i = 0; i < line->count; ++i)
      if (line->nodes[i]) visit(line->nodes[i]);
}

}  // namespace

std::vector<TextGalley*> selectStoryGalleysOf(const FPPage* page, const VisObj* node) {
  TextGalley* galley = fpPageFindGalleyOfNode(page, node);
  return galley ? storyGalleys(galley) : std::vector<TextGalley*>{};
}

int fpSelectAddStoryGalleys(FPSelect* select) {
  if (!select) return 0;
  std::vector<TextGalley*> selected;
  std::unordered_set<const VisObj*> chosen;
  SelectItem** slots = selectSlots(select);
  for (int32_t i = 0; i < selectSlotCount(select); ++i)
    if (TextGalley* galley = galleyOf(slots[i])) {
      selected.push_back(galley);
      chosen.insert(&galley->node.obj);
    }
  for (TextGalley* galley : selected)
    for (TextGalley* other : storyGalleys(galley)) {
      if (!chosen.insert(&other->node.obj).second || !other->firstLine) continue;
      if (int rc = addSingleVis(select, other->firstLine->page, &other->node.obj, nullptr)) return rc;
    }
  return 0;
}

void selectSetHidden(VisObj* node, int flag) {
  fpVisSetHidden(node, flag);
  if (node->kind == kVisTextGalley) forEachChar(node, [&](VisObj* ch) { fpVisSetHidden(ch, flag); });
}

void selectSetLocked(VisObj* node, int flag) {
  fpVisSetLocked(node, flag);
  if (node->kind != kVisTextGalley) return;
  auto* galley = reinterpret_cast<TextGalley*>(node);
  flag ? fpGalleyLock(galley) : fpGalleyUnlock(galley);
}
