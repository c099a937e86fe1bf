#include "edit/layout/page_obstacles.h"

#include <unordered_set>

#include "doc/content/path_node.h"
#include "doc/content/text_node.h"
#include "doc/content/vis_flags.h"
#include "edit/layout/galleys.h"
#include "edit/layout/lines.h"

namespace {

std::unordered_set<const VisObj*> galleyNodes(const FPPage* page) {
  std::unordered_set<const VisObj*> nodes;
  for (const TextGalley* galley = page->galleys; galley; galley = galley->next) {
    std::unordered_set<const TLine*> seen;
    for (TLine* l = fpTLGalleyFirstLine(galley); l && l->galley == galley && seen.insert(l).second; l = l->next)
      nodes.insert(l->nodes, l->nodes + l->count);
  }
  return nodes;
}

bool shownText(const VisObj* node) {
  return !fpVisIsControlText(node) && !fpTextIsInvisible(node);
}

// A widget's box stands for everything its appearance draws; a path
// counts when it fills (a stroked rule or frame is drawn around or under
// text as often as beside it).
bool obstacle(const VisObj* node, const std::unordered_set<const VisObj*>& held) {
  if ((node->excluded & kVisExcluded) || fpVisIsHidden(node)) return false;
  switch (node->kind) {
    case kVisWidgetStart: return true;
    case kVisPath: return fpPathFills(node) != 0;
    case kVisText: return shownText(node) && !held.count(node);
    default: return false;
  }
}

}  // namespace

std::vector<FPRect> fpTLPageObstacles(FPPage* page) {
  std::vector<FPRect> boxes;
  const std::unordered_set<const VisObj*> held = galleyNodes(page);
  for (const VisObj* node = page->listHead.next; node; node = node->next) {
    if (!obstacle(node, held)) continue;
    FPRect box = node->bbox;
    fpRectNormalise(&box);
    if (box.right > box.left && box.top > box.bottom) boxes.push_back(box);
  }
  return boxes;
}
