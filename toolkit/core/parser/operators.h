#pragma once
// Handlers of core's operators, each named after its operator. Every handler
// takes the document being read and returns 0 or an error code. The libraries
// above core declare and add their own (core/base/engine_parts.h).
#include "core/objects/object.h"

// 1 when `handler` may run in the document's read mode: the scopes of its
// row in the operator table hold the mode. A handler the table lacks may not.
int fpOperatorAllowedInMode(FPDoc* doc, FPOpHandler handler);

// Error 26 "Operator '%s' is not available" for an operator whose work comes
// with a later part of the toolkit.
int fpOperatorNotAvailable(const char* opName);

// Operand stack and objects.
int fpfMark(FPDoc* doc);          // mark
int fpfClearToMark(FPDoc* doc);   // cleartomark, endnotdefrange
int fpfCount(FPDoc* doc);         // count
int fpfIndex(FPDoc* doc);         // index
int fpfExch(FPDoc* doc);          // exch
int fpfCopy(FPDoc* doc);          // copy
int fpfType(FPDoc* doc);          // type
int fpfCvx(FPDoc* doc);           // cvx
int fpfExec(FPDoc* doc);          // exec
int fpfNull(FPDoc* doc);          // null
int fpfCMapName(FPDoc* doc);      // CMapName: a null object
int fpfCIDSystemInfo(FPDoc* doc); // CIDSystemInfo
int fpfTrue(FPDoc* doc);          // true
int fpfFalse(FPDoc* doc);         // false
int fpfDup(FPDoc* doc);           // dup
int fpfPop(FPDoc* doc);           // pop
int fpfRoll(FPDoc* doc);          // roll

// Calculator arithmetic, functions of reals and bitwise operators. Integer
// results past 32 bits become reals; undefined real results give error 19.
int fpfAdd(FPDoc* doc);
int fpfSub(FPDoc* doc);
int fpfMul(FPDoc* doc);
int fpfDiv(FPDoc* doc);
int fpfIdiv(FPDoc* doc);
int fpfMod(FPDoc* doc);
int fpfNeg(FPDoc* doc);
int fpfAbs(FPDoc* doc);
int fpfCeiling(FPDoc* doc);
int fpfFloor(FPDoc* doc);
int fpfRound(FPDoc* doc);
int fpfTruncate(FPDoc* doc);
int fpfCvi(FPDoc* doc);
int fpfCvr(FPDoc* doc);
int fpfSqrt(FPDoc* doc);
int fpfLn(FPDoc* doc);
int fpfLog(FPDoc* doc);
int fpfExp(FPDoc* doc);
int fpfSin(FPDoc* doc);
int fpfCos(FPDoc* doc);
int fpfAtan(FPDoc* doc);
int fpfAnd(FPDoc* doc);
int fpfOr(FPDoc* doc);
int fpfXor(FPDoc* doc);
int fpfBitshift(FPDoc* doc);

// Comparisons.
int fpfNot(FPDoc* doc);
int fpfEq(FPDoc* doc);
int fpfNe(FPDoc* doc);
int fpfGt(FPDoc* doc);
int fpfGe(FPDoc* doc);
int fpfLt(FPDoc* doc);
int fpfLe(FPDoc* doc);

// Composite objects and files. The `array` and `string` operators make at
// most kOperatorSizeLimit elements or bytes.
constexpr int32_t kOperatorSizeLimit = 65536;
int fpfArrayOpen(FPDoc* doc);   // [
int fpfArrayClose(FPDoc* doc);  // ]
int fpfProcOpen(FPDoc* doc);    // {
int fpfProcClose(FPDoc* doc);   // }
int fpfArray(FPDoc* doc);       // array
int fpfString(FPDoc* doc);      // string
int fpfGet(FPDoc* doc);         // get
int fpfPut(FPDoc* doc);         // put
int fpfReadstring(FPDoc* doc);  // readstring
int fpfCurrentfile(FPDoc* doc); // currentfile

// Control.
int fpfIf(FPDoc* doc);
int fpfIfelse(FPDoc* doc);
int fpfFor(FPDoc* doc);
int fpfBX(FPDoc* doc);
int fpfEX(FPDoc* doc);
int fpfStop(FPDoc* doc);       // stop
int fpfStartxref(FPDoc* doc);  // startxref
int fpfXref(FPDoc* doc);       // xref

// Dictionaries.
int fpfDictOpen(FPDoc* doc);     // <<
int fpfBeginInlineImage(FPDoc* doc);  // BI: << in page content
int fpfDictClose(FPDoc* doc);    // >>
int fpfKnown(FPDoc* doc);        // known
int fpfCurrentdict(FPDoc* doc);  // currentdict
int fpfUserdict(FPDoc* doc);     // userdict, systemdict, FontDirectory

// Keywords that end what the operators before them began: nothing to do.
int fpfEndcmap(FPDoc* doc);         // endcmap
int fpfEndInlineImage(FPDoc* doc);  // EI, when ID has not consumed it

// Indirect objects.
int fpfObj(FPDoc* doc);
int fpfEndobj(FPDoc* doc);
int fpfR(FPDoc* doc);

// The stream keywords of the document file. endstream ends the reading of a
// stream's data where only white space follows it; anywhere else in the
// data it fails with error 12 and the reading goes on after it.
int fpfStream(FPDoc* doc);
int fpfEndstream(FPDoc* doc);
