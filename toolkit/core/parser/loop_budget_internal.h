#pragma once
// Budgets for the work that a document's own programs can ask for through
// 'for' loops: a short program may loop millions of times, allocating as it
// goes. Font programs need a few hundred iterations; the budgets are far
// above any real need and far below what would exhaust the machine.
#include <cstddef>
#include <cstdint>

struct FPDoc;

constexpr int64_t kLoopIterationBudget = 10'000'000;
constexpr int64_t kLoopByteBudget = 256LL << 20;

// Counts one iteration of a 'for' loop against the document's budget (its
// loopIterationsLeft, kLoopIterationBudget at allocation): 0, or error 28
// "Loops run too long" once it is spent.
int fpLoopIterate(FPDoc* doc);

// Charges `bytes` made by an operator while a 'for' loop runs (nothing
// outside loops, where the input itself bounds what is made) to the
// document's loopBytesLeft (kLoopByteBudget at allocation): 0, or error 28
// "Loops make too much data" once it is spent.
int fpLoopCharge(FPDoc* doc, std::size_t bytes);
