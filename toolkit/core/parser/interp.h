#pragma once
// The execution loop: objects read from files and procedures are run on the
// document's stacks; operators call their handlers.
#include "core/objects/document_record.h"
#include "core/objects/object.h"

// Runs until the execution stack is empty, or (unless `runToEnd`) until a
// stop is popped. A file object that gives no more objects (its end, or a
// token that failed, whose error stays in the status) ends the run with 0 and
// stays on the execution stack. Returns 0 or the first failing handler's or
// push's code; on failure the stacks keep what they held. Each step is paid
// for from the running budget (core/parser/run_budget.h); a run begun while
// none is running has one of kRunLimitsFile. Once the budget is spent the
// run fails with its error 28, also when the file gives no more objects.
int fpInterpRun(FPDoc* doc, int runToEnd);

// A reader of font programs' entries, set by the library that reads font
// programs. The interpreter calls it each time it goes back to reading the
// file of a font program outside a procedure (after running what it read
// last), with the file on top of the execution stack and that round's step
// paid for. It may take whole entries of the
// program from the file, doing what running them would do, with the same
// work and memory charged step for step; it leaves the file on top and the
// step of the next read paid for. 0, or the error that running them would
// have stopped the run with.
typedef int (*FPEntryReader)(FPDoc* doc, FPStream* file);
// Sets the reader (null: none, every token read by the interpreter) and
// returns the one set before.
FPEntryReader fpInterpSetEntryReader(FPEntryReader reader);

// Pushes `file` (a stream, or &doc->head for the document's own file) as a
// file object, runs to the end and leaves the execution stack as it was.
// Returns the run's result.
int fpInterpRunFile(FPDoc* doc, FPStream* file);

// Runs `proc` once with `object` pushed on the operand stack, up to a stop
// pushed below it; the procedure's cursor is rewound first. 0 or the code.
int fpRunProcOnce(FPArray* proc, FPDoc* doc, const FPObj* object);

// 1 while the interpreter reads an object: in the object read mode, or in
// the document-file mode an object stream's object while it loads, or
// inside a trailer's dictionary (what follows a trailer's dictionary, the
// next section's objects, is no part of it).
int fpInterpReadsObject(const FPDoc* doc);

// A token that has no place where it stands. In the reads of objects
// (fpInterpReadsObject) it
// is passed over (and the repair noted), as other readers do, up to a
// hundred in one read; past them, and in other reads, error 3 naming the
// token, and the object read when it is one. 0 or that error.
int fpInterpPassStrayToken(FPDoc* doc, const char* token);

// The next token of `file` as an object, held in the document (valid until
// the next call). Null at the end of input or on failure (error 12 "Name too
// long '%s'", the scanner's errors, 4 without memory).
FPObj* fpNextObject(FPDoc* doc, FPStream* file);

// Resolves `text` as an executable word into `*object`: an operator, else a
// copy of the value found on the dictionary stack (a procedure's cursor
// rewound), else an unrecognised token holding a copy of the text in the main
// chain. 0, or 4 without memory.
int fpLookupExecName(FPDoc* doc, FPObj* object, const char* text);

// What a read changes of the dictionary stack and the read mode. A read
// sees the dictionary stack above the floor it starts with, so names that
// one read defines are never found, replaced or ended by another; a read of
// a format that defines names (CMaps, Type 1 programs) gets a new dictionary
// of its own at the bottom of its part, where its top-level definitions go
// and which goes with it.
struct FPReadScope {
  int32_t dictFloor, dictTop;
  FPReadMode readMode;
};

// Saves the mode and the dictionary stack into `saved`, sets `mode` and
// raises the floor to the top of the stack, then pushes the read's own
// dictionary when the mode defines names. 0, or the error of making that
// dictionary; the scope is entered either way, and fpInterpLeaveScope ends it.
int fpInterpEnterScope(FPDoc* doc, FPReadScope* saved, FPReadMode mode);
// Drops the dictionaries the read pushed and restores `saved`.
void fpInterpLeaveScope(FPDoc* doc, const FPReadScope* saved);

// A nested read (an object loaded while another run is active) starts with
// empty-looking stacks and its own mode, and gives back everything it changed.
struct FPInterpState {
  int32_t opFloor, opTop, execTop;
  int32_t procDepth, compatDepth, arrayLevel, dictLevel;
  int32_t objNumber, objGeneration, strayTokens;
  TRVChain* currentChain;
  FPReadScope scope;
};

// Saves the interpreter state into `saved`, then makes the operand stack look
// empty (pops stop at its current top), clears the nesting counters, the
// object number and the stray tokens passed over, sets the current chain, and enters the scope of `mode`
// (fpInterpEnterScope). 0, or the scope's error; either way the state is
// entered and fpInterpLeaveNested gives it back.
int fpInterpEnterNested(FPDoc* doc, FPInterpState* saved, TRVChain* chain, FPReadMode mode);
// Drops what the nested read left on the stacks and restores `saved`.
void fpInterpLeaveNested(FPDoc* doc, const FPInterpState* saved);
