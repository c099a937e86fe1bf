// The page view's mouse modes and their dispatch on a real page: which
// modes are offered, which tool each press, drag and release reaches,
// that a mode switch deletes the tool of the mode left, the drawing tools
// handing over to the Select tool, every mode's tool letting go of what it
// holds (when the mode is left, the tools go or another page is shown),
// and the edge scrolling of a drag.
#include "view/tools/view_tools.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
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
#include "view/tools/note_widgets.h"
#include "view/tools/tool_registry.h"

namespace {

namespace fs = std::filesystem;

// The view as the dispatch sees it: one upright 612 x 792 page at zoom 1
// in an 800 x 1000 window; the capture is held or not, as in the window.
class ScriptedViewHost : public ToolViewHost {
 public:
  const PageViewModel& Model() const override { return model; }
  FPPage* CurrentPage() const override { return page; }
  ShapeTool GetDrawAttributes() const override { return attributes; }
  // A second begin while the pointer is already held is accepted but not counted, so `captures`
  // goes up only when the pointer changes from free to held.
  void BeginDragCapture() override {
    if (!captured) ++captures;
    captured = true;
  }
  void EndDragCapture() override { captured = false; }
  void SetModified() override { modified = true; }
  void InvalidateClient(const ViewRect&) override {}
  int64_t NowMs() const override { return now; }
  // The rectangle is copied, so a test can read it after the tool has changed or dropped its own.
  // A null pointer empties `cropDialog`, which therefore holds a value only if the last call
  // passed a rectangle.
  void ShowCropDialogRect(const FPRect* rect) override { cropDialog = rect ? std::optional<FPRect>(*rect) : std::nullopt; }
  FPSelect* GetDocumentSelect() const override { return select; }
  // The request is recorded before it is carried out, and the switch then goes straight back into
  // the tools. `modesAsked` thus tells a switch that a tool asked the view for from one the test
  // made itself through `tools`.
  void SetModeAndTool(int mode) override {
    modesAsked.push_back(mode);
    tools->SetMouseMode(mode);
  }
  void InvalidateAll() override { ++wholeRepaints; }
  void UpdateColourButtons() override { ++colourUpdates; }
  PageViewModel& ViewModel() override { return model; }
  void ViewChanged() override { ++viewChanges; }
  // Null until a test sets `notes`. The Sticky note mode is offered or refused by this answer, so
  // a test can change it half way.
  NoteWidgetList* NoteWidgets() const override { return notes; }
  void SetPointerCursor(ToolCursor cursor) override { cursors.push_back(cursor); }
  int GetMouseMode() const override { return tools->GetMouseMode(); }
  // Only notes the number: `page` and the model stay on the page they had.
  void GoToPage(int number) override { pagesShown.push_back(number); }
  void PagesChanged(const int32_t*, int32_t) override { ++pageReads; }
  TRVPage* CurrentLayoutPage() override { return nullptr; }

  PageViewModel model;
  // The fixture holds this reference and releases it in TearDown. A test that puts another page
  // here must release the old one first and leave a page of a document that is still open.
  FPPage* page = nullptr;
  FPSelect* select = nullptr;
  // Set in SetUp once both objects exist. SetModeAndTool and GetMouseMode use it unchecked, so it
  // must be set before the first message is sent.
  PageViewTools* tools = nullptr;
  ShapeTool attributes = {1.0f, {}, {}};
  bool captured = false;
  int captures = 0;
  bool modified = false;
  // Time stands still unless a test adds to it, so a tool that limits its rate by the clock sees
  // all the moves of a gesture at one instant.
  int64_t now = 1000;
  std::optional<FPRect> cropDialog;
  std::vector<int> modesAsked;
  int wholeRepaints = 0;
  int colourUpdates = 0;
  NoteWidgetList* notes = nullptr;
  int viewChanges = 0;
  std::vector<ToolCursor> cursors;
  std::vector<int> pagesShown;
  int pageReads = 0;
};

// The sticky notes' view: the document of the page, no note windows and no
// user name (a press in the Sticky note mode then asks for one and makes
// no note).
class SilentNoteHost : public NoteWidgetHost {
 public:
  explicit SilentNoteHost(const ScriptedViewHost* view) : view_(view) {}
  const PageViewModel& Model() const override { return view_->model; }
  FPDoc* Document() const override { return doc; }
  void BeginDragCapture() override {}
  void EndDragCapture() override {}
  void SetModified() override { modified = true; }
  void InvalidateClient(const ViewRect&) override {}
  // No popup is ever made, so the tests run without note windows.
  std::unique_ptr<NotePopup> MakeNotePopup(NoteWidget*) override { return nullptr; }
  int DeleteNoteAnnot(AnnotItem*) override { return 0; }
  int ChooseNoteCommand(bool, ViewPoint) override { return kNoteMenuNone; }
  std::string UserName() const override { return {}; }
  void AskUserName() override { ++namesAsked; }
  std::string IconsFolder() const override { return {}; }

