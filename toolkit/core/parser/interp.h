#pragma once
// The execution loop: objects read from files and procedures are run on the
// document's stacks; operators call their handlers.
#include "core/objects/document_record.h"
#include "core/objects/object.h"

// Runs until the execution stack is empty, or (unless `runToEnd`) until a
// stop is popped. A file object that gives no more objects (its end, or a
// token that failed, whose error stays in the status) ends the run with 0 and
// stays on the execution stack. Returns 0 or the first failing handler's or
// push's code; on failure the stacks keep what they held. While the document's
// stepLimited flag is set, each step uses one of its stepsLeft, and a run with
// none left fails with error 28 "Program runs too long".
int fpInterpRun(FPDoc* doc, int runToEnd);

// Pushes `file` (a stream, or &doc->head for the document's own file) as a
// file object, runs to the end and leaves the execution stack as it was.
// Returns the run's result.
int fpInterpRunFile(FPDoc* doc, FPStream* file);

// Runs `proc` once with `object` pushed on the operand stack, up to a stop
// pushed below it; the procedure's cursor is rewound first. 0 or the code.
int fpRunProcOnce(FPArray* proc, FPDoc* doc, const FPObj* object);

// The next token of `file` as an object, held in the document (valid until
// the next call). Null at the end of input or on failure (error 12 "Name too
// long '%s'", the scanner's errors, 4 without memory).
FPObj* fpNextObject(FPDoc* doc, FPStream* file);

// Resolves `text` as an executable word into `*object`: an operator, else a
// copy of the value found on the dictionary stack (a procedure's cursor
// rewound), else an unrecognised token holding a copy of the text in the main
// chain. 0, or 4 without memory.
int fpLookupExecName(FPDoc* doc, FPObj* object, const char* text);

// A nested read (an object loaded while another run is active) starts with
// empty-looking stacks and its own mode, and gives back everything it changed.
struct FPInterpState {
  int32_t opFloor, opTop, dictTop, execTop;
  int32_t procDepth, compatDepth, arrayLevel, dictLevel;
  int32_t objNumber, objGeneration;
  TRVChain* currentChain;
  FPReadMode readMode;
};

// Saves the interpreter state into `saved`, then makes the operand stack look
// empty (pops stop at its current top), clears the nesting counters and the
// object number, and sets the current chain and the read mode.
void fpInterpEnterNested(FPDoc* doc, FPInterpState* saved, TRVChain* chain, FPReadMode mode);
// Drops what the nested read left on the stacks and restores `saved`.
void fpInterpLeaveNested(FPDoc* doc, const FPInterpState* saved);
