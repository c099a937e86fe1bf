#include "core/parser/interp.h"

#include <cstring>

#include "core/objects/object_make.h"
#include "core/objects/object_table.h"
#include "core/objects/repair_notes.h"
#include "core/base/error_status.h"
#include "core/base/trace.h"
#include "core/objects/dict.h"
#include "core/parser/dict_stack.h"
#include "core/parser/interp_stacks.h"
#include "core/parser/operator_table.h"
#include "core/parser/operators.h"
#include "core/parser/run_budget.h"

namespace {

FPEntryReader gEntryReader = nullptr;

// One step of a running procedure: the element at its cursor.
int stepProcedure(FPDoc* doc, const FPObj* item) {
  FPArray* proc = item->v.array;
  if (proc->cursor >= proc->count || proc->cursor < 0) return 0;  // finished: dropped
  fpExecStackPush(doc, item);  // cannot fail: it was just popped
  FPObj element = proc->elements[proc->cursor++];
  if ((element.type & kObjExecutable) && element.type != kObjProc) return fpExecStackPush(doc, &element);
  return fpOpStackPush(doc, &element);
}

bool isProcBracket(const FPObj* object) {
  return object->type == kObjOperator && (object->v.op == fpfProcOpen || object->v.op == fpfProcClose);
}

// An object read from a file: brackets of procedures act at once (where
// procedures exist), other executable objects run unless a procedure is
// being collected.
int dispatchRead(FPDoc* doc, const FPObj* object) {
  if (isProcBracket(object) && fpOperatorAllowedInMode(doc, object->v.op)) return object->v.op(doc);
  if ((object->type & kObjExecutable) && doc->procDepth <= 0) return fpExecStackPush(doc, object);
  return fpOpStackPush(doc, object);
}

// Whether `dispatchRead` would only push the object as an operand.
bool isOperand(const FPDoc* doc, const FPObj* object) {
  if (isProcBracket(object)) return false;
  return !(object->type & kObjExecutable) || doc->procDepth > 0;
}

// Reads the file on top of the execution stack (`item`, popped) until an
// object that is more than an operand, which is dispatched. The operands
// before it go straight to the operand stack, each a step as if the file
// had been popped and pushed again for it: most of a content stream's
// objects are operands. `*ended` when the file has no more objects: the
// run ends.
int readFile(FPDoc* doc, const FPObj& item, bool* ended) {
  fpExecStackPush(doc, &item);  // a file stays until its caller pops it
  if (doc->readMode == kReadFontProgram && gEntryReader && doc->procDepth <= 0)
    if (int rc = gEntryReader(doc, item.v.stream)) return rc;
  for (;;) {
    FPObj* next = fpNextObject(doc, item.v.stream);
    if (!next) {
      *ended = true;
      return fpRunBudgetSpent(doc) ? fpRunStep(doc) : 0;
    }
    if (!isOperand(doc, next)) return dispatchRead(doc, next);
    if (int rc = fpOpStackPush(doc, next)) return rc;
    if (int rc = fpRunStep(doc)) return rc;
  }
}

int ignoreToken(const FPObj* item) {
  trvTrace("Unknown token ignored: '%s'\n", item->v.token);
  return 0;
}

// Object text from some writers holds stray words ("nan", a lone '>' or
// '{', a word of content), which other readers pass over to read the
// object; so does this reader, up to this many in one read (a read that
// meets more is reading no object at all: a damaged offset, which the
// directory's repair mends).
constexpr int32_t kStrayTokensPassed = 100;

}  // namespace

int fpInterpReadsObject(const FPDoc* doc) {
  if (doc->readMode == kReadObject) return 1;
  if (doc->readMode != kReadDocumentFile) return 0;
  return fpDocLoadingKey(doc) || doc->dictLevel > 0 || doc->arrayLevel > 0 ? 1 : 0;
}

namespace {

// The token refused, naming the object read when it is one.
int refuseToken(FPDoc* doc, const char* token) {
  if (const FPObjKey key = fpDocLoadingKey(doc)) {
    return trvSetError(kErrNoSuchObject, "'%s' in object [%u %u]", token, fpObjKeyNumber(key),
                       fpObjKeyGeneration(key));
  }
  const char* last = doc->token ? doc->token : "";
  if (std::strcmp(last, token) != 0) return trvSetError(kErrNoSuchObject, "proc '%s', token '%s'", last, token);
  return trvSetError(kErrNoSuchObject, "%s", token);
}

}  // namespace

