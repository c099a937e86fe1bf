// The object commands on a real document's selection, through the view as
// the commands see it.
#include "view/tools/object_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/base/error_status.h"
#include "doc/content/gstate_ops.h"
#include "doc/model/document_access.h"
#include "doc/page/page.h"
#include "doc/page/page_boxes.h"
#include "edit/undo/undo.h"
#include "edit/query/select_query.h"
#include "shell/app_test_helpers.h"
#include "shell/commands/command_snapshot.h"
#include "shell/commands/object_attributes.h"
#include "shell/commands/command_ids.h"
#include "shell/sollex_doc.h"
#include "support/pdf_builder.h"

namespace {

// Three squares 20 points wide at x 10, 50 and 100 on a 200 x 100 page.
constexpr const char* kThreeSquares = "0 0 1 rg 10 10 20 20 re f 1 0 0 rg 50 40 20 20 re f 0 1 0 rg 100 70 20 20 re f\n";

// The view as the commands see it, and as its selection tool sees it: the
// page it shows is `shown`.
class ObjectView : public ObjectCommandView, public ToolHost {
 public:
  FPDoc* GetDocument() const override { return doc; }
  int GetPageNumber() const override { return page; }
  VantaSelectObj* GetSelectTool() override { return tool.get(); }
  // Commands number pages from 1 while page counts from 0, so GoToPage(1) leaves page at 0.
  void GoToPage(int number) override { page = number - 1; }
  void SetModified() override { modified = true; }
  // The whole 200 x 100 page counts as visible: top at 100, right at 200, the other two edges at
  // 0.
  FPRect GetVisiblePageRect() const override { return FPRect{100, 0, 0, 200}; }
  void RepaintPage() override { ++repaints; }
  void PagesChanged() override { ++pageReads; }
  void ForgetTextCaret() override { ++textCaretsForgotten; }
  bool ToolRunsCommand(int) override { return false; }
  const PageViewModel& Model() const override { return model; }
  // A negative page stands for no page shown. For other numbers the answer is the same shown
  // pointer, since the test document has a single page.
  FPPage* CurrentPage() const override { return page >= 0 ? shown : nullptr; }
  ShapeTool GetDrawAttributes() const override { return {}; }
  void BeginDragCapture() override {}
  void EndDragCapture() override {}
  void InvalidateClient(const ViewRect&) override {}
  int64_t NowMs() const override { return 0; }
  void ShowCropDialogRect(const FPRect*) override {}

  FPDoc* doc = nullptr;
  // Borrowed: the fixture holds the page reference and releases it in TearDown.
  FPPage* shown = nullptr;
  int page = 0;
  bool modified = false;
  // These counters only ever go up, so a test compares them with the total since SetUp.
  int repaints = 0;
  int pageReads = 0;
  int textCaretsForgotten = 0;
  PageViewModel model;
  std::unique_ptr<VantaSelectObj> tool;
};

// Each test gets its own freshly written and opened squares.pdf, so undo records, selection and
// counters start empty.
class ObjectCommandsTest : public folvo::test::AppScratchTest {
 protected:
  void SetUp() override {
    AppScratchTest::SetUp();
    const std::filesystem::path file = dir / "squares.pdf";
    folvo::test::parsePageBuilder("10 0 R").stream(10, "<< >>", kThreeSquares).write(file);
    setUpToolkitData("");
    doc = std::make_unique<CSollexVantaDoc>();
    ASSERT_EQ(doc->OnOpenDocument(file.string()), 0);
    view.doc = doc->GetFPDoc();
    shown = fpDocGetPage(view.doc, 0);  // the view holds the page it shows
    view.shown = shown;
    // The tool works on the document's own selection, the same one that facts() and selectionBox()
    // read, so commands run through the view show up in both.
    view.tool = std::make_unique<VantaSelectObj>(&view, fpDocGetSelect(view.doc));
  }
  void TearDown() override {
    // The page reference goes back before the document that the page belongs to is closed.
    fpPageRelease(shown);
    doc.reset();
    AppScratchTest::TearDown();
  }

  // Returns 0 on success and another value on failure.
  int run(int id) { return RunObjectCommand(&view, id); }
  EditFacts facts() { return readEditFacts(view.doc, view.page); }
  // Dereferences the box without a check, so select something first. The rectangle is returned by
  // value, which lets a test keep it and compare it after later commands.
  FPRect selectionBox() { return *fpSelectGetBBox(fpDocGetSelect(view.doc), 0); }
  // Counts by selecting everything, so it replaces the current selection and adds a repaint. It
  // uses EXPECT because the ASSERT macros need a function that returns void.
  int countAll() {
    EXPECT_EQ(run(cmd::kSelectAll), 0);
    return facts().selected;
  }

