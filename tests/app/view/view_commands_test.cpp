// The view command layer on a real document's selection, through the view
// as the commands and its selection tool see it.
#include "view/view_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/base/error_status.h"
#include "doc/content/gstate_ops.h"
#include "doc/model/document_access.h"
#include "doc/page/page.h"
#include "doc/page/page_boxes.h"
#include "doc/page/page_display.h"
#include "doc/write/save.h"
#include "edit/undo/undo.h"
#include "edit/query/select_query.h"
#include "edit/select/select.h"
#include "shell/app_test_helpers.h"
#include "shell/commands/command_snapshot.h"
#include "shell/commands/object_attributes.h"
#include "shell/commands/command_ids.h"
#include "shell/commands/view_command_state.h"
#include "shell/sollex_doc.h"
#include "shell/colour_value.h"
#include "support/pdf_builder.h"
#include "support/shell.h"
#include "view/tools/select_tool_facts.h"

namespace {

// Three squares 20 points wide at x 10, 50 and 100 on a 200 x 100 page.
constexpr const char* kThreeSquares = "0 0 1 rg 10 10 20 20 re f 1 0 0 rg 50 40 20 20 re f 0 1 0 rg 100 70 20 20 re f\n";

// The view as the commands see it, and as its selection tool sees it: the
// page it shows is `shown`, in the Select mode.
class ObjectView : public ViewCommandHost, public ToolViewHost {
 public:
  // ViewCommandHost
  FPDoc* GetDocument() const override { return doc; }
  int GetPageNumber() const override { return page; }
  // Lends the tool and keeps ownership; the result is null while OpenPage or TearDown has reset
  // it.
  VantaSelectObj* GetSelectTool() override { return tool.get(); }
  int GetMouseMode() const override { return mode; }
  void SelectSelectionTool() override { mode = cmd::kModeSelection; }
  // Repaints of a rectangle, of the page and of the whole view share one counter, so a test sees
  // how many were asked for but not which kind.
  void InvalidatePageRect(const FPRect&, int) override { ++repaints; }
  void RepaintPage() override { ++repaints; }
  void SetModified() override { modified = true; }
  const GState* getDrawingStyle() const override { return style; }
  // Written into one string with FindTextCaret, so a test can check the order of the calls as well
  // as their number.
  void HoldTextCaret() override { textCaretSteps += "hold "; }
  void FindTextCaret() override { textCaretSteps += "find "; }
  bool ToolRunsCommand(int) override { return false; }
  // ToolViewHost
  const PageViewModel& Model() const override { return model; }
  // A negative page number means no page is shown, even while `shown` still points at one.
  FPPage* CurrentPage() const override { return page >= 0 ? shown : nullptr; }
  ShapeTool GetDrawAttributes() const override { return {}; }
  void BeginDragCapture() override {}
  void EndDragCapture() override {}
  void InvalidateClient(const ViewRect&) override {}
  int64_t NowMs() const override { return 0; }
  void ShowCropDialogRect(const FPRect*) override {}
  FPSelect* GetDocumentSelect() const override { return doc ? fpDocGetSelect(doc) : nullptr; }
  void SetModeAndTool(int next) override { mode = next; }
  void InvalidateAll() override { ++repaints; }
  void UpdateColourButtons() override {}
  PageViewModel& ViewModel() override { return model; }
  void ViewChanged() override {}
  NoteWidgetList* NoteWidgets() const override { return nullptr; }
  void SetPointerCursor(ToolCursor) override {}
  // Takes a page number counted from 1 and stores the index counted from 0: GoToPage(1) gives page
  // 0.
  void GoToPage(int number) override { page = number - 1; }
  void PagesChanged(const int32_t*, int32_t) override { ++pageReads; }
  TRVPage* CurrentLayoutPage() override { return nullptr; }

