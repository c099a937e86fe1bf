// The marked-content operators and the toolkit's private tags.
#include "doc/content/marked_content.h"

#include <cstring>

#include "core/objects/object_make.h"
#include "core/objects/dict.h"
#include "core/base/error_status.h"
#include "core/parser/interp_stacks.h"
#include "core/objects/name.h"
#include "core/objects/object_access.h"
#include "doc/content/content_operators.h"
#include "core/base/trace.h"
#include "doc/content/content_page.h"
#include "core/objects/dict_find.h"
#include "doc/page/page_list.h"
#include "doc/page/page_resources.h"

namespace {

bool isName(const FPObj* object, const char* text) {
  return object && object->type == kObjName && std::strcmp(object->v.name->text, text) == 0;
}

bool isSpanTag(const FPObj* tag) { return isName(tag, "Span") || isName(tag, "TarvelSpan"); }

bool hasInt(FPDict* dict, const char* key) { return fpDictFind(dict, key, kObjInt) != nullptr; }

// Tags are names: any other value could not be written back as content.
int expectNameTag(const FPObj& tag, const char* op) {
  return tag.type == kObjName ? 0 : trvSetError(kErrTypeCheck, "Name expected for %s", op);
}

// A property list given as no value (the mark of an array or dictionary
// left open, an executable object) could not be written back either.
int expectListOperand(const FPObj& operand, const char* op) {
  return operand.type <= kObjArray ? 0 : trvSetError(kErrTypeCheck, "Property list expected for %s", op);
}

// A node of `kind` with `tag`, appended to the page's list; null with the
// allocation's error.
VisObj* appendMarked(FPPage* page, int kind, const FPObj& tag) {
  VisObj* node = fpVisAlloc(page->doc->mainChain, kind);
  if (!node) return nullptr;
  node->tag = tag;
  fpPageAppendVisObject(page, node);
  return node;
}

// The property list a BDC or DP node names: found under /Properties of the
// resources in force (which go to `propertiesRes`), or else an empty list
// in the node's operand, since files that name a missing list are common
// and must not cut the page short. The list in force goes to `*list`.
int namedProperties(FPPage* page, VisMarked* marked, FPObj* list) {
  const char* name = marked->operand.v.name->text;
  FPDict* resources = nullptr;
  if (FPObj* found = fpPageLookupResource(page, "Properties", name, &resources)) {
    marked->propertiesRes = resources;
    *list = *found;
    return 0;
  }
  trvTrace("Property list '%s' missing from resources; an empty one stands for it\n", name);
  trvClearError();
  FPDict* empty = fpDictCreate(page->doc);
  if (!empty) return trvGetError();
  marked->operand = *list = fpObjMakeDict(empty);
  return 0;
}

// The node of BDC or DP with its property list operand; the list in force
// (a name resolved) goes to `*list`. Null with the error status set.
VisObj* newPropsNode(FPPage* page, int kind, const FPObj& tag, const FPObj& operand, FPObj* list) {
  VisObj* node = fpVisAlloc(page->doc->mainChain, kind);
  if (!node) return nullptr;
  node->tag = tag;
  VisMarked* marked = fpVisMarked(node);
  marked->operand = *list = operand;
  if (operand.type == kObjName && namedProperties(page, marked, list) != 0) return nullptr;
  return node;
}

// The dictionary the tag stack holds for a BDC: the list itself, a new one
// holding anything else under /Props, or a copy of a list from the
// resources, which other pages and forms share and which must not take this
// page's private keys.
FPDict* openedDict(FPPage* page, VisObj* node, const FPObj& list) {
  VisMarked* marked = fpVisMarked(node);
  FPDict* dict = fpDictCreate(page->doc);
  if (!dict) return nullptr;
  if (list.type != kObjDict) {
    if (fpDictPutKey(dict, "Props", &list) != 0) return nullptr;
    if (marked->operand.type != kObjName) marked->operand = fpObjMakeDict(dict);
    return dict;
  }
  if (!marked->propertiesRes) return list.v.dict;
  return fpDictMerge(dict, list.v.dict) == 0 ? dict : nullptr;
}

int putPrivateKeys(FPPage* page, FPDict* dict, const FPObj& tag) {
  FPName* tagName = fpNameIntern("TagName");
  FPName* pageNo = fpNameIntern("PageNo");
  if (!tagName || !pageNo) return trvGetError();
  if (int rc = fpDictPut(dict, tagName, &tag)) return rc;
  return fpDictPut(dict, pageNo, fpObjInt(page->index));
}

}  // namespace

