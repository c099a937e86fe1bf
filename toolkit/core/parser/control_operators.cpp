// Control: if ifelse for BX EX stop startxref xref.
#include <cstdint>
#include <type_traits>

#include "core/objects/object_make.h"
#include "core/objects/document_record.h"
#include "core/base/error_status.h"
#include "core/parser/interp.h"
#include "core/parser/interp_stacks.h"
#include "core/parser/operators.h"

namespace {

// The cursor lives in the shared record, not in the object copied here, so it must go back to 0 or
// a procedure run before could resume where it stopped. The body is only put on the execution
// stack, not run here.
int pushProcToRun(FPDoc* doc, FPObj proc) {
  proc.v.array->cursor = 0;
  return fpExecStackPush(doc, &proc);
}

int pushOnExec(FPDoc* doc, uint8_t type) {
  FPObj object = {};
  object.type = type;
  return fpExecStackPush(doc, &object);
}

bool isNumber(const FPObj& object) { return object.type == kObjInt || object.type == kObjReal; }

bool loopMarkOnTop(FPDoc* doc) { return doc->execTop >= 0 && doc->execStack[doc->execTop].type == kObjLoopMark; }

struct ForOperands {
  FPObj initial, increment, limit, proc;
};

// The count is checked first, so none of the four pops can come back null and each is dereferenced
// directly. They come off in reverse of the written order: initial, increment, limit, procedure.
int popForOperands(FPDoc* doc, ForOperands* operands) {
  if (fpOpStackCount(doc) < 4) return trvSetError(kErrStackUnderflow, "'for' require 4 parameters");
  operands->proc = *fpOpStackPop(doc);
  operands->limit = *fpOpStackPop(doc);
  operands->increment = *fpOpStackPop(doc);
  operands->initial = *fpOpStackPop(doc);
  if (operands->proc.type != kObjProc) return trvSetError(kErrTypeCheck, "Procedure expected");
  if (!isNumber(operands->initial) || !isNumber(operands->increment) || !isNumber(operands->limit))
    return trvSetError(kErrSyntax, "Integer or Real expected for 'for'");
  return 0;
}

// Runs the body once per control value. `Value` is int64_t for integer loops
// (no overflow near the 32-bit limits) or float for real ones.
template <typename Value>
int runLoop(FPDoc* doc, FPArray* proc, Value control, Value increment, Value limit) {
  // The limit is included and the sign of the increment sets the direction: 1 2 6 runs with 1, 3
  // and 5 and stops at 7, while 3 -1 1 runs with 3, 2 and 1. If the start is already past the
  // limit, the body never runs.
  while (increment > 0 ? control <= limit : control >= limit) {
    FPObj value;
    if constexpr (std::is_same_v<Value, float>) {
      value = fpObjMakeReal(control);
    } else {
      // The cast loses nothing: inside the loop the control value lies between the initial value
      // and the limit, both 32-bit.
      value = fpObjMakeInt(static_cast<int32_t>(control));
    }
    if (int rc = fpRunProcOnce(proc, doc, &value)) return rc;
    // If the body leaves the execution stack without the loop mark on top, the loop ends early,
    // and that is not an error.
    if (!loopMarkOnTop(doc)) return 0;
    Value next = control + increment;
    // A real increment too small to move the control value would never end.
    if (next == control) return trvSetError(kErrOutOfRange, "'for' increment makes no progress");
    control = next;
  }
  return 0;
}

float asFloat(const FPObj& object) {
  return object.type == kObjInt ? static_cast<float>(object.v.integer) : object.v.real;
}

}  // namespace

// Both types are checked whatever the condition is, so a bad procedure is an error even under
// false. A false condition just drops the two operands.
int fpfIf(FPDoc* doc) {
  FPObj* top = fpOpStackPop(doc);
  if (!top) return trvGetError();
  FPObj proc = *top;
  FPObj* below = fpOpStackPop(doc);
  if (!below) return trvGetError();
  if (below->type != kObjBool) return trvSetError(kErrTypeCheck, "Boolean value required");
  if (proc.type != kObjProc) return trvSetError(kErrTypeCheck, "Procedure value required");
  return below->v.boolean ? pushProcToRun(doc, proc) : 0;
}

int fpfIfelse(FPDoc* doc) {
  if (fpOpStackCount(doc) < 3) return trvSetError(kErrStackUnderflow, "Operand stack");
  // The procedure for false was written last, so it is on top.
  FPObj whenFalse = *fpOpStackPop(doc);
  FPObj whenTrue = *fpOpStackPop(doc);
  FPObj condition = *fpOpStackPop(doc);
  if (condition.type != kObjBool) return trvSetError(kErrTypeCheck, "Boolean value required");
  if (whenTrue.type != kObjProc || whenFalse.type != kObjProc)
    return trvSetError(kErrTypeCheck, "Procedure values required");
  return pushProcToRun(doc, condition.v.boolean ? whenTrue : whenFalse);
}

int fpfFor(FPDoc* doc) {
  ForOperands in = {};
  if (int rc = popForOperands(doc, &in)) return rc;
  // One real operand makes the whole loop run in floats, so 0 1 2.5 gives the body 0.0, 1.0 and
  // 2.0 as reals.
  bool real = in.initial.type == kObjReal || in.increment.type == kObjReal || in.limit.type == kObjReal;
  // Zero must be refused before runLoop, which would take it for a downward step.
  if (asFloat(in.increment) == 0.0f) return trvSetError(kErrOutOfRange, "'for' increment of 0");
  if (int rc = pushOnExec(doc, kObjLoopMark)) return rc;
  FPArray* proc = in.proc.v.array;
  int rc = real ? runLoop<float>(doc, proc, asFloat(in.initial), asFloat(in.increment), asFloat(in.limit))
                : runLoop<int64_t>(doc, proc, in.initial.v.integer, in.increment.v.integer, in.limit.v.integer);
  // The mark is removed only if the loop went well and the mark is still on top; otherwise the pop
  // would take something that is not this loop's. After an error the execution stack is left as it
  // stands.
  if (rc == 0 && loopMarkOnTop(doc)) fpExecStackPop(doc);
  return rc;
}

// The mark set here is the one that EX clears back to, so operands left over between the two go
// away with it.
int fpfBX(FPDoc* doc) {
  ++doc->compatDepth;
  return fpfMark(doc);
}

int fpfEX(FPDoc* doc) {
  // An EX without its BX leaves the depth at 0, not below.
  if (doc->compatDepth > 0) --doc->compatDepth;
  return fpfClearToMark(doc);
}

int fpfStop(FPDoc* doc) { return pushOnExec(doc, kObjStop); }

// In a PDF file this keyword and `xref` belong to the cross-reference data and not to an object,
// so both end the run just as `stop` does.
int fpfStartxref(FPDoc* doc) {
  return fpfStop(doc);
}

int fpfXref(FPDoc* doc) {
  return fpfStop(doc);
}
