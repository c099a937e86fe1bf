// Arrays and procedures: [ ] { } array string get put.
#include <cstring>

#include "core/objects/object_make.h"
#include "core/objects/array.h"
#include "core/objects/dict.h"
#include "core/objects/document_record.h"
#include "core/base/error_status.h"
#include "core/filters/feed.h"
#include "core/parser/interp.h"
#include "core/parser/interp_stacks.h"
#include "core/objects/object_text.h"
#include "core/parser/operators.h"
#include "core/parser/run_budget.h"
#include "core/parser/value_keep.h"
#include "core/text/pdf_string.h"

namespace {

// `type` must match what `record` points to, since readers of the object choose the union member
// by it.
int pushComposite(FPDoc* doc, uint8_t type, void* record) {
  FPObj object = {};
  object.type = type;
  object.v.ptr = record;
  return fpOpStackPush(doc, &object);
}

// The mark carries the nesting level it opens, which the closing operator compares with
// arrayLevel. The level is raised only after the push succeeds, so a failed push leaves the two in
// step.
int pushArrayMark(FPDoc* doc) {
  const FPObj mark = fpObjMakeMark(kObjArrayMark, doc->arrayLevel + 1);
  if (int rc = fpOpStackPush(doc, &mark)) return rc;
  ++doc->arrayLevel;
  return 0;
}

// Only looks at the name and leaves it on the stack, below the array that skipOtherSubrs pushes.
bool topIsOtherSubrs(FPDoc* doc) {
  if (fpOpStackCount(doc) == 0) return false;
  const FPObj* top = fpOpStackPeek(doc, 0);
  return top->type == kObjName && std::strcmp(top->v.name->text, "OtherSubrs") == 0;
}

// Type 1 fonts hold PostScript procedures under /OtherSubrs that the toolkit
// never runs: their text is skipped raw, up to the balancing ']'.
int skipOtherSubrs(FPDoc* doc) {
  FPStream* file = fpExecStackCurrentFile(doc);
  if (file && file->topFeed) {
    // Starts at 1 for the '[' already read. In "a [b] c] def" the inner '[' raises it to 2, the
    // next ']' brings it back to 1 and the last one to 0, which leaves " def" unread. Brackets are
    // counted wherever they stand, and the end of the data also ends the loop.
    int depth = 1;
    int64_t skipped = 0;
    for (int c = fpFeedGetc(file->topFeed); c >= 0; c = fpFeedGetc(file->topFeed)) {
      ++skipped;
      if (c == '[') ++depth;
      if (c == ']' && --depth == 0) break;
    }
    fpRunAddWork(doc, skipped);
  }
  // An array of one element stands in for the skipped text. No mark was pushed and the closing ']'
  // is already consumed, so arrayLevel stays as it is.
  FPArray* array = fpArrayCreateInChain(doc, doc->currentChain, 1);
  return array ? pushComposite(doc, kObjArray, array) : trvGetError();
}

// Pops the objects above the topmost array mark (the whole stack without
// one) and the mark into a new array.
int collectArray(FPDoc* doc, FPArray** result) {
  // Shared by ']' and '}'. The checks and the allocation all come before the stack is touched, so
  // an error leaves the operands and the level as they were.
  const int count = fpOpStackCount(doc);
  // The stack read in place: a content stream's text arrays hold hundreds
  // of elements, each looked at twice.
  const FPObj* top = doc->opStack + doc->opTop;
  // Counts the objects above the mark: with a mark, 1, 2 and 3 on the stack, top[0] is 3, top[-3]
  // is the mark and `depth` ends at 3.
  int depth = 0;
  while (depth < count && top[-depth].type != kObjArrayMark) ++depth;
  bool marked = depth < count;
  // A mark of another level means that openings and closings do not pair up, and the objects above
  // it are not this array's.
  if (marked && top[-depth].v.level != doc->arrayLevel)
    return trvSetError(kErrUnmatchedMark, "Expected array mark not on stack");
  if (int rc = fpRunCharge(doc, depth)) return rc;
  for (int i = 0; i < depth; ++i)
    if (int rc = fpObjCheckKeepable(&top[-i])) return rc;
  FPArray* array = fpArrayCreateInChain(doc, doc->currentChain, depth);
  if (!array) return trvGetError();
  // Copies from the lowest object upwards, so the elements keep the order they were written in:
  // for three, from top[-2] to top[0]. The copy is shallow, so nested arrays and strings are
  // shared with the objects copied.
  if (depth > 0) std::memcpy(array->elements, &top[1 - depth], static_cast<std::size_t>(depth) * sizeof(FPObj));
  doc->opTop -= depth + (marked ? 1 : 0);
  --doc->arrayLevel;
  *result = array;
  return 0;
}

// Accepts 0 up to and including kOperatorSizeLimit. The operand is gone from the stack even when
// it is refused.
int popSize(FPDoc* doc, const char* typeMessage, int32_t* size) {
  FPObj* object = fpOpStackPop(doc);
  if (!object) return trvGetError();
  if (object->type != kObjInt) return trvSetError(kErrTypeCheck, "%s", typeMessage);
  if (object->v.integer < 0 || object->v.integer > kOperatorSizeLimit)
    return trvSetError(kErrOutOfRange, "Size %d out of range", object->v.integer);
  *size = object->v.integer;
  return 0;
}

bool isArrayLike(const FPObj& object) { return object.type == kObjArray || object.type == kObjProc; }

int getFromArray(FPDoc* doc, FPArray* array, const FPObj& index) {
  if (index.type != kObjInt) return trvSetError(kErrTypeCheck, "Integer required for 'get'");
  // In an array of three the indexes 0 to 2 are valid; a negative index or 3 is an error, not a
  // null result.
  if (index.v.integer < 0 || index.v.integer >= array->count) return trvSetError(kErrOutOfRange, "Invalid index");
  FPObj element = array->elements[index.v.integer];
  return fpOpStackPush(doc, &element);
}

int getFromDict(FPDoc* doc, FPDict* dict, const FPObj& key) {
  if (key.type != kObjName) return trvSetError(kErrTypeCheck, "Name required for dict 'get'");
  // The lookup returns the address of a link, not of an entry; the link itself is null when the
  // name is missing.
  FPDictEntry** slot = fpDictFindSlot(dict, key.v.name);
  if (!*slot) return trvSetError(kErrNoSuchObject, "%s undefined", fpObjShortText(&key));
  FPObj value = (*slot)->value;
  return fpOpStackPush(doc, &value);
}

}  // namespace

