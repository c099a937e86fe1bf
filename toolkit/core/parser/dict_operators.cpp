// Dictionaries: << BI >> known currentdict userdict systemdict FontDirectory.
#include "core/objects/object_make.h"
#include "core/objects/dict.h"
#include "core/parser/dict_stack.h"
#include "core/objects/document_record.h"
#include "core/base/error_status.h"
#include "core/parser/interp_stacks.h"
#include "core/parser/operators.h"
#include "core/parser/run_budget.h"
#include "core/parser/value_keep.h"

namespace {

int pushDict(FPDoc* doc, FPDict* dict) {
  FPObj object = fpObjMakeDict(dict);
  return fpOpStackPush(doc, &object);
}

// Depth of the topmost dictionary mark, or the operand count without one.
int findDictMark(FPDoc* doc) {
  int count = fpOpStackCount(doc);
  int depth = 0;
  while (depth < count && fpOpStackPeek(doc, depth)->type != kObjDictMark) ++depth;
  return depth;
}

int checkPairs(FPDoc* doc, int objects) {
  if (objects % 2 != 0) return trvSetError(kErrSyntax, "Missing value from dictionary");
  if (int rc = fpRunCharge(doc, objects)) return rc;
  for (int depth = objects - 1; depth > 0; depth -= 2) {
    if (fpOpStackPeek(doc, depth)->type != kObjName) return trvSetError(kErrSyntax, "Ditionary key not a name");
    if (int rc = fpObjCheckKeepable(fpOpStackPeek(doc, depth - 1))) return rc;
  }
  return 0;
}

}  // namespace

int fpfDictOpen(FPDoc* doc) {
  if (doc->dictTop + 1 >= kDictStackSize) return trvSetError(kErrStackOverflow, "Dictionary stack");
  FPDict* dict = fpDictCreate(doc);
  if (!dict) return trvGetError();
  const FPObj mark = fpObjMakeMark(kObjDictMark, doc->dictLevel + 1);
  if (int rc = fpOpStackPush(doc, &mark)) return rc;
  fpDictStackPush(doc, dict);
  ++doc->dictLevel;
  return 0;
}

int fpfBeginInlineImage(FPDoc* doc) { return fpfDictOpen(doc); }

int fpfDictClose(FPDoc* doc) {
  // Without an open '<<' the top of the dictionary stack is the base
  // dictionary (or a CMap's), which a stray '>>' must not fill and pop.
  if (doc->dictTop <= doc->dictFloor || doc->dictLevel <= 0) return trvSetError(kErrSyntax, "No corresponding '<<' for '>>'");
  int objects = findDictMark(doc);
  bool marked = objects < fpOpStackCount(doc);
  if (marked && fpOpStackPeek(doc, objects)->v.level != doc->dictLevel)
    return trvSetError(kErrUnmatchedMark, "Expected dictionary mark not on stack");
  if (int rc = checkPairs(doc, objects)) return rc;
  FPDict* dict = doc->dictStack[doc->dictTop];
  for (int depth = objects - 1; depth > 0; depth -= 2) {
    if (int rc = fpDictPut(dict, fpOpStackPeek(doc, depth)->v.name, fpOpStackPeek(doc, depth - 1))) return rc;
  }
  fpOpStackPopN(doc, objects + (marked ? 1 : 0));
  fpDictStackPop(doc);
  --doc->dictLevel;
  return pushDict(doc, dict);
}

int fpfKnown(FPDoc* doc) {
  FPObj* top = fpOpStackPop(doc);
  if (!top) return trvGetError();
  FPObj key = *top;
  FPObj* below = fpOpStackPop(doc);
  if (!below) return trvGetError();
  if (key.type != kObjName) return trvSetError(kErrTypeCheck, "Key must be a name");
  if (below->type != kObjDict) return trvSetError(kErrTypeCheck, "Dict must be a dictionary");
  FPDictEntry** slot = fpDictFindSlot(below->v.dict, key.v.name);
  FPObj known = fpObjMakeBool(*slot != nullptr);
  return fpOpStackPush(doc, &known);
}

int fpfCurrentdict(FPDoc* doc) {
  FPDict* dict = fpDictStackPeek(doc, 0);
  if (!dict) return trvSetError(kErrStackUnderflow, "Dict stack");
  return pushDict(doc, dict);
}

int fpfUserdict(FPDoc* doc) {
  FPDict* base = fpDictStackBase(doc);
  if (!base) return trvSetError(kErrStackUnderflow, "Dict stack");
  return pushDict(doc, base);
}