  // Borrowed from the fixture's CSollexVantaDoc, which must outlive every use through the view.
  FPDoc* doc = nullptr;
  // Borrowed as well: the fixture holds the page and releases it.
  FPPage* shown = nullptr;
  const GState* style = nullptr;
  int page = 0;
  int mode = cmd::kModeSelection;
  bool modified = false;
  int repaints = 0;
  int pageReads = 0;
  std::string textCaretSteps;
  PageViewModel model;
  // Built on a pointer to this view and on the document's selection, so it has to go before the
  // document does.
  std::unique_ptr<VantaSelectObj> tool;
};

class ObjectCommandsTest : public folvo::test::AppScratchTest {
 protected:
  void SetUp() override {
    AppScratchTest::SetUp();
    setUpToolkitData("");
    OpenPage(kThreeSquares);
  }
  // A document of one 200 x 100 page drawn by `content`, shown at actual
  // size in the Select mode (in place of the one shown).
  void OpenPage(const char* content) {
    // Taking down runs from user to owner: the tool works on the old document's selection and the
    // page belongs to that document, so both go before `doc` is replaced below.
    view.tool.reset();
    if (shown) fpPageRelease(shown);
    // Cleared at once, because a failed ASSERT further down leaves this function early and
    // TearDown would otherwise release the same page a second time.
    shown = nullptr;
    const std::filesystem::path file = dir / "squares.pdf";
    folvo::test::parsePageBuilder("10 0 R").stream(10, "<< >>", content).write(file);
    // The assignment destroys the previous document, so nothing may still point into it here.
    doc = std::make_unique<CSollexVantaDoc>();
    ASSERT_EQ(doc->OnOpenDocument(file.string()), 0);
    view.doc = doc->GetFPDoc();
    shown = fpDocGetPage(view.doc, 0);  // the view holds the page it shows
    view.shown = shown;
    view.model.SetClientSize(400, 300);
    view.model.SetDocument(1, documentPageBoxes(view.doc));
    view.model.LoadPage(0);
    view.model.SetZoom(1.0f, kFitExplicit);
    // Made last, when the view already has its document, page and model to answer the tool's
    // questions.
    view.tool = std::make_unique<VantaSelectObj>(&view, fpDocGetSelect(view.doc));
  }
  void TearDown() override {
    // The same order as in OpenPage: tool, page, document.
    view.tool.reset();
    if (shown) fpPageRelease(shown);
    doc.reset();
    AppScratchTest::TearDown();
  }

  // Goes the way of a menu choice; the tests take 0 as success and any other value as failure.
  int run(int id) { return RunViewCommand(commands, view, id); }
  // Read anew on each call, so a value kept from before a command does not follow later changes.
  EditFacts facts() { return readSelectToolFacts(view.tool.get(), view.doc, view.page); }
  // Selects the squares by their place in the content (-1: Select All).
  void choose(const std::vector<int>& squares) {
    // Select All goes through the real command. The cast drops its count, since this function must
    // return void for the ASSERT macros to compile.
    if (squares == std::vector<int>{-1}) return (void)countAll();
    FPSelect* select = fpDocGetSelect(view.doc);
    fpSelectClear(select);
    std::vector<VisObj*> paths;
    // Only path nodes are counted, so an index names a square even when other kinds of node stand
    // in the list. The list is walked anew each time, so after a reordering command the indices
    // follow the new order.
    for (VisObj* node = shown->listHead.next; node; node = node->next)
      if (node->kind == kVisPath) paths.push_back(node);
    for (int i : squares) ASSERT_EQ(fpSelectToggleObject(select, paths.at(i), shown), 0) << trvGetErrorMsg();
    // The selection was changed directly and not through the tool, so the tool has to rebuild its
    // tracker to match.
    view.tool->RebuildTracker();
  }
  // Whether the menus offer command `id` now; `*text` gets Undo's text.
  bool offered(int id, std::string* text = nullptr) {
    FrameCommandState state = readCommandState(doc.get(), view.page);
    // Mouse mode and edit facts are set from the test view, as readCommandState is given only the
    // document and the page number.
    state.mouseMode = view.mode;
    state.edit = facts();
    return IsCommandEnabled(id, state, text);
  }
  // Needs a selection on page 0, as the pointer is followed unchecked. The box is returned by
  // value, so a test can keep it while the selection changes.
  FPRect selectionBox() { return *fpSelectGetBBox(fpDocGetSelect(view.doc), 0); }
  // Replaces the current selection as a side effect, so it counts the page's objects and also
  // prepares a command on all of them.
  int countAll() {
    EXPECT_EQ(run(cmd::kSelectAll), 0);
    return facts().selected;
  }

