/*
 * Ties display-list nodes to the document's change tracking. Marking a node saves an undo record
 * first and then copies the document's change id into the node; the range test later compares that
 * stamp with the document's shown first and last ids.
 */
#include "doc/content/vis_changes.h"

#include <cstring>

#include "core/base/error_status.h"
#include "doc/model/change_state.h"
#include "core/objects/dict_find.h"
#include "doc/page/doc_pages.h"
#include "doc/page/page_record.h"
#include "doc/model/select_hooks.h"

int fpVisMarkChanged(FPDoc* doc, VisObj* node) {
  if (!node || !fpDocTrackingActive(doc)) return 0;
  FPPage* page = fpDocFindPageOfNode(doc, node);
  int32_t pageIndex = page ? page->index : -1;
  // Saved before the stamp, while the node still has its old change id; a node found on no page is
  // saved with page index -1.
  if (int rc = docTextUndoSave(doc->select, node, kUndoNodeChange, pageIndex)) return rc;
  node->changeId = doc->changeId;
  return 0;
}

int fpVisInShownChangeRange(const FPPage* page, const VisObj* node) {
  if (!page || !page->doc || !node || node->changeId == 0) return 0;
  // Change ids compare as unsigned 16-bit values.
  auto id = static_cast<uint16_t>(node->changeId);
  // An id held as -1 counts as 65535 here, and a first id above the last matches nothing.
  auto first = static_cast<uint16_t>(page->doc->showFirstChange);
  auto last = static_cast<uint16_t>(page->doc->showLastChange);
  return id >= first && id <= last ? 1 : 0;
}

int fpVisIsChangeSpan(const VisObj* node) {
  if (!node || node->kind != kVisBDC) return 0;
  const FPObj& tag = node->tag;
  if (tag.type != kObjName || std::strcmp(tag.v.name->text, "Span") != 0) return 0;
  const FPObj& operand = fpVisMarked(node)->operand;
  if (operand.type != kObjDict) return 0;
  FPObj* ci = fpDictFindStored(operand.v.dict, "CI");
  return ci && ci->type == kObjInt ? 1 : 0;
}

int fpPageWriteChangeIdTag(FPPage* page, int16_t id, FILE* file) {
  if (!page || !file) return 0;
  if (std::fprintf(file, "\n/%s <</%s %d>> DP\n", "TarvelCID", "CI", id) < 0) {
    return trvSetError(kErrWriteFailed, "Write failed");
  }
  page->changeId = id;
  return 0;
}
