// Redo of text edits on the corpus's two-column paper: typing, deleting,
// a paste, a size change, a frame resized, columns parted and linked and
// typing flowing from one into the other, all undone and then redone step
// by step. Each step undone gives back the page as it stood before the step
// (pdftotext's words and boxes, and the picture pdftoppm draws of it); each
// step redone the page as it stood before its undo, all of them the page as
// edited; undone again it is the page as first read. The page is saved
// between the steps, as a user saves while editing. A frame resized
// through the engine alone is undone and redone as exactly.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/base/engine_settings.h"
#include "core/base/error_status.h"
#include "doc/write/save.h"
#include "edit/layout/galleys.h"
#include "edit/layout/story_step.h"
#include "edit/undo/redo.h"
#include "support/file_io.h"
#include "support/page_oracle.h"
#include "support/text_oracle.h"
#include "view/tools/block_tool.h"
#include "view/tools/text_view_host.h"

namespace {

namespace fs = std::filesystem;
using folvo::test::OracleWord;

constexpr FPPoint kRedoLeftColumn = {150, 400};
constexpr FPPoint kRedoRightColumn = {420, 400};
constexpr FPPoint kRedoLeftColumnEnd = {299, 172};

// The page as saved at one moment: its words and where they stand.
struct SavedPage {
  std::vector<OracleWord> words;
};

std::string wordsDiffer(const SavedPage& a, const SavedPage& b) {
  if (a.words.size() != b.words.size())
    return std::to_string(a.words.size()) + " words against " + std::to_string(b.words.size());
  for (std::size_t i = 0; i < a.words.size(); ++i) {
    const OracleWord& x = a.words[i];
    const OracleWord& y = b.words[i];
    const bool near = std::fabs(x.xMin - y.xMin) < 0.05f && std::fabs(x.yMin - y.yMin) < 0.05f &&
                      std::fabs(x.xMax - y.xMax) < 0.05f && std::fabs(x.yMax - y.yMax) < 0.05f;
    if (x.text != y.text || !near)
      return "word " + std::to_string(i) + ": " + x.text + " at " + std::to_string(x.xMin) + "," +
             std::to_string(x.yMin) + " against " + y.text + " at " + std::to_string(y.xMin) + "," +
             std::to_string(y.yMin);
  }
  return {};
}

class TextRedoTest : public folvo::test::TextToolTest {
 protected:
  void SetUp() override {
    TextToolTest::SetUp();
    if (IsSkipped()) return;
    if (!folvo::test::pageOraclesAvailable()) GTEST_SKIP() << "no poppler tools";
    ASSERT_EQ(fpSetCMapDir((folvo::test::sourceDir() / "data" / "cmaps").c_str()), 0);
  }
  void TearDown() override {
    fpSetCMapDir(nullptr);
    TextToolTest::TearDown();
  }
  // Saved as the program saves, the edits going on after it.
  fs::path SaveAs(const std::string& name) {
    const fs::path path = dir / (name + ".pdf");
    EXPECT_EQ(fpDocSave(path.c_str(), doc->GetFPDoc(), 0, 0, 0), 0) << name << ": " << trvGetErrorMsg();
    return path;
  }
  SavedPage Saved(const std::string& name) {
    auto pages = folvo::test::pdftotextWords(SaveAs(name), 1, 1);
    return {pages && !pages->empty() ? (*pages)[0] : std::vector<OracleWord>{}};
  }
  std::string Picture(const std::string& name) {
    const fs::path ppm = dir / (name + ".ppm");
    EXPECT_TRUE(folvo::test::renderPage(SaveAs(name), 1, 72, ppm)) << name;
    return folvo::test::readFile(ppm);
  }
  // Steps as the Redo command takes them: the caret let go first.
  void RedoSteps(int steps) {
    tools.ForgetTextCaret();
    for (int i = 0; i < steps; ++i) {
      FPUndoInfo* info = fpSelectRedoStep(host.select);
      ASSERT_NE(info, nullptr) << "redo " << i << ": " << trvGetErrorMsg();
      fpUndoInfoFree(info);
    }
  }
  void Drag(FPPoint from, FPPoint to) {
    tools.HandleLButtonDown(0, At(from.x, from.y));
    tools.HandleMouseMove(0, At((from.x + to.x) / 2, (from.y + to.y) / 2), true);
    tools.HandleMouseMove(0, At(to.x, to.y), true);
    tools.HandleLButtonUp(0, At(to.x, to.y));
  }
  // The two columns linked with the text-block tool, the Text tool chosen
  // again.
  void LinkColumns() {
    ASSERT_TRUE(tools.SetMouseMode(cmd::kModeConnect));
    auto& blocks = *static_cast<VantaBlockObj*>(tools.GetModeTool());
    ClickAt(kRedoLeftColumn.x, kRedoLeftColumn.y);
    ASSERT_TRUE(blocks.RunCommand(cmd::kSelectNone));
    ClickAt(kRedoLeftColumn.x, kRedoLeftColumn.y);
    ClickAt(kRedoRightColumn.x, kRedoRightColumn.y);
    ASSERT_STREQ(fpSelectUndoGetLabel(host.select), "Link Text");
    ASSERT_TRUE(tools.SetMouseMode(cmd::kModeText));
  }
  // The page saved after an edit, with the steps on the stack by then.
  void Checkpoint(const std::string& name) { checkpoints.push_back({UndoDepth(), Saved(name), name, {}}); }
  // The same with the picture of the page.
  void DrawnCheckpoint(const std::string& name) {
    Checkpoint(name);
    checkpoints.back().picture = Picture(name);
  }