  folvo::test::ScriptedPrompt prompt;
  folvo::test::FakeClipboard clipboard;
  std::unique_ptr<CSollexVantaDoc> doc;
  FPPage* shown = nullptr;
  ObjectView view;
  // Keeps a pointer to `view`, so it is declared after it and is destroyed first.
  ViewCommands commands{&view};
};

TEST_F(ObjectCommandsTest, SelectAllAndNoneChangeNothing) {
  EXPECT_EQ(facts().selected, 0);
  EXPECT_FALSE(facts().canUndo);
  EXPECT_EQ(countAll(), 3);
  EXPECT_EQ(run(cmd::kSelectNone), 0);
  EXPECT_EQ(facts().selected, 0);
  EXPECT_FALSE(view.modified);
  // One repaint for Select All and one for Select None; opening the page added none.
  EXPECT_EQ(view.repaints, 2);
}

TEST_F(ObjectCommandsTest, GroupThenUndoNamesAndRemovesTheGroup) {
  countAll();
  ASSERT_EQ(run(cmd::kGroupSelection), 0);
  EditFacts grouped = facts();
  EXPECT_TRUE(grouped.hasGroup);
  EXPECT_EQ(grouped.selected, 3) << "a group counts its leaves";
  EXPECT_TRUE(grouped.canUndo);
  EXPECT_FALSE(grouped.undoLabel.empty());
  EXPECT_TRUE(view.modified);
  // Ungrouping is a step of its own and not an undo of the grouping, which is why two Undos
  // follow.
  ASSERT_EQ(run(cmd::kUngroupSelection), 0);
  EXPECT_FALSE(facts().hasGroup);
  ASSERT_EQ(run(cmd::kUndo), 0);
  ASSERT_EQ(run(cmd::kUndo), 0);
  EXPECT_FALSE(facts().canUndo) << "both records undone";
  EXPECT_EQ(view.textCaretSteps, "hold find hold find ")
      << "each undo lets the Text tool's caret go first and finds it again after";
  // Selecting again shows that no group is left behind on the page: Select All finds loose
  // squares.
  countAll();
  EXPECT_FALSE(facts().hasGroup);
}

TEST_F(ObjectCommandsTest, AlignLeftLinesTheSquaresUp) {
  countAll();
  const FPRect before = selectionBox();
  // From the first square's left edge at 10 to the last one's right edge at 120.
  EXPECT_NEAR(before.right - before.left, 110, 0.5);
  ASSERT_EQ(run(cmd::kAlignObjectsLeft), 0);
  countAll();
  const FPRect after = selectionBox();
  EXPECT_NEAR(after.left, before.left, 0.5);
  // With the left edges together only the width of one square remains.
  EXPECT_NEAR(after.right - after.left, 20, 0.5) << "every square starts at the left edge";
  ASSERT_EQ(run(cmd::kUndo), 0);
  // The comma operator makes the order certain: everything is selected first, and only then is the
  // box read.
  const FPRect undone = (countAll(), selectionBox());
  EXPECT_NEAR(undone.right - undone.left, 110, 0.5);
}

TEST_F(ObjectCommandsTest, CopyPutsTheObjectsOnTheClipboardAndPasteAddsThem) {
  countAll();
  ASSERT_EQ(run(cmd::kCopy), 0);
  EXPECT_FALSE(view.modified) << "a copy changes nothing";
  ASSERT_EQ(clipboard.data.count(kCopiedObjectsFormat), 1u);
  // The clipboard holds a file's path and not the objects themselves. Going through c_str() ends
  // the path at the first zero byte, so a terminator stored with the data does no harm.
  EXPECT_TRUE(std::filesystem::exists(clipboard.data[kCopiedObjectsFormat].c_str()));
  EXPECT_TRUE(facts().canPaste);
  ASSERT_EQ(run(cmd::kPaste), 0);
  EXPECT_TRUE(view.modified);
  // The three originals and three pasted copies.
  EXPECT_EQ(countAll(), 6);
  ASSERT_EQ(run(cmd::kUndo), 0) << trvGetErrorMsg();
  EXPECT_EQ(countAll(), 3) << "one Undo takes the paste away";
}

// The page's objects as an undo must bring them back: in list order each
// node's kind, box, hidden and locked marks and the node clipping it.
std::vector<std::string> pageObjects(FPPage* page) {
  std::vector<std::string> objects;
  // Collected first so that a clipping node can be written as its place in the list. Places can be
  // compared between two snapshots, while an undo may bring a node back at another address.
  std::vector<const VisObj*> order;
  for (const VisObj* node = page->listHead.next; node; node = node->next) order.push_back(node);
  for (const VisObj* node : order) {
    // Stays -1 when the node has no clipping parent in the list.
    int clip = -1;
    for (size_t i = 0; i < order.size(); ++i)
      if (order[i] == node->clipParent) clip = static_cast<int>(i);
    char text[160];
    // Two decimals keep tiny rounding differences in a box from counting as a change.
    std::snprintf(text, sizeof text, "kind %d box %.2f %.2f %.2f %.2f hidden %d locked %d clip %d", node->kind,
                  node->bbox.left, node->bbox.bottom, node->bbox.right, node->bbox.top, node->hidden, node->locked,
                  clip);
    objects.push_back(text);
  }
  return objects;
}

// Every object command from the menus and keys that changes the page's
// objects does so as one undo step: one Undo brings them back exactly
// (groups live in the selection, tested above). A row's steps run first
// (each undone at the end too); a selection lists the squares by their
// place in the content (-1: Select All).
TEST_F(ObjectCommandsTest, EachCommandIsOneUndoStep) {
  struct Step {
    std::vector<int> squares;
    int id;
  };
  const struct Row {
    // `before` prepares the page for commands that need something to work on: Unlock All, for
    // example, needs a locked square first.
    const char* what;
    std::vector<Step> before;
    Step step;
  } rows[] = {
      {"Bring To Front", {}, {{0}, cmd::kBringToFront}},
      {"Send To Back", {}, {{2}, cmd::kSendToBack}},
      {"Lock Selection", {}, {{1}, cmd::kLockSelection}},
      {"Unlock All", {{{1}, cmd::kLockSelection}}, {{0}, cmd::kUnlockAll}},
      {"Hide Selection", {}, {{0, 2}, cmd::kHideSelection}},
      {"Show All", {{{0, 2}, cmd::kHideSelection}}, {{1}, cmd::kShowAll}},
      {"Convert To Clip", {}, {{-1}, cmd::kConvertToClip}},
      {"Convert From Clip", {{{-1}, cmd::kConvertToClip}}, {{-1}, cmd::kConvertFromClip}},
      {"Add to Clip", {{{1, 2}, cmd::kConvertToClip}}, {{-1}, cmd::kAddToClip}},
      {"Align Top", {}, {{-1}, cmd::kAlignTop}},
      {"Align Centre", {}, {{0, 1}, cmd::kAlignObjectsCentre}},
      {"Delete Selection", {}, {{1}, cmd::kDeleteSelection}},
      {"Cut", {}, {{0, 1}, cmd::kCut}},
      {"Paste", {{{2}, cmd::kCopy}}, {{}, cmd::kPaste}},
  };
  int error = 0;
  // Asks for the page's list before anything walks it through listHead, so that a failure shows up
  // here with its error code and not as an empty snapshot.
  ASSERT_NE(fpPageGetVisList(shown, &error), nullptr) << error;
  const std::vector<std::string> original = pageObjects(shown);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    for (const Step& step : row.before) {
      choose(step.squares);
      ASSERT_EQ(run(step.id), 0) << trvGetErrorMsg();
    }
    // Taken after the preparing steps: one Undo must lead back to this state, not to the page as
    // opened. For Show All that is the page with squares 0 and 2 still hidden.
    const std::vector<std::string> before = pageObjects(shown);
    choose(row.step.squares);
    ASSERT_EQ(run(row.step.id), 0) << trvGetErrorMsg();
    // Without this check a command that does nothing would pass, as the page would equal `before`
    // anyway.
    EXPECT_NE(pageObjects(shown), before) << "the command changed nothing";
    ASSERT_EQ(run(cmd::kUndo), 0) << trvGetErrorMsg();
    EXPECT_EQ(pageObjects(shown), before) << "one Undo";
    for (const Step& step : row.before) {
      // A copy changes nothing on the page and leaves no undo record, so there is no step to take
      // back for it.
      if (step.id == cmd::kCopy) continue;
      ASSERT_EQ(run(cmd::kUndo), 0) << trvGetErrorMsg();
    }
    // Each row must leave the page as it found it, because the next row's indices count on the
    // original order.
    EXPECT_EQ(pageObjects(shown), original);
  }
  // No records may be left over: a command that had made two would leave one here.
  EXPECT_FALSE(facts().canUndo);
}

