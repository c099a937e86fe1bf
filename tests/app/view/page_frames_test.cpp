// The frames over a real rendered page: link and table-box frames while
// their tools are chosen (solid on a box's first page, hatched after),
// text frames outlined, and the find highlight inverted.
#include "view/page_frames.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/objects/name.h"
#include "doc/annotitems/annot_item_io.h"
#include "doc/page/page.h"
#include "shell/app_test_helpers.h"
#include "shell/page_notes.h"
#include "shell/sollex_doc.h"
#include "support/pdf_builder.h"
#include "view/win_device.h"

namespace {

namespace fs = std::filesystem;

// Two 300 x 200 pages with a light grey ground; page 1 holds a link over
// (50, 50)-(150, 100).
fs::path writeFramedPages(const fs::path& path) {
  return folvo::test::appPagesBuilder(
             {"/MediaBox [0 0 300 200] /Contents 5 0 R /Annots [6 0 R]", "/MediaBox [0 0 300 200] /Contents 5 0 R"})
      .stream(5, "<< >>", "0.9 g 0 0 300 200 re f")
      .object(6, "<< /Type /Annot /Subtype /Link /Rect [50 50 150 100] /Border [0 0 0] /Dest [4 0 R /Fit] >>")
      .write(path);
}

class PageFrames : public folvo::test::AppDocumentTest {
 protected:
  void SetUp() override {
    AppDocumentTest::SetUp();
    winRegisterDevice();
    ASSERT_NO_FATAL_FAILURE(OpenDocument(writeFramedPages(dir / "framed.pdf")));
    FPDoc* pdf = doc->GetFPDoc();
    items.reset(trvAnnotReadFromDoc(nullptr, pdf));
    view.SetClientSize(400, 300);  // page centred: margins 50 and 50
    view.SetDocument(pdf->pageCount, documentPageBoxes(pdf));
    view.LoadPage(0);
    view.SetZoom(1, kFitExplicit);
  }
  void TearDown() override {
    items.reset();
    AppDocumentTest::TearDown();
  }
  // The page shown, painted as the window paints it.
  void Paint(int index) {
    FPPage* page = fpDocGetPage(doc->GetFPDoc(), index);
    ASSERT_NE(page, nullptr);
    std::string message;
    EXPECT_EQ(paintPageView(view, {doc->GetFPDoc(), page, nullptr, false}, {0, 0, 400, 300}, {&picture, 0, 0}, &message),
              0)
        << message;
    fpPageRelease(page);
  }
  static bool Same(PageRGB a, PageRGB b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

  AnnotListPtr items;
  PageViewModel view;
  PagePicture picture{400, 300};
};

TEST_F(PageFrames, LinkFramesShowOnlyWithTheirTools) {
  Paint(0);
  ASSERT_NE(items, nullptr);
  const PageRGB ground = picture.at(60, 60);
  EXPECT_NEAR(ground.r, 230, 1);  // 0.9 grey
  const std::vector<uint8_t> painted = picture.rgb();
  EXPECT_FALSE(DrawBoxFrames(view, items.get(), 0, 2, 0, {&picture, 0, 0}));
  EXPECT_EQ(picture.rgb(), painted);
  ASSERT_TRUE(DrawBoxFrames(view, items.get(), 0, 2, kModeLink, {&picture, 0, 0}));
  // The link's upright rectangle: x 50..150, y 50..100 from the bottom of a
  // page 200 high, moved by the margins.
  const PageRGB grey = {192, 192, 192};
  EXPECT_TRUE(Same(picture.at(100, 100 + 50), grey));   // top edge
  EXPECT_TRUE(Same(picture.at(50 + 50, 120 + 50), grey));  // left edge
  EXPECT_TRUE(Same(picture.at(149 + 50, 120 + 50), grey));  // right edge
  EXPECT_TRUE(Same(picture.at(150, 125), ground));       // inside untouched
  EXPECT_TRUE(Same(picture.at(20, 20), kWorkspaceColour));
  // Not on the other page.
  view.LoadPage(1);
  Paint(1);
  EXPECT_FALSE(DrawBoxFrames(view, items.get(), 1, 2, kModeLink, {&picture, 0, 0}));
}

TEST_F(PageFrames, TableBoxIsHatchedAfterItsFirstPage) {
  AnnotItem box{};
  box.subtype = fpNameIntern("Tarvel Table Box");
  box.rect = {150, 20, 40, 120};
  box.pages.count = 1;
  box.pages.parts[0] = {0, 1};
  view.LoadPage(1);
  Paint(1);
  ASSERT_TRUE(DrawBoxFrames(view, &box, 1, 2, kModeTableBox, {&picture, 0, 0}));
  const int top = 200 - 150 + 50;
  EXPECT_TRUE(Same(picture.at(21 + 50, top), {0, 0, 255}));
  EXPECT_TRUE(Same(picture.at(22 + 50, top), {192, 192, 192}));
  view.LoadPage(0);
  Paint(0);
  ASSERT_TRUE(DrawBoxFrames(view, &box, 0, 2, kModeTableBox, {&picture, 0, 0}));
  EXPECT_TRUE(Same(picture.at(21 + 50, top), {0, 0, 255}));
  EXPECT_TRUE(Same(picture.at(22 + 50, top), {0, 0, 255}));
}

TEST_F(PageFrames, GalleyFramesAndTheHighlightInvert) {
  Paint(0);
  const std::vector<uint8_t> painted = picture.rgb();
  const uint8_t ground = picture.at(90, 200).r;
  const FPQuad galley = {{{10, 10}, {10, 60}, {110, 60}, {110, 10}}};
  DrawGalleyFrames(view, {galley}, {&picture, 0, 0});
  // The outline's top edge: y 60 on a page 200 high, x from 10, margins 50.
  EXPECT_EQ(picture.at(60 + 30, 140 + 50).r, 255 - ground);
  EXPECT_EQ(picture.at(60 + 30, 150 + 50).r, ground);
  DrawGalleyFrames(view, {galley}, {&picture, 0, 0});
  EXPECT_EQ(picture.rgb(), painted);
  const FPRect found = {120, 200, 100, 260};
  drawHighlightRect(view, &found, false, {&picture, 0, 0});
  EXPECT_EQ(picture.rgb(), painted);
  drawHighlightRect(view, &found, true, {&picture, 0, 0});
  EXPECT_EQ(picture.at(230 + 50, 90 + 50).r, 255 - ground);
  drawHighlightRect(view, &found, true, {&picture, 0, 0});
  EXPECT_EQ(picture.rgb(), painted);
}

TEST(PageFrameFills, FillFrameAndXor) {
  PagePicture p(10, 10);
  fillOrFrameRect(&p, {1, 1, 9, 9}, {255, 0, 0}, false);
  EXPECT_EQ(p.at(1, 5).r, 255);
  EXPECT_EQ(p.at(8, 5).r, 255);
  EXPECT_EQ(p.at(5, 5).r, 0);
  fillOrFrameRect(&p, {2, 2, 8, 8}, {0, 255, 0}, true);
  EXPECT_EQ(p.at(5, 5).g, 255);
  const std::vector<uint8_t> before = p.rgb();
  drawXorRect(&p, {0, 0, 10, 10}, 10, 20, 30);
  EXPECT_EQ(p.at(0, 0).r, uint8_t(~(0 ^ 10)));
  drawXorRectOnView({&p, -5, -5}, {-5, -5, 5, 5}, {10, 20, 30});  // the same pixels, in view coordinates
  EXPECT_EQ(p.rgb(), before);
  drawXorRect(nullptr, {0, 0, 1, 1}, 0, 0, 0);
  EXPECT_EQ(boxKindColour("Tarvel Image Box").g, 5);
  EXPECT_EQ(boxKindColour("Tarvel Crop Box").r, 0);
  EXPECT_EQ(boxKindColour("Link").r, 192);
}

}  // namespace
