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

// The page's text held by its galleys, gathered when first asked for.
class HeldText {
 public:
  explicit HeldText(const FPPage* page) : page_(page) {}
  bool holds(const VisObj* node) {
    if (!gathered_) nodes_ = galleyNodes(page_), gathered_ = true;
    return nodes_.count(node) != 0;
  }

 private:
  const FPPage* page_;
  bool gathered_ = false;
  std::unordered_set<const VisObj*> nodes_;
};

// A widget's box stands for everything its appearance draws; a path
// counts when it fills (a stroked rule or frame is drawn around or under
// text as often as beside it).
bool obstacle(const VisObj* node, HeldText* held) {
  if ((node->excluded & kVisExcluded) || fpVisIsHidden(node)) return false;
  switch (node->kind) {
    case kVisWidgetStart: return true;
    case kVisPath: return fpPathFills(node) != 0;
    case kVisText: return shownText(node) && !held->holds(node);
    default: return false;
  }
}

}  // namespace

std::vector<FPRect> fpTLPageObstacles(FPPage* page, const FPRect& within) {
  std::vector<FPRect> boxes;
  HeldText held(page);
  FPRect area = within;
  fpRectNormalise(&area);
  for (const VisObj* node = page->listHead.next; node; node = node->next) {
    FPRect box = node->bbox;
    fpRectNormalise(&box);
    if (box.right <= box.left || box.top <= box.bottom || box.right <= area.left || box.left >= area.right ||
        box.top <= area.bottom || box.bottom >= area.top || !obstacle(node, &held))
      continue;
    boxes.push_back(box);
  }
  return boxes;
}
