// Dictionaries: << BI >> known currentdict userdict systemdict FontDirectory.
#include "core/objects/object_make.h"
#include "core/objects/dict.h"
#include "core/parser/dict_stack.h"
#include "core/objects/document_record.h"
#include "core/objects/repair_notes.h"
#include "core/base/error_status.h"
#include "core/parser/interp.h"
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

// Whether the objects above the mark are pairs of a name and a value.
bool inPairs(FPDoc* doc, int objects) {
  if (objects % 2 != 0) return false;
  for (int depth = objects - 1; depth > 0; depth -= 2)
    if (fpOpStackPeek(doc, depth)->type != kObjName) return false;
  return true;
}

// Puts the objects above the mark into `dict`, a name and the value after
// it. Some writers leave a value out of an object (or put a stray object
// where a key belongs): other readers pair what follows, passing over an
// object where a key should stand and a last key without value, and so do
// the reads of objects and trailers. Programs keep to pairs.
int putPairs(FPDoc* doc, FPDict* dict, int objects) {
  if (int rc = fpRunCharge(doc, objects)) return rc;
  const bool sound = inPairs(doc, objects);
  if (!sound && !fpInterpReadsObject(doc)) {
    if (objects % 2 != 0) return trvSetError(kErrSyntax, "Missing value from dictionary");
    return trvSetError(kErrSyntax, "Ditionary key not a name");
  }
  int passed = 0;
  for (int depth = objects - 1; depth >= 0;) {
    const FPObj* key = fpOpStackPeek(doc, depth);
    if (key->type != kObjName || depth == 0) {
      ++passed;
      --depth;
      continue;
    }
    const FPObj* value = fpOpStackPeek(doc, depth - 1);
    if (int rc = fpObjCheckKeepable(value)) return rc;
    if (int rc = fpDictPut(dict, key->v.name, value)) return rc;
    depth -= 2;
  }
  if (!sound) fpDocNoteObjectRepair(doc, "a dictionary missing a value: %d object(s) passed over", passed);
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
  if (doc->dictTop <= doc->dictFloor || doc->dictLevel <= 0) {
    // In an object it is a stray token.
    if (fpInterpReadsObject(doc)) return fpInterpPassStrayToken(doc, ">>");
    return trvSetError(kErrSyntax, "No corresponding '<<' for '>>'");
  }
  int objects = findDictMark(doc);
  bool marked = objects < fpOpStackCount(doc);
  if (marked && fpOpStackPeek(doc, objects)->v.level != doc->dictLevel)
    return trvSetError(kErrUnmatchedMark, "Expected dictionary mark not on stack");
  FPDict* dict = doc->dictStack[doc->dictTop];
  if (int rc = putPairs(doc, dict, objects)) return rc;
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
