// The copy map: which objects of other documents were copied in, under which
// keys, so that each source object is copied once and reference cycles end.
#include <cstdlib>

#include "core/base/alloc.h"
#include "core/base/buffer.h"
#include "core/objects/document_record.h"
#include "core/base/error_status.h"
#include "core/parser/xref.h"

namespace {

struct ImportPair {
  FPObjKey source;
  FPObjKey target;
};

const ImportPair* pairsOf(const XRefImports* node) { return reinterpret_cast<const ImportPair*>(node->pairs->data); }

// The target recorded for `sourceKey` in `node`, or 0.
FPObjKey findPair(const XRefImports* node, FPObjKey sourceKey) {
  const ImportPair* pairs = pairsOf(node);
  for (int32_t i = 0; i < node->pairCount; ++i)
    if (pairs[i].source == sourceKey) return pairs[i].target;
  return 0;
}

XRefImports* findNode(FPXref* xref, FPDoc* source) {
  for (XRefImports* node = xref->imports; node; node = node->next)
    if (node->source == source) return node;
  return nullptr;
}

// The node of `source`, made and put at the front when there is none; null with error 4.
XRefImports* nodeFor(FPXref* xref, FPDoc* source) {
  if (XRefImports* node = findNode(xref, source)) return node;
  auto* node = static_cast<XRefImports*>(trvMalloc(sizeof(XRefImports), "XRefImports"));
  if (!node) return nullptr;
  node->pairs = trvBufferCreate();
  if (!node->pairs) {
    std::free(node);
    return nullptr;
  }
  node->source = source;
  node->pairCount = 0;
  node->next = xref->imports;
  xref->imports = node;
  return node;
}

}  // namespace

int fpXrefAddImport(FPDoc* doc, FPObjKey targetKey, FPDoc* sourceDoc, FPObjKey sourceKey) {
  if (!doc || !doc->xref) return trvSetError(kErrInvalidArgument, "Document has no cross-reference");
  XRefImports* node = nodeFor(doc->xref, sourceDoc);
  if (!node) return kErrOutOfMemory;
  if (findPair(node, sourceKey)) return 0;
  ImportPair pair = {sourceKey, targetKey};
  if (int rc = trvBufferAdd(node->pairs, &pair, sizeof pair)) return rc;
  ++node->pairCount;
  return 0;
}

FPObjKey fpXrefFindImport(FPDoc* doc, FPDoc* sourceDoc, FPObjKey sourceKey) {
  if (sourceDoc == doc) return sourceKey;
  if (!doc || !doc->xref) return 0;
  for (XRefImports* node = doc->xref->imports; node; node = node->next) {
    if (node->source != sourceDoc) continue;
    if (FPObjKey target = findPair(node, sourceKey)) return target;
  }
  return 0;
}

void fpXrefFreeImports(FPXref* xref) {
  if (!xref) return;
  while (XRefImports* node = xref->imports) {
    xref->imports = node->next;
    trvBufferFree(node->pairs);
    std::free(node);
  }
}
