// New text frames on a layout page: the rectangle is taken in the layout
// page's upright space, so on a turned page the frame lands where the
// text tool drew it.
#include <gtest/gtest.h>

#include <memory>

#include "analysis/layout/layout_page.h"
#include "core/base/error_status.h"
#include "doc/content/text_node.h"
#include "doc/content/vis_obj.h"
#include "doc/page/page_display.h"
#include "edit/layout/galleys.h"
#include "export/find/page_text_frame.h"
#include "find/find_fixture.h"

namespace folvo::test {
namespace {

// Builds a one-page PDF turned by 90 degrees, opens a layout document over it and checks the frame
// trvPageNewTextFrame makes there. SetUp leaves each test the layout page and a font taken from
// the page's own text; the tests then compare the new lines and their galley's box with the
// rectangle passed in, or pass a null argument and expect no frame.
class PageTextFrameTest : public LayoutDocTest {
 protected:
  void SetUp() override {
    LayoutDocTest::SetUp();
    PdfBuilder builder;
    builder.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Rotate 90 /Contents 4 0 R "
                   "/Resources << /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >> >>")
        .stream(4, "<< >>", "BT /F1 10 Tf 10 50 Td (x) Tj ET\n")
        .trailer("/Root 1 0 R");
    pdf_ = open(builder.build());
    ASSERT_NE(pdf_, nullptr) << trvGetErrorMsg();
    layout_.reset(trvDocCreate(nullptr, 0, pdf_.get()));
    ASSERT_NE(layout_, nullptr);
    layoutPage = trvDocGetPage(layout_.get(), 0);
    ASSERT_NE(layoutPage, nullptr);
    int error = 0;
    // The walk ends at the first text object that yields a font.
    for (VisObj* node = fpPageGetVisList(layoutPage->pdfPage, &error); node && !font; node = node->next)
      if (node->kind == kVisText) font = fpVisText(node)->font;
    ASSERT_NE(font, nullptr);
  }
  void TearDown() override {
    // The layout was created over pdf_, so it goes first.
    layout_.reset();
    pdf_.reset();
    LayoutDocTest::TearDown();
  }

  OpenDocPtr pdf_;
  std::unique_ptr<TRVDoc, LayoutFree> layout_;
  // Borrowed from layout_, so never freed here.
  TRVPage* layoutPage = nullptr;
  FPFont* font = nullptr;
};

TEST_F(PageTextFrameTest, AFrameOnATurnedPageLiesWhereItWasDrawnUpright) {
  // Order is top, left, bottom, right, with y growing upwards: 40 high and 80 wide.
  const FPRect upright = {180, 10, 140, 90};
  TLine* first = trvPageNewTextFrame(layoutPage, &upright, font, 10);
  ASSERT_NE(first, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(first->layoutPage, layoutPage);
  FPRect box;
  ASSERT_TRUE(fpGalleyGetUprightBox(first->galley, &box));
  EXPECT_NEAR(box.top, upright.top, 0.01);
  EXPECT_NEAR(box.left, upright.left, 0.01);
  EXPECT_NEAR(box.bottom, upright.bottom, 0.01);
  EXPECT_NEAR(box.right, upright.right, 0.01);
  // One font size below the top: 180 - 10 = 170.
  EXPECT_NEAR(first->baseline, 170, 0.01);
  EXPECT_NEAR(first->leftLimit, 10, 0.01);
  EXPECT_NEAR(first->rightLimit, 90, 0.01);
  int lines = 0;
  for (TLine* line = first; line; line = line->next) ++lines;
  // Baselines step by 12, and a fourth at 134 would fall below the bottom.
  EXPECT_EQ(lines, 3) << "baselines 170, 158 and 146 lie above 140";
}

TEST_F(PageTextFrameTest, AFrameNeedsAPageARectangleAndAFont) {
  const FPRect upright = {180, 10, 140, 90};
  EXPECT_EQ(trvPageNewTextFrame(nullptr, &upright, font, 10), nullptr);
  EXPECT_EQ(trvGetError(), kErrInvalidArgument);
  EXPECT_EQ(trvPageNewTextFrame(layoutPage, nullptr, font, 10), nullptr);
  EXPECT_EQ(trvPageNewTextFrame(layoutPage, &upright, nullptr, 10), nullptr);
  EXPECT_EQ(trvGetError(), kErrInvalidArgument);
  // The refused calls must leave no galley behind on the page.
  EXPECT_EQ(layoutPage->pdfPage->galleys, nullptr);
}

}  // namespace
}  // namespace folvo::test
