// A search through every page of a real paper changes nothing: the
// document and its pages stay unmodified, nothing goes onto the undo
// stack, and the document saves as it saved before the search.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <regex>
#include <string>

#include "analysis/layout/layout_page.h"
#include "doc/model/change_state.h"
#include "doc/page/page_state.h"
#include "doc/write/save.h"
#include "edit/undo/undo.h"
#include "find/find_fixture.h"
#include "support/file_io.h"

namespace folvo::test {
namespace {

class FindLeavesDocumentTest : public LayoutDocTest {
 protected:
  // The saved file with its modification date blanked (it records the
  // second of the save).
  std::string savedBytes(FPDoc* pdf, const std::string& name) {
    const auto path = dir_ / name;
    EXPECT_EQ(fpDocSave(path.c_str(), pdf, 0, 0, 0), 0) << trvGetErrorMsg();
    return std::regex_replace(readFile(path), std::regex("/ModDate \\(D:[0-9]+"), "/ModDate (D:");
  }
};

TEST_F(FindLeavesDocumentTest, AFindThroughEveryPageChangesNothing) {
  const auto pdfPath = corpusDir() / "normalized/pypdf/004-pdflatex-4-pages/pdflatex-4-pages.pdf";
  if (corpusDir().empty() || !std::filesystem::exists(pdfPath)) GTEST_SKIP() << "no corpus on this machine";
  OpenDocPtr untouched(fpDocOpen(pdfPath.c_str()));
  ASSERT_NE(untouched, nullptr) << trvGetErrorMsg();
  const std::string before = savedBytes(untouched.get(), "untouched.pdf");

  OpenDocPtr pdf(fpDocOpen(pdfPath.c_str()));
  ASSERT_NE(pdf, nullptr) << trvGetErrorMsg();
  std::unique_ptr<TRVDoc, LayoutFree> layout(trvDocCreate(nullptr, 0, pdf.get()));
  ASSERT_NE(layout, nullptr);
  const int32_t undoBefore = fpSelectUndoCount(pdf->select);
  {
    std::unique_ptr<TRVFind, FindFree> find(trvFindCreate(layout.get(), u"the", 0, 1));
    ASSERT_NE(find, nullptr);
    while (TLSelect* match = trvFindNext(find.get())) std::free(match);
    EXPECT_GT(trvFindMatchCount(find.get()), 4);
  }
  EXPECT_EQ(fpDocIsModified(pdf.get()), 0);
  for (int32_t page = 0; page < 4; ++page)
    EXPECT_EQ(fpPageIsModified(trvDocGetPage(layout.get(), page)->pdfPage), 0) << "page " << page + 1;
  EXPECT_EQ(fpSelectUndoCount(pdf->select), undoBefore);
  EXPECT_EQ(savedBytes(pdf.get(), "searched.pdf"), before);
}

}  // namespace
}  // namespace folvo::test
