// The preparation of a save finds the work that editing left: while the
// parts that would do it are missing, such work fails the save clearly
// (error 26) instead of being dropped, and documents without it save.
#include <gtest/gtest.h>

#include <string>

#include "core/dict.h"
#include "doc/change_state.h"
#include "doc/page.h"
#include "doc/page_state.h"
#include "doc/save_steps.h"
#include "save_test_support.h"
#include "support/pdf_builder.h"

namespace {

using folvo::test::PdfBuilder;

std::string twoPages() {
  return PdfBuilder()
      .object(1, "<< /Type /Catalog /Pages 2 0 R >>")
      .object(2, "<< /Type /Pages /Kids [3 0 R 5 0 R] /Count 2 >>")
      .object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R >>")
      .stream(4, "<< >>", "0 0 m 100 100 l S")
      .object(5, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>")
      .trailer("/Root 1 0 R")
      .build();
}

class SaveStepsTest : public folvo::test::SaveTest {
 protected:
  // Saves to out.pdf, which held other bytes before; the result, and the
  // message when it failed. The file must be untouched after a failure.
  std::pair<int, std::string> save(FPDoc* doc, int writeOnly = 0, int intermediate = 0) {
    const auto target = dir_ / "out.pdf";
    folvo::test::writeFile(target, "before");
    trvClearError();
    const int rc = fpDocSave(target.c_str(), doc, 0, writeOnly, intermediate);
    if (rc != 0) {
      EXPECT_EQ(folvo::test::readFile(target), "before");
    }
    return {rc, rc ? trvGetErrorMsg() : ""};
  }
};

TEST_F(SaveStepsTest, LoadedPagesThatWereNotEditedSave) {
  auto doc = open(twoPages());
  ASSERT_NE(doc, nullptr);
  FPPage* page = fpDocGetPage(doc.get(), 1);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(save(doc.get()).first, 0);
  fpPageRelease(page);
  EXPECT_TRUE(folvo::test::qpdfChecks(dir_ / "out.pdf"));
}

TEST_F(SaveStepsTest, WorkLeftByEditingFailsEverySaveThatWouldDropIt) {
  struct Row {
    const char* what;
    void (*edit)(FPDoc* doc, FPPage* page);
    int writeOnly, intermediate;
    const char* message;
  } const rows[] = {
      {"edited page", [](FPDoc*, FPPage* page) { fpPageSetModified(page); }, 0, 0,
       "Writing the content of edited pages is not available yet"},
      {"edited page, autosave", [](FPDoc*, FPPage* page) { fpPageSetModified(page); }, 0, 1,
       "Writing the content of edited pages is not available yet"},
      {"edited page tree", [](FPDoc* doc, FPPage*) { doc->pageTreeChanged = 1; }, 0, 0,
       "Rebuilding an edited page tree is not available yet"},
  };
  for (const Row& row : rows) {
    auto doc = open(twoPages());
    ASSERT_NE(doc, nullptr);
    FPPage* page = fpDocGetPage(doc.get(), 0);
    ASSERT_NE(page, nullptr);
    row.edit(doc.get(), page);
    const auto [rc, message] = save(doc.get(), row.writeOnly, row.intermediate);
    EXPECT_EQ(rc, kErrNotAvailable) << row.what;
    EXPECT_EQ(message, row.message) << row.what;
    fpPageClearModified(page);
    fpPageRelease(page);
  }
}

TEST_F(SaveStepsTest, AutosavesMarkEditedPagesForTheNextFullSave) {
  auto doc = open(twoPages());
  ASSERT_NE(doc, nullptr);
  FPPage* edited = fpDocGetPage(doc.get(), 0);
  FPPage* untouched = fpDocGetPage(doc.get(), 1);
  ASSERT_NE(edited, nullptr);
  ASSERT_NE(untouched, nullptr);
  fpPageSetModified(edited);
  ASSERT_EQ(fpDocMarkEditedPages(doc.get()), 0);
  EXPECT_EQ(fpDictIntOr(edited->dict, "EditedPage", 0), 1);
  EXPECT_EQ(fpDictIntOr(untouched->dict, "EditedPage", 0), 0);
  // The font step of the next full save takes the mark off.
  fpDocClearPageMarks(doc.get());
  EXPECT_EQ(fpPageIsModified(edited), 0);
  EXPECT_EQ(fpDocTidyFonts(doc.get()), 0);
  EXPECT_EQ(fpSaveSubsetFonts(doc.get()), 0);
  EXPECT_EQ(fpDictIntOr(edited->dict, "EditedPage", 0), 0);
  fpPageRelease(edited);
  fpPageRelease(untouched);
}

}  // namespace
