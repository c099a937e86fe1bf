/*
 * Counts two allowances held in the document down and fails once either drops below zero, so
 * spending exactly what is left still succeeds.
 */
#include "core/parser/loop_budget_internal.h"

#include "core/objects/document_record.h"
#include "core/base/error_status.h"

int fpLoopIterate(FPDoc* doc) {
  if (--doc->loopIterationsLeft < 0) return trvSetError(kErrLimitCheck, "Loops run too long");
  return 0;
}

int fpLoopCharge(FPDoc* doc, std::size_t bytes) {
  if (doc->loopDepth <= 0) return 0;
  doc->loopBytesLeft -= static_cast<int64_t>(bytes);
  if (doc->loopBytesLeft < 0) return trvSetError(kErrLimitCheck, "Loops make too much data");
  return 0;
}
