#pragma once
// The content operators of the document layer: graphics state, paths,
// colours, XObjects, text, inline images and marked content. They act on the
// document's current page; the document library's engine part adds them to
// the interpreter's table.
#include "core/objects/object.h"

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