// The menus and the tool bar grey the object commands by the selection
// tool's answers: Bring To Front where the selection is in front already,
// Send To Back where it is behind everything, Undo until a step is made.
TEST_F(ObjectCommandsTest, TheSelectionToolsAnswersGreyTheMenus) {
  int error = 0;
  ASSERT_NE(fpPageGetVisList(shown, &error), nullptr) << error;
  std::string undo;
  EXPECT_FALSE(offered(cmd::kUndo, &undo));
  EXPECT_EQ(undo, "&Undo\tCtrl+Z");
  // Expected answers for Bring To Front, Send To Back and Group Selection. Squares 0 and 2
  // together can still move both ways because square 1 lies between them, and grouping is offered
  // only in the row with two squares.
  const struct {
    std::vector<int> squares;
    bool front, back, group;
  } rows[] = {
      {{2}, false, true, false},  // drawn last: in front
      {{0}, true, false, false},  // drawn first: behind the others
      {{1}, true, true, false},
      {{0, 2}, true, true, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.squares.front());
    // A failed ASSERT inside choose leaves only choose; this wrapper makes it end the test too.
    ASSERT_NO_FATAL_FAILURE(choose(row.squares));
    EXPECT_EQ(offered(cmd::kBringToFront), row.front);
    EXPECT_EQ(offered(cmd::kSendToBack), row.back);
    EXPECT_EQ(offered(cmd::kGroupSelection), row.group);
    EXPECT_TRUE(offered(cmd::kLockSelection));
  }
  ASSERT_NO_FATAL_FAILURE(choose({0}));
  ASSERT_EQ(run(cmd::kBringToFront), 0);
  EXPECT_FALSE(offered(cmd::kBringToFront)) << "the square is in front now";
  EXPECT_TRUE(offered(cmd::kSendToBack));
  EXPECT_TRUE(offered(cmd::kUndo, &undo));
  EXPECT_NE(undo, "&Undo\tCtrl+Z") << "the item names the step";
  // Only the mode changes here, so the step that could be undone still exists and Undo is greyed
  // for the mode alone.
  view.mode = cmd::kModeLink;
  EXPECT_FALSE(offered(cmd::kUndo, &undo)) << "never in the Link mode";
}