  // Filled in by SetUp after the document is opened, because the fixture builds this host earlier
  // than that.
  FPDoc* doc = nullptr;
  bool modified = false;
  int namesAsked = 0;

 private:
  const ScriptedViewHost* view_;
};

// Counts the lines the tools draw.
class ToolGestureCanvas : public GuideCanvas {
 public:
  // Counts calls, not segments: a whole frame drawn as one polyline adds 1, however many points it
  // has.
  void Polyline(const GuidePoint*, int, const GuidePen&) override { ++lines; }
  int lines = 0;
};

// One page with one grey square, and the tools wired to the scripted view. The members are
// declared in the order they depend on each other: the host first, then the note host and the
// notes, then the tools. They are destroyed in reverse, so no member outlives the one it was given
// a pointer to.
class ViewToolsTest : public folvo::test::AppDocumentTest {
 protected:
  void SetUp() override {
    AppDocumentTest::SetUp();
    // The square covers x 100 to 200 and y 600 to 700, measured from the bottom left of the page.
    // Tests that draw new shapes work below it, and the Select band is chosen to go round it.
    const fs::path file = folvo::test::appPagesBuilder({"/MediaBox [0 0 612 792] /Contents 5 0 R"})
                              .stream(5, "<< >>", "0.5 g 100 600 100 100 re f")
                              .write(dir / "page.pdf");
    ASSERT_NO_FATAL_FAILURE(OpenDocument(file));
    FPDoc* pdf = doc->GetFPDoc();
    host.page = fpDocGetPage(pdf, 0);
    ASSERT_NE(host.page, nullptr);
    // Done before a test takes its first Nodes() count. ARectangleOnAPageNotYetReadIsSavedWithIt
    // opens its own document without this step, to cover the page that has not been prepared.
    ASSERT_EQ(fpEditPreparePage(pdf, host.page, (dir / "prepare.raw").c_str()), 0);
    host.select = fpDocGetSelect(pdf);
    host.tools = &tools;
    noteHost.doc = pdf;
    host.attributes.stroke.space = 1;
    host.attributes.stroke.count = 1;
    host.model.SetClientSize(800, 1000);
    host.model.SetDocument(1, documentPageBoxes(pdf));
    host.model.LoadPage(0);
    host.model.SetZoom(1.0f, kFitExplicit);
  }
  void TearDown() override {
    // The tools go first, while their page is still held: dropping an unfinished shape takes its
    // preview off the page's display list.
    tools.DeleteTools();
    fpPageRelease(host.page);
    AppDocumentTest::TearDown();
  }
  // The result depends on the zoom and scroll at the moment of the call. After either has changed,
  // the point must be worked out again rather than kept.
  ViewPoint At(float x, float y) const { return host.model.PagePointToScroll({x, y}); }
  // Walks the page's display list and counts every entry, including a preview that a tool has put
  // there. A null list counts as 0, and the error code is not looked at.
  int Nodes() {
    int error = 0, count = 0;
    for (VisObj* node = fpPageGetVisList(host.page, &error); node; node = node->next) ++count;
    return count;
  }
  // A press, one move half way, one move at the end and the release at the same end point. With
  // equal start and end points it serves as a click. The clock does not advance, so a gesture that
  // is sampled by time has to be written out by the test.
  void Drag(float x0, float y0, float x1, float y1) {
    tools.HandleLButtonDown(0, At(x0, y0));
    tools.HandleMouseMove(0, At((x0 + x1) / 2, (y0 + y1) / 2), true);
    tools.HandleMouseMove(0, At(x1, y1), true);
    tools.HandleLButtonUp(0, At(x1, y1));
  }

