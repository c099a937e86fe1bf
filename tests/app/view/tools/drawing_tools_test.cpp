// The drawing and crop tools driven by scripted mouse input on a
// real page, upright and turned a quarter: each gesture makes the object the
// engine records, where the pointer drew it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "shell/app_test_helpers.h"
#include "core/base/error_status.h"
#include "core/geometry/quad_space.h"
#include "doc/content/vis_flags.h"
#include "doc/model/document_access.h"
#include "doc/page/page.h"
#include "doc/page/page_boxes.h"
#include "edit/engine/edit_prepare.h"
#include "edit/query/select_query.h"
#include "edit/undo/undo.h"
#include "shell/sollex_doc.h"
#include "support/pdf_builder.h"
#include "view/page_paint.h"
#include "view/tools/band_tools.h"
#include "view/tools/crop_tool.h"
#include "view/tools/line_tools.h"

namespace {

// The view as the tools see it: one page at zoom 1 in an 800 x 1000 window
// (the page centred), with a clock the test moves.
class ScriptedToolHost : public ToolHost {
 public:
  const PageViewModel& Model() const override { return model; }
  FPPage* CurrentPage() const override { return page; }
  ShapeTool GetDrawAttributes() const override { return attributes; }
  void BeginDragCapture() override { ++captures; }
  void EndDragCapture() override { --captures; }
  void SetModified() override { modified = true; }
  void InvalidateClient(const ViewRect& rect) override { invalidated.push_back(rect); }
  int64_t NowMs() const override { return now; }
  void ShowCropDialogRect(const FPRect* rect) override {
    dialogs.push_back(rect ? std::optional<FPRect>(*rect) : std::nullopt);
  }

  PageViewModel model;
  FPPage* page = nullptr;
  ShapeTool attributes = {2.0f, {}, {}};
  int captures = 0;
  bool modified = false;
  std::vector<ViewRect> invalidated;
  int64_t now = 1000;
  std::vector<std::optional<FPRect>> dialogs;
};

class DrawingTools : public folvo::test::AppDocumentTest {
 protected:
  void SetUp() override {
    AppDocumentTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenDocument(folvo::test::writeUprightAndTurnedPages(dir / "tools.pdf")));
    host.attributes.stroke.space = 1;  // black grey
    host.attributes.stroke.count = 1;
  }
  void TearDown() override {
    if (host.page) fpPageRelease(host.page);
    AppDocumentTest::TearDown();
  }
  void ShowPage(int index) {
    FPDoc* pdf = doc->GetFPDoc();
    host.page = fpDocGetPage(pdf, index);
    ASSERT_NE(host.page, nullptr);
    ASSERT_EQ(fpEditPreparePage(pdf, host.page, (dir / "prepare.raw").c_str()), 0);
    host.model.SetClientSize(800, 1000);
    host.model.SetDocument(2, documentPageBoxes(pdf));
    host.model.LoadPage(index);
    host.model.SetZoom(1.0f, kFitExplicit);
  }
  // The scroll point of an upright page point.
  ViewPoint At(float x, float y) const { return host.model.PagePointToScroll({x, y}); }
  // A crop rectangle dragged from (100, 700) to (300, 500).
  void DragCrop(VantaCropObj& crop) {
    crop.ButtonDown(At(100, 700));
    crop.Track(0, At(300, 500));
    crop.ButtonUp();
  }
  FPSelect* Select() { return fpDocGetSelect(doc->GetFPDoc()); }
  static void ExpectBox(const FPRect* box, FPRect want, float slack) {
    ASSERT_NE(box, nullptr);
    EXPECT_NEAR(box->left, want.left, slack);
    EXPECT_NEAR(box->right, want.right, slack);
    EXPECT_NEAR(box->bottom, want.bottom, slack);
    EXPECT_NEAR(box->top, want.top, slack);
  }

  ScriptedToolHost host;
};