TEST_F(ObjectCommandsTest, CutAndDeleteTakeTheSelectionAway) {
  countAll();
  ASSERT_EQ(run(cmd::kCut), 0);
  EXPECT_EQ(countAll(), 0);
  // The page is empty at this point, so the three squares can only come from what Cut put on the
  // clipboard.
  ASSERT_EQ(run(cmd::kPaste), 0);
  EXPECT_EQ(countAll(), 3);
  ASSERT_EQ(run(cmd::kDeleteSelection), 0);
  EXPECT_EQ(countAll(), 0);
}

TEST_F(ObjectCommandsTest, RedoPutsBackWhatUndoTookBack) {
  countAll();
  ASSERT_EQ(run(cmd::kDeleteSelection), 0);
  EXPECT_FALSE(facts().canRedo);
  // Kept as a copy, to compare with the name Redo offers once the step has moved over to the other
  // side.
  const std::string label = facts().undoLabel;
  ASSERT_EQ(run(cmd::kUndo), 0);
  EXPECT_EQ(countAll(), 3);
  const EditFacts undone = facts();
  ASSERT_TRUE(undone.canRedo);
  EXPECT_EQ(undone.redoLabel, label);
  ASSERT_EQ(run(cmd::kRedo), 0) << trvGetErrorMsg();
  EXPECT_EQ(countAll(), 0) << "deleted again";
  EXPECT_FALSE(facts().canRedo);
  // Redo hands the step back to Undo, so the pair can be repeated; the last Undo below proves it
  // still works.
  EXPECT_TRUE(facts().canUndo);
  ASSERT_EQ(run(cmd::kUndo), 0);
  EXPECT_EQ(countAll(), 3);
}

TEST_F(ObjectCommandsTest, AFailureIsShown) {
  countAll();
  // The squares are plain filled paths, so there is nothing here to add them to.
  EXPECT_NE(run(cmd::kAddToClip), 0) << "no clipping path selected";
  // Exactly one message: the command layer reports the failure itself and the caller does not have
  // to.
  ASSERT_EQ(prompt.messages.size(), 1u);
  EXPECT_NE(prompt.messages[0].text.find("No clipping path selected"), std::string::npos)
      << prompt.messages[0].text;
  EXPECT_FALSE(view.modified);
}