  ScriptedViewHost host;
  SilentNoteHost noteHost{&host};
  NoteWidgetList notes{&noteHost};
  PageViewTools tools{&host};
};

TEST_F(ViewToolsTest, OnlyModesWithToolsAreOffered) {
  const struct {
    int mode;
    // The expected answer without the view's notes, and with them.
    bool alone, withNotes;
  } rows[] = {
      {cmd::kModeHand, true, true},       {cmd::kModeZoom, true, true},      {cmd::kModeArticle, true, true},
      {cmd::kModeTableBox, true, true},   {cmd::kModeLink, true, true},      {cmd::kModeImageBox, true, true},
      {cmd::kModeCrop, true, true},       {cmd::kModeConnect, true, true},   {cmd::kModeText, true, true},
      {cmd::kModeSelection, true, true},  {cmd::kModeRotate, true, true},  {cmd::kModeColour, false, false},
      {12, false, false},                 {cmd::kModePencil, true, true},    {cmd::kModeRectangle, true, true},
      {cmd::kModeLines, true, true},      {cmd::kModeCircles, true, true},   {cmd::kModePen, true, true},
      {cmd::kModePlacePage, false, false}, {cmd::kModeNote, false, true},
  };
  for (const auto& row : rows) {
    host.notes = nullptr;
    EXPECT_EQ(tools.IsModeAvailable(row.mode), row.alone) << row.mode;
    EXPECT_EQ(tools.SetMouseMode(row.mode), row.alone) << row.mode;
    // A refused row expects the Hand because each pass goes back to it before the next row starts,
    // so the mode that was left alone is known.
    EXPECT_EQ(tools.GetMouseMode(), row.alone ? row.mode : cmd::kModeHand) << "a refused mode leaves the mode";
    EXPECT_NE(tools.GetModeTool(), nullptr) << row.mode;
    tools.SetMouseMode(cmd::kModeHand);
    host.notes = &notes;
    EXPECT_EQ(tools.IsModeAvailable(row.mode), row.withNotes) << row.mode;
  }
  // The masks have 17 and 16 bits set, as many as the rows marked true in each column. They differ
  // only in 0x80000, the bit that comes and goes with the notes. A newly offered mode changes both
  // the rows and these numbers.
  EXPECT_EQ(tools.AvailableModes(), 0x000BE7FFu);
  host.notes = nullptr;
  EXPECT_EQ(tools.AvailableModes(), 0x0003E7FFu) << "the Sticky note mode needs the view's notes";
}

// Follows the count of whole repaints through four switches. Hand to Crop has Select on neither
// side and adds none; Crop to Select and Select to Rectangle each add one.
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

// The press makes the tool and takes the pointer. The release adds the object as one undo group,
// lets the pointer go, asks the host for the Select mode and leaves the new object selected.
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
  // Exactly one request reached the host, so the drawing tool goes through the view to change the
  // mode and does so once for each object.
  EXPECT_EQ(host.modesAsked, std::vector<int>{cmd::kModeSelection});
  EXPECT_EQ(tools.GetMouseMode(), cmd::kModeSelection);
  EXPECT_TRUE(tools.IsSelectMode());
  EXPECT_EQ(fpSelectCountObjects(host.select), 1) << "the new rectangle is selected";
  EXPECT_TRUE(host.modified);
  EXPECT_EQ(host.colourUpdates, 1);
}

// Each row starts from the Select mode the row before ended in, and all three shapes stay on the
// same page. That is why the undo count after the loop is 3, one group for each shape.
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

