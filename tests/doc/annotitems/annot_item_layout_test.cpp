// The items of a layout document, over a stand-in for the analysis
// library's layout documents, and the services the document library gives
// the toolkit record.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/ravlin/ravlin_layers.h"
#include "doc/annotitems/annot_item.h"
#include "doc/annotitems/annot_item_io.h"
#include "doc/annotitems/annot_item_services.h"
#include "support/pdf_builder.h"
#include "page_doc_test.h"

namespace folvo::test {
namespace {

// The layout document the stand-in serves: its PDF document and options.
FPDoc* gPDF = nullptr;
// Read afresh at each docOptions call, so a test can change the options between two reads.
uint32_t gOptions = 0;

TRVDoc* const kLayoutDoc = reinterpret_cast<TRVDoc*>(&gPDF);

// Pages are numbers dressed up as pointers, index + 1 so that page 0 is not null. pageBox turns
// them back into numbers: page 1 is 400 high and page 2 is 800. Nothing is allocated, which is why
// pageFree does nothing.
TRVPage* pageAt(int32_t index) { return reinterpret_cast<TRVPage*>(static_cast<intptr_t>(index + 1)); }

const TRVAnalysisServices kLayout = {
    .docPDF = [](TRVDoc*) { return gPDF; },
    .docPageCount = [](TRVDoc*) { return int32_t{2}; },
    .docOptions = [](TRVDoc*) { return gOptions; },
    .docGetPage = [](TRVDoc*, int32_t index) { return pageAt(index); },
    .pageFree = [](TRVPage*) {},
    .pageBox =
        [](const TRVPage* page, FPRect* box) {
          const float n = static_cast<float>(reinterpret_cast<intptr_t>(page));
          *box = FPRect{400 * n, 0, 0, 300};
        },
};

class AnnotItemLayoutTest : public PageDocTest {
 protected:
  // Two pages with one web link on the first; the base set-up has to run before load().
  void SetUp() override {
    PageDocTest::SetUp();
    PdfBuilder builder;
    builder.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /MediaBox [0 0 300 400] >>")
        .object(3, "<< /Type /Page /Parent 2 0 R /Annots [5 0 R] >>")
        .object(4, "<< /Type /Page /Parent 2 0 R >>")
        .object(5, "<< /Type /Annot /Subtype /Link /Rect [1 2 3 4] /A << /S /URI /URI (x) >> >>")
        .trailer("/Root 1 0 R");
    load(builder);
    gPDF = doc_.get();
  }
  void TearDown() override {
    // Joined services outlast a test. Taking them back keeps the test that expects none
    // independent of the order of running.
    trvJoinAnalysisServices(nullptr);
    trvJoinDocServices(nullptr);
    gPDF = nullptr;
    gOptions = 0;
    PageDocTest::TearDown();
  }
};

TEST_F(AnnotItemLayoutTest, WithoutLayoutDocumentsReadingFailsClearly) {
  EXPECT_EQ(trvDocReadAnnots(kLayoutDoc), nullptr);
  EXPECT_EQ(trvGetError(), kErrNotAvailable);
}

TEST_F(AnnotItemLayoutTest, FullPageRenderPutsAnImageBoxOverEachPage) {
  ASSERT_EQ(trvJoinAnalysisServices(&kLayout), 0);
  AnnotItem* plain = trvDocReadAnnots(kLayoutDoc);
  ASSERT_NE(plain, nullptr);
  // Without the option the link is the only item.
  EXPECT_EQ(trvAnnotNext(plain), nullptr);
  trvAnnotFreeList(plain);

  gOptions = kTRVDocFullPageRenderZone;
  AnnotItem* list = trvDocReadAnnots(kLayoutDoc);
  ASSERT_NE(list, nullptr);
  // The boxes stand before the link, the last page's box first.
  AnnotItem* second = list;
  AnnotItem* first = trvAnnotNext(second);
  ASSERT_NE(first, nullptr);
  EXPECT_STREQ(second->subtype->text, kAnnotImageBox);
  EXPECT_EQ(second->flags, 2);
  EXPECT_EQ(second->visible, 0);
  // 400 times page number 2, so each box takes the size of its own page.
  EXPECT_FLOAT_EQ(second->rect.top, 800);
  EXPECT_EQ(trvAnnotOnPage(1, 2, second), 1);
  // Each box covers a single page and does not run on to the end.
  EXPECT_EQ(trvAnnotOnPage(0, 2, second), 0);
  EXPECT_FLOAT_EQ(first->rect.top, 400);
  AnnotItem* link = trvAnnotNext(first);
  ASSERT_NE(link, nullptr);
  EXPECT_STREQ(link->action->text, "URI");
  trvAnnotFreeList(list);
}

TEST_F(AnnotItemLayoutTest, TheToolkitRecordMakesItemsThroughTheDocumentLibrary) {
  // Fills the service record with the document library's functions, among them annotCreate and
  // annotFree.
  ASSERT_EQ(trvDocJoinToolkit(), 0);
  const TRVDocServices* services = trvDocServices();
  ASSERT_NE(services->annotCreate, nullptr);
  const TRVRect rect{10, 0, 0, 10};
  AnnotItem* item = services->annotCreate("Tarvel Crop Box", "1-#", &rect, 4);
  ASSERT_NE(item, nullptr);
  // The service has no argument for visibility; boxes made through it are hidden.
  EXPECT_EQ(item->visible, 0);
  EXPECT_EQ(item->flags, 4);
  // No annotation in a PDF stands behind the item yet.
  EXPECT_EQ(item->pdfAnnot.type, kObjNull);
  EXPECT_EQ(services->annotCreate("Bogus", "1", &rect, 0), nullptr);
  services->annotFree(item);
}

}  // namespace
}  // namespace folvo::test