TEST_F(ObjectCommandsTest, AttributesAreOneUndoStep) {
  ObjectAttributes none = readObjectAttributes(view.doc, 0);
  // Mixed covers both no selection and colours that differ, so it alone does not tell that
  // something is selected.
  EXPECT_EQ(none.fill.kind, AttributeColour::Mixed) << "nothing selected";
  countAll();
  const ObjectAttributes before = readObjectAttributes(view.doc, 0);
  EXPECT_EQ(before.fill.kind, AttributeColour::Mixed) << "three fill colours";
  EXPECT_EQ(before.stroke.kind, AttributeColour::None) << "nothing stroked";
  // Starts as a copy, since applyObjectAttributes is given the old and the new values together;
  // parts not touched here stay equal in both.
  ObjectAttributes chosen = before;
  chosen.fill = {AttributeColour::Rgb, {1, 0.5f, 0}};
  chosen.stroke = {AttributeColour::Rgb, {0, 0, 1}};
  chosen.lineWidth = 3;
  ASSERT_EQ(applyObjectAttributes(commands, before, chosen), 0) << trvGetErrorMsg();
  const ObjectAttributes after = readObjectAttributes(view.doc, 0);
  ASSERT_EQ(after.fill.kind, AttributeColour::Rgb);
  // 0.5 x 255 = 127.5 is read back as a whole step, 127 / 255 = 0.498, so the comparison allows
  // one step of difference.
  EXPECT_NEAR(after.fill.rgb[1], 0.5f, 1.0f / 255) << "read in whole steps of 255";
  ASSERT_EQ(after.stroke.kind, AttributeColour::Rgb);
  EXPECT_FLOAT_EQ(after.stroke.rgb[2], 1);
  EXPECT_FLOAT_EQ(after.lineWidth, 3);
  EXPECT_EQ(facts().undoLabel, "object attributes");
  ASSERT_EQ(run(cmd::kUndo), 0);
  EXPECT_FALSE(facts().canUndo) << "one step undid all three changes";
  // The values are read from the selection, so everything is selected again before reading.
  countAll();
  const ObjectAttributes undone = readObjectAttributes(view.doc, 0);
  EXPECT_EQ(undone.fill.kind, AttributeColour::Mixed);
  EXPECT_EQ(undone.stroke.kind, AttributeColour::None);
}

// The colour button: the draw attributes without a selection, the
// selection's colours with one (-1 where there is none or they differ).
TEST_F(ObjectCommandsTest, ColourButtonShowsTheSelectionOrTheDrawAttributes) {
  std::unique_ptr<GState, void (*)(GState*)> attributes(fpvGStateCreate(), fpvGStateFree);
  fpvGStateReset(attributes.get());
  // Hides the fixture's page of the same name within this test.
  ButtonColours shown;
  ASSERT_EQ(getSelectionColours(view.doc, 0, attributes.get(), &shown), 1);
  EXPECT_EQ(std::vector<int>(shown.fill, shown.fill + 3), (std::vector<int>{0, 0, 0})) << "black at first";
  EXPECT_EQ(std::vector<int>(shown.line, shown.line + 3), (std::vector<int>{0, 0, 0}));
  // From here on the same call must answer from the selection, although it still gets the draw
  // attributes.
  ASSERT_EQ(run(cmd::kSelectAll), 0);
  getSelectionColours(view.doc, 0, attributes.get(), &shown);
  EXPECT_EQ(std::vector<int>(shown.fill, shown.fill + 3), (std::vector<int>{-1, -1, -1})) << "three fill colours";
  EXPECT_EQ(std::vector<int>(shown.line, shown.line + 3), (std::vector<int>{-1, -1, -1})) << "nothing stroked";
  ObjectAttributes before = readObjectAttributes(view.doc, 0);
  ObjectAttributes orange = before;
  orange.fill = {AttributeColour::Rgb, {1, 0.5f, 0}};
  ASSERT_EQ(applyObjectAttributes(commands, before, orange), 0);
  getSelectionColours(view.doc, 0, attributes.get(), &shown);
  // Half of 255 is 127.5 and the fraction is dropped, giving 127 and not 128.
  EXPECT_EQ(std::vector<int>(shown.fill, shown.fill + 3), (std::vector<int>{255, 127, 0}))
      << "read as the colour picker reads it, in whole steps of 255";
}

