// Operand-stack operators: mark cleartomark count index exch copy dup pop roll.
#include <algorithm>
#include <cstring>

#include "core/objects/document_record.h"
#include "core/base/error_status.h"
#include "core/parser/interp_stacks.h"
#include "core/objects/object_access.h"
#include "core/parser/operators.h"
#include "core/parser/run_budget.h"

namespace {

// cleartomark ends at the nearest mark of whichever of these three kinds.
bool isMark(const FPObj* object) {
  return object->type == kObjMark || object->type == kObjArrayMark || object->type == kObjDictMark;
}

int pushSimple(FPDoc* doc, uint8_t type) {
  FPObj object = {};
  object.type = type;
  return fpOpStackPush(doc, &object);
}

// An integer operand, or a real truncated; error 35 with `message` otherwise.
int popCount(FPDoc* doc, int32_t* count, const char* message) {
  FPObj* object = fpOpStackPop(doc);
  if (!object) return trvGetError();
  if (object->type != kObjInt && object->type != kObjReal) return trvSetError(kErrTypeCheck, "%s", message);
  *count = fpObjToInt(object);
  return 0;
}

}  // namespace

int fpfMark(FPDoc* doc) { return pushSimple(doc, kObjMark); }

// The mark is removed along with what lies above it; without one the stack is left empty. Each
// object popped costs a unit, charged without failing here, so a spent budget shows at the next
// step.
int fpfClearToMark(FPDoc* doc) {
  for (;;) {
    FPObj* object = fpOpStackPop(doc);
    if (!object) return trvSetError(kErrStackUnderflow, "Unmatched mark");
    fpRunAddWork(doc, 1);
    if (isMark(object)) return 0;
  }
}

int fpfCount(FPDoc* doc) {
  // Taken before the push, so the count leaves itself out.
  FPObj count = *fpObjInt(fpOpStackCount(doc));
  return fpOpStackPush(doc, &count);
}

int fpfIndex(FPDoc* doc) {
  FPObj* object = fpOpStackPop(doc);
  if (!object) return trvGetError();
  if (object->type != kObjInt) return trvSetError(kErrTypeCheck, "Integer required for 'index'");
  int32_t depth = object->v.integer;
  // The index is off the stack by now: above a b c, 0 picks c, 2 picks a and 3 is an underflow.
  if (depth < 0 || depth >= fpOpStackCount(doc)) return trvSetError(kErrStackUnderflow, "index");
  FPObj copy = *fpOpStackPeek(doc, depth);
  return fpOpStackPush(doc, &copy);
}

int fpfExch(FPDoc* doc) {
  // Checked before anything is touched, so a failure leaves the operands in place.
  if (fpOpStackCount(doc) < 2) return trvSetError(kErrStackUnderflow, "Op Stack");
  FPObj* top = fpOpStackPeek(doc, 0);
  FPObj* below = fpOpStackPeek(doc, 1);
  FPObj swap = *top;
  *top = *below;
  *below = swap;
  return 0;
}

int fpfCopy(FPDoc* doc) {
  if (fpOpStackCount(doc) == 0) return trvSetError(kErrStackUnderflow, "copy: op stack underflow");
  int32_t count = 0;
  if (int rc = popCount(doc, &count, "Integer required for 'copy'")) return rc;
  if (count < 0) return trvSetError(kErrOutOfRange, "copy: negative count");
  if (count > fpOpStackCount(doc)) return trvSetError(kErrStackUnderflow, "copy: op stack underflow");
  // Paid for before room is reserved, so a refused copy adds nothing.
  if (int rc = fpRunCharge(doc, count)) return rc;
  // Must precede the memcpy, which writes straight past opTop without a check of its own. With
  // opTop 4 and a count of 2, slots 3 and 4 are copied to 5 and 6, and opTop becomes 6.
  if (int rc = fpOpStackReserve(doc, count)) return rc;
  // The copies go right above the originals; the two ranges never overlap.
  std::memcpy(&doc->opStack[doc->opTop + 1], &doc->opStack[doc->opTop + 1 - count],
              static_cast<std::size_t>(count) * sizeof(FPObj));
  doc->opTop += count;
  return 0;
}

int fpfDup(FPDoc* doc) {
  if (fpOpStackCount(doc) == 0) return trvSetError(kErrStackUnderflow, "Operand stack");
  FPObj copy = *fpOpStackPeek(doc, 0);
  return fpOpStackPush(doc, &copy);
}

int fpfPop(FPDoc* doc) { return fpOpStackPop(doc) ? 0 : trvGetError(); }

// Positive j moves the top object down to the bottom of the group.
int fpfRoll(FPDoc* doc) {
  FPObj* top = fpOpStackPop(doc);
  if (!top) return trvGetError();
  if (top->type != kObjInt) return trvSetError(kErrTypeCheck, "Integer expected for 'roll' arg 0");
  int64_t shift = top->v.integer;
  FPObj* below = fpOpStackPop(doc);
  if (!below) return trvGetError();
  if (below->type != kObjInt || below->v.integer < 0)
    return trvSetError(kErrTypeCheck, "Positive integer expected for 'roll' arg 1");
  int32_t count = below->v.integer;
  if (count > fpOpStackCount(doc)) return trvSetError(kErrStackUnderflow, "number of ops less than number to 'roll'");
  // Also keeps the remainders below from dividing by zero.
  if (count == 0) return 0;
  if (int rc = fpRunCharge(doc, count)) return rc;
  // Brings the shift into 0 to count - 1, since % keeps the sign of a negative one: for a count of
  // 3, -1 becomes 2 and 4 becomes 1.
  shift = (shift % count + count) % count;
  FPObj* first = fpOpStackPeek(doc, count - 1);
  // For a b c with a shift of 1, the rotation starts at c and leaves c a b, with c now the
  // deepest.
  std::rotate(first, first + (count - shift), first + count);
  return 0;
}
