#pragma once
// The interpreter's operand, execution and tag stacks of a document. Each
// takes the document first; a null document makes each a no-op returning
// null or 0. Pops return the popped slot, valid until the next push.
#include "core/objects/object.h"

// Copies the object on top: 0, or error 20 "Operand Stack" when full. The
// stack holds kOpStackSize objects; in the reads of objects and trailers
// it grows past that (an array or dictionary of more objects) while the
// running budget has the memory (fpRunBytesLeft): pointers into it are
// valid until the next push.
int fpOpStackPush(FPDoc* doc, const FPObj* object);
// Makes room for `count` more objects: 0, or error 20 "Operand Stack".
int fpOpStackReserve(FPDoc* doc, int count);
// Gives the room past kOpStackSize back once the stack holds no more.
void fpOpStackTrim(FPDoc* doc);
// The top object, removed; error 21 "Operand stack" and null when empty.
FPObj* fpOpStackPop(FPDoc* doc);
// The object `depth` places below the top (0 = the top), not removed; error
// 19 "Stack peek" and null outside the stack.
FPObj* fpOpStackPeek(FPDoc* doc, int depth);
void fpOpStackClear(FPDoc* doc);
int fpOpStackCount(FPDoc* doc);
// Pops `count` objects: 0, or the underflow's error (the stack then empty).
int fpOpStackPopN(FPDoc* doc, int count);
// Pops `count` numbers into `values` in source order (the last popped is the
// first): 0, or the first pop's or conversion's error.
int fpOpStackPopReals(FPDoc* doc, float* values, int count);

// Pushes a copy: 0, or error 20 "Exec Stack" when full; a null pointer is ignored.
int fpExecStackPush(FPDoc* doc, const FPObj* object);
// The top object, removed; error 21 "Exec stack" and null when empty.
FPObj* fpExecStackPop(FPDoc* doc);
// The stream (or the document's head) of the topmost file object on the
// execution stack, or null.
FPStream* fpExecStackCurrentFile(FPDoc* doc);

// Pushes a marked-content tag (a name or dictionary) and hands it to the
// engine parts' tag hooks (the document library notes its name in the
// document's structure information): 0, error 20 "Tag Stack", or the hook's
// error (the tag then stays pushed).
int fpTagStackPush(FPDoc* doc, const FPObj* tag);
// The top tag, removed; error 21 "Tag stack" and null when empty.
FPObj* fpTagStackPop(FPDoc* doc);
// The topmost tag that is not the name TarvelLock, or the shared null object;
// `*locked` (when not null) becomes 1 when a TarvelLock tag is open anywhere.
FPObj* fpTagStackCurrent(FPDoc* doc, int* locked);
