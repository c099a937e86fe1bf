// The page the view shows is held until another (or none) is shown, and
// the selection made on it ends before it is let go: nothing reads a node
// of a page that went, as the menus' idle enabling read the selected nodes
// of a page left after Ctrl+PgUp.
#include "view/shown_page.h"

#include <gtest/gtest.h>

#include "doc/model/document_access.h"
#include "doc/page/page.h"
#include "doc/page/page_display.h"
#include "edit/query/select_query.h"
#include "edit/select/select.h"
#include "shell/app_test_helpers.h"
#include "shell/commands/command_snapshot.h"

namespace {

class ShownPageTest : public folvo::test::AppDocumentTest {
 protected:
  void SetUp() override {
    AppDocumentTest::SetUp();
    const std::filesystem::path file =
        folvo::test::appPagesBuilder({"/MediaBox [0 0 612 792] /Contents 5 0 R", "/MediaBox [0 0 612 792] /Contents 6 0 R"})
            .stream(5, "<< >>", "0 0 1 rg 72 72 200 100 re f")
            .stream(6, "<< >>", "1 0 0 rg 300 300 100 100 re f")
            .write(dir / "two.pdf");
    ASSERT_NO_FATAL_FAILURE(OpenDocument(file));
    pdf = doc->GetFPDoc();
    select = fpDocGetSelect(pdf);
    ASSERT_NE(select, nullptr);
  }
  // Shows page `index` with everything on it selected.
  void ShowSelected(ShownPage& shown, int index) {
    ASSERT_TRUE(shown.Show(pdf, index));
    int error = 0;
    ASSERT_NE(fpPageGetVisList(shown.Get(), &error), nullptr);
    ASSERT_EQ(fpSelectAll(select, index), 0);
    ASSERT_GT(fpSelectCountObjects(select), 0);
  }
  FPDoc* pdf = nullptr;
  FPSelect* select = nullptr;
};

TEST_F(ShownPageTest, AnotherPageEndsTheSelectionBeforeThePageLeftGoes) {
  ShownPage shown;
  ASSERT_NO_FATAL_FAILURE(ShowSelected(shown, 1));
  EXPECT_FALSE(shown.Show(pdf, 1)) << "the page shown again changes nothing";
  EXPECT_GT(fpSelectCountObjects(select), 0);
  ASSERT_TRUE(shown.Show(pdf, 0));
  EXPECT_EQ(shown.Get()->index, 0);
  EXPECT_EQ(fpSelectCount(select), 0);
  EXPECT_EQ(fpDocPeekPage(pdf, 1), nullptr) << "the page left went with its nodes";
  // What the menus and tool bars read on every idle pass.
  const EditFacts facts = readEditFacts(pdf, 0);
  EXPECT_EQ(facts.selected, 0);
  // ... and what the selection tool asks for them.
  EXPECT_FALSE(fpSelectHasClipPath(select));
  EXPECT_FALSE(fpSelectHasClipMember(select));
}

// Letting go (before the tools or the document go) and showing no page end
// the selection too.
TEST_F(ShownPageTest, NoPageEndsTheSelection) {
  {
    ShownPage shown;
    ASSERT_NO_FATAL_FAILURE(ShowSelected(shown, 0));
    EXPECT_TRUE(shown.Show(pdf, -1));
    EXPECT_EQ(shown.Get(), nullptr);
    EXPECT_EQ(fpSelectCount(select), 0);
    EXPECT_FALSE(shown.Show(nullptr, 0)) << "nothing held, nothing to change";
  }
  ShownPage shown;
  ASSERT_NO_FATAL_FAILURE(ShowSelected(shown, 1));
  shown.Release();
  EXPECT_EQ(fpSelectCount(select), 0);
  EXPECT_EQ(fpDocPeekPage(pdf, 1), nullptr);
  shown.Release();
}

}  // namespace
