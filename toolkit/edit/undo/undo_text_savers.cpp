// Savers of character spacing and of a font's embedded program, and their
// undo.
#include <cstring>

#include "core/base/error_status.h"
#include "doc/page/page.h"
#include "edit/fonts/font_repair.h"
#include "edit/undo/text_layout_undo.h"
#include "edit/undo/undo.h"
#include "edit/undo/undo_info_internal.h"
#include "edit/undo/undo_stack_internal.h"

int fpTLUndoSaveSpacing(FPSelect* select, const TLSpacingEntry* entries, int32_t count, int32_t pageIndex) {
  if (!select || fpSelectUndoIsSuspended(select) || !entries || count <= 0) return 0;
  VisObj* node = entries[0].node;
  const std::size_t length = sizeof(TLSpacingEntry) * static_cast<std::size_t>(count);
  if (int rc = fpTLUndoSave(select, node, entries, length, kUndoSpacing, pageIndex)) return rc;
  FPUndoRecord* record = fpSelectUndoPeek(select);
  // fpTLUndoSave knows only the byte length, so the number of entries is written into the record
  // it has just pushed. Left at 0, it would make undoSpacing restore nothing.
  if (record && record->kind == kUndoSpacing) record->count = count;
  return 0;
}

int fpTLUndoSaveFontUnEmbed(FPSelect* select, FPFont* font, int32_t pageIndex) {
  // A null font is an error even while recording is suspended, since this test comes first.
  if (!font) return trvSetError(kErrNoSuchObject, "No font for fpTLUndoSaveFontUnEmbed");
  if (!select || fpSelectUndoIsSuspended(select)) return 0;
  FPPage* page = fpDocPeekPage(select->doc, pageIndex);
  // The page's first node merely gives the record the node that fpTLUndoSave insists on; a page
  // not loaded or without nodes gets no record.
  if (!page || !page->listHead.next) return 0;
  // The payload is the pointer itself, not the font's data, so the font must outlive the record.
  return fpTLUndoSave(select, page->listHead.next, &font, sizeof font, kUndoFontUnEmbed, pageIndex);
}

int undoSpacing(FPUndoRecord* record, FPUndoInfo* info) {
  const auto* entries = static_cast<const TLSpacingEntry*>(record->payload);
  for (int32_t i = 0; entries && i < record->count; ++i) {
    VisText* t = fpVisText(entries[i].node);
    t->charSpacing = entries[i].charSpacing;
    t->sourceCharSpacing = entries[i].sourceCharSpacing;
  }
  info->galleyChanged = 1;
  return 0;
}

int undoFontUnEmbed(FPSelect* select, FPUndoRecord* record, FPUndoInfo* info) {
  if (!record->payload) return 0;
  FPFont* font = nullptr;
  std::memcpy(&font, record->payload, sizeof font);
  if (int rc = fpFontReembed(select->doc, font)) return rc;
  // Cleared only after success: a further call then returns at the top instead of embedding the
  // font twice.
  record->payload = nullptr;
  undoInfoTakePage(info, record->page);
  info->wholePage = 1;
  return 0;
}
