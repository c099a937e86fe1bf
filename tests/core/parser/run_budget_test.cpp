// Budgets of interpreter runs: work in real units, memory made, runs inside
// runs, and the reads of the file (objects, trailers) under them.
#include "core/parser/run_budget.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/base/chain.h"
#include "core/filters/feed.h"
#include "core/objects/object_table.h"
#include "core/parser/xref.h"
#include "support/feed_helpers.h"
#include "support/interp_helpers.h"
#include "support/pdf_builder.h"
#include "support/test_paths.h"

namespace {

using folvo::test::InterpTest;

class RunBudgetTest : public InterpTest {
 protected:
  // The work `text` took in `mode`.
  int64_t workOf(const std::string& text, FPReadMode mode = kReadFontProgram) {
    fpOpStackClear(doc);
    int64_t before = doc->workDone;
    EXPECT_EQ(run(text, mode), 0) << text << ": " << trvGetErrorMsg();
    return doc->workDone - before;
  }

  // The builder's file as the document's file.
  void useFile(const folvo::test::PdfBuilder& builder) {
    dir_ = folvo::test::scratchDir("budget");
    std::filesystem::path path = builder.write(dir_ / "file.pdf");
    FPFeed* feed = fpFileFeedCreate(path.string().c_str(), 0, -1);
    ASSERT_NE(feed, nullptr);
    fpDocSetFileFeed(doc, feed);
    ASSERT_EQ(fpFeedReset(feed), 0);
  }

  void TearDown() override {
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

  std::filesystem::path dir_;
};

TEST_F(RunBudgetTest, NestedBudgetsTakeTheLesserAndChargeTheOuter) {
  FPRunBudget outer, inner, small;
  fpRunBudgetBegin(doc, &outer, {1000, 1 << 20}, nullptr);
  fpRunBudgetBegin(doc, &inner, {1 << 20, 1 << 20}, nullptr);
  EXPECT_EQ(inner.workLimit, 1000);
  fpRunAddWork(doc, 300);
  fpRunBudgetEnd(doc, &inner);
  EXPECT_EQ(outer.workLeft, 700);
  // A run with a smaller budget of its own may spend it without spending the outer one.
  fpRunBudgetBegin(doc, &small, {100, 1 << 20}, nullptr);
  EXPECT_EQ(fpRunCharge(doc, 150), kErrLimitCheck);
  EXPECT_STREQ(trvGetErrorMsg(), "Program runs too long");
  fpRunAddWork(doc, 150);
  EXPECT_TRUE(fpRunBudgetSpent(doc));
  EXPECT_EQ(fpRunStep(doc), kErrLimitCheck);
  fpRunBudgetEnd(doc, &small);
  EXPECT_FALSE(fpRunBudgetSpent(doc));
  EXPECT_EQ(fpRunStep(doc), 0);
  fpRunBudgetEnd(doc, &outer);
  EXPECT_EQ(doc->runBudget, nullptr);
}

// White space and comments are read like any other byte; operators that
// move, copy or make n items cost n.
TEST_F(RunBudgetTest, BytesReadAndItemsMovedAreWork) {
  const int64_t plain = workOf("1");
  EXPECT_GE(workOf("1" + std::string(1000, ' ')), plain + 999);
  EXPECT_GE(workOf("%" + std::string(1000, 'c') + "\n1"), plain + 1000);
  EXPECT_GE(workOf("1" + std::string(1000, '\n'), kReadPageContent), plain + 999);
  const std::string stack = "1 1 500 { } for ";
  const int64_t base = workOf(stack);
  EXPECT_GE(workOf(stack + "500 1 roll"), base + 500);
  EXPECT_GE(workOf(stack + "500 0 roll"), base + 500);
  EXPECT_GE(workOf(stack + "400 copy"), base + 400);
  EXPECT_GE(workOf("mark " + stack + "cleartomark"), base + 500);
}

TEST_F(RunBudgetTest, TheMainChainHasACeiling) {
  doc->mainChainCeiling = trvChainUsed(doc->mainChain) + 10000;
  std::string big = "[";
  for (int i = 0; i < 2000; ++i) big += " 0";
  EXPECT_EQ(run(big + " ] pop 1", kReadObject), kErrLimitCheck);
  EXPECT_STREQ(trvGetErrorMsg(), "Document holds too much data");
}

// Reading an object or a trailer is a run like any other: within a budget
// it takes no more than that budget has left.
TEST_F(RunBudgetTest, ObjectAndTrailerReadsHaveBudgets) {
  std::string numbers = "[";
  for (int i = 0; i < 5000; ++i) numbers += " 7";
  numbers += " ]";
  useFile(folvo::test::PdfBuilder().object(1, "<< >>").object(2, numbers).trailer("/Root 1 0 R /ID " + numbers));
  const FPRunLimits small = {2000, 1 << 20};
  EXPECT_EQ(fpRunWithBudget(doc, small, nullptr, [&] { return fpDocReadXref(doc); }), kErrLimitCheck);
  fpOpStackClear(doc);
  ASSERT_EQ(fpDocReadXref(doc), 0) << trvGetErrorMsg();
  EXPECT_EQ(fpRunWithBudget(doc, small, nullptr,
                            [&] { return fpDocGetObj(doc, fpObjKeyMake(2, 0)) ? 0 : trvGetError(); }),
            kErrLimitCheck);
  EXPECT_EQ(fpDocFindLoadedObj(doc, fpObjKeyMake(2, 0)), -1);
  FPObj* array = fpDocGetObj(doc, fpObjKeyMake(2, 0));
  ASSERT_NE(array, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(array->v.array->count, 5000);
}

}  // namespace