  struct Checkpointed {
    int32_t depth;
    SavedPage page;
    std::string name;
    std::string picture;
  };
  std::vector<Checkpointed> checkpoints;
};

TEST_F(TextRedoTest, EveryTextEditIsRedoneAsItWasMade) {
  folvo::test::FakeClipboard clipboard;
  const SavedPage original = Saved("original");
  const std::string originalPicture = Picture("original");
  ASSERT_TRUE(ClickAt(folvo::test::kProinX, folvo::test::kProinY));
  Type(u"Qu");
  tools.HandleChar(8);
  tools.HandleKeyDown(ToolKey::Delete);
  DrawnCheckpoint("typed");
  tools.HandleKeyDown(ToolKey::Home);
  clipboard.data[kClipboardTextFormat] = "Lorem ips ";
  ASSERT_TRUE(Tool().RunCommand(cmd::kPaste));
  DrawnCheckpoint("pasted");
  tools.HandleKeyDown(ToolKey::Shift);
  for (int i = 0; i < 5; ++i) tools.HandleKeyDown(ToolKey::Right);
  tools.HandleKeyUp(ToolKey::Shift);
  Tool().SetFontSize(18);
  ASSERT_STREQ(fpSelectUndoGetLabel(host.select), "font size");
  DrawnCheckpoint("sized");
  FPRect box{};
  fpGalleyGetUprightBox(Tool().Caret().line->galley, &box);
  const float edgeY = (box.top + box.bottom) / 2;
  Drag({box.right + 1, edgeY}, {box.right - 90, edgeY});
  ASSERT_STREQ(fpSelectUndoGetLabel(host.select), "resize");
  DrawnCheckpoint("resized");
  ASSERT_NO_FATAL_FAILURE(LinkColumns());
  DrawnCheckpoint("linked");
  ASSERT_TRUE(ClickAt(kRedoLeftColumnEnd.x, kRedoLeftColumnEnd.y));
  tools.HandleKeyDown(ToolKey::End);
  Type(u" Mollitia dolorem tempora");
  Checkpoint("flowed");
  const std::string editedPicture = Picture("edited");

  // Undone one step at a time: how many steps back each checkpoint lies.
  std::vector<int> stepsBack(checkpoints.size(), -1);
  std::vector<SavedPage> undonePages(checkpoints.size());
  int steps = 0;
  for (; UndoDepth() > 0; ++steps) {
    for (std::size_t k = 0; k < checkpoints.size(); ++k) {
      if (checkpoints[k].depth != UndoDepth()) continue;
      stepsBack[k] = steps;
      undonePages[k] = Saved(checkpoints[k].name + "-undone");
      EXPECT_EQ(wordsDiffer(undonePages[k], checkpoints[k].page), "") << "undone back to " << checkpoints[k].name;
      if (!checkpoints[k].picture.empty()) {
        EXPECT_TRUE(Picture(checkpoints[k].name + "-undone") == checkpoints[k].picture)
            << "undone back to " << checkpoints[k].name << ", the page draws as it did";
      }
    }
    UndoSteps(1);
  }
  ASSERT_EQ(fpSelectRedoCount(host.select) > 0, true) << "every step can be redone";
  EXPECT_EQ(wordsDiffer(Saved("undone"), original), "") << "undone, the page reads as it was";
  EXPECT_TRUE(Picture("undone") == originalPicture) << "undone, the page draws as it was";

  int redone = 0;
  for (std::size_t k = 0; k < checkpoints.size(); ++k) {
    ASSERT_GE(stepsBack[k], 0) << checkpoints[k].name;
    ASSERT_NO_FATAL_FAILURE(RedoSteps(steps - stepsBack[k] - redone));
    redone = steps - stepsBack[k];
    EXPECT_EQ(wordsDiffer(Saved(checkpoints[k].name + "-redone"), undonePages[k]), "")
        << "redone to where undo passed after " << checkpoints[k].name;
  }
  EXPECT_FALSE(fpSelectCanRedo(host.select));
  EXPECT_EQ(wordsDiffer(Saved("redone"), checkpoints.back().page), "") << "redone, the page reads as edited";
  EXPECT_TRUE(Picture("redone") == editedPicture) << "redone, the page draws as edited";

  // The steps redone are undone and redone again as the edits were.
  UndoSteps(steps);
  EXPECT_EQ(UndoDepth(), 0);
  EXPECT_EQ(wordsDiffer(Saved("undone-again"), original), "");
  ASSERT_NO_FATAL_FAILURE(RedoSteps(steps));
  EXPECT_TRUE(Picture("redone-again") == editedPicture);
  EXPECT_EQ(wordsDiffer(Saved("redone-again"), checkpoints.back().page), "");
}

// Each keystroke undone and redone alone; the first takes back the
// stories the click built with it.
TEST_F(TextRedoTest, EachKeystrokeRedoneReadsAsItWasMade) {
  const SavedPage original = Saved("original");
  ASSERT_TRUE(ClickAt(folvo::test::kProinX, folvo::test::kProinY));
  Type(u"Q");
  Checkpoint("Q");
  Type(u"u");
  Checkpoint("Qu");
  tools.HandleChar(8);
  Checkpoint("backspace");
  tools.HandleKeyDown(ToolKey::Delete);
  Checkpoint("delete");
  for (std::size_t k = checkpoints.size(); k-- > 0;) {
    UndoSteps(1);
    EXPECT_EQ(wordsDiffer(Saved("back"), k > 0 ? checkpoints[k - 1].page : original), "") << "undone " << checkpoints[k].name;
  }
  EXPECT_EQ(UndoDepth(), 0);
  for (const Checkpointed& at : checkpoints) {
    ASSERT_NO_FATAL_FAILURE(RedoSteps(1));
    EXPECT_EQ(wordsDiffer(Saved(at.name + "-redone"), at.page), "") << "redone " << at.name;
  }
}

// A save writes the characters of a line as one piece but leaves them
// apart in the page: undone after it, the page is the one first read, and
// redone, the one typed.
TEST_F(TextRedoTest, ASaveBetweenTheStepsKeepsUndoAndRedoWhole) {
  const SavedPage original = Saved("original");
  ASSERT_TRUE(ClickAt(folvo::test::kProinX, folvo::test::kProinY));
  Type(u"Qu");
  const SavedPage typed = Saved("typed");
  UndoSteps(2);
  EXPECT_EQ(wordsDiffer(Saved("undone-first"), original), "");
  ASSERT_NO_FATAL_FAILURE(RedoSteps(2));
  EXPECT_EQ(wordsDiffer(Saved("redone-first"), typed), "");
  UndoSteps(2);
  EXPECT_EQ(wordsDiffer(Saved("undone"), original), "");
  ASSERT_NO_FATAL_FAILURE(RedoSteps(2));
  EXPECT_EQ(wordsDiffer(Saved("redone"), typed), "");
}

// A save clears the page's changed mark: a step of the text's frames
// undone or redone after it marks the page again, so that the next save
// writes the page as the step left it.
TEST_F(TextRedoTest, FrameStepsTakenBackAfterASaveAreWritten) {
  ASSERT_TRUE(tools.SetMouseMode(cmd::kModeConnect));
  auto& blocks = *static_cast<VantaBlockObj*>(tools.GetModeTool());
  ClickAt(kRedoLeftColumn.x, kRedoLeftColumn.y);
  ASSERT_TRUE(blocks.RunCommand(cmd::kSelectNone));
  const SavedPage parted = Saved("parted");
  ClickAt(kRedoLeftColumn.x, kRedoLeftColumn.y);
  ClickAt(kRedoRightColumn.x, kRedoRightColumn.y);
  ASSERT_STREQ(fpSelectUndoGetLabel(host.select), "Link Text");
  ASSERT_TRUE(tools.SetMouseMode(cmd::kModeText));
  ASSERT_TRUE(ClickAt(kRedoLeftColumnEnd.x, kRedoLeftColumnEnd.y));
  FPRect box{};
  fpGalleyGetUprightBox(Tool().Caret().line->galley, &box);
  const float edgeY = (box.top + box.bottom) / 2;
  Drag({box.right + 1, edgeY}, {box.right - 90, edgeY});
  ASSERT_STREQ(fpSelectUndoGetLabel(host.select), "resize");
  const SavedPage resized = Saved("resized");
  ASSERT_NE(wordsDiffer(resized, parted), "");
  UndoSteps(2);
  EXPECT_EQ(wordsDiffer(Saved("undone"), parted), "");
  ASSERT_NO_FATAL_FAILURE(RedoSteps(2));
  EXPECT_EQ(wordsDiffer(Saved("redone"), resized), "");
}

// A frame of a linked story given a new box through the engine, outside the
// text tool, hands lines on into the next column; undone, the page is the
// one before to the word and the pixel, and redone, the one resized.
TEST_F(TextRedoTest, AFrameResizedThroughTheEngineIsUndoneExactly) {
  ASSERT_NO_FATAL_FAILURE(LinkColumns());
  ASSERT_TRUE(ClickAt(kRedoLeftColumnEnd.x, kRedoLeftColumnEnd.y));
  TextGalley* galley = Tool().Caret().line->galley;
  ASSERT_NE(galley, nullptr);
  tools.ForgetTextCaret();
  const SavedPage linked = Saved("linked");
  const std::string linkedPicture = Picture("linked");
  FPRect box = galley->node.obj.bbox;
  box.right -= 90;
  ASSERT_EQ(fpSelectUndoBegin(host.select, "resize"), 0);
  ASSERT_EQ(fpTLSetGalleyBox(galley, &box), 0) << trvGetErrorMsg();
  ASSERT_EQ(fpSelectUndoEnd(host.select), 0);
  const SavedPage resized = Saved("resized");
  ASSERT_NE(wordsDiffer(resized, linked), "") << "the narrower column moved words";
  const std::string resizedPicture = Picture("resized");
  UndoSteps(1);
  EXPECT_EQ(wordsDiffer(Saved("undone"), linked), "");
  EXPECT_TRUE(Picture("undone") == linkedPicture) << "undone, the page draws as it did";
  ASSERT_NO_FATAL_FAILURE(RedoSteps(1));
  EXPECT_EQ(wordsDiffer(Saved("redone"), resized), "");
  EXPECT_TRUE(Picture("redone") == resizedPicture) << "redone, the page draws as resized";
}

// A keystroke in a linked story keeps only what it changes, measured
// against the page as the story's last keystroke left it: after an undo
// moved the line's characters back behind it, a keystroke that moves them
// again is still undone to the page it found.
TEST_F(TextRedoTest, AKeystrokeAfterAnUndoInALinkedStoryIsUndoneExactly) {
  ASSERT_NO_FATAL_FAILURE(LinkColumns());
  ASSERT_TRUE(ClickAt(kRedoLeftColumnEnd.x, kRedoLeftColumnEnd.y));
  tools.HandleKeyDown(ToolKey::Home);
  Type(u"Mo");
  UndoSteps(1);
  ASSERT_TRUE(ClickAt(kRedoLeftColumnEnd.x, kRedoLeftColumnEnd.y));
  tools.HandleKeyDown(ToolKey::Home);
  const SavedPage before = Saved("before");
  const std::string beforePicture = Picture("before");
  Type(u"X");
  ASSERT_NE(wordsDiffer(Saved("typed"), before), "");
  UndoSteps(1);
  EXPECT_EQ(wordsDiffer(Saved("undone"), before), "");
  EXPECT_TRUE(Picture("undone") == beforePicture) << "undone, the page draws as it did";
}

}  // namespace
