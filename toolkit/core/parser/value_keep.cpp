/*
 * Turns a value into one that an array or dictionary can hold on to, either sharing its parts or
 * duplicating them, depending on the chain the document is building in. Duplication is a recursive
 * walk that dispatches on type and links each rebuilt container only once it is full. A non-zero
 * code stops the walk and goes straight back to the caller.
 */
#include "core/parser/value_keep.h"

#include <cstring>

#include "core/objects/array.h"
#include "core/objects/dict.h"
#include "core/objects/document_record.h"
#include "core/base/error_status.h"
#include "core/parser/run_budget.h"
#include "core/text/pdf_string.h"

namespace {

int copyValue(FPDoc* doc, const FPObj& value, FPObj* copy, int depth);

int copyString(FPDoc* doc, const FPSTRING* string, FPObj* copy) {
  // Charged by length, so a long string weighs on the budget and an empty one costs nothing.
  fpRunAddWork(doc, string->length);
  FPSTRING* kept = fpStringCreate(doc->mainChain, string->bytes, string->length);
  if (!kept) return trvGetError();
  kept->isHex = string->isHex;
  copy->v.string = kept;
  return 0;
}

int copyArray(FPDoc* doc, const FPArray* array, FPObj* copy, int depth) {
  fpRunAddWork(doc, array->count);
  FPArray* kept = fpArrayCreate(doc, array->count);
  if (!kept) return trvGetError();
  for (int32_t i = 0; i < array->count; ++i)
    if (int rc = copyValue(doc, array->elements[i], &kept->elements[i], depth + 1)) return rc;
  copy->v.array = kept;
  return 0;
}

// Copies the left subtree, the entry, then the right subtree. Depth rises for the value only, not
// along the tree links: every value of a dictionary at depth 0 is at depth 1, however many entries
// there are.
int copyEntries(FPDoc* doc, const FPDictEntry* entry, FPDict* kept, int depth) {
  if (!entry) return 0;
  if (int rc = copyEntries(doc, entry->left, kept, depth)) return rc;
  fpRunAddWork(doc, 1);
  FPObj value = {};
  if (int rc = copyValue(doc, entry->value, &value, depth + 1)) return rc;
  if (int rc = fpDictPut(kept, entry->key, &value)) return rc;
  return copyEntries(doc, entry->right, kept, depth);
}

int copyDict(FPDoc* doc, const FPDict* dict, FPObj* copy, int depth) {
  FPDict* kept = fpDictCreate(doc);
  if (!kept) return trvGetError();
  if (int rc = copyEntries(doc, dict->entries, kept, depth)) return rc;
  copy->v.dict = kept;
  return 0;
}

int copyValue(FPDoc* doc, const FPObj& value, FPObj* copy, int depth) {
  // The outermost value is at depth 0, so depth 32 passes and 33 fails. This ends the recursion
  // for an array that contains itself.
  if (depth > kKeepDepthLimit) return trvSetError(kErrLimitCheck, "Value nested too deep to keep");
  if (int rc = fpObjCheckKeepable(&value)) return rc;
  *copy = value;
  switch (value.type) {
    case kObjString: return copyString(doc, value.v.string, copy);
    case kObjArray:
    case kObjProc: return copyArray(doc, value.v.array, copy, depth);
    case kObjDict: return copyDict(doc, value.v.dict, copy, depth);
    default: return 0;
  }
}

}  // namespace

int fpObjCheckKeepable(const FPObj* value) {
  if (value->type == kObjFile) return trvSetError(kErrTypeCheck, "A file cannot be kept in an array or dictionary");
  return 0;
}

int fpObjKeep(FPDoc* doc, const FPObj* value, FPObj* slot) {
  if (doc->currentChain == doc->mainChain) {
    if (int rc = fpObjCheckKeepable(value)) return rc;
    *slot = *value;
    return 0;
  }
  // Built aside, because copyValue fills its target before the nested parts are copied and can
  // still fail.
  FPObj copy = {};
  if (int rc = copyValue(doc, *value, &copy, 0)) return rc;
  *slot = copy;
  return 0;
}

int fpDictPutKept(FPDoc* doc, FPDict* dict, FPName* key, const FPObj* value) {
  FPObj kept = {};
  // Kept first, so that a refused value leaves the dictionary as it was.
  if (int rc = fpObjKeep(doc, value, &kept)) return rc;
  return fpDictPut(dict, key, &kept);
}
