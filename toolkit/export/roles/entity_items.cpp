/*
 * Collects the text a role macro stands for. The record's display items are searched for the role,
 * each hit goes through the active style into a memory sink, and the gathered text is then put
 * into the macro's buffer. The search starts again from the first item for each hit and passes
 * over what is marked written, so those marks are its only memory of progress. The count in the
 * scheme's reference limits the quantity and carries over from one call to the next.
 */
#include "export/roles/entity_items.h"

#include <cstdlib>

#include "analysis/items/ditem.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "analysis/lines/layout_line.h"
#include "core/base/error_status.h"
#include "core/base/scoped_free.h"
#include "core/ravlin/ravlin.h"
#include "export/emitter/emitter.h"
#include "export/macro/srep_write.h"
#include "export/output/style_output.h"
#include "export/roles/entity.h"
#include "export/roles/proforma.h"
#include "export/roles/roles_internal.h"
#include "export/roles/scheme.h"
#include "export/sinks/mem_nozzle.h"

namespace {

// A galley of one paragraph of another galley: handed to the writer in
// place of the paragraph.
DItem gParagraphGalley;

bool wanted(int entity, int role) { return entity == kEntityAny || role == entity; }

// Fills the one shared galley, so the result holds only until the next paragraph is handed out.
// Lines and owner are borrowed from the source galley.
DItem* paragraphGalley(DItem* galley, LayoutLine* first) {
  gParagraphGalley = DItem{};
  gParagraphGalley.kind = kItemGalley;
  gParagraphGalley.role = first->owner->role;
  gParagraphGalley.owner = galley->owner;
  gParagraphGalley.rect = first->owner->rect;
  gParagraphGalley.zone = galley->zone;
  gParagraphGalley.galley.paraCount = 1;
  gParagraphGalley.galley.paras[0] = first;
  return &gParagraphGalley;
}

// A paragraph of the role inside a galley of another role.
DItem* paragraphOfRole(DItem* galley, int entity) {
  for (int p = 0; p < galley->galley.paraCount; ++p) {
    LayoutLine* first = galley->galley.paras[p];
    DItem* para = first ? first->owner : nullptr;
    // Paragraphs with the galley's own role are passed over: they belong to the galley as a whole.
    if (!para || para->written || para->role == galley->role || !wanted(entity, para->role)) continue;
    // The mark goes on the paragraph itself, because one on the temporary galley would not stop
    // the next search from finding it again.
    para->written = 1;
    return paragraphGalley(galley, first);
  }
  return nullptr;
}

DItem* nextInList(DItem* item, int entity) {
  for (; item; item = item->next) {
    if (item->kind != kItemGalley) {
      if (!item->written && wanted(entity, item->role)) return item;
      continue;
    }
    if (!item->written && wanted(entity, item->role)) return item;
    if (item->role != entity)
      if (DItem* paragraph = paragraphOfRole(item, entity)) return paragraph;
  }
  return nullptr;
}

// An invalid active id leaves an error behind; it is cleared so that the caller reports the
// missing role instead.
Scheme* referenceOf(int entity) {
  Scheme* head = proFormaGetScheme(trvGetProFormaId());
  trvClearError();
  return entity == kEntityAny ? head : schemeFind(head, entity);
}

int writeRoleTexts(int entity, bool opening) {
  const char16_t* open = nullptr;
  const char16_t* close = nullptr;
  if (entityGetTexts(entity, &open, &close) != 0) return 0;
  const char16_t* text = opening ? open : close;
  TRVStyle* style = trvGetActiveStyle();
  return text && *text && style ? writeStyleText(trvGetActiveDoc(), style, text) : 0;
}

// The items written into the pushed sink.
int writeItems(Scheme* reference) {
  const int entity = reference->entity;
  const bool plain = entityIsPlain(entity);
  bool first = true;
  while (DItem* item = nextEntityItem(entity)) {
    TRVPage* page = item->owner;
    // Must come before the opening text, which writeRoleTexts writes in the active document.
    trvSetActiveDoc(page->doc);
    page->doc->currentPage = page->index;
    page->outputRect = item->rect;
    if (entityIsPhoto(entity) && item->kind == kItemPicture) page->outputPicture = item;
    if (plain && first)
      if (int rc = writeRoleTexts(entity, true)) return rc;
    first = false;
    // Only modifiers with the kSchemeAny bit go past one item: kSchemeSome is 3, and 3 & 2 is set,
    // while kSchemeOne gives 1 & 2 = 0 and stops once the count is 1.
    if (reference->count > 0 && !(reference->modifier & kSchemeAny)) break;
    if (int rc = outputDItem(item, trvGetActiveStyle(), plain ? 1 : 0)) return rc;
    ++reference->count;
  }
  return plain && !first ? writeRoleTexts(entity, false) : 0;
}

}  // namespace

DItem* nextEntityItem(int entity) {
  const Ravlin* record = trvGetRavlin();
  for (int32_t i = 0; record && i < record->dItemCount; ++i)
    if (DItem* item = nextInList(record->dItems[i], entity)) return item;
  return nullptr;
}

int writeEntityItems(int entity, char16_t** cur, char16_t* end) {
  Scheme* reference = referenceOf(entity);
  if (!reference) {
    const char* scheme = proFormaGetName(trvGetProFormaId());
    trvClearError();
    return trvSetError(kErrNotInScope, "Entity '%s' not in scheme for '%s'", entityGetName(entity),
                       scheme ? scheme : "");
  }
  // Declared outside the block so that the text outlives the collector and is freed on each way
  // out.
  ScopedFree<char16_t> text;
  {
    CollectedOutput output;
    if (output.code()) return trvSetError(kErrOutOfMemory, "Could not create Memory Nozzle");
    if (int rc = writeItems(reference)) return rc;
    int length = 0;
    text.reset(output.take(&length));
  }
  if (!text) return trvGetError();
  return macroPut(cur, end, text.get());
}
