#include "core/objects/document_record.h"
#include "core/base/error_status.h"
#include "core/parser/operator_table.h"
#include "core/parser/operators.h"

namespace {

// What CMap text may run: the CMap operators, the PostScript operators that
// CMap files use (some producers end with "CMapType currentdict /CMapType
// get pop"), literals and brackets. A ToUnicode stream is document data,
// so nothing else (no object loading, no content operator) runs inside one.
const FPOpHandler kCMapVocabulary[] = {
    fpfBegincmap, fpfBeginnotdefrange, fpfBegincodespacerange, fpfEndcodespacerange, fpfBegincidrange,
    fpfEndcidrange, fpfBeginbfrange, fpfEndbfrange, fpfBeginbfchar, fpfEndbfchar, fpfUsecmap,
    fpfFindresource, fpfDefineresource, fpfDup, fpfPop, fpfDict, fpfDef, fpfBegin, fpfEnd,
    fpfMark, fpfClearToMark, fpfNull, fpfCIDSystemInfo, fpfTrue, fpfFalse, fpfCurrentdict, fpfGet, fpfKnown, fpfExch,
    fpfArrayOpen, fpfArrayClose, fpfDictOpen, fpfDictClose, fpNoOp,
};

}  // namespace

int fpOperatorInScope(FPDoc* doc, unsigned scopes, const char* opName) {
  if (scopes & (1u << doc->readMode)) return 0;
  return trvSetError(kErrNotInScope, "'%s' is not allowed here", opName);
}

int fpOperatorAllowedInMode(FPDoc* doc, FPOpHandler handler) {
  if (doc->readMode != kReadCMap) return 1;
  for (FPOpHandler allowed : kCMapVocabulary)
    if (handler == allowed) return 1;
  return 0;
}

int fpOperatorNotAvailable(const char* opName) {
  return trvSetError(kErrNotAvailable, "Operator '%s' is not available", opName);
}

static_assert(kScopeDocumentFile == 1u << kReadDocumentFile);
static_assert(kScopeCMap == 1u << kReadCMap);
static_assert(kScopeFontProgram == 1u << kReadFontProgram);