int fpInterpPassStrayToken(FPDoc* doc, const char* token) {
  if (!fpInterpReadsObject(doc) || ++doc->strayTokens > kStrayTokensPassed) return refuseToken(doc, token);
  fpDocNoteObjectRepair(doc, "the stray token '%s' was passed over", token);
  return 0;
}

namespace {

int unknownToken(FPDoc* doc, const FPObj* item) {
  // Inside BX ... EX unknown words are ignored.
  if (doc->compatDepth > 0) return ignoreToken(item);
  if (fpInterpReadsObject(doc)) return fpInterpPassStrayToken(doc, item->v.token);
  // A word of another read's vocabulary is refused as such.
  if (fpOperatorFind(item->v.token)) return trvSetError(kErrNotInScope, "'%s' is not allowed here", item->v.token);
  // CMap texts from some producers carry stray words (names with spaces, a
  // '>' in a name), and other readers skip them to reach the mappings.
  if (doc->readMode == kReadCMap) return ignoreToken(item);
  return refuseToken(doc, item->v.token);
}

// Formats that define names: their reads get a dictionary of their own.
bool definesNames(FPReadMode mode) { return (1u << mode) & kScopePSDicts; }

int runSteps(FPDoc* doc, int runToEnd) {
  for (;;) {
    if (int rc = fpRunStep(doc)) return rc;
    FPObj* popped = fpExecStackPop(doc);
    if (!popped) return 0;
    FPObj item = *popped;
    int rc = 0;
    switch (item.type) {
      case kObjProc:
        rc = stepProcedure(doc, &item);
        break;
      case kObjFile: {
        bool ended = false;
        rc = readFile(doc, item, &ended);
        if (ended) return rc;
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

}  // namespace

FPEntryReader fpInterpSetEntryReader(FPEntryReader reader) {
  FPEntryReader before = gEntryReader;
  gEntryReader = reader;
  return before;
}

int fpInterpRun(FPDoc* doc, int runToEnd) {
  if (doc->runBudget) return runSteps(doc, runToEnd);
  return fpRunWithBudget(doc, kRunLimitsFile, doc->currentChain, [&] { return runSteps(doc, runToEnd); });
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

int fpInterpEnterScope(FPDoc* doc, FPReadScope* saved, FPReadMode mode) {
  *saved = {doc->dictFloor, doc->dictTop, doc->readMode};
  doc->readMode = mode;
  doc->dictFloor = doc->dictTop;
  if (!definesNames(mode)) return 0;
  FPDict* own = fpDictCreate(doc);
  return own ? fpDictStackPush(doc, own) : trvGetError();
}

void fpInterpLeaveScope(FPDoc* doc, const FPReadScope* saved) {
  doc->dictTop = saved->dictTop;
  doc->dictFloor = saved->dictFloor;
  doc->readMode = saved->readMode;
}

int fpInterpEnterNested(FPDoc* doc, FPInterpState* saved, TRVChain* chain, FPReadMode mode) {
  *saved = {doc->opFloor,       doc->opTop,       doc->execTop,     doc->procDepth,
            doc->compatDepth,   doc->arrayLevel,  doc->dictLevel,   doc->objNumber,
            doc->objGeneration, doc->strayTokens, doc->currentChain, {}};
  doc->opFloor = doc->opTop;
  doc->procDepth = doc->compatDepth = doc->arrayLevel = doc->dictLevel = 0;
  doc->objNumber = doc->objGeneration = doc->strayTokens = 0;
  doc->currentChain = chain;
  return fpInterpEnterScope(doc, &saved->scope, mode);
}

void fpInterpLeaveNested(FPDoc* doc, const FPInterpState* saved) {
  doc->opTop = saved->opTop;
  doc->opFloor = saved->opFloor;
  fpOpStackTrim(doc);
  doc->execTop = saved->execTop;
  doc->procDepth = saved->procDepth;
  doc->compatDepth = saved->compatDepth;
  doc->arrayLevel = saved->arrayLevel;
  doc->dictLevel = saved->dictLevel;
  doc->objNumber = saved->objNumber;
  doc->objGeneration = saved->objGeneration;
  doc->strayTokens = saved->strayTokens;
  doc->currentChain = saved->currentChain;
  fpInterpLeaveScope(doc, &saved->scope);
}
