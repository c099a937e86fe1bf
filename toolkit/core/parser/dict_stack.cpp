/*
 * Keeps the stack of dictionaries in an array on the document, where dictTop is the index of the
 * top entry and dictFloor lies just below the first entry the current read may use. Pop, peek,
 * lookup and base all stay above that floor, while push tests only the upper end.
 */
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
  // An empty part has dictTop equal to dictFloor, so entries of an outer read are never popped.
  if (doc->dictTop <= doc->dictFloor) {
    trvSetError(kErrStackUnderflow, "Dict stack");
    return nullptr;
  }
  return doc->dictStack[doc->dictTop--];
}

FPDict* fpDictStackPeek(FPDoc* doc, int depth) {
  if (!doc) return nullptr;
  // With a floor of 2 and a top of 5 the entries are 3, 4 and 5, so depths 0 to 2 are valid.
  if (depth < 0 || depth >= doc->dictTop - doc->dictFloor) {
    trvSetError(kErrOutOfRange, "Dict Stack peek");
    return nullptr;
  }
  return doc->dictStack[doc->dictTop - depth];
}

FPObj* fpDictStackLocate(FPDoc* doc, const FPName* name, int* searched) {
  *searched = 0;
  if (!doc || !name) return nullptr;
  for (int i = doc->dictTop; i > doc->dictFloor; --i) {
    ++*searched;
    FPDictEntry** slot = fpDictFindSlot(doc->dictStack[i], name);
    // The topmost match hides those below it. The address is inside the entry, so writing through
    // it changes the dictionary.
    if (slot && *slot) return &(*slot)->value;
  }
  return nullptr;
}

FPObj* fpDictStackFind(FPDoc* doc, const FPName* name) {
  // Each dictionary searched is a unit of work: a program that begins
  // hundreds of them pays for every word it looks up through them.
  int searched = 0;
  FPObj* value = fpDictStackLocate(doc, name, &searched);
  if (searched) fpRunAddWork(doc, searched);
  return value;
}

FPDict* fpDictStackBase(FPDoc* doc) {
  return doc && doc->dictTop > doc->dictFloor ? doc->dictStack[doc->dictFloor + 1] : nullptr;
}
