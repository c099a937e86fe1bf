#include "shell/page_notes.h"

#include <string_view>

#include "core/base/error_status.h"
#include "core/objects/name.h"
#include "doc/annotitems/annot_item_io.h"
#include "doc/annots/annot.h"
#include "doc/annots/page_annots.h"

namespace {

bool isNote(const FPObj* annotation) {
  const FPName* subtype = annotation && annotation->type == kObjDict ? fpAnnotGetSubtype(annotation) : nullptr;
  return subtype && std::string_view(subtype->text) == "Text";
}

}  // namespace

void AnnotListDeleter::operator()(AnnotItem* list) const { trvAnnotFreeList(list); }

AnnotListPtr readPageNotes(FPPage* page) {
  FPName* text = fpNameIntern("Text");
  if (!page || !text) return nullptr;
  AnnotItem* list = nullptr;
  const int32_t count = fpPageGetAnnotCount(page);
  for (int32_t i = 0; i < count; ++i) {
    const FPObj* annotation = fpPageGetAnnot(page, i);
    if (!isNote(annotation)) continue;
    // A note that cannot be read (memory) ends the reading: the list is gone.
    list = parseTextAnnot(annotation, page, list, text);
    if (!list) break;
  }
  trvClearError();
  return AnnotListPtr(list);
}

std::vector<NoteIconOverlay> noteIconOverlays(const AnnotItem* notes, const AnnotItem* selected) {
  std::vector<NoteIconOverlay> icons;
  for (const AnnotItem* item = notes; item; item = trvAnnotNext(item)) {
    const AnnotIcon* icon = item == selected && item->downIcon.bitmap ? &item->downIcon : &item->normalIcon;
    if (!icon->bitmap) continue;
    icons.push_back({item->rect.left, item->rect.top, static_cast<const uint8_t*>(icon->bitmap), icon->width,
                     icon->height});
  }
  return icons;
}
