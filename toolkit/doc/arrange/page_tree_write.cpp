/*
 * Replaces the page tree by a single flat node in two steps. Flattening walks the old tree, copies
 * inherited attributes into the pages and deletes the old nodes; rebuilding then makes one node
 * from the document's page references and hangs it under the catalog. Flattening has to come
 * first, since rebuilding gives each page a new /Parent and the ancestors that held the attributes
 * are no longer reached through it. Between the two steps the catalog may still name a deleted
 * root.
 */
#include "doc/arrange/page_tree_write.h"

#include <cstring>

#include "core/objects/object_make.h"
#include "core/base/buffer.h"
#include "core/base/error_status.h"
#include "core/objects/array.h"
#include "core/objects/dict.h"
#include "core/objects/document_record.h"
#include "core/objects/name.h"
#include "core/objects/object_access.h"
#include "core/objects/object_table.h"
#include "core/parser/xref.h"
#include "core/objects/dict_find.h"
#include "doc/page/page_resources.h"
#include "doc/page/page_tree.h"

namespace {

constexpr const char* kInheritedKeys[] = {"Resources", "MediaBox", "CropBox", "Rotate"};

// Frees the buffer on each way out of the flattening, early error returns included.
struct BufferFree {
  TRVBuffer* buffer;
  ~BufferFree() { trvBufferFree(buffer); }
};

// The page takes over what it inherits, as its ancestors store it.
int takeInherited(FPDoc* doc, FPObj* node, void*) {
  FPDict* page = fpObjResolveDict(doc, node);
  if (!page) return 0;
  for (const char* key : kInheritedKeys) {
    // An entry of the page's own wins over an inherited one. The stored form is tested, so an
    // entry that is a reference counts as present without being resolved.
    if (fpDictFindStored(page, key)) continue;
    const FPObj* inherited = fpPageDictGetInheritedEntry(page, key);
    if (inherited) {
      if (int rc = fpDictPutKey(page, key, inherited)) return rc;
    }
  }
  return 0;
}

}  // namespace

int fpDocFlattenPageTree(FPDoc* doc) {
  if (!doc || !doc->catalog) return trvSetError(kErrInvalidArgument, "fpDocFlattenPageTree: no document");
  BufferFree nodes{trvBufferCreate()};
  if (!nodes.buffer) return trvGetError();
  // The walk collects the root with the other tree nodes; a root that is a
  // page itself stays.
  if (const FPObj* root = fpDictFindStored(doc->catalog, "Pages")) {
    if (int rc = fpDocWalkPages(doc, root, nodes.buffer, takeInherited, nullptr)) return rc;
  }
  // The walk leaves the node keys packed one after another, so the byte length divided by the key
  // size is their number. Deleting waits until the walk is over, because pages visited late still
  // look up attributes in these nodes.
  const auto* keys = reinterpret_cast<const FPObjKey*>(nodes.buffer->data);
  const std::size_t count = nodes.buffer->length / sizeof(FPObjKey);
  for (std::size_t i = 0; i < count; ++i) {
    if (!fpDocHasObj(doc, keys[i])) continue;
    fpDocMarkObjWritten(doc, keys[i]);
    fpDocUnloadObj(doc, keys[i]);
    fpDocDeleteObj(doc, keys[i]);
  }
  return 0;
}

// Both ends are inclusive, and last may be first - 1 for an empty node: a document without pages
// passes last -1 and first 0, which gives empty /Kids and a /Count of 0.
FPObjKey fpDocBuildPagesNode(int32_t last, FPDoc* doc, FPObjKey parentKey, int32_t first) {
  if (!doc || first < 0 || last >= doc->pageCount || last < first - 1) {
    trvSetError(kErrOutOfRange, "fpDocBuildPagesNode: pages outside the document");
    return 0;
  }
  FPDict* node = fpDocNewDictObj(doc);
  FPArray* kids = node ? fpArrayCreate(doc, 0) : nullptr;
  if (!kids) return 0;
  for (int32_t i = first; i <= last; ++i) {
    const FPObj kid = fpObjMakeRef(doc->pageRefs[i]);
    if (fpArrayAppend(kids, &kid) != 0 || fpPageSetParent(doc, &kid, node->ownKey) != 0) return 0;
  }
  FPObj kidsValue = fpObjMakeArray(kids);
  const FPObj parent = fpObjMakeRef(parentKey);
  int rc = fpDictPutKey(node, "Type", fpObjName("Pages"));
  if (rc == 0) rc = fpDictPutKey(node, "Kids", &kidsValue);
  if (rc == 0) rc = fpDictPutKey(node, "Count", fpObjInt(last - first + 1));
  if (rc == 0 && parentKey) rc = fpDictPutKey(node, "Parent", &parent);
  return rc == 0 ? node->ownKey : 0;
}

int fpDocRebuildPageTree(FPDoc* doc) {
  if (!doc || !doc->catalog) return trvSetError(kErrInvalidArgument, "fpDocRebuildPageTree: no document");
  const FPObjKey node = fpDocBuildPagesNode(doc->pageCount - 1, doc, 0, 0);
  if (!node) return trvGetError();
  const FPObj ref = fpObjMakeRef(node);
  if (int rc = fpDictPutKey(doc->catalog, "Pages", &ref)) return rc;
  // Cleared only once the catalog names the new node, so a failed rebuild leaves the flag as it
  // was.
  doc->pageTreeChanged = 0;
  return 0;
}
