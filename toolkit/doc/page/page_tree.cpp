#include "doc/page/page_tree.h"

#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/objects/object_make.h"
#include "core/objects/array.h"
#include "core/base/buffer.h"
#include "core/base/chain.h"
#include "core/objects/dict.h"
#include "core/base/error_status.h"
#include "core/objects/name.h"
#include "core/objects/object_access.h"
#include "core/objects/object_table.h"
#include "core/objects/object_text.h"
#include "core/objects/repair_notes.h"
#include "core/objects/dict_find.h"
#include "core/parser/xref.h"
#include "doc/model/document_access.h"
#include "doc/page/cut_pages.h"
#include "doc/page/page_inherit_internal.h"

namespace {

// The most /Parent links followed from a page standing as the root.
constexpr int kPageTreeMaxClimb = 64;

bool typeIs(const FPObj* type, const char* name) {
  return type && type->type == kObjName && std::strcmp(type->v.name->text, name) == 0;
}

struct PageWalk {
  FPDoc* doc;
  TRVBuffer* collector;
  FPPageVisit visit;
  void* user;
  std::vector<FPObj> pending;       // nodes still to walk, the next on top
  std::unordered_set<FPObjKey> keys;     // intermediate nodes met, by reference
  std::unordered_set<const FPDict*> dicts;  // and by record
  // The objects of the directory by the node their /Parent names, in number
  // order: read once, for nodes that lost their /Kids.
  std::unordered_map<FPObjKey, std::vector<FPObjKey>> byParent;
  bool byParentRead = false;
  bool atRoot = true;  // the node walked is the one the walk began with
};

// The dictionary of a node, or null to pass it over (0 in `*rc`), or null
// with an error in `*rc`.
FPDict* nodeDict(PageWalk& walk, const FPObj& node, int* rc) {
  *rc = 0;
  if (node.type != kObjDict && node.type != kObjRef) {
    *rc = trvSetError(kErrTypeCheck, "Unwanted type in pages traversal '%s'", fpObjShortText(&node));
    return nullptr;
  }
  const FPObj* object = &node;
  if (node.type == kObjRef && !(object = fpDocGetObj(walk.doc, node.v.key))) return nullptr;
  if (object->type == kObjDict) return object->v.dict;
  // A reference to null is null: a kid lost (a file cut short) is passed over.
  if (object->type == kObjNull) return nullptr;
  if (object->type != kObjArray) {
    *rc = trvSetError(kErrTypeCheck, "Invalid object in pages tree '%s'", fpObjShortText(object));
    return nullptr;
  }
  FPDict* dict = fpArrayToDict(walk.doc, object->v.array);
  if (!dict) *rc = trvGetError();
  return dict;
}

// A page: so typed, or a leaf without /Type (some producers leave it out).
bool isPageDict(FPDict* dict) {
  FPObj* type = fpDictFind(dict, "Type");
  return typeIs(type, "Page") || (!type && !fpDictFindStored(dict, "Kids"));
}

// A page written inline in /Kids becomes an object of its own, so that the
// document holds it by reference as it holds every other page.
int makePageIndirect(PageWalk& walk, FPObj* kid) {
  const FPObjKey key = fpDocNewObjNum(walk.doc);
  if (fpObjKeyNumber(key) == 0) return trvGetError();
  if (int rc = fpDocStoreObj(walk.doc, fpObjKeyNumber(key), fpObjKeyGeneration(key), kid)) return rc;
  *kid = fpObjMakeRef(key);
  fpDocNoteRepair(walk.doc, "A page written inline in the page tree is made object %d", fpObjKeyNumber(key));
  return 0;
}

bool firstVisit(PageWalk& walk, const FPObj& node, const FPDict* dict) {
  if (node.type == kObjRef) return walk.keys.insert(node.v.key).second;
  return walk.dicts.insert(dict).second;
}

int visitPage(PageWalk& walk, FPObj& node) {
  if (walk.visit && walk.visit(walk.doc, &node, walk.user) != 0) return trvGetError();
  return 0;
}

// Reads every object of the directory once and notes it under the node its
// /Parent names.
void readParents(PageWalk& walk) {
  walk.byParentRead = true;
  FPDoc* doc = walk.doc;
  for (int32_t i = 0; i < fpXrefGetCount(doc); ++i) {
    const FPObjKey key = fpXrefGetEntryKey(doc, i);
    if (!key || fpXrefIsCrossRefData(doc, static_cast<int32_t>(fpObjKeyNumber(key)))) continue;
    const FPObj* object = fpDocGetObj(doc, key);
    FPDict* dict = object && object->type == kObjDict ? object->v.dict : nullptr;
    const FPObj* parent = dict ? fpDictFindStored(dict, "Parent") : nullptr;
    if (parent && parent->type == kObjRef) walk.byParent[parent->v.key].push_back(key);
  }
  trvClearError();
}

// A node without /Kids (some writers drop them) holds the pages and nodes
// that name it as their /Parent, as the file tells, in number order.
void queueFoundKids(PageWalk& walk, const FPObj& node) {
  fpDocNoteRepair(walk.doc, "The page tree node '%s' has no /Kids: its kids are those naming it as /Parent",
                  fpObjShortText(&node));
  if (node.type != kObjRef) return;
  if (!walk.byParentRead) readParents(walk);
  auto found = walk.byParent.find(node.v.key);
  if (found == walk.byParent.end()) return;
  for (auto kid = found->second.rbegin(); kid != found->second.rend(); ++kid) walk.pending.push_back(fpObjMakeRef(*kid));
}

int queueKids(PageWalk& walk, const FPObj& node, FPDict* dict) {
  if (!firstVisit(walk, node, dict)) {
    // The tree leads back to a node it holds: other readers cut the loop
    // there, and so does the walk.
    fpDocNoteRepair(walk.doc, "The page tree meets '%s' again: the loop is cut there", fpObjShortText(&node));
    return 0;
  }
  if (walk.collector && node.type == kObjRef) {
    if (int rc = trvBufferAdd(walk.collector, &node.v.key, sizeof(FPObjKey))) return rc;
  }
  trvClearError();
  FPObj* kids = fpDictFind(dict, "Kids", kObjArray);
  if (!kids) {
    if (trvGetError() == kErrOutOfMemory || trvGetError() == kErrLimitCheck) return trvGetError();
    queueFoundKids(walk, node);
    return 0;
  }
  FPArray* array = kids->v.array;
  for (int32_t i = fpArrayCount(array) - 1; i >= 0; --i) {
    FPObj& kid = array->elements[i];
    if (kid.type == kObjDict && isPageDict(kid.v.dict))
      if (int rc = makePageIndirect(walk, &kid)) return rc;
    if (kid.type != kObjNull) walk.pending.push_back(kid);
  }
  return 0;
}

int walkNode(PageWalk& walk, FPObj node) {
  int rc = 0;
  FPDict* dict = nodeDict(walk, node, &rc);
  const bool root = walk.atRoot;
  walk.atRoot = false;
  // A kid that is no node (a number, a string) holds no pages: other
  // readers pass it over, and so does the walk.
  if (!dict && rc && !root && rc != kErrOutOfMemory && rc != kErrLimitCheck) {
    fpDocNoteRepair(walk.doc, "The page tree holds what is no node: %s; passed over", trvGetErrorMsg());
    trvClearError();
    return 0;
  }
  if (!dict) return rc;
  if (isPageDict(dict)) return visitPage(walk, node);
  FPObj* type = fpDictFind(dict, "Type");
  if (type && !typeIs(type, "Pages")) return 0;
  return queueKids(walk, node, dict);
}

struct RefList {
  std::vector<FPObjKey> keys;
};

int collectRef(FPDoc*, FPObj* node, void* user) {
  // A page written inline has no reference to keep.
  if (node->type == kObjRef) static_cast<RefList*>(user)->keys.push_back(node->v.key);
  return 0;
}

FPObj* pagesRoot(FPDoc* doc) { return doc && doc->catalog ? fpDictFindStored(doc->catalog, "Pages") : nullptr; }

}  // namespace

