// What a link item leads to, as export gathered it on a layout page.
#include <cstring>

#include "core/base/error_status.h"
#include "core/ravlin/ravlin_layers.h"
#include "doc/annotitems/annot_item_internal.h"

namespace {

bool isAction(const AnnotItem* item, const char* action) {
  // Box items have no action and so match none.
  return item && item->action && std::strcmp(item->action->text, action) == 0;
}

// The export library's link destinations; null with error 26 when it has not joined.
const TRVExportServices* destServices() {
  const TRVExportServices* exporter = trvExportServices();
  // All three are checked together, so callers may use any of them without a further test.
  if (exporter->findHyperDestForRect && exporter->hyperDestTarget && exporter->hyperDestPage) return exporter;
  trvServiceMissing("The link destinations of the export library");
  return nullptr;
}

}  // namespace

const char* trvAnnotGetTarget(TRVPage* page, AnnotItem* item) {
  if (!item) return "";
  // A target found once is kept in the item, and later calls skip the search.
  const bool empty = !item->target || !*item->target;
  if (empty && page && (isAction(item, "URI") || isAction(item, "Launch"))) {
    const TRVExportServices* exporter = destServices();
    if (!exporter) return nullptr;
    HyperDest* dest = exporter->findHyperDestForRect(page, &item->rect);
    // The text goes into the item, which owns it, so the caller must not free the result. Null
    // means an error, while an empty text means that no target is known.
    if (dest && trvAnnotSetTarget(item, exporter->hyperDestTarget(dest))) return nullptr;
  }
  return item->target ? item->target : "";
}

int32_t trvAnnotGetDestPage(TRVPage* page, const AnnotItem* item) {
  // 0 also stands for no page, no go-to action and no destination found, so it does not by itself
  // show an error.
  if (!page || !isAction(item, "GoTo")) return 0;
  const TRVExportServices* exporter = destServices();
  HyperDest* dest = exporter ? exporter->findHyperDestForRect(page, &item->rect) : nullptr;
  return dest ? exporter->hyperDestPage(dest) : 0;
}
