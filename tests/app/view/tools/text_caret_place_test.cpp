// Where the Text tool's caret lands and stays: on the window tests' text
// fixtures, a click along a line that runs down the window on a page
// turned a quarter and a click just beside a short label; on the corpus's
// two-column paper, the caret kept across undo and redo steps and across
// the tools let go of and the caret placed again (as a save reopens the
// document).
#include "view/tools/text_tool.h"

#include <gtest/gtest.h>

#include "view/tools/text_view_host.h"

namespace {

using folvo::test::TextToolTest;
using folvo::test::kProinX;
using folvo::test::kProinY;

// The character at the caret of the Text tool `tool`, 0 without a caret.
int codeAtCaret(const VantaTextObj& tool) {
  const TextPos& caret = tool.Caret();
  return caret.line ? fpTLGetCharCodeAtPos(caret.line, caret.index) : 0;
}

// A text fixture of the window tests shown at actual size on its first
// page, in the Text mode (its standard fonts are the window's: only where
// the caret lands is asked here).
class TextFixtureTest : public TextToolTest {
 protected:
  void SetUp() override {}
  void Show(const char* name) {
    AppDocumentTest::SetUp();
    std::filesystem::copy_file(folvo::test::fixture(std::string("app/") + name), dir / name);
    ShowFirstPage(dir / name);
  }
};

// Its second line, "and the keepers walk between them every morning",
// sets out from page point (72, 670); turned a quarter clockwise, page
// point (x, y) shows at upright (y, 612 - x), the line running down.
TEST_F(TextFixtureTest, AClickAlongALineRunningDownTheWindowPlacesTheCaretThere) {
  Show("rotated-text.pdf");
  ASSERT_TRUE(ClickAt(674, 612 - 80));
  TLine* line = Tool().Caret().line;
  ASSERT_NE(line, nullptr);
  ASSERT_EQ(CaretLineText().rfind("and the keepers", 0), 0u) << CaretLineText();
  for (int32_t index : {2, 11, 14, 9}) {
    FPRect box{};
    ASSERT_TRUE(fpTLGetCharRect(line, index, &box));
    ASSERT_GT(box.right - box.left, box.top - box.bottom) << "the characters stand one under another";
    // In the character's first quarter along the line: before it.
    ASSERT_TRUE(ClickAt((box.left + box.right) / 2, box.top - (box.top - box.bottom) / 4));
    EXPECT_EQ(Tool().Caret().line, line);
    EXPECT_EQ(Tool().Caret().index, index);
  }
}

// "Name:" stands alone at (72, 200), a block of its own far below the
// paragraphs, its field's rule well to the right.
TEST_F(TextFixtureTest, AClickJustBesideAShortLabelEditsItsLine) {
  Show("plain-text.pdf");
  EXPECT_FALSE(ClickAt(300, 204)) << "far from any text nothing is edited";
  ASSERT_TRUE(ClickAt(122, 204)) << "beside the label";
  EXPECT_EQ(CaretLineText(), "Name:");
  EXPECT_EQ(Tool().Caret().index, Tool().Caret().line->count - 1) << "at the label's end";
}

// The caret before "Proin" (the paper's blanks are not counted in the
// texts read).
TEST_F(TextToolTest, UndoAndRedoKeepTheCaretWhereItsTextStands) {
  ASSERT_TRUE(ClickAt(kProinX, kProinY));
  const auto step = [&](FPUndoInfo* (*take)(FPSelect*)) {
    tools.HoldTextCaret();
    fpUndoInfoFree(take(host.select));
    tools.FindTextCaret();
  };
  Type(u"old ");
  step(fpSelectUndoStep);
  ASSERT_EQ(codeAtCaret(Tool()), 'P') << "the caret before the character it stood before: " << CaretLineText() << " at "
                                      << Tool().Caret().index;
  Type(u"c");
  EXPECT_NE(StoryText().find("oldcProin"), std::string::npos) << StoryText();
  step(fpSelectUndoStep);
  step(fpSelectRedoStep);
  ASSERT_EQ(codeAtCaret(Tool()), 'P') << "a redone letter stands before the caret again";
  Type(u"s");
  EXPECT_NE(StoryText().find("oldcsProin"), std::string::npos) << StoryText();
  // Undone back to the click, the typed text goes; the caret stays before
  // "Proin".
  for (int i = 0; i < 5; ++i) step(fpSelectUndoStep);
  EXPECT_EQ(StoryText().find("old"), std::string::npos) << StoryText();
  EXPECT_EQ(codeAtCaret(Tool()), 'P');
  EXPECT_EQ(CaretLineText().rfind("Proin", 0), 0u) << CaretLineText();
}

TEST_F(TextToolTest, AWordUndoneAndRedoneStepByStepComesBackOnce) {
  ASSERT_TRUE(ClickAt(kProinX, kProinY));
  const auto step = [&](FPUndoInfo* (*take)(FPSelect*)) {
    tools.HoldTextCaret();
    fpUndoInfoFree(take(host.select));
    tools.FindTextCaret();
  };
  Type(u"kraft ");
  for (int i = 0; i < 6; ++i) step(fpSelectUndoStep);
  EXPECT_EQ(StoryText().find("kraft"), std::string::npos) << StoryText();
  for (int i = 0; i < 6; ++i) step(fpSelectRedoStep);
  const std::string text = StoryText();
  const std::size_t at = text.find("kraftProin");
  EXPECT_NE(at, std::string::npos) << text;
  EXPECT_EQ(text.find("kraft", at + 1), std::string::npos) << "redone once: " << text;
  EXPECT_EQ(codeAtCaret(Tool()), 'P');
}

TEST_F(TextToolTest, EditingBeginsAgainAtTheCaretsPlace) {
  ASSERT_TRUE(ClickAt(kProinX + 8, kProinY));
  const int32_t index = Tool().Caret().index;
  ASSERT_GT(index, 0);
  int page = -1;
  FPPoint place{};
  ASSERT_TRUE(tools.TextCaretPlace(&page, &place));
  EXPECT_EQ(page, 0);
  tools.DeleteTools();
  EXPECT_FALSE(tools.TextCaretPlace(&page, &place));
  tools.PlaceTextCaret(place);
  EXPECT_EQ(CaretLineText().rfind("Proin", 0), 0u) << CaretLineText();
  EXPECT_EQ(Tool().Caret().index, index);
}

}  // namespace
