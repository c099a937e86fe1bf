// The kinds of annotation items: the four link actions and the private boxes.
#include <cstring>

#include "core/base/error_status.h"
#include "core/geometry/quad_space.h"
#include "doc/annots/annot.h"
#include "doc/annotitems/annot_item_internal.h"
#include "doc/page/page_boxes.h"

// Decides which annotations this layer handles by looking names up in one fixed table, and holds
// small helpers for page ranges and rectangles. The same lookup serves items in memory, by action
// or subtype, and annotations in the PDF, by link action. The kinds returned point into the static
// table and are not to be freed.
const char kAnnotImageBox[] = "Tarvel Image Box";
const char kAnnotTableBox[] = "Tarvel Table Box";
const char kAnnotCropBox[] = "Tarvel Crop Box";
const char kAnnotOrderBox[] = "Tarvel Order Box";

namespace {

// Names are compared exactly, case included. A row added here makes its kind handled for every
// lookup below.
const AnnotKind kKinds[] = {
    {"GoTo", true, 192, 192, 192},          {"GoToR", true, 192, 192, 192},
    {"URI", true, 192, 192, 192},           {"Launch", true, 192, 192, 192},
    {kAnnotImageBox, false, 255, 5, 0},     {kAnnotTableBox, false, 0, 0, 255},
    {kAnnotCropBox, false, 192, 192, 192},  {kAnnotOrderBox, false, 192, 192, 192},
};

}  // namespace

const AnnotKind* annotKindOf(const char* name) {
  if (!name) return nullptr;
  for (const AnnotKind& kind : kKinds) {
    if (std::strcmp(kind.name, name) == 0) return &kind;
  }
  return nullptr;
}

const AnnotKind* annotItemKind(const AnnotItem* item) {
  if (!item) return nullptr;
  // The action decides alone: an item whose action is not in the table gives null, even if its
  // subtype is.
  if (item->action) return annotKindOf(item->action->text);
  return item->subtype ? annotKindOf(item->subtype->text) : nullptr;
}

bool annotHasSubtype(const FPObj* annotation, const char* subtype) {
  const FPName* name = annotation && annotation->type == kObjDict ? fpAnnotGetSubtype(annotation) : nullptr;
  return name && std::strcmp(name->text, subtype) == 0;
}

const AnnotKind* annotLinkKind(const FPObj* annotation) {
  if (!annotHasSubtype(annotation, "Link")) return nullptr;
  const FPName* action = fpAnnotGetActionType(annotation);
  // A link without an action is simply not handled, so the failed lookup must not leave an error
  // for a later check to find.
  if (!action) trvClearError();
  return action ? annotKindOf(action->text) : nullptr;
}

bool annotIsNote(const AnnotItem* item) {
  return item && item->subtype && std::strcmp(item->subtype->text, "Text") == 0;
}

int trvAnnotIsHandledKind(const FPName* name) { return name && annotKindOf(name->text) ? 1 : 0; }

PageRange annotPageSpan(int32_t first, int32_t last) {
  PageRange range{};
  // The part and the min and max must agree: page 3 alone gives one part {3, 3} with min and max
  // 3.
  range.parts[0] = {first, last};
  range.count = 1;
  range.min = first;
  range.max = last;
  return range;
}

int32_t annotFirstPage(const AnnotItem* item, int32_t pageCount) {
  const int32_t first = pageRangePartFirst(&item->pages, 0);
  // Pages count from 0, so the last-page value in a 12-page document becomes 11. The item must not
  // be null.
  return first == kPageRangeLastPage ? pageCount - 1 : first;
}

// Changes the caller's rectangle in place; annotRectToPage goes the opposite way.
void annotRectToUpright(const FPPage* page, FPRect* rect) {
  QuadSpace space{};
  fpPageCopyQuadSpace(page, &space);
  quadSpaceRectToUpright(&space, rect);
}

void annotRectToPage(const FPPage* page, FPRect* rect) {
  QuadSpace space{};
  fpPageCopyQuadSpace(page, &space);
  quadSpaceRectToPage(&space, rect);
}

int annotItemPutRect(FPDoc* doc, const FPObj* annotation, const FPRect* rect) {
  if (fpAnnotSetRect(annotation, rect) == 0) return 0;
  trvClearError();
  // The short key goes first, so that no damaged /R remains beside the new /Rect. If removing it
  // fails, no /Rect is put.
  if (int rc = fpAnnotRemoveKey(annotation, "R")) return rc;
  return fpAnnotPutRect(doc, annotation, rect);
}
