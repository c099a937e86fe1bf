#include "core/parser/interp.h"

#include <cstring>

#include "core/objects/object_make.h"
#include "core/base/error_status.h"
#include "core/parser/interp_stacks.h"
#include "core/parser/operator_table.h"
#include "core/parser/operators.h"
#include "core/base/trace.h"

namespace {

// One step of a running procedure: the element at its cursor.
int stepProcedure(FPDoc* doc, const FPObj* item) {
  FPArray* proc = item->v.array;
  if (proc->cursor >= proc->count || proc->cursor < 0) return 0;  // finished: dropped
  fpExecStackPush(doc, item);  // cannot fail: it was just popped
  FPObj element = proc->elements[proc->cursor++];
  if ((element.type & kObjExecutable) && element.type != kObjProc) return fpExecStackPush(doc, &element);
  return fpOpStackPush(doc, &element);
}

// An object read from a file: brackets of procedures act at once, other
// executable objects run unless a procedure is being collected.
int dispatchRead(FPDoc* doc, const FPObj* object) {
  if (object->type == kObjOperator && (object->v.op == fpfProcOpen || object->v.op == fpfProcClose))
    return object->v.op(doc);
  if ((object->type & kObjExecutable) && doc->procDepth <= 0) return fpExecStackPush(doc, object);
  return fpOpStackPush(doc, object);
}

int unknownToken(FPDoc* doc, const FPObj* item) {
  // Inside BX ... EX unknown words are ignored; CMap texts from some
  // producers carry stray words too (names with spaces, a '>' in a name),
  // and other readers skip them to reach the mappings.
  if (doc->compatDepth > 0 || doc->readMode == kReadCMap) {
    trvTrace("Unknown token ignored: '%s'\n", item->v.token);
    return 0;
  }
  const char* last = doc->token ? doc->token : "";
  if (std::strcmp(last, item->v.token) != 0)
    return trvSetError(kErrNoSuchObject, "proc '%s', token '%s'", last, item->v.token);
  return trvSetError(kErrNoSuchObject, "%s", item->v.token);
}

}  // namespace

int fpInterpRun(FPDoc* doc, int runToEnd) {
  for (;;) {
    // The count stays at 0 once used up, so later runs under the same
    // budget fail at once.
    if (doc->stepLimited) {
      if (doc->stepsLeft == 0) return trvSetError(kErrLimitCheck, "Program runs too long");
      --doc->stepsLeft;
    }
    FPObj* popped = fpExecStackPop(doc);
    if (!popped) return 0;
    FPObj item = *popped;
    int rc = 0;
    switch (item.type) {
      case kObjProc:
        rc = stepProcedure(doc, &item);
        break;
      case kObjFile: {
        fpExecStackPush(doc, &item);  // a file stays until its caller pops it
        FPObj* next = fpNextObject(doc, item.v.stream);
        if (!next) return 0;
        rc = dispatchRead(doc, next);
        break;
      }
      case kObjOperator:
        if (!item.v.op) break;
        if (!fpOperatorAllowedInMode(doc, item.v.op)) {
          const char* name = fpOperatorName(item.v.op);
          rc = trvSetError(kErrNotInScope, "'%s' is not allowed here", name ? name : "?");
          break;
        }
        rc = item.v.op(doc);
        break;
      case kObjStop:
        if (!runToEnd) return 0;
        break;
      case kObjUnknownToken:
        rc = unknownToken(doc, &item);
        break;
      default:
        break;  // anything else on the execution stack is dropped
    }
    if (rc != 0) return rc;
  }
}

int fpInterpRunFile(FPDoc* doc, FPStream* file) {
  int32_t execTop = doc->execTop;
  FPObj object = fpObjMakeFile(file);
  int rc = fpExecStackPush(doc, &object);
  if (rc == 0) rc = fpInterpRun(doc, 1);
  doc->execTop = execTop;
  return rc;
}

int fpRunProcOnce(FPArray* proc, FPDoc* doc, const FPObj* object) {
  FPObj stop = fpObjMakeBare(kObjStop);
  FPObj procObject = fpObjMakeProc(proc);
  proc->cursor = 0;
  int rc = fpExecStackPush(doc, &stop);
  if (rc == 0) rc = fpExecStackPush(doc, &procObject);
  if (rc == 0) rc = fpOpStackPush(doc, object);
  if (rc == 0) rc = fpInterpRun(doc, 0);
  return rc;
}

void fpInterpEnterNested(FPDoc* doc, FPInterpState* saved, TRVChain* chain, FPReadMode mode) {
  *saved = {doc->opFloor,     doc->opTop,      doc->dictTop,   doc->execTop,     doc->procDepth,
            doc->compatDepth, doc->arrayLevel, doc->dictLevel, doc->objNumber, doc->objGeneration,
            doc->currentChain, doc->readMode};
  doc->opFloor = doc->opTop;
  doc->procDepth = doc->compatDepth = doc->arrayLevel = doc->dictLevel = 0;
  doc->objNumber = doc->objGeneration = 0;
  doc->currentChain = chain;
  doc->readMode = mode;
}

void fpInterpLeaveNested(FPDoc* doc, const FPInterpState* saved) {
  doc->opTop = saved->opTop;
  doc->opFloor = saved->opFloor;
  if (doc->dictTop > saved->dictTop) doc->dictTop = saved->dictTop;
  doc->execTop = saved->execTop;
  doc->procDepth = saved->procDepth;
  doc->compatDepth = saved->compatDepth;
  doc->arrayLevel = saved->arrayLevel;
  doc->dictLevel = saved->dictLevel;
  doc->objNumber = saved->objNumber;
  doc->objGeneration = saved->objGeneration;
  doc->currentChain = saved->currentChain;
  doc->readMode = saved->readMode;
}
