// The page-analysis driver: the statistics pass, repeated analysis, page
// ranges, cancels and failures, and the growth of its work and memory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/driver/page_analyse.h"
#include "analysis/galleys/galley_info.h"
#include "analysis/stats/font_stats.h"
#include "analysis_fixture.h"
#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/base/progress.h"
#include "core/base/work_counter.h"
#include "core/ravlin/ravlin.h"
#include "doc/page/page_record.h"
#include "support/growth.h"

namespace folvo::test {
namespace {

class PageAnalyseTest : public AnalysisTest {
 protected:
  // Lines of `perLine` words, `count` words in all, on a page tall enough.
  std::string wordsContent(int count, int perLine = 10) {
    // Rows run up the page from y = 20: with ten words a row, word 25 is sixth in the third row,
    // at x = 72 + 150 = 222 and y = 20 + 24 = 44.
    std::vector<Shown> strings;
    for (int i = 0; i < count; ++i)
      strings.push_back({"word", 72 + 30.0f * static_cast<float>(i % perLine), 20 + 12.0f * static_cast<float>(i / perLine)});
    return showAll(strings);
  }
  // Leaves room above the top row: 100 words give 40 + 12 * 11 = 172, with the last baseline at
  // 128.
  float heightFor(int count, int perLine = 10) { return 40 + 12.0f * static_cast<float>(count / perLine + 1); }
};

TEST_F(PageAnalyseTest, AnalysedPageIsNotAnalysedAgain) {
  ASSERT_TRUE(open({wordsContent(100)}, 612, heightFor(100)));
  TRVPage* page = analysed();
  const WordRec* words = page->words;
  const uint64_t work = trvWorkDone();
  EXPECT_EQ(trvPageAnalyse(page), 0);
  EXPECT_EQ(page->words, words);
  // Fewer than 20 units for a page of 100 words shows that the second call does not go through the
  // words again.
  EXPECT_LT(trvWorkDone() - work, 20u);
}

TEST_F(PageAnalyseTest, StatisticsOfAPageRange) {
  ASSERT_TRUE(open({wordsContent(10), wordsContent(10)}, 612, 200));
  // Page numbers start at 0 and the last one is included, so 0 to 1 covers both pages and 2 is out
  // of range. A reversed range gives the same error.
  EXPECT_EQ(trvDocAnalysePages(doc_.get(), 0, 2, nullptr, 0), kErrOutOfRange);
  EXPECT_STREQ(trvGetErrorMsg(), "Invalid page range - 0, 2");
  EXPECT_EQ(trvDocAnalysePages(doc_.get(), 1, 0, nullptr, 0), kErrOutOfRange);
  ASSERT_EQ(trvDocAnalysePages(doc_.get(), 0, 1, nullptr, 0), 0);
  EXPECT_EQ(doc_->statMap[0], 1);
  EXPECT_EQ(doc_->statMap[1], 1);
  EXPECT_EQ(doc_->wordTotal, 20);
  // Gathered once: analysing the pages adds nothing more.
  analysed(0);
  analysed(1);
  EXPECT_EQ(doc_->wordTotal, 20);
}

TEST_F(PageAnalyseTest, PagesReadByTheStatisticsPassAreNotReadAgain) {
  ASSERT_TRUE(open({wordsContent(10), wordsContent(10)}, 612, 200));
  ASSERT_EQ(trvDocAnalysePages(doc_.get(), 0, 1, nullptr, 0), 0);
  // Asked before the page is fetched, so that the page examined is the one the statistics pass
  // kept and not a newly made one.
  ASSERT_TRUE(trvDocHasPage(doc_.get(), 1));
  TRVPage* page = trvDocGetPage(doc_.get(), 1);
  // The addresses are taken before the full analysis and compared after it: a display list or word
  // chain built again would show as a different pointer.
  const VisObj* nodes = page->pdfPage->listHead.next;
  const WordRec* firstWord = page->words;
  const TRVChain* words = page->wordChain;
  ASSERT_NE(nodes, nullptr);
  EXPECT_EQ(trvPageAnalyse(page), 0);
  EXPECT_EQ(page->pdfPage->listHead.next, nodes) << "the display list is the one the statistics read";
  EXPECT_EQ(page->wordChain, words) << "the words are the ones the statistics collected";
  EXPECT_NE(firstWord, nullptr);
  EXPECT_GT(page->wordCount, 0);
  EXPECT_GT(doc_->keptPageBytes, 0u);
}

TEST_F(PageAnalyseTest, PageWithoutTextIsAnalysedEmpty) {
  ASSERT_TRUE(open({"0 0 m 100 100 l S"}));
  TRVPage* page = analysed();
  EXPECT_TRUE(trvPageIsAnalysed(page));
  EXPECT_EQ(page->paraInfos, nullptr);
  // The galley list exists even when it is empty, so an analysed page without text has a count of
  // 0 and not a null list.
  EXPECT_EQ(page->galleys->count, 0);
}

// A nonzero answer asks for the cancel.
int cancelAlways(void*) { return 1; }

TEST_F(PageAnalyseTest, CancelIsReturned) {
  ASSERT_TRUE(open({wordsContent(20)}, 612, heightFor(20)));
  ProgBar* progress = trvProgressCreate(100);
  trvProgressSetCallbacks(progress, nullptr, nullptr, cancelAlways, nullptr, nullptr);
  trvSetProgress(progress);
  TRVPage* page = trvDocGetPage(doc_.get(), 0);
  EXPECT_EQ(trvPageAnalyse(page), kErrUserCancel);
  EXPECT_FALSE(trvPageIsAnalysed(page));
  // Detached before it is freed, so that the next analysis does not call into a dead progress
  // record. That analysis also shows that a cancelled page can be analysed again.
  trvSetProgress(nullptr);
  trvProgressFree(progress);
  EXPECT_EQ(trvPageAnalyse(page), 0);
  EXPECT_TRUE(trvPageIsAnalysed(page));
}

TEST_F(PageAnalyseTest, AllocationFailuresAreReturned) {
  // Memory running out at any allocation of an analysis fails it with error
  // 4, leaving the page unanalysed; never success over an empty page.
  ASSERT_TRUE(open({wordsContent(30)}, 612, heightFor(30)));
  bool done = false;
  int failures = 0;
  // Each round allows one allocation more than the last, so the failure moves through the analysis
  // step by step until a round succeeds. The bound of 400 ends the loop if none does.
  for (long limit = 0; limit < 400 && !done; ++limit) {
    TRVPage* page = trvDocGetPage(doc_.get(), 0);
    ASSERT_TRUE(page);
    // Set only once the page is in hand, so that the failures fall inside the analysis, and lifted
    // straight after it, before the checks and the cleanup.
    trvSetAllocationLimit(limit);
    const int rc = trvPageAnalyse(page);
    trvSetAllocationLimit(-1);
    if (rc == 0) {
      done = true;
      // Thirty words make three rows 12 apart, which form one galley. A success with any other
      // count would mean that a failed allocation had been passed over.
      EXPECT_EQ(page->galleys->count, 1) << limit;
    } else {
      ++failures;
      EXPECT_EQ(rc, kErrOutOfMemory) << limit;
      EXPECT_FALSE(trvPageIsAnalysed(page)) << limit;
    }
    // Page and font statistics are both dropped so that the next round starts from nothing;
    // statistics kept from a failed round would change which allocations it meets.
    trvPageFree(page);
    fontStatsClear(doc_.get());
  }
  EXPECT_TRUE(done);
  EXPECT_GT(failures, 10);
}

TEST_F(PageAnalyseTest, WorkAndMemoryGrowLinearly) {
  expectLinearGrowth(500, [&](int words) {
    // The page grows taller with the word count, so the words stay equally dense and only their
    // number changes.
    ASSERT_TRUE(open({wordsContent(words)}, 612, heightFor(words)));
    TRVPage* page = analysed();
    EXPECT_EQ(page->wordCount, words);
    // Released inside the measured run, so that one size's document does not live on into the
    // next.
    doc_.reset();
  });
}

}  // namespace
}  // namespace folvo::test
