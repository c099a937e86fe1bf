/*
 * Makes a new text frame on a page: a first line holding just a paragraph end, a galley around it,
 * and empty lines down to the bottom of the box. Limits and baselines are worked out in the page's
 * upright space, and each line's origin is then turned back to page space. The paragraph end comes
 * first because the undo record and the alignment set afterwards both need a character in the
 * line. The first step that fails ends the work with null.
 */
#include "core/base/error_status.h"
#include "core/geometry/quad.h"
#include "core/objects/name.h"
#include "core/objects/object_make.h"
#include "doc/content/vis_list.h"
#include "doc/page/page_state.h"
#include "edit/layout/galleys.h"
#include "edit/layout/layout_undo.h"
#include "edit/layout/layout_space_internal.h"
#include "edit/layout/line_edit.h"
#include "edit/layout/line_nodes_internal.h"
#include "edit/layout/lines.h"
#include "edit/layout/paragraphs.h"
#include "edit/styles/styles.h"

namespace {

// The frame's first line: its limits, baseline and paragraph end.
TLine* firstFrameLine(FPPage* page, const FPRect& upright, FPFont* font, float size, TRVPage* layoutPage) {
  TLine* line = fpTLLineCreate(page);
  if (!line) return nullptr;
  line->leftLimit = upright.left;
  line->rightLimit = upright.right;
  // The first baseline lies one size below the top: a top of 700 and a size of 12 give 688.
  line->baseline = upright.top - size;
  line->size = size;
  line->layoutPage = layoutPage;
  FPPoint origin = {upright.left, line->baseline};
  tlPointToPage(page, &origin);
  line->originX = origin.x;
  line->originY = origin.y;
  FPDict* style = fpDocCreateStyle(page->doc, nullptr, font, size);
  VisObj* end = style ? fpTLNewChar(page, kTLParaEnd, style, nullptr, size, origin.x, origin.y) : nullptr;
  // A style that could not be made leaves `end` null as well, so this one test covers both
  // failures. The character joins the page's own list only after the line has taken it.
  if (!end || tlLineInsertNode(line, 0, end) != 0) return nullptr;
  fpPageInsertVisAfter(page, page->tail, end);
  fpTLLineUpdateBox(line);
  line->modified = line->changed = 1;
  return line;
}

// Empty lines every 1.2 x size below the first, as many as fit.
int addFillerLines(TLine* line, const FPRect& upright, float size) {
  // With a baseline of 688, size 12 and bottom 650 the step is 14.4: lines go in at 673.6 and
  // 659.2, and 644.8 is too low. A baseline exactly on the bottom is left out too. The loop ends
  // because each step goes down, which needs a size above 0.
  while (line->baseline - 1.2f * size > upright.bottom) {
    if (int rc = fpTLLineInsertAfter(line)) return rc;
    TLine* next = line->next;
    next->baseline = line->baseline - 1.2f * size;
    next->size = size;
    FPPoint origin = {upright.left, next->baseline};
    tlPointToPage(line->page, &origin);
    next->originX = origin.x;
    next->originY = origin.y;
    fpTLLineUpdateBox(next);
    line = next;
  }
  return 0;
}

}  // namespace

TLine* fpTLNewTextFrame(FPPage* page, const FPRect* rect, FPFont* font, float size, TRVPage* layoutPage) {
  if (!page || !rect || !font) {
    trvSetError(kErrInvalidArgument, "fpTLNewTextFrame");
    return nullptr;
  }
  FPRect upright = *rect;
  tlRectToUpright(page, &upright);
  TLine* line = firstFrameLine(page, upright, font, size, layoutPage);
  // fpGalleyCreate needs the finished first line, and line->galley is read only after it has
  // succeeded.
  if (!line || fpGalleyCreate(line, rect) != 0) return nullptr;
  TextGalley* galley = line->galley;
  galley->node.obj.bbox = *rect;
  // The box keeps the rectangle as given, in page space. The quad is built from the upright one
  // and then turned, so it carries the page's rotation.
  fpQuadFromRect(&galley->node.obj.quad, &upright);
  tlQuadToPage(page, &galley->node.obj.quad);
  if (addFillerLines(line, upright, size) != 0) return nullptr;
  if (fpTLRecordCharPos(kTLUndoNewGalley, line, 0, line->nodes[0]) != 0) return nullptr;
  FPName* start = fpNameIntern(fpTLAlignNameFromLetter('L'));
  if (!start) return nullptr;
  FPObj align = fpObjMakeName(start);
  if (fpTLSetParaProperty(line, "TextAlign", &align) != 0) return nullptr;
  fpPageSetModified(page);
  return line;
}
