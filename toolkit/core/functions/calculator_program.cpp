// Calculator programs: reading, checking and running a type 4 function's
// procedure.
#include "core/functions/calculator_program_internal.h"

#include "core/objects/document_record.h"
#include "core/base/error_status.h"
#include "core/parser/interp.h"
#include "core/parser/interp_stacks.h"
#include "core/objects/object_access.h"
#include "core/objects/object_text.h"
#include "core/parser/operator_table.h"
#include "core/parser/operators.h"
#include "core/parser/run_budget.h"
#include "core/filters/stream.h"

namespace {

int notAllowed(const char* word) {
  return trvSetError(kErrNotInScope, "'%s' is not allowed in a calculator function", word);
}

// Collects the procedure: braces build it as in any file. Nothing may come
// before or after it, as it would run instead of being collected.
int scanProcedure(FPDoc* doc, FPStream* program) {
  // fpNextObject gives null both at the end of the program and on an error. Clearing the status
  // here lets the test after the loop tell the two apart.
  trvClearError();
  while (FPObj* next = fpNextObject(doc, program)) {
    if (int rc = fpRunStep(doc)) return rc;
    bool open = next->type == kObjOperator && next->v.op == fpfProcOpen;
    bool close = next->type == kObjOperator && next->v.op == fpfProcClose;
    if (doc->arrayLevel <= 0 && !(open && fpOpStackCount(doc) == 0))
      return trvSetError(kErrSyntax, "Calculator function must be one procedure");
    // Only the braces are run. Any other operator is pushed as an object, so it becomes an element
    // of the procedure instead of acting now.
    if (int rc = open || close ? next->v.op(doc) : fpOpStackPush(doc, next)) return rc;
  }
  if (int rc = trvGetError()) return rc;
  // Catches what the loop lets through: a brace left open, and a program with no objects at all.
  if (doc->arrayLevel > 0 || fpOpStackCount(doc) != 1 || fpOpStackPeek(doc, 0)->type != kObjProc)
    return trvSetError(kErrSyntax, "Calculator function must be one procedure");
  return 0;
}

// Walks the procedure and those nested in it, so a forbidden operator is found at load even in a
// branch that no input reaches. The outermost procedure has depth 0, so kCalcMaxNesting further
// levels may lie inside it; the limit also bounds this function's own recursion.
int checkProcedure(const FPArray* procedure, int depth) {
  if (depth > kCalcMaxNesting)
    return trvSetError(kErrLimitCheck, "Calculator procedures nested more than %d deep", kCalcMaxNesting);
  for (int32_t i = 0; i < procedure->count; ++i) {
    const FPObj& element = procedure->elements[i];
    switch (element.type) {
      case kObjInt:
      case kObjReal:
      case kObjBool:
        break;
      case kObjProc:
        if (int rc = checkProcedure(element.v.array, depth + 1)) return rc;
        break;
      case kObjOperator:
        if (!fpOperatorInScope(element.v.op, kScopeCalculator)) {
          const char* name = fpOperatorName(element.v.op);
          // The fallback word keeps a null name from reaching the '%s' of the message.
          return notAllowed(name ? name : "operator");
        }
        break;
      case kObjUnknownToken:
        return notAllowed(element.v.token);
      default:
        return trvSetError(kErrTypeCheck, "A calculator function cannot hold %s", fpObjShortText(&element));
    }
  }
  return 0;
}

// Pushes an object whose value is an array pointer, null for a mark or a stop; `exec` chooses the
// execution stack over the operand stack.
int pushOn(FPDoc* doc, uint8_t type, FPArray* array, bool exec) {
  FPObj object = {};
  object.type = type;
  object.v.array = array;
  return exec ? fpExecStackPush(doc, &object) : fpOpStackPush(doc, &object);
}

int pushInputs(FPDoc* doc, const double* inputs, int inputCount) {
  // The mark goes under the inputs, so that popResults can clear down to it whatever the program
  // left.
  if (int rc = pushOn(doc, kObjMark, nullptr, false)) return rc;
  for (int i = 0; i < inputCount; ++i) {
    FPObj input = *fpObjReal(static_cast<float>(inputs[i]));
    if (int rc = fpOpStackPush(doc, &input)) return rc;
  }
  return 0;
}

int popResults(FPDoc* doc, float* outputs, int outputCount) {
  // The last output is on top, so the array is filled from its end: with three outputs, outputs[2]
  // is popped first. An error midway leaves the later entries already written.
  for (int j = outputCount - 1; j >= 0; --j) {
    FPObj* result = fpOpStackPop(doc);
    if (!result) return trvGetError();
    if (result->type != kObjInt && result->type != kObjReal)
      return trvSetError(kErrTypeCheck, "Calculator function result %d is not a number", j + 1);
    outputs[j] = fpObjToFloat(result);
  }
  // Surplus values below the results are dropped together with the mark, so a program may leave
  // more than outputCount numbers.
  return fpfClearToMark(doc);
}

int runBounded(FPDoc* doc, FPArray* procedure, const double* inputs, int inputCount, float* outputs,
               int outputCount) {
  if (int rc = pushInputs(doc, inputs, inputCount)) return rc;
  // The cursor is kept in the array itself, which is shared by all evaluations of the function, so
  // it has to be set back before each run.
  procedure->cursor = 0;
  // Pushed before the procedure and so lying beneath it, the stop is reached once the procedure is
  // used up, and ends the run there.
  if (int rc = pushOn(doc, kObjStop, nullptr, true)) return rc;
  if (int rc = pushOn(doc, kObjProc, procedure, true)) return rc;
  if (int rc = fpInterpRun(doc, 0)) return rc;
  return popResults(doc, outputs, outputCount);
}

}  // namespace

