/*
 * Treats a paragraph as a linked list of lines: quads become boxes, the boxes from the first line
 * onward are joined, and margins are differences between those boxes, the galley's rectangle and
 * the page's content box. paraMargin picks the measure and, unless the document keeps its layout,
 * rounds and limits it. Nothing is cached, so a result follows the line list as it stands at the
 * call.
 */
#include "export/macros/para_geometry.h"

#include <algorithm>
#include <cmath>

#include "analysis/galleys/galley_info.h"
#include "analysis/headings/synthetic_bookmarks.h"
#include "analysis/items/ditem.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "analysis/lines/layout_line.h"
#include "core/geometry/quad.h"
#include "core/geometry/rect.h"

namespace {

constexpr float kLowestMargin = -72;
constexpr float kHighestMargin = 144;

FPRect lineBox(const LayoutLine* line) {
  FPRect box;
  fpQuadBBox(&box, &line->quad);
  return box;
}

// Measured on the lines after the first, so a one-line paragraph has no left margin. The galley's
// edge is the reference when layout is kept and a galley was found, the page content's edge
// otherwise.
float leftMargin(TRVPage* page, const LayoutLine* first, const DItem* galley, bool layout) {
  if (!first->next) return 0;
  const FPRect rest = paraBox(first->next);
  const float edge = layout && galley ? galley->rect.left : page->contentBox.left;
  return std::max(0.0f, rest.left - edge);
}

// With layout kept this is the gap between the lines and their galley; otherwise it is the gap
// between the galley and the page content, the same for all paragraphs of one galley.
float rightMargin(TRVPage* page, const LayoutLine* first, const DItem* galley, bool layout) {
  if (!first->next || !galley) return 0;
  if (layout) return std::max(0.0f, galley->rect.right - paraBox(first).right);
  return std::max(0.0f, page->contentBox.right - galley->rect.right);
}

}  // namespace

FPRect paraBox(const LayoutLine* first) {
  FPRect box = lineBox(first);
  for (const LayoutLine* line = first->next; line; line = line->next) {
    const FPRect next = lineBox(line);
    fpRectUnion(&box, &box, &next);
  }
  return box;
}

DItem* paraGalley(const LayoutLine* first) {
  int index = 0;
  return findGalleyOfLine(first, &index);
}

float galleyMainSize(DItem* galley) {
  char name[kLineFontNameSize];
  float size = 0;
  galleyGetMainFont(galley, name, &size);
  return size;
}

float galleyMainSizeOfLine(const LayoutLine* first) {
  DItem* galley = paraGalley(first);
  return galley ? galleyMainSize(galley) : 0;
}

float paraMargin(TRVPage* page, const LayoutLine* first, int kind) {
  const bool layout = page->doc->flags & kDocLayout;
  const DItem* galley = paraGalley(first);
  float margin = 0;
  switch (kind) {
    case kMarginFirst:
      // Both parts are measured from the content box, hence layout is passed as false. Content
      // left 72, first line at 90, others at 78: 90 - 72 - 6 = 12. A hanging first line gives 0.
      margin = first->next ? std::max(0.0f, lineBox(first).left - page->contentBox.left -
                                                leftMargin(page, first, galley, false))
                           : 0;
      break;
    case kMarginLeft: margin = leftMargin(page, first, galley, layout); break;
    default: margin = rightMargin(page, first, galley, layout); break;
  }
  if (layout) return margin;
  // 12.6 becomes 13, and 200 is cut to 144.
  return std::clamp(std::trunc(margin + 0.5f), kLowestMargin, kHighestMargin);
}
