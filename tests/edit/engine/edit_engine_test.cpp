// The engine's part in the page model: every document gets its selection,
// whose counter follows the document's changes, and page-tree edits leave
// nothing of it holding a page.
#include <gtest/gtest.h>

#include "core/security/security_settings.h"
#include "doc/arrange/page_edits.h"
#include "doc/model/change_state.h"
#include "edit/query/select_query.h"
#include "edit/select/select.h"
#include "edit/undo/undo.h"
#include "edit_page_test.h"

namespace folvo::test {
namespace {

class EditEngineTest : public EditPageTest {};

TEST_F(EditEngineTest, EveryChangeOfTheDocumentMovesTheCounter) {
  loadContent("0 g 10 10 20 20 re f\n");
  EXPECT_EQ(fpSelectGetChangeCount(doc), 0u);
  fpDocSetModified(doc);
  EXPECT_EQ(fpSelectGetChangeCount(doc), 1u);
  struct Row {
    const char* what;
    void (*set)(FPDoc* doc);
  } rows[] = {
      {"user password", [](FPDoc* d) { fpDocSetUserPassword(d, "u", 1); }},
      {"printing", [](FPDoc* d) { fpDocSetPrint(d, 0, 0); }},
      {"change level", [](FPDoc* d) { fpDocSetChangeLevel(d, 4); }},
  };
  // The count is read afresh before each row, so a setter that leaves the counter alone fails
  // under its own name even when an earlier row moved it. How far a setter moves it is left open:
  // only a rise is asked for.
  for (const Row& row : rows) {
    const uint32_t changes = fpSelectGetChangeCount(doc);
    row.set(doc);
    EXPECT_GT(fpSelectGetChangeCount(doc), changes) << row.what;
  }
  EXPECT_EQ(fpSelectGetChangeCount(nullptr), 0u);
}

TEST_F(EditEngineTest, APageTreeEditLetsGoOfThePagesTheSelectionHeld) {
  // Built by hand because the test needs a second page: with page 0 deleted, the count must fall
  // from 2 to 1.
  PdfBuilder builder;
  builder.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
      .object(2, "<< /Type /Pages /Kids [3 0 R 5 0 R] /Count 2 >>")
      .object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 10 0 R >>")
      .object(5, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] >>")
      .stream(10, "<< >>", "0 g 10 10 20 20 re f 40 10 20 20 re f\n")
      .trailer("/Root 1 0 R");
  load(builder);
  ASSERT_EQ(fpSelectAll(select(), 0), 0);
  // The group is made for the reference it takes: the fixture's own makes one, the group's makes
  // two.
  ASSERT_EQ(fpSelectGroup(select(), 0, 1), 0);
  ASSERT_EQ(page->refCount, 2) << "the group holds the page";
  // The fixture lets go first, so the reference left at the deletion is the group's. The pointer
  // is cleared because TearDown releases page once more.
  fpPageRelease(page);
  page = nullptr;
  ASSERT_EQ(fpDocDeletePage(doc, 0), 0);
  EXPECT_EQ(select()->items, nullptr);
  EXPECT_EQ(fpSelectCount(select()), 0);
  EXPECT_EQ(fpSelectUndoCount(select()), 0) << "undo does not reach across page-tree edits";
  EXPECT_EQ(doc->pageCount, 1);
}

}  // namespace
}  // namespace folvo::test
