// Templates expanded in document and page scope, and the outline written
// through a style's bookmark texts.
#include "export/output/layout_text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "core/base/error_status.h"
#include "core/ravlin/ravlin.h"
#include "export/outmap/export_output_map.h"
#include "export/style/trv_style.h"
#include "export_record.h"
#include "find/find_fixture.h"
#include "support/pdf_builder.h"

namespace folvo::test {
namespace {

// Two pages; an outline of "One" (page 1) with the child "Child" (page 2),
// "Lost" whose destination names no page, and "Two" (page 2).
std::string outlinedPdf() {
  // Object 99 is never defined, which is what leaves "Lost" without a page. "Child" hangs under
  // "One" through /First and /Last, and the top level is chained by /Next.
  PdfBuilder builder;
  builder.object(1, "<< /Type /Catalog /Pages 2 0 R /Outlines 20 0 R >>")
      .object(2, "<< /Type /Pages /Kids [10 0 R 11 0 R] /Count 2 /MediaBox [0 0 200 100] >>")
      .object(10, "<< /Type /Page /Parent 2 0 R >>")
      .object(11, "<< /Type /Page /Parent 2 0 R >>")
      .object(20, "<< /Type /Outlines /First 21 0 R /Last 24 0 R /Count 3 >>")
      .object(21, "<< /Title (One) /Parent 20 0 R /Next 23 0 R /First 22 0 R /Last 22 0 R /Count 1 "
                  "/Dest [10 0 R /Fit] >>")
      .object(22, "<< /Title (Child) /Parent 21 0 R /Dest [11 0 R /Fit] >>")
      .object(23, "<< /Title (Lost) /Parent 20 0 R /Prev 21 0 R /Next 24 0 R /Dest [99 0 R /Fit] >>")
      .object(24, "<< /Title (Two) /Parent 20 0 R /Prev 23 0 R /Dest [11 0 R /Fit] >>")
      .trailer("/Root 1 0 R");
  return builder.build();
}

std::u16string takenText(char16_t* text) { return taken(text); }

class LayoutTextTest : public LayoutOfBytesTest {
 protected:
  // The base fixture is set up first. The style then gets the HTML map, so a test can tell where
  // escaping happens and where it does not.
  void SetUp() override {
    LayoutOfBytesTest::SetUp();
    style_.reset(trvStyleCreate());
    map_.reset(createExportOutputMap(kExportMapHtmlEntities));
    trvStyleSetOutputMap(style_.get(), map_.get());
  }

  StylePtr style_;
  MapPtr map_;
};

TEST_F(LayoutTextTest, DocumentScopeExpandsTextAndRefusesPageMacros) {
  TRVDoc* doc = layout(findPages({findShown("Hello")}));
  ASSERT_NE(doc, nullptr);
  // Starts at -1 so that a later 5 or 0 must have been stored by the call.
  int length = -1;
  // The output map applies where the text is written, not here.
  EXPECT_EQ(takenText(trvDocExpandTextC(doc, style_.get(), "A & B", &length)), u"A & B");
  EXPECT_EQ(length, 5);
  EXPECT_EQ(doc->currentPage, -1);
  // A page macro without a page yields no text at all: null is returned, the length is set to 0
  // and the error status says why.
  EXPECT_EQ(trvDocExpandText(doc, style_.get(), u"[SECTION off]", &length), nullptr);
  EXPECT_EQ(trvGetError(), kErrNotInScope);
  EXPECT_EQ(length, 0);
  // Plants an error, since a status of 0 afterwards proves something only if it was not 0 before.
  trvSetError(kErrSyntax, "left over");
  EXPECT_EQ(trvDocExpandTextC(doc, style_.get(), nullptr, &length), nullptr);
  EXPECT_EQ(trvGetError(), 0) << "a null template clears the error status";
}

TEST_F(LayoutTextTest, PageScopeRunsPageMacrosAndEndsInDocumentScope) {
  TRVDoc* doc = layout(findPages({findShown("Hello"), findShown("World")}));
  ASSERT_NE(doc, nullptr);
  TRVPage* page = trvDocGetPage(doc, 1);
  ASSERT_NE(page, nullptr);
  int length = -1;
  // The macro adds no text of its own, so only the "x" behind it comes out.
  EXPECT_EQ(takenText(trvPageExpandTextC(page, style_.get(), "[SECTION off]x", &length)), u"x") << trvGetErrorMsg();
  // The macro's effect stays in the style after the expansion, which shows that it ran and was not
  // merely dropped.
  EXPECT_EQ(style_->sectionOutput, 0);
  // The page scope must be left again: a current page or active document that stayed set would let
  // later document templates run page macros.
  EXPECT_EQ(doc->currentPage, -1);
  EXPECT_EQ(trvGetActiveDoc(), nullptr);
}

TEST_F(LayoutTextTest, TheOutlineIsWrittenLevelByLevel) {
  TRVDoc* doc = layout(outlinedPdf());
  ASSERT_NE(doc, nullptr);
  // The level texts surround a whole list and the entry texts a single title. An entry is closed
  // before its children's level opens, so the inner list follows "</li>" instead of standing
  // inside it.
  ASSERT_EQ(trvStyleSetLinkText(style_.get(), kLinkBookmarkLevel, "<ul>", "</ul>", 0), 0);
  ASSERT_EQ(trvStyleSetLinkText(style_.get(), kLinkBookmarkEntry, "<li>", "</li>", 0), 0);
  // Empty link texts keep the markup of internal links out of the result, leaving only levels,
  // entries and titles to compare.
  ASSERT_EQ(trvStyleSetLinkText(style_.get(), kLinkInternal, "", "", 0), 0);
  int length = -1;
  const std::u16string text = takenText(trvDocBookmarksToText(doc, style_.get(), &length, 0));
  // "Lost" is left out because its destination leads to no page, and the entry after it, "Two", is
  // still written on the same level.
  EXPECT_EQ(text, u"<ul><li>One</li><ul><li>Child</li></ul><li>Two</li></ul>") << trvGetErrorMsg();
  EXPECT_EQ(length, static_cast<int>(text.size()));
}

TEST_F(LayoutTextTest, SyntheticBookmarksOfADocumentWithoutHeadingsAreEmpty) {
  TRVDoc* doc = layout(outlinedPdf());
  ASSERT_NE(doc, nullptr);
  int length = -1;
  // The last argument asks for bookmarks made from headings. The document does have an outline, so
  // the empty result shows that the outline is not used in its place.
  EXPECT_EQ(takenText(trvDocBookmarksToText(doc, style_.get(), &length, 1)), u"");
  EXPECT_EQ(length, 0);
}

TEST_F(LayoutTextTest, ADocumentWithoutOutlineGivesAnEmptyText) {
  TRVDoc* doc = layout(findPages({findShown("Hello")}));
  ASSERT_NE(doc, nullptr);
  int length = -1;
  // Having no outline is not an error: the text is empty and the length is 0.
  EXPECT_EQ(takenText(trvDocBookmarksToText(doc, style_.get(), &length, 0)), u"");
  EXPECT_EQ(length, 0);
}

}  // namespace
}  // namespace folvo::test
