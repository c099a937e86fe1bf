#pragma once
// Handlers of the interpreter's operators, each named after its operator.
// Every handler takes the document being read and returns 0 or an error code.
#include "core/objects/object.h"

// Read modes (bits by FPReadMode) in which an operator may act.
constexpr unsigned kScopeDocumentFile = 1u << 0;
constexpr unsigned kScopeCMap = 1u << 2;
constexpr unsigned kScopeFontProgram = 1u << 3;

// 0 when the document's read mode is one of `scopes`, else error 25
// "'%s' is not allowed here" naming the operator.
int fpOperatorInScope(FPDoc* doc, unsigned scopes, const char* opName);

// 1 when `handler` may run in the document's read mode: CMap text (read
// mode kReadCMap) runs only the CMap operators and the few PostScript
// operators CMap files use; every other mode runs any operator, each
// handler checking its own scope.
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
int fpfNull(FPDoc* doc);          // null, CMapName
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

// Composite objects and files.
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
int fpfDictOpen(FPDoc* doc);     // <<, BI
int fpfDictClose(FPDoc* doc);    // >>
int fpfKnown(FPDoc* doc);        // known
int fpfCurrentdict(FPDoc* doc);  // currentdict
int fpfUserdict(FPDoc* doc);     // userdict, systemdict, FontDirectory

// Indirect objects.
int fpfObj(FPDoc* doc);
int fpfEndobj(FPDoc* doc);
int fpfR(FPDoc* doc);

// CMap construction (fonts library); these act only while CMap text is read.
int fpfBegincmap(FPDoc* doc);
int fpfBeginnotdefrange(FPDoc* doc);
int fpfBegincodespacerange(FPDoc* doc);
int fpfEndcodespacerange(FPDoc* doc);
int fpfBegincidrange(FPDoc* doc);
int fpfEndcidrange(FPDoc* doc);
int fpfBeginbfrange(FPDoc* doc);
int fpfEndbfrange(FPDoc* doc);
int fpfBeginbfchar(FPDoc* doc);
int fpfEndbfchar(FPDoc* doc);
int fpfUsecmap(FPDoc* doc);

// PostScript operators of CMap files and font programs (fonts library).
int fpfFindresource(FPDoc* doc);
int fpfDefineresource(FPDoc* doc);
int fpfDict(FPDoc* doc);
int fpfDef(FPDoc* doc);
int fpfBegin(FPDoc* doc);
int fpfEnd(FPDoc* doc);

// The stream keywords of the document file.
int fpfStream(FPDoc* doc);
int fpfEndstream(FPDoc* doc);

// Content operators of the document layer (toolkit/doc): graphics state,
// paths, colours, XObjects, text, inline images and marked content. They act
// on the document's current page.
int fpfBeginText(FPDoc* doc);         // BT
int fpfEndText(FPDoc* doc);           // ET
int fpfCharSpacing(FPDoc* doc);       // Tc
int fpfTextMove(FPDoc* doc);          // Td
int fpfTextMoveLeading(FPDoc* doc);   // TD
int fpfTextFont(FPDoc* doc);          // Tf
int fpfShowText(FPDoc* doc);          // Tj
int fpfShowTextArray(FPDoc* doc);     // TJ
int fpfTextLeading(FPDoc* doc);       // TL
int fpfTextMatrix(FPDoc* doc);        // Tm
int fpfTextRender(FPDoc* doc);        // Tr
int fpfTextRise(FPDoc* doc);          // Ts
int fpfWordSpacing(FPDoc* doc);       // Tw
int fpfHorizScale(FPDoc* doc);        // Tz
int fpfNextLine(FPDoc* doc);          // T*
int fpfNextLineShow(FPDoc* doc);      // '
int fpfNextLineShowSpaced(FPDoc* doc);// "
int fpfGlyphWidth(FPDoc* doc);        // d0
int fpfGlyphWidthBox(FPDoc* doc);     // d1
int fpfCloseFillStroke(FPDoc* doc);   // b
int fpfFillStroke(FPDoc* doc);        // B
int fpfCloseEOFillStroke(FPDoc* doc); // b*
int fpfEOFillStroke(FPDoc* doc);      // B*
int fpfCurveTo(FPDoc* doc);           // c
int fpfFill(FPDoc* doc);              // f
int fpfFillOld(FPDoc* doc);           // F
int fpfEOFill(FPDoc* doc);            // f*
int fpfClosePath(FPDoc* doc);         // h
int fpfLineTo(FPDoc* doc);            // l
int fpfMoveTo(FPDoc* doc);            // m
int fpfEndPath(FPDoc* doc);           // n
int fpfRectangle(FPDoc* doc);         // re
int fpfCloseStroke(FPDoc* doc);       // s
int fpfStroke(FPDoc* doc);            // S
int fpfShade(FPDoc* doc);             // sh
int fpfCurveToV(FPDoc* doc);          // v
int fpfClip(FPDoc* doc);              // W
int fpfEOClip(FPDoc* doc);            // W*
int fpfCurveToY(FPDoc* doc);          // y
int fpfGSave(FPDoc* doc);             // q
int fpfGRestore(FPDoc* doc);          // Q
int fpfFillSpace(FPDoc* doc);         // cs
int fpfStrokeSpace(FPDoc* doc);       // CS
int fpfFillGray(FPDoc* doc);          // g
int fpfStrokeGray(FPDoc* doc);        // G
int fpfFillCMYK(FPDoc* doc);          // k
int fpfStrokeCMYK(FPDoc* doc);        // K
int fpfFillRGB(FPDoc* doc);           // rg
int fpfStrokeRGB(FPDoc* doc);         // RG
int fpfFillColour(FPDoc* doc);        // sc
int fpfStrokeColour(FPDoc* doc);      // SC
int fpfFillColourN(FPDoc* doc);       // scn
int fpfStrokeColourN(FPDoc* doc);     // SCN
int fpfConcat(FPDoc* doc);            // cm
int fpfDash(FPDoc* doc);              // d
int fpfFlatness(FPDoc* doc);          // i
int fpfLineJoin(FPDoc* doc);          // j
int fpfLineCap(FPDoc* doc);           // J
int fpfLineWidth(FPDoc* doc);         // w
int fpfMiterLimit(FPDoc* doc);        // M
int fpfRenderingIntent(FPDoc* doc);   // ri
int fpfExtGState(FPDoc* doc);         // gs
int fpfDo(FPDoc* doc);                // Do
int fpfInlineImageData(FPDoc* doc);   // ID
int fpfBeginMarkedProps(FPDoc* doc);  // BDC
int fpfBeginMarked(FPDoc* doc);       // BMC
int fpfMarkPointProps(FPDoc* doc);    // DP
int fpfMarkPoint(FPDoc* doc);         // MP
int fpfEndMarked(FPDoc* doc);         // EMC

// Font programs (fonts library; they act only while a font program is read).
int fpfClosefile(FPDoc* doc);
int fpfEexec(FPDoc* doc);
int fpfDefinefont(FPDoc* doc);
int fpfStandardEncoding(FPDoc* doc);