// Object Attributes without a selection: the draw attributes of new
// objects take the chosen colours and width; what is left alone stays.
TEST_F(ObjectCommandsTest, DrawAttributesTakeTheChoice) {
  std::unique_ptr<GState, void (*)(GState*)> attributes(fpvGStateCreate(), fpvGStateFree);
  fpvGStateReset(attributes.get());
  ObjectAttributes chosen = readDrawAttributes(attributes.get());
  EXPECT_EQ(chosen.fill.kind, AttributeColour::Rgb) << "black at first";
  EXPECT_FLOAT_EQ(chosen.lineWidth, 1);
  // Only the kind changes; the colour values beside it stay as they were read and no longer
  // matter.
  chosen.fill.kind = AttributeColour::None;
  chosen.stroke = {AttributeColour::Rgb, {0, 0, 1}};
  chosen.lineWidth = 4;
  storeDrawAttributes(attributes.get(), chosen);
  ObjectAttributes left;  // every part left alone
  // The second store must not disturb the first: parts in their default state are skipped, not
  // written as defaults.
  storeDrawAttributes(attributes.get(), left);
  const ObjectAttributes stored = readDrawAttributes(attributes.get());
  EXPECT_EQ(stored.fill.kind, AttributeColour::None);
  ASSERT_EQ(stored.stroke.kind, AttributeColour::Rgb);
  EXPECT_EQ(std::vector<float>(stored.stroke.rgb, stored.stroke.rgb + 3), (std::vector<float>{0, 0, 1}));
  EXPECT_FLOAT_EQ(stored.lineWidth, 4);
  ButtonColours shown;
  getSelectionColours(view.doc, 0, attributes.get(), &shown);
  // No fill gives the same -1 as differing colours do in a selection.
  EXPECT_EQ(std::vector<int>(shown.fill, shown.fill + 3), (std::vector<int>{-1, -1, -1})) << "no fill";
  EXPECT_EQ(std::vector<int>(shown.line, shown.line + 3), (std::vector<int>{0, 0, 255}));
}

// The colour dialogs read the selection's colours, else, when they ask,
// the drawing attributes new objects take.
TEST_F(ObjectCommandsTest, SelectionColoursFallBackToTheDrawingStyle) {
  SelectionColours read;
  // view.style is still null here, so there is nothing to fall back to even when the caller asks
  // for it.
  EXPECT_FALSE(commands.GetSelectionColours(&read, true)) << "no selection and no frame";
  std::unique_ptr<GState, void (*)(GState*)> attributes(fpvGStateCreate(), fpvGStateFree);
  fpvGStateReset(attributes.get());
  // An empty colour is how the drawing style is told to have no fill, which noFill reports below.
  const FPColour none{};
  fpvGStateSetFillColour(attributes.get(), &none);
  fpvGStateSetLineWidth(attributes.get(), 2.5f);
  view.style = attributes.get();
  EXPECT_FALSE(commands.GetSelectionColours(&read, false)) << "the style only when asked for";
  ASSERT_TRUE(commands.GetSelectionColours(&read, true));
  EXPECT_TRUE(read.noFill);
  EXPECT_FALSE(read.noStroke) << "black";
  EXPECT_FLOAT_EQ(read.lineWidth, 2.5f);
  countAll();
  // The style is still set and still asked for, but a selection comes first: the style has no
  // fill, the answer says mixed fills.
  ASSERT_TRUE(commands.GetSelectionColours(&read, true));
  EXPECT_TRUE(read.fillMixed) << "the selection's three fills";
  EXPECT_FALSE(read.noFill);
  EXPECT_TRUE(read.noStroke) << "nothing stroked";
}

TEST_F(ObjectCommandsTest, UndoingATurnReadsThePagesAgain) {
  FPSelect* select = fpDocGetSelect(view.doc);
  int32_t pages[] = {0};
  ASSERT_EQ(fpSelectUndoBegin(select, "Rotate Page"), 0);
  // Must come before the turn, so that the record holds the rotation to go back to, and between
  // Begin and End, so that it belongs to the named step.
  ASSERT_EQ(fpSelectUndoSaveRotatePage(select, pages, 1), 0);
  ASSERT_EQ(fpPageSetRotation(shown, 90), 0);
  ASSERT_EQ(fpSelectUndoEnd(select), 0);
  ASSERT_EQ(run(cmd::kUndo), 0) << trvGetErrorMsg();
  EXPECT_EQ(fpPageGetRotation(shown), 0);
  // A turn changes the page itself and not just its objects, so the view is told once that its
  // pages changed.
  EXPECT_EQ(view.pageReads, 1);
  EXPECT_EQ(view.page, 0);
}