TEST_F(DrawingTools, RectangleDragMakesOneRecordedRectangle) {
  ShowPage(0);
  VantaRectObj tool(&host);
  tool.Start(At(300, 500));
  EXPECT_EQ(host.captures, 1);
  tool.Track(0, At(320, 480));
  tool.Track(0, At(400, 450));
  VisObj* made = tool.Finish();
  ASSERT_NE(made, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(host.captures, 0);
  EXPECT_TRUE(host.modified);
  // The path's box grows by half the line width each way.
  ExpectBox(fpVisGetBBox(made), {501, 299, 449, 401}, 1.01f);
  EXPECT_STREQ(fpSelectUndoGetLabel(Select()), "add rectangle");
  ASSERT_EQ(host.invalidated.size(), 1u);
  // 100 x 50 points grown by 8 points and 12 pixels at zoom 1.
  EXPECT_NEAR(host.invalidated[0].right - host.invalidated[0].left, 100 + 16 + 24, 1);
  EXPECT_NEAR(host.invalidated[0].bottom - host.invalidated[0].top, 50 + 16 + 24, 1);
}

TEST_F(DrawingTools, ClickWithoutMovementMakesNoRectangleOrEllipse) {
  ShowPage(0);
  VantaRectObj rect(&host);
  rect.Start(At(300, 500));
  EXPECT_EQ(rect.Finish(), nullptr);
  VantaEllipseObj ellipse(&host);
  ellipse.Start(At(300, 500));
  EXPECT_EQ(ellipse.Finish(), nullptr);
  EXPECT_FALSE(host.modified);
  EXPECT_EQ(fpSelectUndoCount(Select()), 0);
}

TEST_F(DrawingTools, ShiftMakesASquareAndACircle) {
  ShowPage(0);
  VantaEllipseObj tool(&host);
  tool.Start(At(300, 500));
  tool.Track(kToolShiftFlag, At(250, 439.5f));  // left of the start, 60.5 down
  EXPECT_NEAR(tool.Band().right, 240, 0.01);
  EXPECT_NEAR(tool.Band().bottom, 439.5, 0.01);
  VisObj* made = tool.Finish();
  ASSERT_NE(made, nullptr);
  ExpectBox(fpVisGetBBox(made), {501, 239, 438.5f, 301}, 1.01f);
  EXPECT_STREQ(fpSelectUndoGetLabel(Select()), "add ellipse");
}

TEST_F(DrawingTools, TurnedPageTakesTheShapeInItsOwnSpace) {
  ShowPage(1);  // upright it is 792 wide and 612 high
  VantaRectObj tool(&host);
  tool.Start(At(100, 500));
  tool.Track(0, At(300, 400));
  VisObj* made = tool.Finish();
  ASSERT_NE(made, nullptr);
  // A quarter turn clockwise: upright (x, y) is page (y, ... ) as the
  // page's quad space maps it; upright x 100..300 becomes page y, and
  // upright y 400..500 page x counted from the right of the turned page.
  FPRect want = {500, 100, 400, 300};
  QuadSpace space{};
  fpPageCopyQuadSpace(host.page, &space);
  quadSpaceRectToPage(&space, &want);
  ExpectBox(fpVisGetBBox(made), {want.top + 1, want.left - 1, want.bottom - 1, want.right + 1}, 1.01f);
  EXPECT_NEAR(want.top - want.bottom, 200, 0.01);  // the turn swapped the sides
}

TEST_F(DrawingTools, LineSnapsWithShiftAndAClickMakesAZeroLengthLine) {
  const struct {
    FPPoint pointer, end;
  } rows[] = {
      {{310, 430}, {300, 430}},  // mostly upright: straight up and down
      {{400, 495}, {400, 500}},  // mostly level: level
      {{340, 460}, {340, 460}},  // 45 degrees: x follows the vertical distance
      {{260, 470}, {270, 470}},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(snappedLineEnd({300, 500}, row.pointer).x, row.end.x) << row.pointer.x;
    EXPECT_EQ(snappedLineEnd({300, 500}, row.pointer).y, row.end.y) << row.pointer.x;
  }
  ShowPage(0);
  VantaLineObj line(&host);
  line.Start(At(300, 500));
  VisObj* dot = line.Finish();
  ASSERT_NE(dot, nullptr);
  EXPECT_STREQ(fpSelectUndoGetLabel(Select()), "add line");
  VantaLineObj level(&host);
  level.Start(At(300, 500));
  level.Track(kToolShiftFlag, At(400, 497));
  VisObj* made = level.Finish();
  ASSERT_NE(made, nullptr);
  ExpectBox(fpVisGetBBox(made), {501, 299, 499, 401}, 1.01f);
  EXPECT_EQ(fpSelectUndoCount(Select()), 2);
}

TEST_F(DrawingTools, PencilSamplesAtMostEvery30Ms) {
  ShowPage(0);
  VantaPencilObj pencil(&host);
  pencil.Start(At(100, 100));
  for (int i = 1; i <= 10; ++i) {
    host.now += 10;  // 10 ms a move: every fourth move is sampled
    pencil.Track(0, At(100.0f + 10 * i, 100));
  }
  // The press point twice, then one sample per 40 ms.
  ASSERT_EQ(pencil.Points().size(), 3u);
  EXPECT_FLOAT_EQ(pencil.Points()[0].x, 100);
  EXPECT_FLOAT_EQ(pencil.Points()[1].x, 100);
  EXPECT_NEAR(pencil.Points()[2].x, 140, 0.5);
  VisObj* made = pencil.Finish();
  ASSERT_NE(made, nullptr);
  EXPECT_STREQ(fpSelectUndoGetLabel(Select()), "add polygon");
  EXPECT_TRUE(host.modified);
}

TEST_F(DrawingTools, PenClosesWithin5PixelsAndStaysOpenAt6) {
  ShowPage(0);
  for (const float gap : {5.0f, 6.0f}) {
    VantaPenObj pen(&host);
    pen.Start(At(100, 300));
    pen.Track(0, At(200, 300));
    pen.AddVertex(At(200, 300));
    ASSERT_NE(pen.Preview(), nullptr);
    pen.AddVertex(At(200, 200));
    pen.AddVertex(At(100 + gap, 300));
    ASSERT_EQ(pen.Vertices().size(), 4u);
    VisObj* made = pen.Finish();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(pen.Preview(), nullptr);
    EXPECT_EQ(pen.Vertices().size(), gap <= 5.0f ? 5u : 4u) << gap;
  }
  EXPECT_EQ(fpSelectUndoCount(Select()), 2);
}

TEST_F(DrawingTools, CancelledPenLeavesNothingOnThePage) {
  ShowPage(0);
  VisObj* lastBefore = host.page->tail;
  {
    VantaPenObj pen(&host);
    pen.Start(At(100, 300));
    pen.AddVertex(At(200, 300));
    pen.AddVertex(At(200, 200));
    ASSERT_NE(pen.Preview(), nullptr);
    pen.RemovePreview();
  }
  EXPECT_EQ(host.page->tail, lastBefore);
  EXPECT_EQ(fpSelectUndoCount(Select()), 0);
}

TEST_F(DrawingTools, UndoTakesTheNewShapeAway) {
  ShowPage(0);
  VisObj* lastBefore = host.page->tail;
  VantaRectObj tool(&host);
  tool.Start(At(300, 500));
  tool.Track(0, At(400, 450));
  ASSERT_NE(tool.Finish(), nullptr);
  EXPECT_NE(host.page->tail, lastBefore);
  FPUndoInfo* info = fpSelectUndoStep(Select());
  ASSERT_NE(info, nullptr);
  fpUndoInfoFree(info);
  EXPECT_EQ(host.page->tail, lastBefore);
}

TEST_F(DrawingTools, WithoutAPageNothingIsMade) {
  ShowPage(0);
  fpPageRelease(host.page);
  host.page = nullptr;
  VantaLineObj line(&host);
  line.Start(At(300, 500));
  EXPECT_EQ(line.Finish(), nullptr);
  EXPECT_FALSE(host.modified);
}

TEST_F(DrawingTools, CropMarqueeNudgesAndGoesToTheDialog) {
  ShowPage(0);
  VantaCropObj crop(&host);
  DragCrop(crop);
  ASSERT_TRUE(crop.HasRect());
  EXPECT_FALSE(crop.KeyDown(ToolKey::Enter));
  EXPECT_TRUE(crop.KeyDown(ToolKey::Left));
  crop.KeyUp(ToolKey::Left);
  EXPECT_FALSE(crop.KeyDown(ToolKey::Shift));
  EXPECT_TRUE(crop.KeyDown(ToolKey::Up));
  crop.KeyUp(ToolKey::Up);
  crop.KeyUp(ToolKey::Shift);
  EXPECT_NEAR(crop.Rect().left, 99, 0.5);
  EXPECT_NEAR(crop.Rect().top, 710, 0.5);
  crop.KeyUp(ToolKey::Enter);
  ASSERT_EQ(host.dialogs.size(), 1u);
  ASSERT_TRUE(host.dialogs[0].has_value());
  EXPECT_NEAR(host.dialogs[0]->right, 299, 0.5);
  EXPECT_NEAR(host.dialogs[0]->bottom, 510, 0.5);
  EXPECT_FALSE(crop.HasRect());
  // Without a rectangle the arrow keys are the view's again.
  EXPECT_FALSE(crop.KeyDown(ToolKey::Left));
}

TEST_F(DrawingTools, CropDoubleClickOutsideOnlyDiscards) {
  ShowPage(0);
  VantaCropObj crop(&host);
  DragCrop(crop);
  crop.DoubleClick(At(500, 100));
  EXPECT_TRUE(host.dialogs.empty());
  EXPECT_FALSE(crop.HasRect());
  crop.DoubleClick(At(500, 100));
  ASSERT_EQ(host.dialogs.size(), 1u);
  EXPECT_FALSE(host.dialogs[0].has_value());
}

TEST_F(DrawingTools, CropEscapeDropsTheRectangleAndADragMovesIt) {
  ShowPage(0);
  VantaCropObj crop(&host);
  DragCrop(crop);
  crop.ButtonDown(At(200, 600));
  crop.Track(0, At(250, 580));
  crop.ButtonUp();
  EXPECT_NEAR(crop.Rect().left, 150, 0.5);
  EXPECT_NEAR(crop.Rect().top, 680, 0.5);
  crop.KeyUp(ToolKey::Escape);
  EXPECT_FALSE(crop.HasRect());
  EXPECT_TRUE(host.dialogs.empty());
}

// The crop rectangle shows the tracker's handles: a corner dragged moves
// that corner (the opposite one stays), an edge only its side; the
// pointer over a handle asks for its sizing cursor.
TEST_F(DrawingTools, CropRectangleIsSizedByItsHandles) {
  ShowPage(0);
  VantaCropObj crop(&host);
  DragCrop(crop);
  EXPECT_EQ(crop.HitTest(At(200, 600)), 0) << "inside, no handle";
  EXPECT_NE(crop.HitTest(At(300, 700)), 0) << "the top right corner";
  crop.ButtonDown(At(300, 700));
  crop.Track(0, At(350, 750));
  crop.ButtonUp();
  EXPECT_NEAR(crop.Rect().right, 350, 0.5);
  EXPECT_NEAR(crop.Rect().top, 750, 0.5);
  EXPECT_NEAR(crop.Rect().left, 100, 0.5);
  EXPECT_NEAR(crop.Rect().bottom, 500, 0.5);
  crop.ButtonDown(At(350, 625));
  crop.Track(0, At(400, 600));
  crop.ButtonUp();
  EXPECT_NEAR(crop.Rect().right, 400, 0.5);
  EXPECT_NEAR(crop.Rect().top, 750, 0.5);
  EXPECT_EQ(host.captures, 0) << "every drag let go of the pointer";
  // Drawn with its handles: more than the outline's four sides.
  PagePicture picture(800, 1000);
  picture.fill({0, 0, 800, 1000}, kPaperColour);
  PictureGuideCanvas canvas(&picture);
  crop.Paint(canvas);
  const ViewRect client = toolClientRect(host, crop.Rect());
  int handleInk = 0;
  for (int x = client.right + 2; x <= client.right + 6; ++x)
    for (int y = client.top - 5; y <= client.top + 5; ++y) handleInk += picture.at(x, y).r != 255;
  EXPECT_GT(handleInk, 0) << "the corner handle reaches past the outline";
}

// The band is drawn from the tool's state on every paint, inverting the
// pixels under it; once finished the tool draws nothing.
TEST_F(DrawingTools, BandIsDrawnFromStateUntilFinished) {
  ShowPage(0);
  VantaRectObj tool(&host);
  tool.Start(At(300, 500));
  tool.Track(0, At(400, 450));
  PagePicture picture(800, 1000);
  picture.fill({0, 0, 800, 1000}, kPaperColour);
  PictureGuideCanvas canvas(&picture);
  tool.Redraw(canvas);
  const ViewRect client = toolClientRect(host, {500, 300, 450, 400});
  EXPECT_EQ(picture.at(client.left, client.top).r, 0);
  EXPECT_EQ(picture.at(client.left + 50, client.top + 20).r, 255);
  ASSERT_NE(tool.Finish(), nullptr);
  PagePicture after(800, 1000);
  after.fill({0, 0, 800, 1000}, kPaperColour);
  PictureGuideCanvas again(&after);
  tool.Redraw(again);
  EXPECT_EQ(after.rgb(), std::vector<uint8_t>(std::size_t(800) * 1000 * 3, 255));
}

}  // namespace