  folvo::test::ScriptedPrompt prompt;
  folvo::test::FakeClipboard clipboard;
  std::unique_ptr<CSollexVantaDoc> doc;
  FPPage* shown = nullptr;
  ObjectView view;
};

TEST_F(ObjectCommandsTest, SelectAllAndNoneChangeNothing) {
  EXPECT_EQ(facts().selected, 0);
  EXPECT_FALSE(facts().canUndo);
  EXPECT_EQ(countAll(), 3);
  EXPECT_EQ(run(cmd::kSelectNone), 0);
  EXPECT_EQ(facts().selected, 0);
  EXPECT_FALSE(view.modified);
  // One repaint for selecting all and one for selecting none; reading the facts adds none.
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
  // Ungrouping adds a record of its own instead of taking back the grouping, so two undos are
  // needed below to empty the history.
  ASSERT_EQ(run(cmd::kUngroupSelection), 0);
  EXPECT_FALSE(facts().hasGroup);
  ASSERT_EQ(run(cmd::kUndo), 0);
  ASSERT_EQ(run(cmd::kUndo), 0);
  EXPECT_FALSE(facts().canUndo) << "both records undone";
  EXPECT_EQ(view.textCaretsForgotten, 2) << "each undo lets the Text tool's caret go first";
  // Selects the whole page again so that the group check covers all three squares.
  countAll();
  EXPECT_FALSE(facts().hasGroup);
}

TEST_F(ObjectCommandsTest, AlignLeftLinesTheSquaresUp) {
  countAll();
  const FPRect before = selectionBox();
  // The squares run from x 10 to x 120, the right edge of the last one, which makes 110.
  EXPECT_NEAR(before.right - before.left, 110, 0.5);
  ASSERT_EQ(run(cmd::kAlignObjectsLeft), 0);
  countAll();
  const FPRect after = selectionBox();
  EXPECT_NEAR(after.left, before.left, 0.5);
  // Aligned, all three span x 10 to 30, so the common box shrinks to the width of one square.
  EXPECT_NEAR(after.right - after.left, 20, 0.5) << "every square starts at the left edge";
  ASSERT_EQ(run(cmd::kUndo), 0);
  // The comma operator selects everything first and then reads the box, so the box covers all
  // three squares.
  const FPRect undone = (countAll(), selectionBox());
  EXPECT_NEAR(undone.right - undone.left, 110, 0.5);
}

TEST_F(ObjectCommandsTest, CopyPutsTheObjectsOnTheClipboardAndPasteAddsThem) {
  countAll();
  ASSERT_EQ(run(cmd::kCopy), 0);
  EXPECT_FALSE(view.modified) << "a copy changes nothing";
  ASSERT_EQ(clipboard.data.count(kCopiedObjectsFormat), 1u);
  // The clipboard entry holds the path of a file with the objects, not the objects themselves.
  // Going through c_str() ends the path at the first NUL, so a stored terminator cannot become
  // part of the file name.
  EXPECT_TRUE(std::filesystem::exists(clipboard.data[kCopiedObjectsFormat].c_str()));
  EXPECT_TRUE(facts().canPaste);
  ASSERT_EQ(run(cmd::kPaste), 0);
  EXPECT_TRUE(view.modified);
  // The three originals plus three pasted copies.
  EXPECT_EQ(countAll(), 6);
}

TEST_F(ObjectCommandsTest, CutAndDeleteTakeTheSelectionAway) {
  countAll();
  ASSERT_EQ(run(cmd::kCut), 0);
  // Select All on an empty page still succeeds, as countAll() expects a 0 result, and simply
  // selects nothing.
  EXPECT_EQ(countAll(), 0);
  ASSERT_EQ(run(cmd::kPaste), 0);
  // Three and not six, because the cut had removed the originals before the paste.
  EXPECT_EQ(countAll(), 3);
  ASSERT_EQ(run(cmd::kDeleteSelection), 0);
  EXPECT_EQ(countAll(), 0);
}

TEST_F(ObjectCommandsTest, AFailureIsShown) {
  countAll();
  EXPECT_NE(run(cmd::kAddToClip), 0) << "no clipping path selected";
  // Stops the test here if no message came, since the next line indexes the first one.
  ASSERT_EQ(prompt.messages.size(), 1u);
  EXPECT_NE(prompt.messages[0].text.find("No clipping path selected"), std::string::npos)
      << prompt.messages[0].text;
  EXPECT_FALSE(view.modified);
}

TEST_F(ObjectCommandsTest, AttributesAreOneUndoStep) {
  // Mixed is the answer both for an empty selection and for differing colours, so it alone does
  // not tell the two apart.
  ObjectAttributes none = readObjectAttributes(view.doc, 0);
  EXPECT_EQ(none.fill.kind, AttributeColour::Mixed) << "nothing selected";
  countAll();
  const ObjectAttributes before = readObjectAttributes(view.doc, 0);
  EXPECT_EQ(before.fill.kind, AttributeColour::Mixed) << "three fill colours";
  EXPECT_EQ(before.stroke.kind, AttributeColour::None) << "nothing stroked";
  // Starting from a copy keeps every field not set below equal to its value in before.
  ObjectAttributes chosen = before;
  chosen.fill = {AttributeColour::Rgb, {1, 0.5f, 0}};
  chosen.stroke = {AttributeColour::Rgb, {0, 0, 1}};
  chosen.lineWidth = 3;
  // This call bypasses RunObjectCommand, so a failure prints the toolkit's error text here.
  ASSERT_EQ(applyObjectAttributes(*view.tool, before, chosen), 0) << trvGetErrorMsg();
  const ObjectAttributes after = readObjectAttributes(view.doc, 0);
  ASSERT_EQ(after.fill.kind, AttributeColour::Rgb);
  EXPECT_FLOAT_EQ(after.fill.rgb[1], 0.5f);
  ASSERT_EQ(after.stroke.kind, AttributeColour::Rgb);
  EXPECT_FLOAT_EQ(after.stroke.rgb[2], 1);
  EXPECT_FLOAT_EQ(after.lineWidth, 3);
  EXPECT_EQ(facts().undoLabel, "object attributes");
  ASSERT_EQ(run(cmd::kUndo), 0);
  // Fill, stroke and line width share one record; with a record for each, two would still be left
  // to undo.
  EXPECT_FALSE(facts().canUndo) << "one step undid all three changes";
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
  // This local hides the fixture's page of the same name for the rest of the test.
  ButtonColours shown;
  ASSERT_EQ(getSelectionColours(view.doc, 0, attributes.get(), &shown), 1);
  EXPECT_EQ(std::vector<int>(shown.fill, shown.fill + 3), (std::vector<int>{0, 0, 0})) << "black at first";
  EXPECT_EQ(std::vector<int>(shown.line, shown.line + 3), (std::vector<int>{0, 0, 0}));
  ASSERT_EQ(run(cmd::kSelectAll), 0);
  // The same draw attributes are passed again, yet the result now comes from the selection.
  getSelectionColours(view.doc, 0, attributes.get(), &shown);
  EXPECT_EQ(std::vector<int>(shown.fill, shown.fill + 3), (std::vector<int>{-1, -1, -1})) << "three fill colours";
  EXPECT_EQ(std::vector<int>(shown.line, shown.line + 3), (std::vector<int>{-1, -1, -1})) << "nothing stroked";
  ObjectAttributes before = readObjectAttributes(view.doc, 0);
  ObjectAttributes orange = before;
  orange.fill = {AttributeColour::Rgb, {1, 0.5f, 0}};
  ASSERT_EQ(applyObjectAttributes(*view.tool, before, orange), 0);
  getSelectionColours(view.doc, 0, attributes.get(), &shown);
  // Components scale from 0..1 to 0..255 with rounding: 0.5 gives 127.5, which becomes 128.
  EXPECT_EQ(std::vector<int>(shown.fill, shown.fill + 3), (std::vector<int>{255, 128, 0}));
}

TEST_F(ObjectCommandsTest, UndoingATurnReadsThePagesAgain) {
  FPSelect* select = fpDocGetSelect(view.doc);
  int32_t pages[] = {0};
  ASSERT_EQ(fpSelectUndoBegin(select, "Rotate Page"), 0);
  // The page's state is saved before the rotation is set, so the record holds the old angle of 0
  // for undo to restore.
  ASSERT_EQ(fpSelectUndoSaveRotatePage(select, pages, 1), 0);
  ASSERT_EQ(fpPageSetRotation(shown, 90), 0);
  ASSERT_EQ(fpSelectUndoEnd(select), 0);
  ASSERT_EQ(run(cmd::kUndo), 0) << trvGetErrorMsg();
  EXPECT_EQ(fpPageGetRotation(shown), 0);
  // Only the undo reports changed pages; the rotation above was made directly on the page, without
  // the view.
  EXPECT_EQ(view.pageReads, 1);
  EXPECT_EQ(view.page, 0);
}

TEST_F(ObjectCommandsTest, WithoutAPageNothingRuns) {
  // From here CurrentPage() returns null, although the document is still open.
  view.page = -1;
  EXPECT_NE(run(cmd::kSelectAll), 0);
  EXPECT_EQ(readEditFacts(view.doc, -1).selected, 0);
  // A null document is accepted too and reads as nothing selected.
  EXPECT_EQ(readEditFacts(nullptr, 0).selected, 0);
  // Opening a file is not an object command, while aligning and unlocking are.
  EXPECT_FALSE(isObjectCommand(cmd::kOpen));
  EXPECT_TRUE(isObjectCommand(cmd::kAlignBottom));
  EXPECT_TRUE(isObjectCommand(cmd::kUnlockAll));
}

}  // namespace
