// Arrays and dictionaries of more objects than the operand stack's first
// room (a tagged document's /ParentTree /Nums of 65,536 numbers): read
// whole while the run's memory allows, refused with "Operand Stack" past it.
#include <gtest/gtest.h>

#include <string>

#include "core/base/chain.h"
#include "core/objects/dict.h"
#include "core/parser/run_budget.h"
#include "support/interp_helpers.h"

namespace {

using folvo::test::InterpTest;
using LargeValuesTest = InterpTest;

std::string numbersArray(int count) {
  std::string text = "[";
  for (int i = 0; i < count; ++i) text += " " + std::to_string(i % 10);
  return text + " ]";
}

TEST_F(LargeValuesTest, ArraysAndDictionariesPastTheFirstRoomRead) {
  const struct {
    const char* what;
    int count;
  } rows[] = {{"exactly the first room", kOpStackSize}, {"a /Nums of 65,536 pairs", 2 * 65536}, {"200,000", 200000}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    fpOpStackClear(doc);
    ASSERT_EQ(run(numbersArray(row.count), kReadObject), 0) << trvGetErrorMsg();
    ASSERT_EQ(fpOpStackCount(doc), 1);
    const FPObj* array = fpOpStackPeek(doc, 0);
    ASSERT_EQ(array->type, kObjArray);
    EXPECT_EQ(array->v.array->count, row.count);
    EXPECT_EQ(array->v.array->elements[row.count - 1].v.integer, (row.count - 1) % 10);
  }
  // The room past the first is given back once the stack holds less.
  fpOpStackClear(doc);
  FPInterpState saved;
  ASSERT_EQ(fpInterpEnterNested(doc, &saved, doc->mainChain, kReadObject), 0);
  fpInterpLeaveNested(doc, &saved);
  EXPECT_EQ(doc->opCapacity, kOpStackSize);

  std::string pairs = "<<";
  for (int i = 0; i < 40000; ++i) pairs += " /K" + std::to_string(i) + " " + std::to_string(i);
  ASSERT_EQ(run(pairs + " >>", kReadObject), 0) << trvGetErrorMsg();
  ASSERT_EQ(fpOpStackCount(doc), 1);
  ASSERT_EQ(fpOpStackPeek(doc, 0)->type, kObjDict);
  EXPECT_EQ(fpOpStackPeek(doc, 0)->v.dict->count, 40000);
}

// The stack's room past the first is memory of the running budget: a run
// that may make little cannot grow it, and fails cleanly.
TEST_F(LargeValuesTest, TheStackGrowsOnlyAsTheBudgetAllows) {
  const std::string text = numbersArray(100000);
  const FPRunLimits small = {int64_t{1} << 30, 64 << 10};
  int rc = fpRunWithBudget(doc, small, nullptr, [&] { return run(text, kReadObject); });
  EXPECT_EQ(rc, kErrStackOverflow);
  EXPECT_STREQ(trvGetErrorMsg(), "Operand Stack");
  EXPECT_EQ(doc->opCapacity, kOpStackSize);

  // Nor past the ceiling of the document's memory.
  fpOpStackClear(doc);
  doc->mainChainCeiling = trvChainUsed(doc->mainChain) + 4096;
  EXPECT_EQ(run(text, kReadObject), kErrStackOverflow);
}

}  // namespace
