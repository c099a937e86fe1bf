#include "doc/content/vis_props.h"

#include "core/objects/object_make.h"
#include "core/objects/dict.h"
#include "core/base/error_status.h"
#include "core/objects/object_access.h"
#include "core/objects/object_compare.h"
#include "doc/model/style.h"
#include "doc/content/vis_obj.h"

namespace {

void setTagDict(VisObj* node, FPDict* dict) { node->tag = fpObjMakeDict(dict); }

// A fresh property dictionary holding /Parent null becomes the node's tag
// (a tag name it had is dropped).
int giveFreshDict(FPDoc* doc, VisObj* node) {
  FPDict* dict = fpDictCreate(doc);
  if (!dict) return trvGetError();
  FPObj null = {};
  if (int rc = styleSetKey(dict, "Parent", &null)) return rc;
  setTagDict(node, dict);
  return 0;
}

}  // namespace

FPObj* fpVisGetPropsObj(VisObj* node) { return node && node->tag.type != kObjNull ? &node->tag : nullptr; }

int fpVisSetProperty(FPDoc* doc, VisObj* node, const char* key, const FPObj* value) {
  if (!node) return 0;
  if (node->tag.type != kObjDict) {
    if (int rc = giveFreshDict(doc, node)) return rc;
  }
  FPObj* found = styleLookup(node->tag.v.dict, key);
  if (found && fpObjEqual(found, value)) return 0;
  // The content's dictionary (or the fresh one) is never written to: the
  // node's own entries go into a child of it.
  if (!styleHasParent(node->tag.v.dict)) {
    FPDict* own = ParaStyle(node->tag.v.dict);
    if (!own) return trvGetError();
    setTagDict(node, own);
  }
  return styleSetKey(node->tag.v.dict, key, value);
}

FPObj* fpVisGetProperty(VisObj* node, const char* key) {
  if (!node || node->tag.type != kObjDict) return nullptr;
  return styleLookup(node->tag.v.dict, key);
}

int fpVisSetIntProperty(FPDoc* doc, VisObj* node, const char* key, int32_t n) {
  FPObj value = fpObjMakeInt(n);
  return fpVisSetProperty(doc, node, key, &value);
}

int32_t fpVisGetIntProperty(VisObj* node, const char* key) {
  FPObj* value = fpVisGetProperty(node, key);
  return value && value->type == kObjInt ? value->v.integer : 0;
}