// Covers both ends of a Pen shape. Escape takes the preview off the page and records nothing to
// undo; a double click turns the corners into one object with one undo group and goes on to the
// Select mode.
TEST_F(ViewToolsTest, PenTakesCornersUntilADoubleClickAndEscapeDropsIt) {
  const int before = Nodes();
  ASSERT_TRUE(tools.SetMouseMode(cmd::kModePen));
  tools.HandleLButtonDown(0, At(300, 500));
  tools.HandleLButtonUp(0, At(300, 500));
  EXPECT_TRUE(host.captured) << "the Pen keeps the pointer between corners";
  tools.HandleMouseMove(0, At(400, 500), true);
  tools.HandleLButtonDown(0, At(400, 500));
  tools.HandleLButtonUp(0, At(400, 500));
  ASSERT_TRUE(tools.HasDrawingTool());
  EXPECT_EQ(Nodes(), before + 1) << "the two corners' preview";
  // True means the key was used up. The page is back to its first count afterwards, so the second
  // shape below starts clean and its count can again be compared with `before`.
  EXPECT_TRUE(tools.HandleKeyDown(ToolKey::Escape));
  EXPECT_FALSE(tools.HasDrawingTool());
  EXPECT_FALSE(host.captured);
  EXPECT_EQ(Nodes(), before) << "the preview left the page";
  EXPECT_EQ(fpSelectUndoCount(host.select), 0);

  tools.HandleLButtonDown(0, At(300, 500));
  tools.HandleLButtonUp(0, At(300, 500));
  tools.HandleLButtonDown(0, At(400, 500));
  tools.HandleLButtonUp(0, At(400, 500));
  // Sent without a press of its own, after two corners have been placed. The result is a single
  // new object, not one for each corner or segment.
  tools.HandleDoubleClick(0, At(400, 400));
  EXPECT_FALSE(tools.HasDrawingTool());
  EXPECT_EQ(Nodes(), before + 1);
  EXPECT_EQ(fpSelectUndoCount(host.select), 1);
  EXPECT_EQ(tools.GetMouseMode(), cmd::kModeSelection);
}

// Leaves a mode at three awkward moments: in the middle of a rectangle drag, with a crop marquee
// held, and with a Pen corner pressed but not released. Each time the pointer must be free, and at
// the end the page and the undo list must be as they were.
TEST_F(ViewToolsTest, ModeSwitchDeletesTheToolOfTheModeLeft) {
  const int before = Nodes();
  ASSERT_TRUE(tools.SetMouseMode(cmd::kModeRectangle));
  tools.HandleLButtonDown(0, At(300, 500));
  tools.HandleMouseMove(0, At(400, 450), true);
  ASSERT_TRUE(tools.HasDrawingTool());
  ASSERT_TRUE(tools.SetMouseMode(cmd::kModeCrop));
  EXPECT_FALSE(tools.HasDrawingTool());
  EXPECT_FALSE(host.captured) << "the drag ended with its tool";
  tools.HandleLButtonDown(0, At(100, 700));
  // Checked first so that the release after the next switch proves something: the pointer was
  // really held.
  ASSERT_TRUE(host.captured) << "the crop marquee holds the pointer";
  ASSERT_TRUE(tools.SetMouseMode(cmd::kModePen));
  EXPECT_FALSE(host.captured);
  tools.HandleLButtonDown(0, At(300, 500));
  tools.HandleLButtonUp(0, At(300, 500));
  tools.HandleLButtonDown(0, At(400, 500));
  ASSERT_TRUE(tools.SetMouseMode(cmd::kModeSelection));
  EXPECT_FALSE(tools.HasDrawingTool());
  EXPECT_EQ(Nodes(), before) << "no object and no preview is left";
  EXPECT_EQ(fpSelectUndoCount(host.select), 0);
}

// The drag gives left 100, top 700, right 300 and bottom 500. One press of the left arrow moves
// the whole rectangle by one point, to 99 and 299, while top and bottom stay. The key's release
// must not move it again, and it is the release of Enter that passes the rectangle on.
TEST_F(ViewToolsTest, CropDragThenEnterHandsTheRectangleToTheDialog) {
  ASSERT_TRUE(tools.SetMouseMode(cmd::kModeCrop));
  EXPECT_EQ(tools.CursorForMode(), kCursorCrop);
  Drag(100, 700, 300, 500);
  EXPECT_TRUE(tools.HandleKeyDown(ToolKey::Left)) << "the arrows move the crop rectangle";
  tools.HandleKeyUp(ToolKey::Left);
  tools.HandleKeyUp(ToolKey::Enter);
  ASSERT_TRUE(host.cropDialog.has_value());
  EXPECT_NEAR(host.cropDialog->left, 99, 0.01);
  EXPECT_NEAR(host.cropDialog->right, 299, 0.01);
  EXPECT_NEAR(host.cropDialog->top, 700, 0.01);
  EXPECT_NEAR(host.cropDialog->bottom, 500, 0.01);
}

