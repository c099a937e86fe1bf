// The page view's mouse modes and their dispatch on a real page: which
// modes are offered, which tool each press, drag and release reaches,
// that a mode switch deletes the tool of the mode left, the drawing tools
// handing over to the Select tool, and the edge scrolling of a drag.
#include "view/tools/view_tools.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "doc/model/document_access.h"
#include "doc/page/page.h"
#include "doc/page/page_boxes.h"
#include "doc/page/page_display.h"
#include "doc/write/save.h"
#include "edit/engine/edit_prepare.h"
#include "edit/query/select_query.h"
#include "edit/undo/undo.h"
#include "shell/app_test_helpers.h"
#include "shell/commands/command_ids.h"
#include "shell/sollex_doc.h"
#include "support/pdf_builder.h"
#include "view/page_paint.h"

namespace {

namespace fs = std::filesystem;

// The view as the dispatch sees it: one upright 612 x 792 page at zoom 1
// in an 800 x 1000 window; the capture is held or not, as in the window.
class ScriptedViewHost : public ToolViewHost {
 public:
  const PageViewModel& Model() const override { return model; }
  FPPage* CurrentPage() const override { return page; }
  ShapeTool GetDrawAttributes() const override { return attributes; }
  void BeginDragCapture() override {
    if (!captured) ++captures;
    captured = true;
  }
  void EndDragCapture() override { captured = false; }
  void SetModified() override { modified = true; }
  void InvalidateClient(const ViewRect&) override {}
  int64_t NowMs() const override { return now; }
  void ShowCropDialogRect(const FPRect* rect) override { cropDialog = rect ? std::optional<FPRect>(*rect) : std::nullopt; }
  FPSelect* GetDocumentSelect() const override { return select; }
  void SetModeAndTool(int mode) override {
    modesAsked.push_back(mode);
    tools->SetMouseMode(mode);
  }
  void InvalidateAll() override { ++wholeRepaints; }
  void UpdateColourButtons() override { ++colourUpdates; }

  PageViewModel model;
  FPPage* page = nullptr;
  FPSelect* select = nullptr;
  PageViewTools* tools = nullptr;
  ShapeTool attributes = {1.0f, {}, {}};
  bool captured = false;
  int captures = 0;
  bool modified = false;
  int64_t now = 1000;
  std::optional<FPRect> cropDialog;
  std::vector<int> modesAsked;
  int wholeRepaints = 0;
  int colourUpdates = 0;
};

// The Hand, Zoom and Sticky note tools as another part of the view would
// give them: every call recorded as "mode:event".
class RecordingNoteZoom : public NoteZoomTools {
 public:
  bool Serves(int mode) const override { return mode == cmd::kModeZoom || mode == cmd::kModeNote; }
  void ButtonDown(int mode, int, ViewPoint) override { calls.push_back(std::to_string(mode) + ":down"); }
  void MouseMove(int mode, int, ViewPoint, bool down) override {
    calls.push_back(std::to_string(mode) + (down ? ":drag" : ":move"));
  }
  void ButtonUp(int mode, int, ViewPoint) override { calls.push_back(std::to_string(mode) + ":up"); }
  void DoubleClick(int mode, ViewPoint) override { calls.push_back(std::to_string(mode) + ":double"); }
  bool KeyDown(int mode, ToolKey) override {
    calls.push_back(std::to_string(mode) + ":key");
    return false;
  }
  std::vector<std::string> calls;
};

class ViewToolsTest : public folvo::test::AppDocumentTest {
 protected:
  void SetUp() override {
    AppDocumentTest::SetUp();
    const fs::path file = folvo::test::appPagesBuilder({"/MediaBox [0 0 612 792] /Contents 5 0 R"})
                              .stream(5, "<< >>", "0.5 g 100 600 100 100 re f")
                              .write(dir / "page.pdf");
    ASSERT_NO_FATAL_FAILURE(OpenDocument(file));
    FPDoc* pdf = doc->GetFPDoc();
    host.page = fpDocGetPage(pdf, 0);
    ASSERT_NE(host.page, nullptr);
    ASSERT_EQ(fpEditPreparePage(pdf, host.page, (dir / "prepare.raw").c_str()), 0);
    host.select = fpDocGetSelect(pdf);
    host.tools = &tools;
    host.attributes.stroke.space = 1;
    host.attributes.stroke.count = 1;
    host.model.SetClientSize(800, 1000);
    host.model.SetDocument(1, documentPageBoxes(pdf));
    host.model.LoadPage(0);
    host.model.SetZoom(1.0f, kFitExplicit);
  }
  void TearDown() override {
    tools.DeleteTools();
    fpPageRelease(host.page);
    AppDocumentTest::TearDown();
  }
  ViewPoint At(float x, float y) const { return host.model.PagePointToScroll({x, y}); }
  int Nodes() {
    int error = 0, count = 0;
    for (VisObj* node = fpPageGetVisList(host.page, &error); node; node = node->next) ++count;
    return count;
  }
  void Drag(float x0, float y0, float x1, float y1) {
    tools.HandleLButtonDown(0, At(x0, y0));
    tools.HandleMouseMove(0, At((x0 + x1) / 2, (y0 + y1) / 2), true);
    tools.HandleMouseMove(0, At(x1, y1), true);
    tools.HandleLButtonUp(0, At(x1, y1));
  }

