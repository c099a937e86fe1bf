/*
 * Plugs the document library into the engine through one constant record of operators and
 * callbacks. The record carries the table of content operators, the start and stop hooks for the
 * colour settings, the release of a document's model fields, and the hooks for tags and
 * modification. Registration hands the engine the record's address after the fonts library has
 * added its own parts, and from then on the engine reaches this code through those pointers.
 */
#include "doc/model/doc_engine.h"

#include <cstdlib>

#include "core/base/engine_parts.h"
#include "core/objects/document_record.h"
#include "doc/colour/colour_settings.h"
#include "doc/content/content_operators.h"
#include "doc/model/change_state.h"
#include "doc/model/select_hooks.h"
#include "doc/model/tag_info.h"
#include "doc/navigate/name_cache.h"
#include "doc/page/page_inherit_internal.h"
#include "fonts/font/font_engine.h"

namespace {

// Each row pairs an operator as spelled in a content stream with its handler and the scope it
// belongs to. Case matters: "b" closes the path before filling and stroking, while "B" does not,
// and a trailing star selects the even-odd rule. The count in kDocPart is computed from the array
// size, so a row can be added here without changing a number elsewhere.
const FPOperator kContentOperators[] = {
    {"BDC", fpfBeginMarkedProps, kScopePageContent},
    {"BMC", fpfBeginMarked, kScopePageContent},
    {"DP", fpfMarkPointProps, kScopePageContent},
    {"MP", fpfMarkPoint, kScopePageContent},
    {"EMC", fpfEndMarked, kScopePageContent},
    {"b", fpfCloseFillStroke, kScopePageContent},
    {"B", fpfFillStroke, kScopePageContent},
    {"b*", fpfCloseEOFillStroke, kScopePageContent},
    {"B*", fpfEOFillStroke, kScopePageContent},
    {"c", fpfCurveTo, kScopePageContent},
    {"f", fpfFill, kScopePageContent},
    {"F", fpfFillOld, kScopePageContent},
    {"f*", fpfEOFill, kScopePageContent},
    {"h", fpfClosePath, kScopePageContent},
    {"l", fpfLineTo, kScopePageContent},
    {"m", fpfMoveTo, kScopePageContent},
    {"n", fpfEndPath, kScopePageContent},
    {"re", fpfRectangle, kScopePageContent},
    {"s", fpfCloseStroke, kScopePageContent},
    {"S", fpfStroke, kScopePageContent},
    {"sh", fpfShade, kScopePageContent},
    {"v", fpfCurveToV, kScopePageContent},
    {"W", fpfClip, kScopePageContent},
    {"W*", fpfEOClip, kScopePageContent},
    {"y", fpfCurveToY, kScopePageContent},
    {"q", fpfGSave, kScopePageContent},
    {"Q", fpfGRestore, kScopePageContent},
    {"BT", fpfBeginText, kScopePageContent},
    {"ET", fpfEndText, kScopePageContent},
    {"Tc", fpfCharSpacing, kScopePageContent},
    {"Td", fpfTextMove, kScopePageContent},
    {"TD", fpfTextMoveLeading, kScopePageContent},
    {"Tf", fpfTextFont, kScopePageContent},
    {"Tj", fpfShowText, kScopePageContent},
    {"TJ", fpfShowTextArray, kScopePageContent},
    {"TL", fpfTextLeading, kScopePageContent},
    {"Tm", fpfTextMatrix, kScopePageContent},
    {"Tr", fpfTextRender, kScopePageContent},
    {"Ts", fpfTextRise, kScopePageContent},
    {"Tw", fpfWordSpacing, kScopePageContent},
    {"Tz", fpfHorizScale, kScopePageContent},
    {"T*", fpfNextLine, kScopePageContent},
    {"'", fpfNextLineShow, kScopePageContent},
    {"\"", fpfNextLineShowSpaced, kScopePageContent},
    {"d0", fpfGlyphWidth, kScopePageContent},
    {"d1", fpfGlyphWidthBox, kScopePageContent},
    {"cs", fpfFillSpace, kScopePageContent},
    {"CS", fpfStrokeSpace, kScopePageContent},
    {"g", fpfFillGray, kScopePageContent},
    {"G", fpfStrokeGray, kScopePageContent},
    {"k", fpfFillCMYK, kScopePageContent},
    {"K", fpfStrokeCMYK, kScopePageContent},
    {"rg", fpfFillRGB, kScopePageContent},
    {"RG", fpfStrokeRGB, kScopePageContent},
    {"sc", fpfFillColour, kScopePageContent},
    {"SC", fpfStrokeColour, kScopePageContent},
    {"scn", fpfFillColourN, kScopePageContent},
    {"SCN", fpfStrokeColourN, kScopePageContent},
    {"ID", fpfInlineImageData, kScopePageContent},
    {"cm", fpfConcat, kScopePageContent},
    {"d", fpfDash, kScopePageContent},
    {"i", fpfFlatness, kScopePageContent},
    {"j", fpfLineJoin, kScopePageContent},
    {"J", fpfLineCap, kScopePageContent},
    {"w", fpfLineWidth, kScopePageContent},
    {"M", fpfMiterLimit, kScopePageContent},
    {"ri", fpfRenderingIntent, kScopePageContent},
    {"gs", fpfExtGState, kScopePageContent},
    {"Do", fpfDo, kScopePageContent},
};

// Wraps the reset to give the start hook the error code it returns; 0 lets the start go on. The
// stop hook takes the reset directly.
int colourSettingsStart() {
  fpColourSettingsReset();
  return 0;
}

// The document model's heap parts; the pages themselves are released by the
// close before the record is freed.
void freeDocumentModel(FPDoc* doc) {
  // Fields freed here directly are also set to null, so the record holds no dangling pointer to
  // them while the remaining steps run on the same document.
  fpTagInfoFree(doc->tagInfo);
  doc->tagInfo = nullptr;
  docSelectFree(doc);
  // This frees only the array of page pointers, not the pages it points to, so the pages have to
  // be released earlier, while the array can still be walked.
  std::free(doc->pages);
  doc->pages = nullptr;
  pageForgetInherited(doc);
  nameCacheFree(doc);
}

// Every tag content uses goes into the document's catalogue of tag names.
int noteTag(FPDoc* doc, const FPObj* tag) { return fpTagInfoNoteTag(doc->tagInfo, tag); }

// Has static storage, so the address given to the engine stays valid for the whole run of the
// program.
const FPEnginePart kDocPart = {
    .operators = kContentOperators,
    .operatorCount = sizeof kContentOperators / sizeof kContentOperators[0],
    .start = colourSettingsStart,
    .stop = fpColourSettingsReset,
    .freeDocument = freeDocumentModel,
    .noteTag = noteTag,
    .markModified = fpDocSetModified,
};

}  // namespace

int fpDocAddEngineParts() {
  // An error from the fonts library returns at once, and the document part is then not added.
  if (int rc = fpFontsAddEngineParts()) return rc;
  return fpEngineAddPart(&kDocPart);
}