// The window may report a drag's last moves late or not at all: the
// marquee and a handle's drag end where the button went up.
TEST_F(ViewToolsTest, CropDragsEndAtTheReleasePoint) {
  ASSERT_TRUE(tools.SetMouseMode(cmd::kModeCrop));
  tools.HandleLButtonDown(0, At(100, 700));
  tools.HandleMouseMove(0, At(150, 650), true);
  tools.HandleLButtonUp(0, At(300, 500));
  // This press finds the corner handle only if the marquee ended at its release point. Had it
  // stopped at the last reported move, (150, 650), the point (300, 500) would lie outside it.
  tools.HandleLButtonDown(0, At(300, 500));
  tools.HandleMouseMove(0, At(310, 490), true);
  // The last move reported (310, 490), but the corner must follow the release to (350, 400). The
  // opposite corner stays at (100, 700).
  tools.HandleLButtonUp(0, At(350, 400));
  EXPECT_FALSE(host.captured);
  tools.HandleKeyUp(ToolKey::Enter);
  ASSERT_TRUE(host.cropDialog.has_value());
  EXPECT_NEAR(host.cropDialog->left, 100, 1);
  EXPECT_NEAR(host.cropDialog->top, 700, 1);
  EXPECT_NEAR(host.cropDialog->right, 350, 1) << "the handle's drag ended at the release";
  EXPECT_NEAR(host.cropDialog->bottom, 400, 1);
}

TEST_F(ViewToolsTest, SelectBandPicksTheSquareAndDeleteRemovesIt) {
  const int before = Nodes();
  ASSERT_TRUE(tools.SetMouseMode(cmd::kModeSelection));
  // The band runs from 80 to 220 across and from 580 to 720 up, which leaves 20 points round the
  // square on each side.
  Drag(80, 720, 220, 580);
  EXPECT_EQ(fpSelectCountObjects(host.select), 1);
  // One update for the whole drag, although the pointer moved twice.
  EXPECT_EQ(host.colourUpdates, 1);
  EXPECT_FALSE(host.captured);
  EXPECT_TRUE(tools.HandleKeyDown(ToolKey::Left)) << "an arrow nudges the selection";
  EXPECT_TRUE(tools.HandleKeyUp(ToolKey::Left));
  EXPECT_TRUE(tools.HandleKeyDown(ToolKey::Delete));
  EXPECT_EQ(Nodes(), before - 1);
  EXPECT_TRUE(host.modified);
  // False hands the key back to the caller. The same keys were taken while an object was selected,
  // so the answer depends on the selection and not on the key.
  EXPECT_FALSE(tools.HandleKeyDown(ToolKey::Delete)) << "nothing left to delete";
  EXPECT_FALSE(tools.HandleKeyDown(ToolKey::Left)) << "nothing selected: the view scrolls on an arrow";
}

TEST_F(ViewToolsTest, ZoomAndHandModesMoveTheViewAndNotesComeFirst) {
  host.notes = &notes;
  ASSERT_TRUE(tools.SetMouseMode(cmd::kModeZoom));
  // The flag of each single move decides the cursor, so pressing Control changes it without a new
  // press of the button.
  tools.HandleMouseMove(0, At(100, 100), true);
  tools.HandleMouseMove(kToolControlFlag, At(100, 100), true);
  EXPECT_EQ(host.cursors, (std::vector<ToolCursor>{kCursorZoomIn, kCursorZoomOut}));
  Drag(300, 500, 300, 500);
  EXPECT_FLOAT_EQ(host.model.GetZoom(), 1.5f) << "a click zooms in";
  tools.HandleLButtonDown(kToolControlFlag, At(300, 500));
  tools.HandleLButtonUp(kToolControlFlag, At(300, 500));
  EXPECT_NEAR(host.model.GetZoom(), 1.0f, 0.001f) << "a Control-click zooms out";
  tools.HandleLButtonDown(0, At(100, 700));
  tools.HandleMouseMove(0, At(200, 600), true);
  ToolGestureCanvas canvas;
  tools.Redraw(canvas);
  EXPECT_EQ(canvas.lines, 1) << "the frame is drawn while it is dragged";
  tools.HandleLButtonUp(0, At(200, 600));
  EXPECT_GT(host.model.GetZoom(), 3.0f) << "the 100-point frame fills the window";
  EXPECT_FALSE(tools.HandleDoubleClick(0, At(150, 650))) << "the Zoom mode takes no double click";
  // The click, the Control-click and the frame each changed the view. The count is kept so that
  // the Hand drag below can be seen to add to it.
  const int changes = host.viewChanges;
  EXPECT_GE(changes, 3);

  ASSERT_TRUE(tools.SetMouseMode(cmd::kModeHand));
  // The frame has left the page larger than the window, so there is room to scroll. The pointer
  // goes from 400 to 350 and from 500 to 460 in the window, and the scroll position must grow by
  // the same 50 and 40.
  const int x = host.model.ScrollX(), y = host.model.ScrollY();
  const ViewPoint from = host.model.ClientToScroll({400, 500});
  tools.HandleLButtonDown(0, from);
  tools.HandleMouseMove(0, host.model.ClientToScroll({350, 460}), false) ;
  // The window point is converted again because the move has already scrolled the view. It is the
  // same place in the window, so the release adds nothing to the 50 and 40.
  tools.HandleLButtonUp(0, host.model.ClientToScroll({350, 460}));
  EXPECT_EQ(host.model.ScrollX(), x + 50) << "the page follows the hand, inside the window or beyond it";
  EXPECT_EQ(host.model.ScrollY(), y + 40);
  EXPECT_GT(host.viewChanges, changes);
  EXPECT_TRUE(tools.HandleDoubleClick(0, from)) << "the notes take the Hand mode's double clicks";
  EXPECT_FALSE(tools.HandleKeyDown(ToolKey::Delete)) << "no note is selected: Delete goes on to the menus";

  ASSERT_TRUE(tools.SetMouseMode(cmd::kModeNote));
  Drag(300, 500, 300, 500);
  EXPECT_EQ(noteHost.namesAsked, 1) << "a new note needs the user's name first";
  EXPECT_TRUE(notes.Widgets().empty());
  EXPECT_EQ(fpSelectUndoCount(host.select), 0);
  EXPECT_FALSE(host.modified);
}

