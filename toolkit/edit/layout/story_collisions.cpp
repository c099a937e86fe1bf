// Text of a story that lies over other text of its page: a shown
// character whose box covers a good part of the box of a character of
// another story, or of text that no text block holds. Overset text, hidden,
// lies over nothing.
#include <algorithm>
#include <unordered_set>
#include <vector>

#include "core/geometry/rect.h"
#include "core/geometry/rect_overlap.h"
#include "doc/content/text_node.h"
#include "doc/content/vis_flags.h"
#include "doc/page/page_record.h"
#include "edit/layout/galleys.h"
#include "edit/layout/lines.h"
#include "edit/layout/story_reflow.h"

namespace {

FPRect normalised(FPRect r) {
  fpRectNormalise(&r);
  return r;
}

// Boxes of neighbouring lines touch at their ascents and descents and
// neighbouring letters at their side bearings: two boxes collide only when
// they share a quarter of the smaller one's width and of its height.
bool boxesCollide(const FPRect& a, const FPRect& b) {
  const float width = std::min(a.right, b.right) - std::max(a.left, b.left);
  const float height = std::min(a.top, b.top) - std::max(a.bottom, b.bottom);
  const float narrower = std::min(a.right - a.left, b.right - b.left);
  const float lower = std::min(a.top - a.bottom, b.top - b.bottom);
  return narrower > 0 && lower > 0 && width > narrower / 4 && height > lower / 4;
}

bool shownChar(TLine* line, int32_t index) {
  const VisObj* node = line->nodes[index];
  if (fpTLIsControlChar(node) || fpVisIsHidden(node) || (node->excluded & kVisExcluded) || fpTextIsInvisible(node))
    return false;
  const int code = fpTLGetCharCodeAtPos(line, index);
  return code != ' ' && code != kTLSoftSpace;
}

// The boxes of a line's shown characters and their union.
struct LineBoxes {
  FPRect all{};
  std::vector<FPRect> chars;
};

LineBoxes boxesOf(TLine* line) {
  LineBoxes boxes;
  for (int32_t i = 0; i < line->count; ++i) {
    if (!shownChar(line, i)) continue;
    const FPRect box = normalised(line->nodes[i]->bbox);
    if (boxes.chars.empty()) boxes.all = box;
    boxes.all = {std::max(boxes.all.top, box.top), std::min(boxes.all.left, box.left),
                 std::min(boxes.all.bottom, box.bottom), std::max(boxes.all.right, box.right)};
    boxes.chars.push_back(box);
  }
  return boxes;
}

// A story's lines on one page, as boxes.
struct PageLines {
  FPPage* page;
  std::vector<LineBoxes> lines;
};

// The story's lines grouped by page, and every node they hold. A line met
// twice ends the walk.
std::vector<PageLines> storyPages(TLine* line, std::unordered_set<const VisObj*>* nodes,
                                  std::unordered_set<const TextGalley*>* galleys) {
  std::vector<PageLines> pages;
  std::unordered_set<const TLine*> seen;
  for (TLine* l = fpTLFirstLine(line); l && seen.insert(l).second; l = l->next) {
    for (int32_t i = 0; i < l->count; ++i) nodes->insert(l->nodes[i]);
    galleys->insert(l->galley);
    if (!l->page) continue;
    auto at = std::find_if(pages.begin(), pages.end(), [&](const PageLines& p) { return p.page == l->page; });
    if (at == pages.end()) at = pages.insert(pages.end(), {l->page, {}});
    at->lines.push_back(boxesOf(l));
  }
  return pages;
}

// The boxes of the page's shown text outside the story: the characters of
// the other galleys' lines and the text nodes of its list.
std::vector<FPRect> otherText(FPPage* page, const std::unordered_set<const VisObj*>& own,
                              const std::unordered_set<const TextGalley*>& ownGalleys) {
  std::vector<FPRect> boxes;
  std::unordered_set<const VisObj*> taken(own);
  for (TextGalley* galley = page->galleys; galley; galley = galley->next) {
    if (ownGalleys.count(galley) || !fpGalleyIsOnPage(galley)) continue;
    std::unordered_set<const TLine*> seen;
    for (TLine* l = fpTLGalleyFirstLine(galley); l && l->galley == galley && seen.insert(l).second; l = l->next)
      for (int32_t i = 0; i < l->count; ++i)
        if (shownChar(l, i) && taken.insert(l->nodes[i]).second) boxes.push_back(normalised(l->nodes[i]->bbox));
  }
  for (const VisObj* node = page->listHead.next; node; node = node->next) {
    if (node->kind != kVisText || (node->excluded & kVisExcluded) || fpVisIsHidden(node) || fpVisIsControlText(node) ||
        fpTextIsInvisible(node))
      continue;
    if (taken.insert(node).second) boxes.push_back(normalised(node->bbox));
  }
  return boxes;
}

int collisionsWith(const LineBoxes& line, const FPRect& other) {
  if (line.chars.empty() || !fpRectOverlap(&line.all, &other)) return 0;
  return static_cast<int>(
      std::count_if(line.chars.begin(), line.chars.end(), [&](const FPRect& box) { return boxesCollide(box, other); }));
}

}  // namespace

int fpTLStoryCollisions(TLine* line) {
  if (!line) return 0;
  std::unordered_set<const VisObj*> own;
  std::unordered_set<const TextGalley*> ownGalleys;
  int count = 0;
  for (const PageLines& p : storyPages(line, &own, &ownGalleys))
    for (const FPRect& other : otherText(p.page, own, ownGalleys))
      for (const LineBoxes& l : p.lines) count += collisionsWith(l, other);
  return count;
}