  ScriptedViewHost host;
  PageViewTools tools{&host};
};

TEST_F(ViewToolsTest, OnlyModesWithToolsAreOffered) {
  RecordingNoteZoom noteZoom;
  const struct {
    int mode;
    bool alone, withNoteZoom;
  } rows[] = {
      {cmd::kModeHand, true, true},       {cmd::kModeZoom, false, true},     {cmd::kModeArticle, false, false},
      {cmd::kModeTableBox, false, false}, {cmd::kModeLink, false, false},    {cmd::kModeImageBox, false, false},
      {cmd::kModeCrop, true, true},       {cmd::kModeConnect, false, false}, {cmd::kModeText, false, false},
      {cmd::kModeSelection, true, true},  {cmd::kModeRotate, false, false},  {cmd::kModeColour, false, false},
      {12, false, false},                 {cmd::kModePencil, true, true},    {cmd::kModeRectangle, true, true},
      {cmd::kModeLines, true, true},      {cmd::kModeCircles, true, true},   {cmd::kModePen, true, true},
      {cmd::kModePlacePage, false, false}, {cmd::kModeNote, false, true},
  };
  for (const auto& row : rows) {
    tools.SetNoteZoomTools(nullptr);
    EXPECT_EQ(tools.IsModeAvailable(row.mode), row.alone) << row.mode;
    EXPECT_EQ(tools.SetMouseMode(row.mode), row.alone) << row.mode;
    EXPECT_EQ(tools.GetMouseMode(), row.alone ? row.mode : cmd::kModeHand) << "a refused mode leaves the mode";
    tools.SetMouseMode(cmd::kModeHand);
    tools.SetNoteZoomTools(&noteZoom);
    EXPECT_EQ(tools.IsModeAvailable(row.mode), row.withNoteZoom) << row.mode;
  }
  EXPECT_EQ(tools.AvailableModes(), 0x000BE243u);
}

TEST_F(ViewToolsTest, EnteringOrLeavingSelectRepaintsTheWholeView) {
  EXPECT_TRUE(tools.SetMouseMode(cmd::kModeHand));
  EXPECT_EQ(host.wholeRepaints, 0) << "the same mode again changes nothing";
  tools.SetMouseMode(cmd::kModeCrop);
  EXPECT_EQ(host.wholeRepaints, 0);
  tools.SetMouseMode(cmd::kModeSelection);
  EXPECT_EQ(host.wholeRepaints, 1);
  tools.SetMouseMode(cmd::kModeRectangle);
  EXPECT_EQ(host.wholeRepaints, 2);
  EXPECT_TRUE(tools.IsSelectMode() == false);
}

TEST_F(ViewToolsTest, RectangleDragMakesOneObjectAndHandsOverToSelect) {
  const int before = Nodes();
  ASSERT_TRUE(tools.SetMouseMode(cmd::kModeRectangle));
  EXPECT_EQ(tools.CursorForMode(), kCursorCross);
  tools.HandleLButtonDown(0, At(300, 500));
  EXPECT_TRUE(tools.HasDrawingTool());
  EXPECT_TRUE(host.captured);
  tools.HandleMouseMove(0, At(350, 460), true);
  tools.HandleMouseMove(0, At(400, 450), true);
  tools.HandleLButtonUp(0, At(400, 450));
  EXPECT_FALSE(tools.HasDrawingTool()) << "the tool goes with its object made";
  EXPECT_FALSE(host.captured);
  EXPECT_EQ(Nodes(), before + 1);
  EXPECT_STREQ(fpSelectUndoGetLabel(host.select), "add rectangle");
  EXPECT_EQ(host.modesAsked, std::vector<int>{cmd::kModeSelection});
  EXPECT_EQ(tools.GetMouseMode(), cmd::kModeSelection);
  EXPECT_TRUE(tools.IsSelectMode());
  EXPECT_EQ(fpSelectCountObjects(host.select), 1) << "the new rectangle is selected";
  EXPECT_TRUE(host.modified);
  EXPECT_EQ(host.colourUpdates, 1);
}

TEST_F(ViewToolsTest, EachDrawingModeReachesItsOwnTool) {
  const struct {
    int mode;
    const char* label;
    ToolCursor cursor;
  } rows[] = {
      {cmd::kModePencil, "add polygon", kCursorPencil},
      {cmd::kModeLines, "add line", kCursorCross},
      {cmd::kModeCircles, "add ellipse", kCursorCross},
  };
  for (const auto& row : rows) {
    ASSERT_TRUE(tools.SetMouseMode(row.mode));
    EXPECT_EQ(tools.CursorForMode(), row.cursor);
    tools.HandleLButtonDown(0, At(300, 500));
    host.now += 100;  // the pencil samples at most every 30 ms
    tools.HandleMouseMove(0, At(350, 460), true);
    host.now += 100;
    tools.HandleMouseMove(0, At(400, 420), true);
    tools.HandleLButtonUp(0, At(400, 420));
    EXPECT_STREQ(fpSelectUndoGetLabel(host.select), row.label) << row.mode;
    EXPECT_EQ(tools.GetMouseMode(), cmd::kModeSelection);
  }
  EXPECT_EQ(fpSelectUndoCount(host.select), 3);
}

TEST_F(ViewToolsTest, PenTakesCornersUntilADoubleClickAndEscapeDropsIt) {
  const int before = Nodes();
  ASSERT_TRUE(tools.SetMouseMode(cmd::kModePen));
  tools.HandleLButtonDown(0, At(300, 500));
  tools.HandleLButtonUp(0, At(300, 500));
  EXPECT_TRUE(host.captured) << "the Pen keeps the pointer between corners";
  tools.HandleMouseMove(0, At(400, 500), true);
  tools.HandleLButtonDown(0, At(400, 500));
  tools.HandleLButtonUp(0, At(400, 500));
  ASSERT_NE(tools.GetPenTool(), nullptr);
  EXPECT_EQ(tools.GetPenTool()->Vertices().size(), 2u);
  EXPECT_TRUE(tools.HandleKeyDown(ToolKey::Escape));
  EXPECT_EQ(tools.GetPenTool(), nullptr);
  EXPECT_FALSE(host.captured);
  EXPECT_EQ(Nodes(), before) << "the preview left the page";
  EXPECT_EQ(fpSelectUndoCount(host.select), 0);

  tools.HandleLButtonDown(0, At(300, 500));
  tools.HandleLButtonUp(0, At(300, 500));
  tools.HandleLButtonDown(0, At(400, 500));
  tools.HandleLButtonUp(0, At(400, 500));
  tools.HandleDoubleClick(0, At(400, 400));
  EXPECT_EQ(tools.GetPenTool(), nullptr);
  EXPECT_EQ(Nodes(), before + 1);
  EXPECT_EQ(fpSelectUndoCount(host.select), 1);
  EXPECT_EQ(tools.GetMouseMode(), cmd::kModeSelection);
}

TEST_F(ViewToolsTest, ModeSwitchDeletesTheToolOfTheModeLeft) {
  const int before = Nodes();
  ASSERT_TRUE(tools.SetMouseMode(cmd::kModeRectangle));
  tools.HandleLButtonDown(0, At(300, 500));
  tools.HandleMouseMove(0, At(400, 450), true);
  ASSERT_TRUE(tools.HasDrawingTool());
  ASSERT_TRUE(tools.SetMouseMode(cmd::kModeCrop));
  EXPECT_FALSE(tools.HasDrawingTool());
  EXPECT_FALSE(host.captured) << "the drag ended with its tool";
  ASSERT_NE(tools.GetCropTool(), nullptr);
  tools.HandleLButtonDown(0, At(100, 700));
  ASSERT_TRUE(tools.SetMouseMode(cmd::kModePen));
  EXPECT_EQ(tools.GetCropTool(), nullptr);
  EXPECT_FALSE(host.captured);
  tools.HandleLButtonDown(0, At(300, 500));
  tools.HandleLButtonUp(0, At(300, 500));
  tools.HandleLButtonDown(0, At(400, 500));
  ASSERT_TRUE(tools.SetMouseMode(cmd::kModeSelection));
  EXPECT_EQ(tools.GetPenTool(), nullptr);
  EXPECT_EQ(Nodes(), before) << "no object and no preview is left";
  EXPECT_EQ(fpSelectUndoCount(host.select), 0);
}

TEST_F(ViewToolsTest, CropDragThenEnterHandsTheRectangleToTheDialog) {
  ASSERT_TRUE(tools.SetMouseMode(cmd::kModeCrop));
  EXPECT_EQ(tools.CursorForMode(), kCursorCrop);
  Drag(100, 700, 300, 500);
  ASSERT_TRUE(tools.GetCropTool()->HasRect());
  EXPECT_TRUE(tools.HandleKeyDown(ToolKey::Left)) << "the arrows move the crop rectangle";
  tools.HandleKeyUp(ToolKey::Left);
  tools.HandleKeyUp(ToolKey::Enter);
  ASSERT_TRUE(host.cropDialog.has_value());
  EXPECT_NEAR(host.cropDialog->left, 99, 0.01);
  EXPECT_NEAR(host.cropDialog->right, 299, 0.01);
  EXPECT_NEAR(host.cropDialog->top, 700, 0.01);
  EXPECT_NEAR(host.cropDialog->bottom, 500, 0.01);
}

TEST_F(ViewToolsTest, SelectBandPicksTheSquareAndDeleteRemovesIt) {
  const int before = Nodes();
  ASSERT_TRUE(tools.SetMouseMode(cmd::kModeSelection));
  Drag(80, 720, 220, 580);
  EXPECT_EQ(fpSelectCountObjects(host.select), 1);
  EXPECT_EQ(host.colourUpdates, 1);
  EXPECT_FALSE(host.captured);
  EXPECT_FALSE(tools.HandleKeyDown(ToolKey::Left)) << "the view scrolls on an arrow";
  EXPECT_TRUE(tools.HandleKeyDown(ToolKey::Delete));
  EXPECT_EQ(Nodes(), before - 1);
  EXPECT_TRUE(host.modified);
  EXPECT_FALSE(tools.HandleKeyDown(ToolKey::Delete)) << "nothing left to delete";
}

TEST_F(ViewToolsTest, HandZoomAndNoteModesDispatchToTheirTools) {
  RecordingNoteZoom noteZoom;
  tools.SetNoteZoomTools(&noteZoom);
  ASSERT_TRUE(tools.SetMouseMode(cmd::kModeZoom));
  Drag(100, 100, 200, 200);
  tools.HandleDoubleClick(0, At(100, 100));
  ASSERT_TRUE(tools.SetMouseMode(cmd::kModeHand));
  tools.HandleDoubleClick(0, At(100, 100));
  tools.HandleKeyDown(ToolKey::Delete);
  tools.HandleMouseMove(0, At(100, 100), true);
  const std::vector<std::string> want = {"1:down", "1:drag", "1:drag", "1:up", "0:double", "0:key", "0:move"};
  EXPECT_EQ(noteZoom.calls, want);
  EXPECT_EQ(fpSelectUndoCount(host.select), 0);
}

TEST_F(ViewToolsTest, WithoutAPageNothingIsDispatched) {
  ASSERT_TRUE(tools.SetMouseMode(cmd::kModeRectangle));
  FPPage* page = host.page;
  host.page = nullptr;
  EXPECT_FALSE(tools.HandleLButtonDown(0, At(300, 500)));
  EXPECT_FALSE(tools.HasDrawingTool());
  host.page = page;
}

TEST_F(ViewToolsTest, ResetToolsCompletesAPenShapeAndResetForDocumentDropsEverything) {
  const int before = Nodes();
  ASSERT_TRUE(tools.SetMouseMode(cmd::kModePen));
  tools.HandleLButtonDown(0, At(300, 500));
  tools.HandleLButtonUp(0, At(300, 500));
  tools.HandleLButtonDown(0, At(400, 500));
  tools.HandleLButtonUp(0, At(400, 500));
  tools.ResetTools(true);
  EXPECT_EQ(Nodes(), before + 1) << "the shape drawn so far is kept";
  EXPECT_EQ(tools.GetPenTool(), nullptr);
  EXPECT_FALSE(host.captured);

  ASSERT_TRUE(tools.SetMouseMode(cmd::kModeCrop));
  ASSERT_NE(tools.GetSelectTool(), nullptr);
  tools.ResetForDocument(cmd::kModeText);
  EXPECT_EQ(tools.GetMouseMode(), cmd::kModeHand) << "a mode not offered falls back to the Hand";
  EXPECT_EQ(tools.GetCropTool(), nullptr);
  EXPECT_EQ(tools.GetPlacePageTool(), nullptr) << "nothing makes a place-page tool";
  tools.ResetForDocument(cmd::kModeSelection);
  EXPECT_EQ(tools.GetMouseMode(), cmd::kModeSelection);
}

// A page shown but never drawn: its display list is read at the press, so
// the new rectangle is the page's and is written with it.
TEST_F(ViewToolsTest, ARectangleOnAPageNotYetReadIsSavedWithIt) {
  fpPageRelease(host.page);
  CSollexVantaDoc fresh;
  ASSERT_EQ(fresh.OnOpenDocument((dir / "page.pdf").string()), 0);
  host.page = fpDocGetPage(fresh.GetFPDoc(), 0);
  host.select = fpDocGetSelect(fresh.GetFPDoc());
  ASSERT_TRUE(tools.SetMouseMode(cmd::kModeRectangle));
  Drag(300, 500, 400, 450);
  tools.DeleteTools();
  const fs::path saved = dir / "saved.pdf";
  ASSERT_EQ(fpDocSave(saved.string().c_str(), fresh.GetFPDoc(), 0, 0, 0), 0);
  fpPageRelease(host.page);
  host.page = nullptr;
  CSollexVantaDoc reread;
  ASSERT_EQ(reread.OnOpenDocument(saved.string()), 0);
  host.page = fpDocGetPage(reread.GetFPDoc(), 0);
  EXPECT_EQ(Nodes(), 2) << "the grey square and the rectangle";
  fpPageRelease(host.page);
  host.page = fpDocGetPage(doc->GetFPDoc(), 0);
}

TEST(DragScrollTimer, ScrollsFasterFurtherBeyondTheEdges) {
  // A 400 x 300 client area; per pointer position, the ticks of the first
  // twelve that scroll, and the direction.
  const struct {
    int x, y;
    int direction;
    std::vector<int> ticks;
  } rows[] = {
      {200, 150, -1, {}},                                       // inside: never
      {200, 5, kScrollUp, {6, 12}},                            // 5 into the band: every 6 ticks
      {200, -15, kScrollUp, {5, 10}},                          // 25 beyond: every 5
      {200, -200, kScrollUp, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},  // far: every tick
      {200, 295, kScrollDown, {6, 12}},
      {5, 150, kScrollLeft, {6, 12}},
      {395, 150, kScrollRight, {6, 12}},
  };
  for (const auto& row : rows) {
    DragScrollTimer timer;
    timer.Start();
    std::vector<int> ticks;
    for (int tick = 1; tick <= 12; ++tick) {
      const std::vector<int> steps = timer.Tick(400, 300, row.x, row.y);
      if (steps.empty()) continue;
      ASSERT_EQ(steps, std::vector<int>{row.direction}) << row.x << "," << row.y;
      ticks.push_back(tick);
    }
    EXPECT_EQ(ticks, row.ticks) << row.x << "," << row.y;
  }
}

TEST(AutoScrollAtEdge, ThirtyFivePixelsTowardTheEdgesAtMostEveryTenthOfASecond) {
  EXPECT_EQ(GetEdgeFlags({5, 5}, 400, 300), 9);
  EXPECT_EQ(GetEdgeFlags({395, 295}, 400, 300), 6);
  EXPECT_EQ(GetEdgeFlags({200, 150}, 400, 300), 0);
  EXPECT_EQ(edgeScrollDelta(9).x, -35);
  EXPECT_EQ(edgeScrollDelta(9).y, -35);
  EXPECT_EQ(edgeScrollDelta(8 | 2).x, 0) << "opposite edges cancel";
  int64_t last = -1000;
  EXPECT_EQ(AutoScrollAtEdge({395, 150}, 400, 300, 1000, &last).x, 35);
  EXPECT_EQ(AutoScrollAtEdge({395, 150}, 400, 300, 1050, &last).x, 0) << "too soon";
  EXPECT_EQ(AutoScrollAtEdge({395, 150}, 400, 300, 1100, &last).x, 35);
}

}  // namespace