// Every offered mode's tool, made from its row: each kind of message once,
// then a second gesture dropped half way (by leaving the mode, and by the
// view letting go of its tools), beside a second document of the same file
// that no tool may touch.
TEST_F(ViewToolsTest, EveryModesToolTakesEachMessageAndLetsGoOfItsGesture) {
  host.notes = &notes;
  // Opened from the same file, so its page and undo list look just like the first document's. A
  // tool that reached the wrong document would show up in the checks at the end.
  CSollexVantaDoc other;
  ASSERT_EQ(other.OnOpenDocument((dir / "page.pdf").string()), 0);
  FPPage* otherPage = fpDocGetPage(other.GetFPDoc(), 0);
  ASSERT_NE(otherPage, nullptr);
  const auto otherNodes = [&] {
    int error = 0, count = 0;
    for (VisObj* node = fpPageGetVisList(otherPage, &error); node; node = node->next) ++count;
    return count;
  };
  const int otherBefore = otherNodes();
  // Leaves the button down on purpose; the caller decides how the gesture ends. The clock advances
  // 100 ms before each move so that the Pencil takes both as samples. From (300, 500) the moves go
  // to (350, 450) and (400, 400).
  const auto gesture = [&](float x, float y) {
    tools.HandleLButtonDown(0, At(x, y));
    host.now += 100;
    tools.HandleMouseMove(kToolShiftFlag, At(x + 50, y - 50), true);
    host.now += 100;
    tools.HandleMouseMove(0, At(x + 100, y - 100), true);
  };
  // Three ways to lose a tool in mid-gesture, held to the same result: pointer free, no drawing
  // tool, nothing added to the page.
  const std::vector<std::pair<const char*, std::function<void()>>> drops = {
      {"leaving the mode", [&] { tools.SetMouseMode(cmd::kModeHand); }},
      {"deleting the tools", [&] { tools.DeleteTools(); }},
      {"another page shown", [&] { tools.PageChanged(); }},
  };
  std::vector<int> made;
  // The modes come from the registry, so a new row is exercised without a change here. `made`
  // collects them in registry order, and the list `offered` below must then gain the mode at the
  // same position.
  for (const ToolModeRow& row : toolModeRows()) {
    if (!tools.IsModeAvailable(row.mode)) {
      EXPECT_FALSE(tools.SetMouseMode(row.mode)) << row.mode;
      continue;
    }
    made.push_back(row.mode);
    for (const auto& [how, drop] : drops) {
      // The Zoom mode's gestures change the scale, so each round goes back to 1 before any point
      // is worked out.
      host.model.SetZoom(1.0f, kFitExplicit);
      // Going through the Hand first makes the next line a real switch: setting the mode that is
      // already current changes nothing and would keep the old tool with its state.
      tools.SetMouseMode(cmd::kModeHand);
      ASSERT_TRUE(tools.SetMouseMode(row.mode)) << row.mode;
      ASSERT_NE(tools.GetModeTool(), nullptr) << row.mode;
      EXPECT_EQ(tools.CursorForMode(), row.cursor);
      gesture(300, 500);
      tools.HandleMouseMove(0, At(700, 100), false);
      tools.FollowScroll(kScrollDown);
      ToolGestureCanvas canvas;
      tools.Redraw(canvas);
      tools.HandleLButtonUp(0, At(400, 400));
      tools.HandleMouseMove(0, At(420, 380), true);
      tools.HandleDoubleClick(0, At(420, 380));
      tools.HandleLButtonUp(0, At(420, 380));
      tools.HandleKeyDown(ToolKey::Left);
      tools.HandleKeyUp(ToolKey::Left);
      tools.HandleKeyDown(ToolKey::Escape);
      tools.HandleKeyUp(ToolKey::Escape);

      // The drawing tools may have handed over to Select by now, so the mode is entered again. The
      // nodes are counted only after that, because the first gesture may have left a finished
      // object on the page.
      tools.SetMouseMode(row.mode);
      const int nodes = Nodes();
      gesture(200, 300);
      drop();
      EXPECT_FALSE(host.captured) << row.mode << ", " << how;
      EXPECT_FALSE(tools.HasDrawingTool()) << row.mode << ", " << how;
      EXPECT_EQ(Nodes(), nodes) << row.mode << ", " << how << ": nothing is left on the page";
      // The button still comes up after its tool has gone. The release may be taken or not, but it
      // must not leave the pointer held.
      EXPECT_FALSE(tools.HandleLButtonUp(0, At(300, 250)) && host.captured) << row.mode << ", " << how;
    }
    tools.ResetTools(true);
    EXPECT_FALSE(host.captured) << row.mode;
  }
  const std::vector<int> offered = {cmd::kModeHand,      cmd::kModeZoom,      cmd::kModeArticle,   cmd::kModeTableBox,
                                    cmd::kModeLink,      cmd::kModeImageBox,  cmd::kModeCrop,      cmd::kModeConnect,
                                    cmd::kModeText,
                                    cmd::kModeSelection, cmd::kModeRotate,    cmd::kModePencil,    cmd::kModeRectangle,
                                    cmd::kModeLines,     cmd::kModeCircles,   cmd::kModePen,       cmd::kModeNote};
  EXPECT_EQ(made, offered);
  EXPECT_EQ(otherNodes(), otherBefore);
  EXPECT_EQ(fpSelectUndoCount(fpDocGetSelect(other.GetFPDoc())), 0);
  EXPECT_FALSE(other.IsModified());
  EXPECT_FALSE(noteHost.modified);
  // The page is given back before `other` closes its document at the end of the test.
  fpPageRelease(otherPage);
}

