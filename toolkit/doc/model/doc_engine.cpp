#include "doc/model/doc_engine.h"

#include <cstdlib>

#include "core/base/engine_parts.h"
#include "core/objects/document_record.h"
#include "doc/colour/colour_settings.h"
#include "doc/content/content_operators.h"
#include "doc/model/select.h"
#include "doc/model/tag_info.h"
#include "fonts/font/font_engine.h"

namespace {

const FPOperator kContentOperators[] = {
    {"BDC", fpfBeginMarkedProps, kScopeOutsideCMap},
    {"BMC", fpfBeginMarked, kScopeOutsideCMap},
    {"DP", fpfMarkPointProps, kScopeOutsideCMap},
    {"MP", fpfMarkPoint, kScopeOutsideCMap},
    {"EMC", fpfEndMarked, kScopeOutsideCMap},
    {"b", fpfCloseFillStroke, kScopeOutsideCMap},
    {"B", fpfFillStroke, kScopeOutsideCMap},
    {"b*", fpfCloseEOFillStroke, kScopeOutsideCMap},
    {"B*", fpfEOFillStroke, kScopeOutsideCMap},
    {"c", fpfCurveTo, kScopeOutsideCMap},
    {"f", fpfFill, kScopeOutsideCMap},
    {"F", fpfFillOld, kScopeOutsideCMap},
    {"f*", fpfEOFill, kScopeOutsideCMap},
    {"h", fpfClosePath, kScopeOutsideCMap},
    {"l", fpfLineTo, kScopeOutsideCMap},
    {"m", fpfMoveTo, kScopeOutsideCMap},
    {"n", fpfEndPath, kScopeOutsideCMap},
    {"re", fpfRectangle, kScopeOutsideCMap},
    {"s", fpfCloseStroke, kScopeOutsideCMap},
    {"S", fpfStroke, kScopeOutsideCMap},
    {"sh", fpfShade, kScopeOutsideCMap},
    {"v", fpfCurveToV, kScopeOutsideCMap},
    {"W", fpfClip, kScopeOutsideCMap},
    {"W*", fpfEOClip, kScopeOutsideCMap},
    {"y", fpfCurveToY, kScopeOutsideCMap},
    {"q", fpfGSave, kScopeOutsideCMap},
    {"Q", fpfGRestore, kScopeOutsideCMap},
    {"BT", fpfBeginText, kScopeOutsideCMap},
    {"ET", fpfEndText, kScopeOutsideCMap},
    {"Tc", fpfCharSpacing, kScopeOutsideCMap},
    {"Td", fpfTextMove, kScopeOutsideCMap},
    {"TD", fpfTextMoveLeading, kScopeOutsideCMap},
    {"Tf", fpfTextFont, kScopeOutsideCMap},
    {"Tj", fpfShowText, kScopeOutsideCMap},
    {"TJ", fpfShowTextArray, kScopeOutsideCMap},
    {"TL", fpfTextLeading, kScopeOutsideCMap},
    {"Tm", fpfTextMatrix, kScopeOutsideCMap},
    {"Tr", fpfTextRender, kScopeOutsideCMap},
    {"Ts", fpfTextRise, kScopeOutsideCMap},
    {"Tw", fpfWordSpacing, kScopeOutsideCMap},
    {"Tz", fpfHorizScale, kScopeOutsideCMap},
    {"T*", fpfNextLine, kScopeOutsideCMap},
    {"'", fpfNextLineShow, kScopeOutsideCMap},
    {"\"", fpfNextLineShowSpaced, kScopeOutsideCMap},
    {"d0", fpfGlyphWidth, kScopeOutsideCMap},
    {"d1", fpfGlyphWidthBox, kScopeOutsideCMap},
    {"cs", fpfFillSpace, kScopeOutsideCMap},
    {"CS", fpfStrokeSpace, kScopeOutsideCMap},
    {"g", fpfFillGray, kScopeOutsideCMap},
    {"G", fpfStrokeGray, kScopeOutsideCMap},
    {"k", fpfFillCMYK, kScopeOutsideCMap},
    {"K", fpfStrokeCMYK, kScopeOutsideCMap},
    {"rg", fpfFillRGB, kScopeOutsideCMap},
    {"RG", fpfStrokeRGB, kScopeOutsideCMap},
    {"sc", fpfFillColour, kScopeOutsideCMap},
    {"SC", fpfStrokeColour, kScopeOutsideCMap},
    {"scn", fpfFillColourN, kScopeOutsideCMap},
    {"SCN", fpfStrokeColourN, kScopeOutsideCMap},
    {"ID", fpfInlineImageData, kScopeOutsideCMap},
    {"cm", fpfConcat, kScopeOutsideCMap},
    {"d", fpfDash, kScopeOutsideCMap},
    {"i", fpfFlatness, kScopeOutsideCMap},
    {"j", fpfLineJoin, kScopeOutsideCMap},
    {"J", fpfLineCap, kScopeOutsideCMap},
    {"w", fpfLineWidth, kScopeOutsideCMap},
    {"M", fpfMiterLimit, kScopeOutsideCMap},
    {"ri", fpfRenderingIntent, kScopeOutsideCMap},
    {"gs", fpfExtGState, kScopeOutsideCMap},
    {"Do", fpfDo, kScopeOutsideCMap},
};

int colourSettingsStart() {
  fpColourSettingsReset();
  return 0;
}

// The document model's heap parts; the pages themselves are released by the
// close before the record is freed.
void freeDocumentModel(FPDoc* doc) {
  fpTagInfoFree(doc->tagInfo);
  doc->tagInfo = nullptr;
  fpSelectFree(doc->select);
  doc->select = nullptr;
  std::free(doc->pages);
  doc->pages = nullptr;
}

// Every tag content uses goes into the document's catalogue of tag names.
int noteTag(FPDoc* doc, const FPObj* tag) { return fpTagInfoNoteTag(doc->tagInfo, tag); }

const FPEnginePart kDocPart = {
    .operators = kContentOperators,
    .operatorCount = sizeof kContentOperators / sizeof kContentOperators[0],
    .start = colourSettingsStart,
    .stop = fpColourSettingsReset,
    .freeDocument = freeDocumentModel,
    .noteTag = noteTag,
};

}  // namespace

int fpDocAddEngineParts() {
  if (int rc = fpFontsAddEngineParts()) return rc;
  return fpEngineAddPart(&kDocPart);
}
