/*
 * Duplicates nodes by copying the whole record and then replacing, kind by kind, the pointers that
 * must not lead back to the source; galleys go through fpGalleyCopy instead. The pieces come from
 * the target chain, so when a step fails the caller gets null and what was already copied is left
 * in the chain.
 */
#include "doc/content/vis_copy.h"

#include <cstring>

#include "core/base/chain.h"
#include "core/objects/array.h"
#include "core/objects/char_string_ops.h"
#include "doc/model/galley_services.h"
#include "doc/content/vis_obj.h"

namespace {

VisObj* copyRecord(TRVChain* chain, const VisObj* node) {
  return static_cast<VisObj*>(trvChainAllocCopy(chain, node, fpVisNodeSize(node->kind)));
}

// The copied record still points at the source's segments, so they are read through it and the
// pointer is replaced only once the new list is complete.
bool copySegments(TRVChain* chain, VisPath* path) {
  PathOp head = {};
  PathOp* tail = &head;
  for (const PathOp* op = path->segments; op; op = op->next) {
    // Segments differ in size with their number of values, so each is measured by its own count.
    auto* copy = static_cast<PathOp*>(trvChainAllocCopy(chain, op, pathOpSize(pathOpCount(op))));
    if (!copy) return false;
    copy->next = nullptr;
    tail->next = copy;
    tail = copy;
  }
  path->segments = head.next;
  return true;
}

// The dash pattern comes from the content, which may have made it in its
// page's chain: the copy takes its own, so that it outlives the page's list.
bool copyDash(TRVChain* chain, VisPath* path) {
  const FPArray* dash = path->dashArray;
  if (!dash) return true;
  FPArray* copy = fpArrayCreateInChain(dash->owner, chain, dash->count);
  if (!copy) return false;
  if (dash->count) std::memcpy(copy->elements, dash->elements, static_cast<std::size_t>(dash->count) * sizeof(FPObj));
  path->dashArray = copy;
  return true;
}

VisObj* copyText(TRVChain* chain, const VisObj* node) {
  VisObj* copy = copyRecord(chain, node);
  if (!copy) return nullptr;
  VisText* text = fpVisText(copy);
  // Otherwise the copy would still lead into the source's continuation.
  text->continuation = nullptr;
  if (text->glyphs && !(text->glyphs = fpCharStringChainCopy(text->glyphs, chain))) return nullptr;
  if (text->editRecord && !(text->editRecord = fpTextCopyEditRecord(chain, text->editRecord))) return nullptr;
  return copy;
}

VisObj* copyPath(TRVChain* chain, const VisObj* node) {
  VisObj* copy = copyRecord(chain, node);
  return copy && copySegments(chain, fpVisPath(copy)) && copyDash(chain, fpVisPath(copy)) ? copy : nullptr;
}

VisObj* copyByKind(FPPage* page, TRVChain* chain, VisObj* node) {
  switch (node->kind) {
    case kVisText: return copyText(chain, node);
    case kVisPath: return copyPath(chain, node);
    case kVisImage:
    case kVisInlineImage:
    case kVisGSave:
    case kVisGRestore: return copyRecord(chain, node);
    case kVisTextGalley: return fpGalleyCopy(page, chain, node);
    default: return nullptr;
  }
}

}  // namespace

VisObj* fpVisCopy(FPPage* page, TRVChain* chain, VisObj* node) {
  if (!node) return nullptr;
  VisObj* copy = copyByKind(page, chain, node);
  // Without a page, a plain record copy keeps the source's next and so points at the source's
  // neighbour.
  if (copy && page) copy->next = nullptr;
  return copy;
}
