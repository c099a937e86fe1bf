// A search through every page of a real paper, and a replacement no font
// can show, change nothing: the document and its pages stay
// unmodified, nothing goes onto the undo stack, and the document saves as
// it saved before.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <regex>
#include <set>
#include <string>

#include "analysis/layout/layout_page.h"
#include "core/text/istr_convert.h"
#include "doc/model/change_state.h"
#include "doc/page/page_state.h"
#include "doc/write/save.h"
#include "edit/undo/undo.h"
#include "export/find/replace.h"
#include "find/find_fixture.h"
#include "support/file_io.h"

namespace folvo::test {
namespace {

class FindLeavesDocumentTest : public LayoutDocTest {
 protected:
  void SetUp() override {
    LayoutDocTest::SetUp();
    if (corpusDir().empty() || !std::filesystem::exists(pdfPath_)) GTEST_SKIP() << "no corpus on this machine";
    OpenDocPtr untouched(fpDocOpen(pdfPath_.c_str()));
    ASSERT_NE(untouched, nullptr) << trvGetErrorMsg();
    before_ = savedBytes(untouched.get(), "untouched.pdf");
    pdf_.reset(fpDocOpen(pdfPath_.c_str()));
    ASSERT_NE(pdf_, nullptr) << trvGetErrorMsg();
    layout_.reset(trvDocCreate(nullptr, 0, pdf_.get()));
    ASSERT_NE(layout_, nullptr);
    undoBefore_ = fpSelectUndoCount(pdf_->select);
  }
  void TearDown() override {
    layout_.reset();
    pdf_.reset();
    LayoutDocTest::TearDown();
  }
  void expectUnchanged() {
    EXPECT_EQ(fpDocIsModified(pdf_.get()), 0);
    for (int32_t page = 0; page < 4; ++page)
      EXPECT_EQ(fpPageIsModified(trvDocGetPage(layout_.get(), page)->pdfPage), 0) << "page " << page + 1;
    EXPECT_EQ(fpSelectUndoCount(pdf_->select), undoBefore_);
    EXPECT_EQ(savedBytes(pdf_.get(), "after.pdf"), before_);
  }
  // The saved file with its modification date blanked (it records the
  // second of the save).
  std::string savedBytes(FPDoc* pdf, const std::string& name) {
    const auto path = dir_ / name;
    EXPECT_EQ(fpDocSave(path.c_str(), pdf, 0, 0, 0), 0) << trvGetErrorMsg();
    return std::regex_replace(readFile(path), std::regex("/ModDate \\(D:[0-9]+"), "/ModDate (D:");
  }

  const std::filesystem::path pdfPath_ = corpusDir() / "normalized/pypdf/004-pdflatex-4-pages/pdflatex-4-pages.pdf";
  std::string before_;
  OpenDocPtr pdf_;
  std::unique_ptr<TRVDoc, LayoutFree> layout_;
  int32_t undoBefore_ = 0;
};

TEST_F(FindLeavesDocumentTest, AFindThroughEveryPageChangesNothing) {
  {
    std::unique_ptr<TRVFind, FindFree> find(trvFindCreate(layout_.get(), u"the", 0, 1));
    ASSERT_NE(find, nullptr);
    while (TLSelect* match = trvFindNext(find.get())) std::free(match);
    EXPECT_GT(trvFindMatchCount(find.get()), 4);
  }
  expectUnchanged();
}

// A caller that frees each match before the next lets the search hold one
// page at a time, matched or not, and the statistics cleared for each new
// page visit only the pages that hold any: a long document is searched in
// time and memory that grow with its pages, not their square.
TEST_F(FindLeavesDocumentTest, ASearchLettingMatchedPagesGoHoldsOnePageAtATime) {
  std::unique_ptr<TRVFind, FindFree> find(trvFindCreate(layout_.get(), u"the", 0, 1));
  ASSERT_NE(find, nullptr);
  trvFindLetMatchedPagesGo(find.get());
  std::set<int32_t> matchedPages;
  while (TLSelect* match = trvFindNext(find.get())) {
    std::free(match);
    matchedPages.insert(trvFindMatchPage(find.get()));
    int32_t held = 0;
    for (int32_t page = 0; page < layout_->pageCount; ++page) held += layout_->pages[page] != nullptr;
    EXPECT_LE(held, 2) << "page " << trvFindMatchPage(find.get()) + 1;
    EXPECT_LE(layout_->heldPageCount, 2);
  }
  EXPECT_EQ(matchedPages.size(), 4u);
  expectUnchanged();
}

// No font, the paper's subset of CMR10 nor any installed one, shows the
// unassigned U+0378: Replace All is refused at its first match with a
// message naming the font.
TEST_F(FindLeavesDocumentTest, AReplacementNoFontCanShowIsRefused) {
  std::unique_ptr<TRVFind, FindFree> find(trvFindCreate(layout_.get(), u"the", 1, 1));
  FPReplaceInfo* info = fpReplaceInfoCreate();
  ASSERT_NE(find, nullptr);
  ASSERT_NE(info, nullptr);
  info->text = utf8toistrAlloc("\xCD\xB8");
  info->reflowMode = 2;
  EXPECT_EQ(trvReplaceAll(find.get(), info), 31);
  EXPECT_NE(std::string(trvGetErrorMsg()).find("'IYCZZB+CMR10' lacks characters"), std::string::npos) << trvGetErrorMsg();
  EXPECT_EQ(fpReplaceInfoCount(info), 0);
  fpReplaceInfoFree(info);
  find.reset();
  expectUnchanged();
}

}  // namespace
}  // namespace folvo::test