TEST_F(ViewToolsTest, WithoutAPageNothingIsDispatched) {
  ASSERT_TRUE(tools.SetMouseMode(cmd::kModeRectangle));
  FPPage* page = host.page;
  // The model keeps its own page boxes, so At() still gives a point. Only the missing page stops
  // the press.
  host.page = nullptr;
  EXPECT_FALSE(tools.HandleLButtonDown(0, At(300, 500)));
  EXPECT_FALSE(tools.HasDrawingTool());
  // Put back so that TearDown releases the page it acquired.
  host.page = page;
}

// A reset treats tools differently from a mode switch: two Pen corners become a lasting object,
// whereas leaving the mode would drop them. The crop rectangle is dropped, but its tool stays
// usable.
TEST_F(ViewToolsTest, ResetToolsCompletesAPenShapeAndResetForDocumentDropsEverything) {
  const int before = Nodes();
  ASSERT_TRUE(tools.SetMouseMode(cmd::kModePen));
  tools.HandleLButtonDown(0, At(300, 500));
  tools.HandleLButtonUp(0, At(300, 500));
  tools.HandleLButtonDown(0, At(400, 500));
  tools.HandleLButtonUp(0, At(400, 500));
  tools.ResetTools(true);
  EXPECT_EQ(Nodes(), before + 1) << "the shape drawn so far is kept";
  EXPECT_FALSE(tools.HasDrawingTool());
  EXPECT_FALSE(host.captured);

  // The crop tool lives while its mode does: a reset drops its rectangle,
  // and the next drag makes one again.
  ASSERT_TRUE(tools.SetMouseMode(cmd::kModeCrop));
  Drag(100, 700, 300, 500);
  tools.ResetTools(true);
  tools.HandleKeyUp(ToolKey::Enter);
  ASSERT_TRUE(host.cropDialog.has_value() == false) << "the reset dropped the rectangle";
  Drag(100, 700, 300, 500);
  tools.HandleKeyUp(ToolKey::Enter);
  EXPECT_TRUE(host.cropDialog.has_value()) << "the crop mode still works after a reset";

  // The mode is still Crop here, so the Select tool is there whatever mode is current.
  ASSERT_NE(tools.GetSelectTool(), nullptr);
  tools.ResetForDocument(cmd::kModeColour);
  EXPECT_EQ(tools.GetMouseMode(), cmd::kModeHand) << "a mode not offered falls back to the Hand";
  EXPECT_FALSE(tools.IsModeAvailable(cmd::kModePlacePage)) << "nothing makes a place-page tool";
  tools.ResetForDocument(cmd::kModeSelection);
  EXPECT_EQ(tools.GetMouseMode(), cmd::kModeSelection);
}

