#include "fonts/font/font_engine.h"

#include "core/base/engine_parts.h"
#include "core/objects/document_record.h"
#include "core/parser/interp.h"
#include "fonts/cmap/cmap_operators.h"
#include "fonts/encoding/pdfdoc.h"
#include "fonts/font/document_fonts.h"
#include "fonts/list/system_fonts.h"
#include "fonts/raster/unifont.h"
#include "fonts/sfnt/ft_glue.h"
#include "fonts/type1/program_entries.h"
#include "fonts/type1/type1_operators.h"

namespace {

const FPOperator kFontOperators[] = {
    {"begincmap", fpfBegincmap, kScopeCMap},
    {"beginnotdefrange", fpfBeginnotdefrange, kScopeCMap},
    {"begincodespacerange", fpfBegincodespacerange, kScopeCMap},
    {"endcodespacerange", fpfEndcodespacerange, kScopeCMap},
    {"begincidrange", fpfBegincidrange, kScopeCMap},
    {"endcidrange", fpfEndcidrange, kScopeCMap},
    {"beginbfrange", fpfBeginbfrange, kScopeCMap},
    {"endbfrange", fpfEndbfrange, kScopeCMap},
    {"beginbfchar", fpfBeginbfchar, kScopeCMap},
    // Not in the classic vocabulary, but the UTF and several CJK CMaps that
    // ship with the system map single codes to CIDs with them.
    {"begincidchar", fpfBeginbfchar, kScopeCMap},
    {"endcidchar", fpfEndbfchar, kScopeCMap},
    {"endbfchar", fpfEndbfchar, kScopeCMap},
    {"usecmap", fpfUsecmap, kScopeCMap},
    // CMap files use these around their data too (some producers end with
    // "CMapType currentdict /CMapType get pop").
    {"findresource", fpfFindresource, kScopePSDicts},
    {"defineresource", fpfDefineresource, kScopePSDicts},
    {"dict", fpfDict, kScopePSDicts},
    {"def", fpfDef, kScopePSDicts},
    {"begin", fpfBegin, kScopePSDicts},
    {"end", fpfEnd, kScopePSDicts},
    {"closefile", fpfClosefile, kScopeFontProgram},
    {"eexec", fpfEexec, kScopeFontProgram},
    {"definefont", fpfDefinefont, kScopeFontProgram},
    {"StandardEncoding", fpfStandardEncoding, kScopeFontProgram},
};

// FreeType starts with the first font that needs it: many commands draw
// and measure no font program.
FT_Library gLibrary = nullptr;
bool gStarted = false;

int fontEngineStart() {
  if (int rc = fpPDFDocTableInit()) return rc;
  fpInterpSetEntryReader(fpType1ReadEntries);
  gStarted = true;
  return 0;
}

// The fallback font and the installed-font list belong to the engine, not
// to the document that opened them: other open documents may still use them.
void fontEngineStop() {
  fpInterpSetEntryReader(nullptr);
  fpFontFreeUniFont();
  fpSystemFontListFree();
  fpFTDone(gLibrary);
  gLibrary = nullptr;
  gStarted = false;
  fpPDFDocTableFree();
}

void freeDocumentFonts(FPDoc* doc) {
  fpDocFreeFonts(doc, doc->fonts);
  doc->fonts = nullptr;
  fpDocForgetFontMemo(doc);
}

const FPEnginePart kFontsPart = {
    .operators = kFontOperators,
    .operatorCount = sizeof kFontOperators / sizeof kFontOperators[0],
    .start = fontEngineStart,
    .stop = fontEngineStop,
    .freeDocument = freeDocumentFonts,
};

}  // namespace

FT_Library fpFTLibrary() {
  if (!gLibrary && gStarted) gLibrary = fpFTInit();
  return gLibrary;
}

int fpFontsAddEngineParts() { return fpEngineAddPart(&kFontsPart); }
