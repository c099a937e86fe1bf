#include "core/parser/dict_stack.h"

#include "core/objects/dict.h"
#include "core/objects/document_record.h"
#include "core/base/error_status.h"
#include "core/parser/run_budget.h"

int fpDictStackPush(FPDoc* doc, FPDict* dict) {
  if (!doc) return 0;
  if (doc->dictTop + 1 >= kDictStackSize) return trvSetError(kErrStackOverflow, "Dict Stack");
  doc->dictStack[++doc->dictTop] = dict;
  return 0;
}

FPDict* fpDictStackPop(FPDoc* doc) {
  if (!doc) return nullptr;
  if (doc->dictTop <= doc->dictFloor) {
    trvSetError(kErrStackUnderflow, "Dict stack");
    return nullptr;
  }
  return doc->dictStack[doc->dictTop--];
}

FPDict* fpDictStackPeek(FPDoc* doc, int depth) {
  if (!doc) return nullptr;
  if (depth < 0 || depth >= doc->dictTop - doc->dictFloor) {
    trvSetError(kErrOutOfRange, "Dict Stack peek");
    return nullptr;
  }
  return doc->dictStack[doc->dictTop - depth];
}

FPObj* fpDictStackFind(FPDoc* doc, const FPName* name) {
  if (!doc || !name) return nullptr;
  // Each dictionary searched is a unit of work: a program that begins
  // hundreds of them pays for every word it looks up through them.
  for (int i = doc->dictTop; i > doc->dictFloor; --i) {
    fpRunAddWork(doc, 1);
    FPDictEntry** slot = fpDictFindSlot(doc->dictStack[i], name);
    if (slot && *slot) return &(*slot)->value;
  }
  return nullptr;
}

FPDict* fpDictStackBase(FPDoc* doc) {
  return doc && doc->dictTop > doc->dictFloor ? doc->dictStack[doc->dictFloor + 1] : nullptr;
}