// A page shown but never drawn: its display list is read at the press, so
// the new rectangle is the page's and is written with it.
TEST_F(ViewToolsTest, ARectangleOnAPageNotYetReadIsSavedWithIt) {
  // The fixture's page is swapped for one of a second document opened from the same file. The
  // model is not loaded again: the page has the same size, so its points still fit.
  fpPageRelease(host.page);
  CSollexVantaDoc fresh;
  ASSERT_EQ(fresh.OnOpenDocument((dir / "page.pdf").string()), 0);
  host.page = fpDocGetPage(fresh.GetFPDoc(), 0);
  host.select = fpDocGetSelect(fresh.GetFPDoc());
  ASSERT_TRUE(tools.SetMouseMode(cmd::kModeRectangle));
  Drag(300, 500, 400, 450);
  // The tools are deleted while the document they worked on is still open, and before it is
  // written.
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
  // Both documents opened here close at the end of the test, so the host gets a page of the
  // fixture's document back for TearDown to release.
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
    // A new timer for each row, so the ticks of one pointer position do not count towards the
    // next.
    DragScrollTimer timer;
    timer.Start();
    std::vector<int> ticks;
    for (int tick = 1; tick <= 12; ++tick) {
      const std::vector<int> steps = timer.Tick(400, 300, row.x, row.y);
      if (steps.empty()) continue;
      // Each scrolling row lies beyond one edge only, so exactly one direction is expected. The -1
      // of the first row is never compared, because its ticks all come back empty.
      ASSERT_EQ(steps, std::vector<int>{row.direction}) << row.x << "," << row.y;
      ticks.push_back(tick);
    }
    EXPECT_EQ(ticks, row.ticks) << row.x << "," << row.y;
  }
}

TEST(AutoScrollAtEdge, ThirtyFivePixelsTowardTheEdgesAtMostEveryTenthOfASecond) {
  // The flags are bits: 1 top, 2 right, 4 bottom, 8 left. Near the top left corner that gives 8 +
  // 1 = 9, near the bottom right 4 + 2 = 6.
  EXPECT_EQ(GetEdgeFlags({5, 5}, 400, 300), 9);
  EXPECT_EQ(GetEdgeFlags({395, 295}, 400, 300), 6);
  EXPECT_EQ(GetEdgeFlags({200, 150}, 400, 300), 0);
  EXPECT_EQ(edgeScrollDelta(9).x, -35);
  EXPECT_EQ(edgeScrollDelta(9).y, -35);
  EXPECT_EQ(edgeScrollDelta(8 | 2).x, 0) << "opposite edges cancel";
  // Far enough back for the first call to scroll, which then stores its time, 1000. The call at
  // 1050 is refused and must leave that time alone: at 1100 exactly 100 ms have passed since 1000
  // and the view scrolls, whereas counting from 1050 would give only 50.
  int64_t last = -1000;
  EXPECT_EQ(AutoScrollAtEdge({395, 150}, 400, 300, 1000, &last).x, 35);
  EXPECT_EQ(AutoScrollAtEdge({395, 150}, 400, 300, 1050, &last).x, 0) << "too soon";
  EXPECT_EQ(AutoScrollAtEdge({395, 150}, 400, 300, 1100, &last).x, 35);
}

}  // namespace
