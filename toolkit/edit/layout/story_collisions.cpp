// Text of a story that lies over other text of its page: a shown
// character whose box covers a good part of the box of a character that
// belongs to no line of the story.
#include <algorithm>
#include <unordered_set>
#include <vector>

#include "core/geometry/rect.h"
#include "core/geometry/rect_overlap.h"
#include "doc/content/vis_flags.h"
#include "doc/page/page_record.h"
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
  if (fpTLIsControlChar(node) || fpVisIsHidden(node)) return false;
  const int code = fpTLGetCharCodeAtPos(line, index);
  return code != ' ' && code != kTLSoftSpace;
}

struct PageLines {
  FPPage* page;
  std::vector<TLine*> lines;
};

// The story's lines grouped by page, and every node they hold. A line met
// twice ends the walk.
std::vector<PageLines> storyPages(TLine* line, std::unordered_set<const VisObj*>* nodes) {
  std::vector<PageLines> pages;
  std::unordered_set<const TLine*> seen;
  for (TLine* l = fpTLFirstLine(line); l && seen.insert(l).second; l = l->next) {
    for (int32_t i = 0; i < l->count; ++i) nodes->insert(l->nodes[i]);
    if (!l->page) continue;
    auto at = std::find_if(pages.begin(), pages.end(), [&](const PageLines& p) { return p.page == l->page; });
    if (at == pages.end()) at = pages.insert(pages.end(), {l->page, {}});
    at->lines.push_back(l);
  }
  return pages;
}

// How many (story character, other character) pairs of the line collide
// with `other`.
int lineCollisions(TLine* line, const FPRect& other) {
  const FPRect extent = normalised(line->extent);
  if (!fpRectOverlap(&extent, &other)) return 0;
  int count = 0;
  for (int32_t i = 0; i < line->count; ++i)
    if (shownChar(line, i) && boxesCollide(normalised(line->nodes[i]->bbox), other)) ++count;
  return count;
}

}  // namespace

int fpTLStoryCollisions(TLine* line) {
  if (!line) return 0;
  std::unordered_set<const VisObj*> own;
  int count = 0;
  for (const PageLines& p : storyPages(line, &own))
    for (const VisObj* node = p.page->listHead.next; node; node = node->next) {
      if (node->kind != kVisText || (node->excluded & kVisExcluded) || own.count(node) || fpVisIsHidden(node) ||
          fpVisIsControlText(node))
        continue;
      const FPRect other = normalised(node->bbox);
      for (TLine* l : p.lines) count += lineCollisions(l, other);
    }
  return count;
}