int fpfArrayOpen(FPDoc* doc) { return topIsOtherSubrs(doc) ? skipOtherSubrs(doc) : pushArrayMark(doc); }

int fpfArrayClose(FPDoc* doc) {
  // A ']' that closes no array is a stray token in an object.
  if (doc->arrayLevel <= 0 && fpInterpReadsObject(doc)) return fpInterpPassStrayToken(doc, "]");
  FPArray* array = nullptr;
  if (int rc = collectArray(doc, &array)) return rc;
  return pushComposite(doc, kObjArray, array);
}

// Uses the same mark and level count as '[', so it is the closing token that decides whether the
// result is an array or a procedure. procDepth is set only once the mark is on the stack, and a
// value other than 0 is kept.
int fpfProcOpen(FPDoc* doc) {
  if (int rc = pushArrayMark(doc)) return rc;
  if (doc->procDepth == 0) doc->procDepth = 1;
  return 0;
}

int fpfProcClose(FPDoc* doc) {
  FPArray* array = nullptr;
  if (int rc = collectArray(doc, &array)) return rc;
  // The cursor is the place in the procedure from which it runs, so a new one starts at its first
  // element.
  array->cursor = 0;
  return pushComposite(doc, kObjProc, array);
}

int fpfArray(FPDoc* doc) {
  int32_t count = 0;
  if (int rc = popSize(doc, "Ineteger required for 'array'", &count)) return rc;
  // Charged before the array is made, so a program over its budget is stopped before the memory is
  // taken.
  if (int rc = fpRunCharge(doc, count)) return rc;
  FPArray* array = fpArrayCreateInChain(doc, doc->currentChain, count);
  return array ? pushComposite(doc, kObjArray, array) : trvGetError();
}

int fpfString(FPDoc* doc) {
  int32_t length = 0;
  if (int rc = popSize(doc, "Integer required for 'string'", &length)) return rc;
  if (int rc = fpRunCharge(doc, length)) return rc;
  // The cast cannot turn a negative number into a huge length, because popSize has refused it; a
  // length of 0 is passed on.
  FPSTRING* string = fpStringAlloc(doc->currentChain, static_cast<uint32_t>(length));
  return string ? pushComposite(doc, kObjString, string) : trvGetError();
}

// The key lies above the container: `[10 20 30] 1 get` pops 1, then the array, and pushes 20. Both
// are used up even when the lookup fails.
int fpfGet(FPDoc* doc) {
  FPObj* top = fpOpStackPop(doc);
  if (!top) return trvGetError();
  FPObj key = *top;
  FPObj* below = fpOpStackPop(doc);
  if (!below) return trvGetError();
  FPObj container = *below;
  if (isArrayLike(container)) return getFromArray(doc, container.v.array, key);
  if (container.type == kObjDict) return getFromDict(doc, container.v.dict, key);
  return trvSetError(kErrTypeCheck, "Array or dictionary required for 'get'");
}

// Takes container, key and value, with the value on top, and pushes nothing back. The container
// object holds only a pointer to its record, so the change shows through every other object that
// shares it.
int fpfPut(FPDoc* doc) {
  FPObj* top = fpOpStackPop(doc);
  if (!top) return trvGetError();
  FPObj value = *top;
  FPObj* middle = fpOpStackPop(doc);
  if (!middle) return trvGetError();
  FPObj key = *middle;
  FPObj* bottom = fpOpStackPop(doc);
  if (!bottom) return trvGetError();
  FPObj container = *bottom;
  if (isArrayLike(container)) {
    if (key.type != kObjInt) return trvSetError(kErrTypeCheck, "Integer required for 'put'");
    FPArray* array = container.v.array;
    if (key.v.integer < 0 || key.v.integer >= array->count) return trvSetError(kErrOutOfRange, "Invalid index");
    // Stored through fpObjKeep and not by plain assignment, so that a value which cannot be kept
    // is reported as this operator's error.
    return fpObjKeep(doc, &value, &array->elements[key.v.integer]);
  }
  if (container.type == kObjDict) {
    if (key.type != kObjName) return trvSetError(kErrTypeCheck, "Name required for dict 'put'");
    return fpDictPutKept(doc, container.v.dict, key.v.name, &value);
  }
  return trvSetError(kErrTypeCheck, "string 'put' not implemented");
}
