// The widget list of a layout page: its form fields as display items.
#include <cstdlib>
#include <cstring>
#include <memory>

#include "analysis/items/ditem.h"
#include "analysis/layout/layout_page.h"
#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "doc/content/vis_obj.h"
#include "core/geometry/quad_space.h"
#include "core/geometry/rect.h"
#include "doc/page/page_display.h"

namespace {

using NodeArray = std::unique_ptr<VisObj*, decltype(&std::free)>;

// The page's visible nodes; null with the error status set on failure,
// null with the status clear for a page without nodes.
NodeArray visibleNodes(TRVPage* page, int32_t* count) {
  // An error left over from earlier work would otherwise make a page without nodes look like a
  // failure.
  trvClearError();
  *count = 0;
  // The smart pointer frees the array alone; widget items go on holding the node pointers after it
  // is gone.
  return NodeArray(fpPageCollectVisObjects(page->pdfPage, count), &std::free);
}

int fill(TRVPage* page, DItem* items, int32_t capacity) {
  int32_t count = 0;
  NodeArray nodes = visibleNodes(page, &count);
  // The caller has already counted at least one widget, so here a missing array is an error even
  // when the status is clear.
  if (!nodes) return trvGetError() ? trvGetError() : trvSetError(kErrOutOfRange, "widget array index out of bounds");
  int32_t filled = 0;
  for (int32_t i = 0; i < count; ++i) {
    VisObj* node = nodes.get()[i];
    if (node->kind != kVisWidgetStart) continue;
    // The nodes are collected a second time for filling, so the count is checked again before a
    // write could pass the end of the block.
    if (filled == capacity) return trvSetError(kErrOutOfRange, "widget array index out of bounds");
    DItem* item = &items[filled++];
    item->kind = kItemWidget;
    item->owner = page;
    // widgetRect keeps the node's box as it was read; only rect is turned upright, and then
    // normalised because turning can swap its edges.
    item->rect = item->widget.widgetRect = node->bbox;
    quadSpaceRectToUpright(page->quadSpace, &item->rect);
    fpRectNormalise(&item->rect);
    item->widget.optionIndex = -1;
    item->widget.node = node;
    const FPObj& widget = fpVisWidget(node)->widget;
    // The object's type is tested first because v.dict holds a dictionary only for that type.
    item->widget.field.field = widget.type == kObjDict ? widget.v.dict : nullptr;
  }
  return 0;
}

}  // namespace

// Counts the widgets, allocates that many items and fills them. page->widgets is set last, so
// after a failure it is still null, the count is 0 and a later call starts again.
int trvPageBuildWidgetList(TRVPage* page) {
  if (page->widgets) return 0;
  int32_t count = 0;
  NodeArray nodes = visibleNodes(page, &count);
  if (!nodes && trvGetError()) return trvGetError();
  int32_t widgets = 0;
  for (int32_t i = 0; i < count; ++i) widgets += nodes.get()[i]->kind == kVisWidgetStart;
  // Lets go of this array before fill collects its own, so the two are not held at once.
  nodes.reset();
  page->widgetCount = widgets;
  if (widgets == 0) return 0;
  auto* items = static_cast<DItem*>(trvMalloc(sizeof(DItem) * static_cast<std::size_t>(widgets), "Page WidgetList"));
  if (!items) {
    page->widgetCount = 0;
    return trvGetError();
  }
  std::memset(items, 0, sizeof(DItem) * static_cast<std::size_t>(widgets));
  if (int rc = fill(page, items, widgets)) {
    std::free(items);
    page->widgetCount = 0;
    return rc;
  }
  page->widgets = items;
  return 0;
}

void trvPageFreeWidgetList(TRVPage* page) {
  std::free(page->widgets);
  page->widgets = nullptr;
  page->widgetCount = 0;
  // It would otherwise point into the freed block.
  page->currentWidget = nullptr;
}
