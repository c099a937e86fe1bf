/*
 * Meters interpreter runs by work and by memory, and stops a run by returning an error from the
 * step or charge it cannot pay for. Budgets form a list through their outer pointers with the
 * innermost in doc->runBudget, so they must end in the reverse order of their beginning. Work is
 * counted down as it is done, while memory is worked out from how far the chains have grown since
 * the budget began.
 */
#include "core/parser/run_budget.h"

#include <algorithm>

#include "core/base/chain.h"
#include "core/base/error_status.h"
#include "core/objects/document_record.h"

namespace {

int64_t grownSince(std::size_t used, std::size_t start) {
  return std::max<int64_t>(static_cast<int64_t>(used) - static_cast<int64_t>(start), 0);
}

// Bytes the run has added to its chains, the main chain holding
// `mainUsed`; a chain emptied meanwhile counts 0.
int64_t memoryMade(const FPRunBudget* budget, std::size_t mainUsed) {
  int64_t made = grownSince(mainUsed, budget->mainStart);
  if (budget->home) made += grownSince(trvChainUsed(budget->home), budget->homeStart);
  return made;
}

int workSpent() { return trvSetError(kErrLimitCheck, "Program runs too long"); }

}  // namespace

void fpRunBudgetBegin(FPDoc* doc, FPRunBudget* budget, const FPRunLimits& limits, TRVChain* home) {
  FPRunBudget* outer = doc->runBudget;
  *budget = FPRunBudget{};
  budget->home = home == doc->mainChain ? nullptr : home;
  budget->mainStart = trvChainUsed(doc->mainChain);
  budget->homeStart = trvChainUsed(budget->home);
  budget->workLimit = limits.work;
  budget->bytesAllowed = limits.bytes;
  if (outer) {
    budget->workLimit = std::min(budget->workLimit, std::max<int64_t>(outer->workLeft, 0));
    // An outer run allowed 1,000 bytes that has made 300 leaves at most 700 here; one already past
    // its allowance leaves 0.
    budget->bytesAllowed = std::min(budget->bytesAllowed,
                                    std::max<int64_t>(outer->bytesAllowed - memoryMade(outer, budget->mainStart), 0));
    budget->memorySpent = outer->memorySpent;
  }
  budget->workLeft = budget->workLimit;
  budget->outer = outer;
  doc->runBudget = budget;
}

void fpRunBudgetEnd(FPDoc* doc, FPRunBudget* budget) {
  doc->runBudget = budget->outer;
  // With a limit of 100 and 30 left, the outer budget pays 70. doc->workDone stays as it is, since
  // fpRunAddWork has counted those units already.
  if (budget->outer) budget->outer->workLeft -= budget->workLimit - budget->workLeft;
}

void fpRunAddWork(FPDoc* doc, int64_t units) {
  doc->workDone += units;
  if (doc->runBudget) doc->runBudget->workLeft -= units;
}

int fpRunCharge(FPDoc* doc, int64_t units) {
  FPRunBudget* budget = doc->runBudget;
  if (budget && budget->workLeft < units) {
    // A charge of 10 against 5 left marks the budget spent although the work is refused, so later
    // steps fail as well.
    budget->workLeft = -1;
    return workSpent();
  }
  fpRunAddWork(doc, units);
  return 0;
}

int fpRunStep(FPDoc* doc) {
  FPRunBudget* budget = doc->runBudget;
  if (!budget) {
    ++doc->workDone;
    return 0;
  }
  if (budget->workLeft <= 0) return workSpent();
  fpRunAddWork(doc, 1);
  if (budget->memorySpent) return trvSetError(kErrLimitCheck, "Program makes too much data");
  const std::size_t mainUsed = trvChainUsed(doc->mainChain);
  if (mainUsed > doc->mainChainCeiling) {
    budget->memorySpent = 1;
    return trvSetError(kErrLimitCheck, "Document holds too much data");
  }
  if (memoryMade(budget, mainUsed) > budget->bytesAllowed) {
    budget->memorySpent = 1;
    return trvSetError(kErrLimitCheck, "Program makes too much data");
  }
  return 0;
}

int fpRunSteps(FPDoc* doc, int count) {
  if (count <= 0) return 0;
  if (int rc = fpRunStep(doc)) return rc;
  // Past the first, the memory looked at is the same: only the work left
  // can stop a step.
  const FPRunBudget* budget = doc->runBudget;
  // If 4 units are left for 9 more steps, the loop lets 4 pass and returns the error of the fifth.
  if (budget && budget->workLeft < count - 1) {
    for (int i = 1; i < count; ++i)
      if (int rc = fpRunStep(doc)) return rc;
    return 0;
  }
  fpRunAddWork(doc, count - 1);
  return 0;
}

int64_t fpRunBytesLeft(const FPDoc* doc) {
  const std::size_t mainUsed = trvChainUsed(doc->mainChain);
  int64_t left = grownSince(doc->mainChainCeiling, mainUsed);
  // The enclosing budgets are asked too, since their home chains and starting points may differ
  // from the inner one's.
  for (const FPRunBudget* budget = doc->runBudget; budget; budget = budget->outer) {
    if (budget->memorySpent) return 0;
    left = std::min(left, budget->bytesAllowed - memoryMade(budget, mainUsed));
  }
  return std::max<int64_t>(left, 0);
}

int fpRunBudgetSpent(const FPDoc* doc) {
  const FPRunBudget* budget = doc->runBudget;
  return budget && (budget->workLeft <= 0 || budget->memorySpent) ? 1 : 0;
}

void fpDocSetMemoryCeiling(FPDoc* doc, long fileLength) {
  std::size_t perFile = fileLength > 0 ? static_cast<std::size_t>(fileLength) * kCeilingPerFileByte : 0;
  // What the chain holds already comes on top of the allowance; a file of 1,000 bytes adds 8,000
  // to it.
  doc->mainChainCeiling = trvChainUsed(doc->mainChain) + kMainChainCeiling + perFile;
}
