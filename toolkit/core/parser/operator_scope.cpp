/*
 * Decides whether an operator may act in the document's current read mode, and raises the error
 * for one that is not available.
 */
#include "core/objects/document_record.h"
#include "core/base/error_status.h"
#include "core/parser/operator_table.h"
#include "core/parser/operators.h"

int fpOperatorAllowedInMode(FPDoc* doc, FPOpHandler handler) {
  return fpOperatorInScope(handler, 1u << doc->readMode);
}

int fpOperatorNotAvailable(const char* opName) {
  return trvSetError(kErrNotAvailable, "Operator '%s' is not available", opName);
}

// The shift in fpOperatorAllowedInMode is right only while each mode's number is its scope's bit
// position.
static_assert(kScopeDocumentFile == 1u << kReadDocumentFile);
static_assert(kScopeObject == 1u << kReadObject);
static_assert(kScopePageContent == 1u << kReadPageContent);
static_assert(kScopeCMap == 1u << kReadCMap);
static_assert(kScopeFontProgram == 1u << kReadFontProgram);
static_assert(kScopeCalculator == 1u << kReadCalculator);
