#include "edit/layout/page_obstacles.h"

#include <cmath>
#include <unordered_set>

#include "doc/content/path_node.h"
#include "doc/content/path_walk.h"
#include "doc/content/text_node.h"
#include "doc/content/vis_flags.h"
#include "edit/layout/galleys.h"
#include "edit/layout/layout_space_internal.h"
#include "edit/layout/lines.h"
#include "fonts/encoding/font_unicode.h"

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

// Whether each glyph of the node is its font's blank: it draws nothing.
bool onlyBlanks(const VisObj* node) {
  const VisText* text = fpVisText(node);
  if (!text->font || !text->glyphs || text->glyphs->count < 1) return false;
  const int blank = fpFontUnicodeToCode(text->font, ' ');
  if (blank < 0) return false;
  for (int32_t i = 0; i < text->glyphs->count; ++i)
    if (text->glyphs->entries[i].code != static_cast<uint32_t>(blank)) return false;
  return true;
}

bool shownText(const VisObj* node) {
  return !fpVisIsControlText(node) && !fpTextIsInvisible(node) && !onlyBlanks(node);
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

// A widget's box stands for everything its appearance draws, an image's
// for its picture.
bool wholeBoxObstacle(const VisObj* node, HeldText* held) {
  switch (node->kind) {
    case kVisWidgetStart:
    case kVisImage:
    case kVisInlineImage: return true;
    case kVisPath: return fpPathFills(node) != 0;
    case kVisText: return !held->holds(node) && shownText(node);
    default: return false;
  }
}

// Half the thickness a stroke's edge is taken to have, whatever its line
// width.
constexpr float kHalfStroke = 0.5f;

// The level edges of a stroked path (rules, the tops and feet of frames),
// each as a box in page space. An edge that stands upright on the page as
// the text reads it (a column rule, a frame's side) runs beside text, not
// under it, and is left out: a frame around a galley stops it only at its
// foot.
struct EdgeWalk {
  const FPPage* page;
  FPPoint at{0, 0}, start{0, 0};
  std::vector<FPRect>* boxes;
};

EdgeWalk* of(void* user) { return static_cast<EdgeWalk*>(user); }

void addEdge(EdgeWalk* walk, const FPPoint& a, const FPPoint& b) {
  if (a.x == b.x && a.y == b.y) return;
  const FPRect box = {.top = std::fmax(a.y, b.y) + kHalfStroke,
                      .left = std::fmin(a.x, b.x) - kHalfStroke,
                      .bottom = std::fmin(a.y, b.y) - kHalfStroke,
                      .right = std::fmax(a.x, b.x) + kHalfStroke};
  FPRect upright = box;
  tlRectToUpright(walk->page, &upright);
  fpRectNormalise(&upright);
  if (upright.right - upright.left >= upright.top - upright.bottom) walk->boxes->push_back(box);
}

int onMove(const FPPoint* p, void* user) {
  of(user)->at = of(user)->start = *p;
  return 1;
}

int onLine(const FPPoint* p, void* user) {
  addEdge(of(user), of(user)->at, *p);
  of(user)->at = *p;
  return 1;
}

// A curve counts by its end points' box with its control points'.
int onCurve(const FPPoint* p1, const FPPoint* p2, const FPPoint* p3, void* user) {
  EdgeWalk* walk = of(user);
  const FPPoint low = {std::fmin(std::fmin(walk->at.x, p1->x), std::fmin(p2->x, p3->x)),
                       std::fmin(std::fmin(walk->at.y, p1->y), std::fmin(p2->y, p3->y))};
  const FPPoint high = {std::fmax(std::fmax(walk->at.x, p1->x), std::fmax(p2->x, p3->x)),
                        std::fmax(std::fmax(walk->at.y, p1->y), std::fmax(p2->y, p3->y))};
  addEdge(walk, low, high);
  walk->at = *p3;
  return 1;
}

int onCurveShort(const FPPoint* p, const FPPoint* end, void* user) { return onCurve(p, p, end, user); }

int onRectangle(const FPPoint* corner, const FPPoint* opposite, void* user) {
  EdgeWalk* walk = of(user);
  const FPPoint a = *corner, b = {opposite->x, corner->y}, c = *opposite, d = {corner->x, opposite->y};
  addEdge(walk, a, b), addEdge(walk, b, c), addEdge(walk, c, d), addEdge(walk, d, a);
  walk->at = walk->start = *corner;
  return 1;
}

int onTwoPoint(const FPPoint* p, const FPPoint* q, void* user) {
  addEdge(of(user), *p, *q);
  of(user)->at = *q;
  return 1;
}

int onClose(void* user) {
  addEdge(of(user), of(user)->at, of(user)->start);
  of(user)->at = of(user)->start;
  return 1;
}

const FPPathCallbacks kEdgeCallbacks = {
    .moveTo = onMove,
    .lineTo = onLine,
    .curveTo = onCurve,
    .curveY = onCurveShort,
    .curveV = onCurveShort,
    .rectangle = onRectangle,
    .circle = nullptr,
    .twoPoint = onTwoPoint,
    .closePath = onClose,
};

bool meets(const FPRect& box, const FPRect& area) {
  return box.right > box.left && box.top > box.bottom && box.right > area.left && box.left < area.right &&
         box.top > area.bottom && box.bottom < area.top;
}

// The node's boxes that stand in the way of text, added to `boxes`.
void addObstacles(const FPPage* page, const VisObj* node, HeldText* held, std::vector<FPRect>* boxes) {
  if ((node->excluded & kVisExcluded) || fpVisIsHidden(node)) return;
  FPRect box = node->bbox;
  fpRectNormalise(&box);
  if (wholeBoxObstacle(node, held)) {
    boxes->push_back(box);
  } else if (node->kind == kVisPath && fpPathIsStroked(node, 0)) {
    EdgeWalk walk{page, {0, 0}, {0, 0}, boxes};
    fpPathEnumerate(node, &kEdgeCallbacks, &walk);
  }
}

}  // namespace

std::vector<FPRect> fpTLPageObstacles(FPPage* page, const FPRect& within) {
  std::vector<FPRect> boxes, found;
  HeldText held(page);
  FPRect area = within;
  fpRectNormalise(&area);
  for (const VisObj* node = page->listHead.next; node; node = node->next) {
    FPRect box = node->bbox;
    fpRectNormalise(&box);
    // A stroke's box may be a line's, without height.
    box.top += kHalfStroke, box.bottom -= kHalfStroke;
    if (!meets(box, area)) continue;
    found.clear();
    addObstacles(page, node, &held, &found);
    for (const FPRect& b : found)
      if (meets(b, area)) boxes.push_back(b);
  }
  return boxes;
}
