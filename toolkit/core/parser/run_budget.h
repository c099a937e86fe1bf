#pragma once
// Budgets of interpreter runs, in real units. Work: a unit per step, per
// byte read from the file being run (white space and comments included)
// and per item an operator moves, copies, compares or makes (a roll or copy
// of n objects costs n). Memory: the bytes a run adds to the document's
// main chain and to the chain it reads into (a page's). Every run has a
// budget: the outermost begins with the limits of what it reads; a nested
// run (an object loaded, a font program, a form, a calculator function)
// gets the lesser of its own limits and what the outer one has left, and
// what it spends the outer one has spent too. A spent budget stays spent:
// the run fails with error 28 at its next step, and so does the rest of it.
// Memory that runs leave in the main chain outlives them (objects, fonts,
// display-list nodes), so the main chain of a document also has a ceiling
// that no run may pass.
#include <cstddef>
#include <cstdint>

struct FPDoc;
struct TRVChain;

struct FPRunLimits {
  int64_t work;   // units
  int64_t bytes;  // growth of the main chain and the run's own chain
};

// Trailers, indirect objects and the toolkit's own text: the objects of the
// test corpus take at most some 40,000 units and 70 KB.
constexpr FPRunLimits kRunLimitsFile = {int64_t{1} << 27, int64_t{256} << 20};
// CMaps and Type 1 programs: the largest CMap of the CMap folder (320 KB of
// text) takes under a million units, the Type 1 programs of the test corpus
// at most 300,000.
constexpr FPRunLimits kRunLimitsProgram = {int64_t{1} << 25, int64_t{64} << 20};

// The main chain of a document may hold this much, and as much again as
// kCeilingPerFileByte bytes for every byte of its file.
constexpr std::size_t kMainChainCeiling = std::size_t{1} << 30;
constexpr std::size_t kCeilingPerFileByte = 8;

// One run's budget, on the stack of whoever starts the run.
struct FPRunBudget {
  int64_t workLimit;   // units it began with
  int64_t workLeft;    // below 0 once spent
  int64_t bytesAllowed;
  std::size_t mainStart;  // the chains' use when it began
  std::size_t homeStart;
  TRVChain* home;         // the chain the run reads into, when not the main chain
  FPRunBudget* outer;
  uint8_t memorySpent;
};

// Makes `budget` the document's running budget, inside the one running
// already (if any). `home` is the chain the run makes its values in (a
// page's chain); null or the main chain when that is the main chain.
void fpRunBudgetBegin(FPDoc* doc, FPRunBudget* budget, const FPRunLimits& limits, TRVChain* home);
// Ends the running budget, which must be `budget`; the work it did is
// charged to the outer one.
void fpRunBudgetEnd(FPDoc* doc, FPRunBudget* budget);

// Adds `units` of work to the running budget and to the document's
// workDone, without failing: the run fails at its next step once spent.
void fpRunAddWork(FPDoc* doc, int64_t units);
// The same, before work is done: 0, or error 28 "Program runs too long"
// when the budget cannot pay for it (the work must then not be done).
int fpRunCharge(FPDoc* doc, int64_t units);
// One interpreter step: a unit of work and a look at the memory made. 0, or
// error 28: "Program runs too long", "Program makes too much data", or
// "Document holds too much data" past the main chain's ceiling.
int fpRunStep(FPDoc* doc);
// `count` steps taken one after another with no memory made between them:
// what `count` calls of fpRunStep give, the first failure stopping them.
int fpRunSteps(FPDoc* doc, int count);
// The memory a run may still make: what the running budget has left, and
// no more than the room under the main chain's ceiling (that room alone
// when no budget runs).
int64_t fpRunBytesLeft(const FPDoc* doc);
// 1 when the running budget is spent, in work or memory: nothing more can
// be read in this run or any run inside it.
int fpRunBudgetSpent(const FPDoc* doc);

// Sets the main chain's ceiling for a file of `fileLength` bytes (0 for a
// document made from nothing).
void fpDocSetMemoryCeiling(FPDoc* doc, long fileLength);

// Runs `body` (returning 0 or an error code) under a budget of `limits`
// begun and ended around it.
template <typename Body>
int fpRunWithBudget(FPDoc* doc, const FPRunLimits& limits, TRVChain* home, Body body) {
  FPRunBudget budget;
  fpRunBudgetBegin(doc, &budget, limits, home);
  int rc = body();
  fpRunBudgetEnd(doc, &budget);
  return rc;
}
