/*
 * Checks an operator's scope mask, one bit per read mode, against the document's current mode, and
 * sets the errors for operators that are refused.
 */
#include "core/document_record.h"
#include "core/error_status.h"
#include "core/operators.h"

int fpOperatorInScope(FPDoc* doc, unsigned scopes, const char* opName) {
  if (scopes & (1u << doc->readMode)) return 0;
  return trvSetError(kErrNotInScope, "'%s' is not allowed here", opName);
}

int fpOperatorNotAvailable(const char* opName) {
  return trvSetError(kErrNotAvailable, "Operator '%s' is not available", opName);
}

// The scope test shifts by readMode, so flags and modes must change together.
static_assert(kScopeDocumentFile == 1u << kReadDocumentFile);
static_assert(kScopeFontProgram == 1u << kReadFontProgram);
