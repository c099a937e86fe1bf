/*
 * Keeps one process-wide running total, which is never reset here.
 */
#include "core/base/work_counter.h"

namespace {
uint64_t gWorkDone = 0;
}  // namespace

void trvWorkAdd(uint64_t units) { gWorkDone += units; }

uint64_t trvWorkDone() { return gWorkDone; }