int fpCalcProgramLoad(FPDoc* doc, FPStream* program, FPArray** procedure) {
  if (!program) return trvSetError(kErrInvalidArgument, "No calculator program");
  if (int rc = fpStreamReset(program)) return rc;
  FPInterpState saved;
  // From here on errors are gathered in rc instead of being returned at once, so that the nested
  // state is left and the stream closed whatever happens.
  int rc = fpInterpEnterNested(doc, &saved, doc->currentChain, kReadCalculator);
  const FPRunLimits limits = {kCalcReadLimit, kCalcReadLimit};
  if (rc == 0) rc = fpRunWithBudget(doc, limits, doc->currentChain, [&] { return scanProcedure(doc, program); });
  // The pointer has to be taken before fpInterpLeaveNested, which gives the operand stack back as
  // it was. The array itself belongs to the document's chain and outlives the nested state.
  FPArray* scanned = rc == 0 ? fpOpStackPeek(doc, 0)->v.array : nullptr;
  fpInterpLeaveNested(doc, &saved);
  fpStreamClose(program);
  if (rc == 0) rc = checkProcedure(scanned, 0);
  // Set only after the check has passed, so on an error the caller's pointer keeps its old value.
  if (rc == 0) *procedure = scanned;
  return rc;
}

int fpCalcProgramRun(FPDoc* doc, FPArray* procedure, const double* inputs, int inputCount, float* outputs,
                     int outputCount) {
  FPInterpState saved;
  int rc = fpInterpEnterNested(doc, &saved, doc->currentChain, kReadCalculator);
  const FPRunLimits limits = {kCalcWorkLimit, kCalcReadLimit};
  if (rc == 0)
    rc = fpRunWithBudget(doc, limits, doc->currentChain,
                         [&] { return runBounded(doc, procedure, inputs, inputCount, outputs, outputCount); });
  // Called after a failed run as well, since an operator that stops with an error can leave
  // operands and unfinished procedures on the stacks.
  fpInterpLeaveNested(doc, &saved);
  return rc;
}
