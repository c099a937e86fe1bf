// Content streams that only an undo or redo step still names: a page whose
// content was written anew before a save, its old streams kept for the
// undo, and the /Contents of a page as its dictionary names it.
#include <unordered_set>
#include <vector>

#include "core/base/error_status.h"
#include "core/base/work_counter.h"
#include "core/objects/dict_find.h"
#include "core/objects/document_record.h"
#include "core/objects/object_table.h"
#include "doc/model/select_hooks.h"
#include "doc/write/content_uses_internal.h"

namespace {

std::vector<FPObjKey> heldContent(FPDoc* doc) {
  std::vector<FPObjKey> keys;
  docSelectForEachHeldContent(
      doc->select, [](FPObjKey key, void* data) { static_cast<std::vector<FPObjKey>*>(data)->push_back(key); },
      &keys);
  return keys;
}

}  // namespace

const FPObj* fpDocPageContents(FPDoc* doc, int32_t index) {
  trvWorkAdd(1);
  FPObj* dict = fpDocGetObj(doc, doc->pageRefs[index]);
  trvClearError();
  return dict && dict->type == kObjDict ? fpDictFindStored(dict->v.dict, "Contents") : nullptr;
}

bool fpDocIsHeldContent(FPDoc* doc, FPObjKey key) {
  for (FPObjKey held : heldContent(doc))
    if (held == key) return true;
  return false;
}

void fpDocLeaveOutUnusedContent(FPDoc* doc) {
  const std::vector<FPObjKey> held = heldContent(doc);
  if (held.empty()) return;
  std::unordered_set<FPObjKey> drawn;
  for (int32_t i = 0; doc->pageRefs && i < doc->pageCount; ++i)
    fpPageContentForEachStream(fpDocPageContents(doc, i), [&](FPObjKey key) { drawn.insert(key); });
  for (FPObjKey key : held)
    if (!drawn.count(key)) fpDocMarkObjWritten(doc, key);
}
