// Layout documents and pages: making them, their pages and boxes, forced
// rotation, the documents they own, and analysis again after an edit.
#include <gtest/gtest.h>

#include <cstring>

#include "analysis/driver/page_analyse.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "analysis/services/analysis_services.h"
#include "analysis_fixture.h"
#include "core/base/error_status.h"
#include "core/ravlin/ravlin.h"
#include "doc/model/document_open.h"
#include "doc/page/page_state.h"

namespace folvo::test {
namespace {

// Exercises the life of a layout document: creation, pages made on request, forced rotation,
// ownership of the PDF beneath it, and refreshing after an edit. Most tests open a small document
// through the fixture and then change fields of doc_ directly. A page is built with the settings
// in force when it is first requested and is then kept, so a test that changes such a setting
// frees the page and asks for it again. The font name checks at the end need no document.
class LayoutDocTest : public AnalysisTest {};

TEST_F(LayoutDocTest, NeedsTheToolkitRecord) {
  // Shuts the toolkit down before any document exists, so creation has to fail with kErrNotReady.
  ravlinTerm();
  EXPECT_EQ(trvDocCreate(nullptr, 0, nullptr), nullptr);
  EXPECT_EQ(trvGetError(), kErrNotReady);
}

TEST_F(LayoutDocTest, PagesByIndex) {
  ASSERT_TRUE(open({"", ""}));
  EXPECT_EQ(trvDocGetPageCount(doc_.get()), 2);
  // Pages count before they are made: the document reports two, yet page 1 exists only once
  // trvDocGetPage has built it. A second request returns the same pointer, and trvPageFree makes
  // the document forget the page.
  EXPECT_FALSE(trvDocHasPage(doc_.get(), 1));
  TRVPage* page = trvDocGetPage(doc_.get(), 1);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->index, 1);
  EXPECT_TRUE(trvDocHasPage(doc_.get(), 1));
  EXPECT_EQ(trvDocGetPage(doc_.get(), 1), page);
  // Indexes run from 0, so with two pages 2 is the first one out of range.
  EXPECT_EQ(trvDocGetPage(doc_.get(), 2), nullptr);
  EXPECT_EQ(trvGetError(), kErrOutOfRange);
  EXPECT_STREQ(trvGetErrorMsg(), "Invalid page number - 2");
  EXPECT_EQ(trvDocGetPage(doc_.get(), -1), nullptr);
  trvPageFree(page);
  EXPECT_FALSE(trvDocHasPage(doc_.get(), 1));
}

TEST_F(LayoutDocTest, DefaultFlags) {
  // The value has five bits set, and the next check combines five flags.
  EXPECT_EQ(trvDocGetDefaultFlags(), 0x1600401u);
  EXPECT_EQ(kDocDefaultFlags, kDocDehyphenation | kDocRemoveOverprint | kDocCropWhite | kDocCollapseSpaces | kDocUnicode);
  ASSERT_TRUE(open({""}));
  EXPECT_EQ(trvDocGetFlags(doc_.get()), kDocDefaultFlags);
  EXPECT_EQ(doc_->zoneOptions, kZoneOptionBoxes);
  EXPECT_EQ(doc_->currentPage, -1);
}

TEST_F(LayoutDocTest, RotationAndForcedRotation) {
  // A 600 x 800 page turned a quarter is 800 wide upright; a forced
  // rotation of 0 leaves the page's own.
  ASSERT_TRUE(open({""}, 600, 800, "/Rotate 90"));
  TRVPage* page = trvDocGetPage(doc_.get(), 0);
  EXPECT_EQ(trvPageGetRotation(page), 1);
  EXPECT_EQ(page->quadSpace->width, 800);
  EXPECT_EQ(page->analysisBox.right - page->analysisBox.left, 800);
  // Freed before the setting changes, since trvDocGetPage would otherwise hand back the page
  // already built with the old rotation.
  trvPageFree(page);
  doc_->forcedRotation = 0;
  page = trvDocGetPage(doc_.get(), 0);
  EXPECT_EQ(trvPageGetRotation(page), 1);
  trvPageFree(page);
  doc_->forcedRotation = 2;
  page = trvDocGetPage(doc_.get(), 0);
  // Rotation counts quarter turns, so /Rotate 90 gave 1 above. The forced 2 replaces it with a
  // half turn, and the width is the unturned 600 again.
  EXPECT_EQ(trvPageGetRotation(page), 2);
  EXPECT_EQ(page->quadSpace->width, 600);
}

TEST_F(LayoutDocTest, CropBoxItemIsTheAnalysisBox) {
  const std::string crop =
      "/Annots [<< /Type /Annot /Subtype /Link /Rect [100 200 300 400] "
      "/A << /S /Tarvel#20Crop#20Box /End 0 /Flags 0 >> >>]";
  ASSERT_TRUE(open({""}, 612, 792, crop));
  TRVPage* page = trvDocGetPage(doc_.get(), 0);
  // The PDF /Rect lists left, bottom, right, top, so 100 200 300 400 gives left 100 and top 400.
  EXPECT_EQ(page->analysisBox.left, 100);
  EXPECT_EQ(page->analysisBox.top, 400);
}

TEST_F(LayoutDocTest, OverAnotherDocument) {
  ASSERT_TRUE(open({""}));
  FPDoc* pdf = doc_->pdf;
  // Ownership is taken from doc_ while a second layout document uses the same PDF. Releasing the
  // second must leave the PDF open, and trvDocOwnFPDoc then gives it back to doc_.
  doc_->ownsPdf = 0;
  TRVDoc* over = trvDocCreate(nullptr, 0, pdf);
  ASSERT_TRUE(over);
  EXPECT_EQ(trvDocGetFPDoc(over), pdf);
  EXPECT_FALSE(over->ownsPdf);
  EXPECT_EQ(trvDocRelease(over), 0);
  trvDocOwnFPDoc(doc_.get());
  EXPECT_EQ(trvDocGetPageCount(doc_.get()), 1);  // still open
  // With neither a path nor a PDF passed in, the document makes an empty PDF of its own and owns
  // it.
  TRVDoc* fresh = trvDocCreate(nullptr, 0, nullptr);
  ASSERT_TRUE(fresh);
  EXPECT_TRUE(fresh->ownsPdf);
  EXPECT_EQ(trvDocGetPageCount(fresh), 0);
  trvDocFree(fresh);
}

TEST_F(LayoutDocTest, LongPathsAreKeptWhole) {
  ASSERT_TRUE(open({""}));
  const std::string path(600, 'p');
  ASSERT_EQ(trvDocSetFileName(doc_.get(), path.c_str()), 0);
  EXPECT_EQ(std::string(trvDocGetFileNamePtr(doc_.get())), path);
  char shortBuffer[8];
  // The copy is cut to fit: seven characters and the terminator fill the 8 bytes.
  EXPECT_STREQ(trvDocGetFileName(doc_.get(), shortBuffer, sizeof shortBuffer), "ppppppp");
}

TEST_F(LayoutDocTest, EditedPageIsAnalysedAgain) {
  ASSERT_TRUE(open({showAll({{"Hello", 72, 700}})}));
  TRVPage* page = analysed();
  ASSERT_TRUE(trvPageIsAnalysed(page));
  // The address of the word array shows whether analysis ran again; a refresh of an unedited page
  // must keep it.
  const WordRec* words = page->words;
  EXPECT_FALSE(trvPageIsStale(page));
  EXPECT_EQ(trvPageRefresh(page), 0);
  EXPECT_EQ(page->words, words);  // not analysed again
  fpPageSetModified(page->pdfPage);
  EXPECT_TRUE(trvPageIsStale(page));
  EXPECT_EQ(trvPageRefresh(page), 0);
  EXPECT_FALSE(trvPageIsStale(page));
  EXPECT_TRUE(trvPageIsAnalysed(page));
  // The new results replace the old ones; had they been appended, the single word would count
  // twice.
  EXPECT_EQ(page->wordCount, 1);
  fpPageClearModified(page->pdfPage);
}

TEST_F(LayoutDocTest, CountTableBoxes) {
  const std::string boxes =
      "/Annots [<< /Type /Annot /Subtype /Link /Rect [0 0 50 50] /A << /S /Tarvel#20Table#20Box /End 2147483647 /Flags 0 >> >>]";
  ASSERT_TRUE(open({"", ""}, 612, 792, boxes));
  // Each page holds a box reaching to the last page.
  EXPECT_EQ(trvDocCountTableBoxes(doc_.get(), 0), 1);
  // Page 1 counts its own box and the one reaching over from page 0.
  EXPECT_EQ(trvDocCountTableBoxes(doc_.get(), 1), 2);
  EXPECT_EQ(trvDocCountTableBoxes(doc_.get(), 2), -1);
  EXPECT_EQ(trvGetError(), kErrInvalidArgument);
}

TEST(FontNames, EqualByFamily) {
  // Here 0 means the names match, whatever the function's name suggests, while
  // trvFontNameEqualNoBold returns 1 for a match. Case, Regular and Italic make no difference to
  // the first function, but Bold does; the second disregards Bold as well.
  EXPECT_EQ(trvFontNameEqual("Times-Roman", "times"), 0);
  EXPECT_EQ(trvFontNameEqual("Arial,Italic", "Arial-Regular"), 0);
  EXPECT_EQ(trvFontNameEqual("Arial", "Arial Italic"), 0);
  EXPECT_NE(trvFontNameEqual("Arial", "Arial Bold"), 0);
  EXPECT_EQ(trvFontNameEqualNoBold("Arial", "Arial Bold"), 1);
  EXPECT_EQ(trvFontNameEqualNoBold("Arial", "Helvetica"), 0);
}

}  // namespace
}  // namespace folvo::test