int fpIsChangeSpanDict(const FPObj* tag, FPDict* dict) {
  if (!dict || !hasInt(dict, "CI")) return 0;
  if (tag) {
    if (!isSpanTag(tag)) return 0;
    return dict->count == (hasInt(dict, "PageNo") ? 2 : 1);
  }
  bool pageNo = fpDictFindStored(dict, "PageNo") != nullptr;
  if (FPObj* tagName = fpDictFind(dict, "TagName")) return isSpanTag(tagName) && pageNo && dict->count == 3;
  return dict->count == 1 || (pageNo && dict->count == 3);
}

int fpfBeginMarked(FPDoc* doc) {
  FPPage* page = fpContentPage(doc, "BMC");
  if (!page) return trvGetError();
  FPObj* popped = fpOpStackPop(doc);
  if (!popped) return trvGetError();
  FPObj tag = *popped;
  if (int rc = expectNameTag(tag, "BMC")) return rc;
  if (!isName(&tag, "TarvelLock") && !appendMarked(page, kVisBMC, tag)) return trvGetError();
  return fpTagStackPush(doc, &tag);
}

int fpfBeginMarkedProps(FPDoc* doc) {
  FPPage* page = fpContentPage(doc, "BDC");
  if (!page) return trvGetError();
  if (fpOpStackCount(doc) < 2) return trvSetError(kErrStackUnderflow, "BDC");
  FPObj operand = *fpOpStackPop(doc);
  FPObj tag = *fpOpStackPop(doc);
  if (int rc = expectNameTag(tag, "BDC")) return rc;
  if (int rc = expectListOperand(operand, "BDC")) return rc;
  FPObj list;
  VisObj* node = newPropsNode(page, kVisBDC, tag, operand, &list);
  if (!node) return trvGetError();
  FPDict* dict = openedDict(page, node, list);
  if (!dict) return trvGetError();
  if (list.type != kObjDict || !fpIsChangeSpanDict(&tag, list.v.dict)) fpPageAppendVisObject(page, node);
  if (int rc = putPrivateKeys(page, dict, tag)) return rc;
  FPObj opened = fpObjMakeDict(dict);
  return fpTagStackPush(doc, &opened);
}

int fpfEndMarked(FPDoc* doc) {
  FPPage* page = fpContentPage(doc, "EMC");
  if (!page) return trvGetError();
  // Files with one EMC too many are common; the extra one closes nothing.
  if (doc->tagTop < 0) {
    trvTrace("EMC without an open tag ignored\n");
    return 0;
  }
  FPObj* entry = fpTagStackPop(doc);
  if (!entry) return trvGetError();
  if (isName(entry, "TarvelLock")) return 0;
  if (entry->type == kObjDict && fpIsChangeSpanDict(nullptr, entry->v.dict)) return 0;
  return appendMarked(page, kVisEMC, *fpObjNull()) ? 0 : trvGetError();
}

int fpfMarkPoint(FPDoc* doc) {
  FPPage* page = fpContentPage(doc, "MP");
  if (!page) return trvGetError();
  FPObj* tag = fpOpStackPop(doc);
  if (!tag) return trvGetError();
  if (int rc = expectNameTag(*tag, "MP")) return rc;
  return appendMarked(page, kVisMP, *tag) ? 0 : trvGetError();
}

int fpfMarkPointProps(FPDoc* doc) {
  FPPage* page = fpContentPage(doc, "DP");
  if (!page) return trvGetError();
  FPObj* popped = fpOpStackPop(doc);
  if (!popped) return trvGetError();
  FPObj operand = *popped;
  popped = fpOpStackPop(doc);
  if (!popped) return trvGetError();
  FPObj tag = *popped;
  if (int rc = expectNameTag(tag, "DP")) return rc;
  if (int rc = expectListOperand(operand, "DP")) return rc;
  if (isName(&tag, "TarvelCID") && operand.type == kObjDict) {
    FPObj* id = fpDictFind(operand.v.dict, "CI", kObjInt);
    if (id) {
      page->changeId = static_cast<int16_t>(id->v.integer);
      return 0;
    }
  }
  FPObj list;
  VisObj* node = newPropsNode(page, kVisDP, tag, operand, &list);
  if (!node) return trvGetError();
  fpPageAppendVisObject(page, node);
  return 0;
}