int fpDocWalkPages(FPDoc* doc, const FPObj* node, TRVBuffer* collector, FPPageVisit visit, void* user) {
  if (!node) return trvSetError(kErrTypeCheck, "Unwanted type in pages traversal '%s'", fpObjShortText(node));
  PageWalk walk{doc, collector, visit, user, {*node}, {}, {}};
  while (!walk.pending.empty()) {
    FPObj next = walk.pending.back();
    walk.pending.pop_back();
    if (int rc = walkNode(walk, next)) return rc;
  }
  return 0;
}

int fpDocForEachPage(FPDoc* doc, FPPageVisit visit, void* user) {
  FPObj* root = pagesRoot(doc);
  if (!root) return trvSetError(kErrMissingKey, "/Pages Missing from dictionary");
  return fpDocWalkPages(doc, root, nullptr, visit, user);
}

namespace {

// A tree node holds /Kids; a page does not.
bool isTreeNode(const FPDict* dict) { return dict && fpDictFindStored(const_cast<FPDict*>(dict), "Kids"); }

// A /Pages reference that loads nothing leaves the document without pages.
// An empty tree node of its own takes its place (its /Count is set with the
// others'), so that a saved copy names a root rather than null, which no
// reader takes.
int replaceLostRoot(FPDoc* doc) {
  trvClearError();
  FPDict* pages = fpDocNewDictObj(doc);
  FPArray* kids = pages ? fpArrayCreate(doc, 0) : nullptr;
  if (!kids) return trvGetError();
  FPObj kidsObject = fpObjMakeArray(kids);
  FPObj reference = fpObjMakeRef(pages->ownKey);
  const FPObj* type = fpObjName("Pages");
  if (!type) return trvGetError();
  int rc = fpDictPutKey(pages, "Type", type);
  if (rc == 0) rc = fpDictPutKey(pages, "Kids", &kidsObject);
  return rc ? rc : fpDictPutKey(doc->catalog, "Pages", &reference);
}

// Some producers point the catalog's /Pages at a page. When that page's
// /Parent chain leads to tree nodes, the topmost of them becomes the root,
// so the saved file is read by every reader; otherwise the page stays the
// whole tree. The climb is bounded and stops at a node met before.
int repairPagesRoot(FPDoc* doc) {
  FPObj* root = doc->catalog ? fpDictFindStored(doc->catalog, "Pages") : nullptr;
  if (root && root->type == kObjRef && !fpDocGetObj(doc, root->v.key)) return replaceLostRoot(doc);
  if (!root || root->type != kObjRef || isTreeNode(fpObjResolveDict(doc, root))) return 0;
  FPObj top = *root;
  std::unordered_set<FPObjKey> seen{top.v.key};
  for (int steps = 0; steps < kPageTreeMaxClimb; ++steps) {
    FPObj* parent = fpDictFindStored(fpObjResolveDict(doc, &top), "Parent");
    if (!parent || parent->type != kObjRef || !seen.insert(parent->v.key).second) break;
    if (!isTreeNode(fpObjResolveDict(doc, parent))) break;
    top = *parent;
  }
  trvClearError();
  if (top.v.key == root->v.key) return 0;
  return fpDictPutKey(doc->catalog, "Pages", &top);
}

// Makes /Count of the root say `count`: some producers leave it out or
// write a wrong one, and the tree walked is what holds the pages.
int correctPageCount(FPDoc* doc, int32_t count) {
  FPDict* pages = fpDictFindDict(doc->catalog, "Pages");
  FPObj* current = fpDictFindStored(pages, "Count");
  // A page standing as the whole tree gets no /Count of its own.
  if (!isTreeNode(pages) || (current && current->type == kObjInt && current->v.integer == count)) return 0;
  FPObj value = fpObjMakeInt(count);
  return fpDictPutKey(pages, "Count", &value);
}

}  // namespace

