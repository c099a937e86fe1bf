// The copy map: which objects of other documents were copied in, under which
// keys, so that each source object is copied once and reference cycles end.
#include <cstdlib>
#include <new>
#include <unordered_map>

#include "core/base/alloc.h"
#include "core/base/buffer.h"
#include "core/objects/document_record.h"
#include "core/base/error_status.h"
#include "core/parser/xref.h"

struct XRefImportIndex {
  std::unordered_map<FPObjKey, FPObjKey> targets;
};

namespace {

struct ImportPair {
  FPObjKey source;
  FPObjKey target;
};

// The target recorded for `sourceKey` in `node`, or 0.
FPObjKey findPair(const XRefImports* node, FPObjKey sourceKey) {
  auto found = node->index->targets.find(sourceKey);
  return found == node->index->targets.end() ? 0 : found->second;
}

void freeNode(XRefImports* node) {
  trvBufferFree(node->pairs);
  delete node->index;
  std::free(node);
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
  node->index = new (std::nothrow) XRefImportIndex;
  if (!node->pairs || !node->index) {
    freeNode(node);
    trvSetError(kErrOutOfMemory, "XRefImports");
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
  try {
    node->index->targets.emplace(sourceKey, targetKey);
  } catch (const std::bad_alloc&) {
    node->pairs->length -= sizeof pair;
    return trvSetError(kErrOutOfMemory, "XRefImports");
  }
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
    freeNode(node);
  }
}
