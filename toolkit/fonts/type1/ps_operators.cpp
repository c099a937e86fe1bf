// The PostScript operators that CMap files and font programs use around
// their data: dict def begin end findresource defineresource.
#include "core/objects/object_make.h"
#include "core/objects/dict.h"
#include "core/parser/dict_stack.h"
#include "core/objects/document_record.h"
#include "core/base/error_status.h"
#include "core/parser/interp_stacks.h"
#include "core/objects/object_access.h"
#include "core/parser/value_keep.h"
#include "fonts/type1/type1_operators.h"

namespace {

// Each call makes a new, empty dictionary, so results of dict and findresource never share
// entries.
int pushNewDict(FPDoc* doc) {
  FPDict* dict = fpDictCreate(doc);
  if (!dict) return trvGetError();
  FPObj object = fpObjMakeDict(dict);
  return fpOpStackPush(doc, &object);
}

}  // namespace

int fpfDict(FPDoc* doc) {
  FPObj* size = fpOpStackPop(doc);
  if (!size) return trvGetError();
  // The size is checked for its type but its value is not used: 0 dict and 100 dict give the same
  // result.
  if (size->type != kObjInt && size->type != kObjReal) return trvSetError(kErrTypeCheck, "Number required for <dict>");
  return pushNewDict(doc);
}

int fpfBegin(FPDoc* doc) {
  FPObj* dict = fpOpStackPop(doc);
  if (!dict) return trvGetError();
  if (dict->type != kObjDict) return trvSetError(kErrTypeCheck, "Dictionary required for <begin>");
  return fpDictStackPush(doc, dict->v.dict);
}

// With dictFloor at 2, an end at dictTop 3 is refused and one at dictTop 4 pops.
int fpfEnd(FPDoc* doc) {
  // The read's own dictionary at the bottom of its part stays: names are
  // looked up in it.
  if (doc->dictTop <= doc->dictFloor + 1) return trvSetError(kErrStackUnderflow, "Dict stack");
  fpDictStackPop(doc);
  return 0;
}

int fpfDef(FPDoc* doc) {
  FPObj* popped = fpOpStackPop(doc);
  if (!popped) return trvGetError();
  // Copied out before the key is popped, so that the value does not depend on a stack slot already
  // given up.
  FPObj value = *popped;
  FPObj* key = fpOpStackPop(doc);
  if (!key) return trvGetError();
  if (key->type != kObjName) return trvSetError(kErrTypeCheck, "Name required for <def>");
  FPDict* current = fpDictStackPeek(doc, 0);
  if (!current) return trvSetError(kErrNoSuchObject, "No current dictionary");
  return fpDictPutKept(doc, current, key->v.name, &value);
}

// Nothing is looked up: both operands are dropped unread, and the program gets an empty dictionary
// to work on whatever it asked for.
int fpfFindresource(FPDoc* doc) {
  if (int rc = fpOpStackPopN(doc, 2)) return rc;
  return pushNewDict(doc);
}

// Registers nothing. The three operands are replaced by one zeroed object, so that the pop that
// usually follows has a result to take.
int fpfDefineresource(FPDoc* doc) {
  if (int rc = fpOpStackPopN(doc, 3)) return rc;
  FPObj null = {};
  return fpOpStackPush(doc, &null);
}