TEST_F(ObjectCommandsTest, WithoutAPageNothingRuns) {
  view.page = -1;
  EXPECT_NE(run(cmd::kSelectAll), 0);
  // The reading functions accept a missing page or document and answer with nothing selected, so
  // callers need no check of their own.
  EXPECT_EQ(readEditFacts(view.doc, -1).selected, 0);
  EXPECT_EQ(readEditFacts(nullptr, 0).selected, 0);
  // Opening a file is not the view's work, so the command must be left for others to handle.
  EXPECT_FALSE(isViewCommand(cmd::kOpen));
  EXPECT_TRUE(isViewCommand(cmd::kAlignBottom));
  EXPECT_TRUE(isViewCommand(cmd::kUnlockAll));
}

// Object Attributes on a grey or a CMYK square: the picker shows the
// colour in its own model, and a colour changed there is saved in that
// space (qpdf's content stream: g or k, never rg); a colour moved to RGB
// in the picker is saved as RGB.
TEST_F(ObjectCommandsTest, APickedColourKeepsItsSpace) {
  if (!folvo::test::programAvailable("qpdf")) GTEST_SKIP() << "needs qpdf";
  struct Case {
    const char* content;
    int model;           // the picker's model of the square's fill
    ColourValue chosen;  // what the user leaves in the picker
    const char* saved;   // the fill operator in the saved content
  };
  // The picker counts grey and CMYK in percent and RGB up to 255, while the content stream runs
  // from 0 to 1: grey 50 is saved as 0.5, CMYK 0, 100, 0, 20 as 0 1 0 0.2, and red 255 as 1 0 0.
  const Case cases[] = {
      {"0.75 g 10 10 20 20 re f\n", kModelGrey, ColourValue(kModelGrey, 50, 0, 0, 0), "0.5 g"},
      {"0 0 0 0.5 k 10 10 20 20 re f\n", kModelCMYK, ColourValue(kModelCMYK, 0, 100, 0, 20), "0 1 0 0.2 k"},
      {"0.75 g 10 10 20 20 re f\n", kModelGrey, ColourValue(kModelRGB, 255, 0, 0, 0), "1 0 0 rg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    // Replaces the page opened by SetUp or by the previous case, so each case starts with one
    // square and no undo steps.
    ASSERT_NO_FATAL_FAILURE(OpenPage(c.content));
    countAll();
    ColourValue fill, stroke;
    float width = 0;
    ASSERT_EQ(readSelectionColours(view.doc, 0, &fill, &stroke, &width), 1);
    EXPECT_EQ(fill.model, c.model);
    // Without a stroke there is no colour to give; the marker in the first component says so, so
    // c0 has to be checked before it is used as a colour.
    EXPECT_EQ(stroke.c0, kNoColourMarker) << "nothing stroked";
    EXPECT_EQ(stroke.model, c.model) << "the marker in the fill's model";
    const ObjectAttributes before = readObjectAttributes(view.doc, 0);
    EXPECT_EQ(pickerColour(before.fill).model, c.model);
    ObjectAttributes chosen = before;
    chosen.fill = attributeColour(c.chosen);
    ASSERT_EQ(applyObjectAttributes(commands, before, chosen), 0) << trvGetErrorMsg();
    const std::string saved = (dir / "saved.pdf").string();
    ASSERT_EQ(fpDocSave(saved.c_str(), view.doc, 0, 0, 0), 0) << trvGetErrorMsg();
    // The qdf form writes the content stream uncompressed, and the final dash sends it to standard
    // output, where the search below can read it as text.
    const std::string qdf = folvo::test::runCommand("qpdf --qdf --object-streams=disable " + saved + " -").output;
    // Searching for operator and rectangle together ties the colour to this square and shows that
    // its outline was left alone.
    EXPECT_NE(qdf.find(std::string(c.saved) + " 10 10 20 20 re"), std::string::npos) << qdf;
    // The third case expects rg itself, so only the grey and CMYK cases may insist that none was
    // written.
    if (std::string(c.saved).find("rg") == std::string::npos) {
      EXPECT_EQ(qdf.find(" rg\n"), std::string::npos) << "no RGB colour written";
    }
  }
}

}  // namespace