int fpDocLoadPageRefs(FPDoc* doc) {
  if (int rc = repairPagesRoot(doc)) return rc;
  RefList found;
  const int32_t repairs = fpDocRepairCount(doc);
  if (int rc = fpDocForEachPage(doc, collectRef, &found)) return rc;
  // A tree read with repairs (a loop cut, kids found by their /Parent) is
  // written anew from the pages found, so that a saved copy holds a sound one.
  if (fpDocRepairCount(doc) != repairs) doc->pageTreeChanged = 1;
  auto count = static_cast<int32_t>(found.keys.size());
  // One slot more, so that a document without pages still has an array.
  found.keys.push_back(0);
  auto* refs = static_cast<FPObjKey*>(trvChainAllocCopy(doc->mainChain, found.keys.data(),
                                                        sizeof(FPObjKey) * found.keys.size()));
  if (!refs) return trvGetError();
  doc->pageRefs = refs;
  doc->pageCount = count;
  // A file cut short may have lost pages its tree still names, and content
  // streams its pages name: the save writes the tree anew from the pages
  // found, and the pages without what they lost.
  if (fpXrefIsCutShort(doc)) {
    doc->pageTreeChanged = 1;
    if (int rc = fpDocDropLostContents(doc)) return rc;
  }
  return correctPageCount(doc, count);
}

int fpPageSetParent(FPDoc* doc, const FPObj* pageObject, FPObjKey parentKey) {
  FPDict* dict = fpObjResolveDict(doc, pageObject);
  if (!dict) return trvSetError(kErrTypeCheck, "Not a dict object");
  const FPObj parent = fpObjMakeRef(parentKey);
  pageForgetInherited(doc);
  return fpDictPutKey(dict, "Parent", &parent);
}
