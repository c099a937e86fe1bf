// Text frames and text blocks on the corpus's two-column paper, driven by
// synthetic mouse and keys: a column's frame resized by its right edge
// (one undo step, the story re-flowed narrower), a new text box drawn in
// the empty foot of the page and typed into, saved and read back by
// pdftotext, and the Connect Text Blocks tool linking the left column to
// the right one so that text typed at the left column's end flows on into
// the right one (while the columns as editing found them grow into the
// room below), splitting a column at its paragraphs and joining it again,
// each step undone.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/engine_settings.h"
#include "core/base/error_status.h"
#include "doc/write/save.h"
#include "edit/layout/galleys.h"
#include "edit/layout/line_locate.h"
#include "fonts/font/font.h"
#include "support/shell.h"
#include "support/text_oracle.h"
#include "view/text_format_state.h"
#include "view/tools/block_tool.h"
#include "view/tools/text_view_host.h"

namespace {

namespace fs = std::filesystem;

// Points inside the left and right columns of page 1, the left column's
// last line, and the empty foot of the page below it.
constexpr FPPoint kInLeftColumn = {150, 400};
constexpr FPPoint kInRightColumn = {420, 400};
constexpr FPPoint kLeftColumnEnd = {299, 172};
constexpr float kRightColumnRight = 539.25f;
constexpr float kColumnTop = 595.8f;
// Letters of the columns' subset font, which shows no others.
constexpr const char16_t* kTyped = u" Mollitia dolorem tempora ultimo carpe noctem";

class TextBlocksTest : public folvo::test::TextToolTest {
 protected:
  // A new box's installed font may be embedded as a CID font, whose
  // ToUnicode map is a data file.
  void SetUp() override {
    TextToolTest::SetUp();
    ASSERT_EQ(fpSetCMapDir((folvo::test::sourceDir() / "data" / "cmaps").c_str()), 0);
  }
  void TearDown() override {
    fpSetCMapDir(nullptr);
    TextToolTest::TearDown();
  }
  VantaBlockObj& Blocks() { return *static_cast<VantaBlockObj*>(tools.GetModeTool()); }
  void DragFrom(FPPoint from, FPPoint to) {
    tools.HandleLButtonDown(0, At(from.x, from.y));
    tools.HandleMouseMove(0, At((from.x + to.x) / 2, (from.y + to.y) / 2), true);
    tools.HandleMouseMove(0, At(to.x, to.y), true);
    tools.HandleLButtonUp(0, At(to.x, to.y));
  }
  // The galley under the page point (upright space, the page unturned).
  TextGalley* GalleyAt(FPPoint p) {
    TLine* line = fpPageFindTextLineAtPoint(host.page, p.x, p.y);
    return line ? line->galley : nullptr;
  }
  // In the Connect Text Blocks mode, the paper's story (both columns)
  // picked and dissolved by Select None: one undo step.
  void PartColumns() {
    ASSERT_TRUE(tools.SetMouseMode(cmd::kModeConnect));
    EXPECT_FALSE(Blocks().IsPicked());
    ClickAt(kInLeftColumn.x, kInLeftColumn.y);
    ASSERT_TRUE(Blocks().IsPicked());
    EXPECT_EQ(UndoDepth(), 0) << "a first pick changes nothing";
    EXPECT_EQ(Blocks().Picked()->galley, GalleyAt(kInLeftColumn));
    ASSERT_TRUE(Blocks().RunCommand(cmd::kSelectNone));
    EXPECT_FALSE(Blocks().IsPicked());
    EXPECT_STREQ(fpSelectUndoGetLabel(host.select), "Select None");
  }
  // The columns parted, then the right one linked after the left one by
  // the user: a link the user made, so the left column keeps its size.
  void LinkColumns() {
    ASSERT_NO_FATAL_FAILURE(PartColumns());
    ClickAt(kInLeftColumn.x, kInLeftColumn.y);
    ClickAt(kInRightColumn.x, kInRightColumn.y);
    EXPECT_STREQ(fpSelectUndoGetLabel(host.select), "Link Text");
  }
  // The left column's last line as pdftotext reads `words`: the words
  // lowest on the page left of the gutter, in the order they are written.
  static std::vector<std::string> LeftColumnLastLine(const std::vector<folvo::test::OracleWord>& words) {
    float lastTop = 0;
    for (const auto& w : words)
      if (w.xMax < 300) lastTop = std::max(lastTop, w.yMin);
    std::vector<std::string> line;
    for (const auto& w : words)
      if (w.xMax < 300 && w.yMin > lastTop - 2) line.push_back(w.text);
    return line;
  }
  // A line's text, blanks, control characters and hyphens (re-flow
  // breaks words elsewhere) left out.
  static std::string StoryLineText(TLine* l) {
    std::string text;
    for (int32_t i = 0; i < l->count; ++i) {
      const int code = fpTLGetCharCodeAtPos(l, i);
      if (code > 32 && code < 127 && code != '-') text += static_cast<char>(code);
    }
    return text;
  }
  // The story's text from `line`'s first line, so.
  static std::string StoryText(TLine* line) {
    std::string text;
    for (TLine* l = fpTLFirstLine(line); l; l = l->next) text += StoryLineText(l);
    return text;
  }
  // The words of page 1 of a saved copy by pdftotext.
  std::vector<folvo::test::OracleWord> SavedWords(const char* name) {
    if (int rc = fpDocSave((dir / name).c_str(), doc->GetFPDoc(), 0, 0, 0)) {
      ADD_FAILURE() << "save: " << rc << " " << trvGetErrorMsg();
      return {};
    }
    auto pages = folvo::test::pdftotextWords(dir / name, 1, 1);
    return pages && !pages->empty() ? (*pages)[0] : std::vector<folvo::test::OracleWord>{};
  }
};

const folvo::test::OracleWord* wordNamed(const std::vector<folvo::test::OracleWord>& words, const std::string& text) {
  const auto at = std::ranges::find(words, text, &folvo::test::OracleWord::text);
  return at == words.end() ? nullptr : &*at;
}

// The right column's frame, its right edge dragged 90 points in: one
// undo step "resize"; the story keeps every character on narrower lines.
TEST_F(TextBlocksTest, AFrameResizedByItsEdgeReflowsTheStoryInOneStep) {
  ASSERT_TRUE(ClickAt(folvo::test::kProinX, folvo::test::kProinY));
  const auto& frames = Tool().GalleyFrames();
  ASSERT_EQ(frames.size(), 2u) << "the paper's story runs through both columns";
  EXPECT_EQ(frames[0].Galley().galley, GalleyAt(kInLeftColumn));
  EXPECT_EQ(frames[1].Galley().galley, Tool().Caret().line->galley);
  EXPECT_FALSE(frames[0].Linkable()) << "the left column is continued";
  EXPECT_TRUE(frames[1].Linkable()) << "the story's last galley may be continued";
  FPRect box{};
  fpGalleyGetUprightBox(frames[1].Galley().galley, &box);
  EXPECT_NEAR(box.right, kRightColumnRight, 1);
  const std::string before = StoryText(Tool().Caret().line);
  int linesBefore = 0;
  for (TLine* l = fpTLFirstLine(Tool().Caret().line); l; l = l->next) linesBefore += l->count > 0;
  const float edgeY = (box.top + box.bottom) / 2;
  EXPECT_EQ(Tool().GetHandleAtPoint(At(box.right + 1, edgeY)), kFrameRight);
  DragFrom({box.right + 1, edgeY}, {box.right - 90, edgeY});
  EXPECT_STREQ(fpSelectUndoGetLabel(host.select), "resize");
  ASSERT_NE(Tool().Caret().line, nullptr) << "the caret stays in the story";
  TextGalley* galley = Tool().Caret().line->galley;
  FPRect after{};
  fpGalleyGetUprightBox(galley, &after);
  EXPECT_NEAR(after.right, box.right - 90, 2);
  int linesAfter = 0;
  for (TLine* l = fpTLFirstLine(Tool().Caret().line); l; l = l->next) {
    linesAfter += l->count > 0;
    if (l->count > 0 && !fpTLLineIsInvisible(l)) {
      EXPECT_LE(l->box.right, after.right + 1);
    }
  }
  EXPECT_GT(linesAfter, linesBefore);
  EXPECT_EQ(StoryText(Tool().Caret().line), before) << "no character lost";
  UndoSteps(1);
  fpGalleyGetUprightBox(galley, &after);
  EXPECT_NEAR(after.right, box.right, 1) << "undone";
}

// At twice the size, the right column's left edge dragged while the view
// scrolls left: the edge follows to the window's left edge, and the
// release gives the galley that box.
TEST_F(TextBlocksTest, ADraggedFrameEdgeFollowsTheWindowsEdgeAsTheViewScrolls) {
  host.model.SetZoom(2.0f, kFitExplicit);
  ASSERT_TRUE(host.model.ScrollBy(250, 0));
  ASSERT_TRUE(ClickAt(folvo::test::kProinX, folvo::test::kProinY));
  TextGalley* galley = Tool().Caret().line->galley;
  FPRect box{};
  fpGalleyGetUprightBox(galley, &box);
  const float edgeY = (box.top + box.bottom) / 2;
  ASSERT_EQ(Tool().GetHandleAtPoint(At(box.left - 1, edgeY)), kFrameLeft);
  tools.HandleLButtonDown(0, At(box.left - 1, edgeY));
  tools.HandleMouseMove(0, At(box.left - 10, edgeY), true);
  ASSERT_TRUE(host.model.ScrollBy(-120, 0));
  tools.FollowScroll(kScrollLeft);
  const TextFrameTracker& frame = Tool().GalleyFrames()[1];
  ASSERT_EQ(frame.Galley().galley, galley);
  const float windowLeft = host.model.ScrollPointToPage(host.model.ClientToScroll({0, 0})).x;
  EXPECT_NEAR(frame.Quad().p[0].x, windowLeft, 0.5f);
  EXPECT_NEAR(frame.Quad().p[1].x, windowLeft, 0.5f);
  EXPECT_NEAR(frame.Quad().p[3].x, box.right + 1, 0.5f) << "the right edge stays";
  EXPECT_NEAR(frame.Rect().left, 0, 1);
  tools.HandleLButtonUp(0, host.model.ClientToScroll({0, 500}));
  EXPECT_STREQ(fpSelectUndoGetLabel(host.select), "resize");
  FPRect after{};
  fpGalleyGetUprightBox(galley, &after);
  EXPECT_NEAR(after.left, windowLeft + 1, 1);
  EXPECT_NEAR(after.right, box.right, 1);
}

TEST_F(TextBlocksTest, AFrameDraggedBackToWhereItWasRecordsNothing) {
  ASSERT_TRUE(ClickAt(folvo::test::kProinX, folvo::test::kProinY));
  FPRect box{};
  fpGalleyGetUprightBox(Tool().Caret().line->galley, &box);
  const float edgeY = (box.top + box.bottom) / 2;
  DragFrom({box.right + 1, edgeY}, {box.right + 1, edgeY});
  EXPECT_EQ(UndoDepth(), 0);
}

// A band drawn in the page's empty foot makes a box with the caret in it;
// the words typed there are the saved page's, where the box was.
TEST_F(TextBlocksTest, ADragInEmptySpaceMakesATextBoxToTypeIn) {
  if (!folvo::test::programAvailable("pdftotext")) GTEST_SKIP() << "no pdftotext";
  EXPECT_FALSE(ClickAt(100, 100)) << "no text there";
  DragFrom({80, 110}, {280, 50});
  ASSERT_NE(Tool().Caret().line, nullptr) << "the caret stands in the new box";
  EXPECT_STREQ(fpSelectUndoGetLabel(host.select), "New Text Box");
  Type(u"Boxed words");
  EXPECT_STREQ(fpSelectUndoGetLabel(host.select), "insert");
  const auto words = SavedWords("boxed.pdf");
  const folvo::test::OracleWord* boxed = wordNamed(words, "Boxed");
  ASSERT_NE(boxed, nullptr);
  ASSERT_NE(wordNamed(words, "words"), nullptr);
  EXPECT_GE(boxed->xMin, 79);
  EXPECT_LE(boxed->xMax, 281);
  EXPECT_GE(842 - boxed->yMax, 49) << "inside the band";
  EXPECT_LE(842 - boxed->yMin, 111);
  EXPECT_NE(wordNamed(words, "Proin"), nullptr) << "the page's text stays";
  UndoSteps(11);
  EXPECT_STREQ(fpSelectUndoGetLabel(host.select), "New Text Box") << "each character one step";
  UndoSteps(1);
  EXPECT_EQ(wordNamed(SavedWords("undone.pdf"), "Boxed"), nullptr) << "the box undone with the typing";
}

// A new box takes the font and size the format bar shows (here the
// column's font at 18 points), and the bar, greyed while the band was
// drawn off the text, shows that font and size, not the box's paragraph
// end's control font; what is typed there is set so.
TEST_F(TextBlocksTest, ANewTextBoxTakesTheFontAndSizeTheFormatBarShows) {
  ASSERT_TRUE(ClickAt(kInLeftColumn.x, kInLeftColumn.y));
  FPFont* column = fpTLGetFontAtPos(Tool().Caret().line, Tool().Caret().index, nullptr, nullptr);
  ASSERT_NE(column, nullptr);
  char name[256] = {};
  fpFontGetName(column, name, sizeof name);
  host.chosen = {column, 18};
  EXPECT_FALSE(ClickAt(100, 100)) << "no text there";
  EXPECT_FALSE(host.barsEnabled);
  DragFrom({80, 110}, {280, 50});
  ASSERT_NE(Tool().Caret().line, nullptr) << "the caret stands in the new box";
  float size = 0;
  EXPECT_EQ(fpTLGetFontAtPos(Tool().Caret().line, Tool().Caret().index, nullptr, &size), column);
  EXPECT_NEAR(size, 18, 0.01);
  EXPECT_TRUE(host.barsEnabled);
  const TextFormatState shown = readTextFormat(Tool());
  EXPECT_EQ(shown.fontName, name);
  EXPECT_NEAR(shown.size, 18, 0.01);
  Type(u"Mollitia");
  TLine* line = Tool().Caret().line;
  ASSERT_GT(line->count, 1);
  EXPECT_EQ(fpVisText(line->nodes[0])->font, column);
  EXPECT_NEAR(fpVisText(line->nodes[0])->textHeight, 18, 0.01);
}

// On a busy machine the toolkit may merge a fast drag's motions away: the
// band ends where the button is released, with none or only the first of
// its motions seen.
TEST_F(TextBlocksTest, ABandEndsWhereTheButtonIsReleased) {
  for (const bool firstMotionSeen : {false, true}) {
    SCOPED_TRACE(firstMotionSeen ? "first motion seen" : "no motion seen");
    tools.HandleLButtonDown(0, At(80, 110));
    if (firstMotionSeen) tools.HandleMouseMove(0, At(90, 108), true);
    tools.HandleLButtonUp(0, At(280, 50));
    ASSERT_NE(Tool().Caret().line, nullptr) << "a box was made";
    FPRect box{};
    fpGalleyGetUprightBox(Tool().Caret().line->galley, &box);
    EXPECT_NEAR(box.left, 80, 1);
    EXPECT_NEAR(box.right, 280, 1);
    EXPECT_NEAR(box.top, 110, 1);
    EXPECT_NEAR(box.bottom, 50, 1);
    UndoSteps(1);
    ClickAt(100, 100);
  }
}

TEST_F(TextBlocksTest, ATooSmallBandMakesNoBox) {
  DragFrom({80, 110}, {83, 50});
  EXPECT_EQ(Tool().Caret().line, nullptr);
  DragFrom({80, 110}, {280, 104});
  EXPECT_EQ(Tool().Caret().line, nullptr) << "lower than the font size";
  EXPECT_EQ(UndoDepth(), 0);
}

// Blocks picked and linked in the Connect Text Blocks mode, numbered in
// story order; a click on empty space keeps the pick; the link one step.
// The paper's columns come as one story: Select None parts them first.
TEST_F(TextBlocksTest, LinkedColumnsAreOneStoryNumberedInOrder) {
  ASSERT_NO_FATAL_FAILURE(PartColumns());
  TextGalley* left = GalleyAt(kInLeftColumn);
  TextGalley* right = GalleyAt(kInRightColumn);
  ASSERT_TRUE(left && right && left != right);
  EXPECT_FALSE(fpTLStoryHasGalley(fpTLGalleyFirstLine(left), right)) << "parted";
  ClickAt(kInLeftColumn.x, kInLeftColumn.y);
  ASSERT_TRUE(Blocks().IsPicked());
  EXPECT_STREQ(fpSelectUndoGetLabel(host.select), "Select None") << "a first pick changes nothing";
  ClickAt(kInRightColumn.x, kInRightColumn.y);
  EXPECT_STREQ(fpSelectUndoGetLabel(host.select), "Link Text");
  EXPECT_TRUE(fpTLStoryHasGalley(Blocks().Picked(), left));
  EXPECT_TRUE(fpTLStoryHasGalley(Blocks().Picked(), right));
  EXPECT_FALSE(ClickAt(100, 100)) << "no block there";
  ASSERT_TRUE(Blocks().IsPicked()) << "the pick stays";
  PagePicture picture(900, 1000);
  std::vector<FrameLabel> labels;
  Blocks().DrawBlocks({&picture, host.model.ScrollX(), host.model.ScrollY()}, &labels);
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_EQ(labels[0].text, "1");
  EXPECT_EQ(labels[1].text, "2");
  EXPECT_LT(labels[0].x, labels[1].x) << "the left column first";
  // A block of the story clicked again leaves it and is the pick.
  ClickAt(kInRightColumn.x, kInRightColumn.y);
  EXPECT_FALSE(fpTLStoryHasGalley(fpTLGalleyFirstLine(left), right));
  EXPECT_EQ(Blocks().Picked()->galley, right);
}

// Undo in the mode picks the story its step was made on again, drawn
// picked: the block taken out of the story back in it, the story whole;
// the link undone, the left column alone, as it was picked before the
// link; Select None undone, both columns linked and picked again.
TEST_F(TextBlocksTest, AnUndoInTheModePicksTheStoryAgain) {
  ASSERT_NO_FATAL_FAILURE(LinkColumns());
  ClickAt(kInRightColumn.x, kInRightColumn.y);
  TextGalley* left = GalleyAt(kInLeftColumn);
  TextGalley* right = GalleyAt(kInRightColumn);
  ASSERT_EQ(Blocks().Picked()->galley, right) << "the right column taken out of the story";
  struct Step {
    const char* undone;
    bool linked;
  };
  const Step steps[] = {{"the right column taken out", true}, {"the link", false}, {"Select None", true}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.undone);
    tools.HoldTextCaret();
    ASSERT_EQ(tools.GetSelectTool()->Undo(), 0);
    tools.FindTextCaret();
    EXPECT_EQ(tools.GetMouseMode(), cmd::kModeConnect);
    EXPECT_EQ(fpTLStoryHasGalley(fpTLGalleyFirstLine(left), right) != 0, step.linked) << "undone";
    ASSERT_TRUE(Blocks().IsPicked()) << "the story picked again";
    EXPECT_TRUE(fpTLStoryHasGalley(Blocks().Picked(), left));
    EXPECT_EQ(fpTLStoryHasGalley(Blocks().Picked(), right) != 0, step.linked);
    PagePicture picture(900, 1000);
    std::vector<FrameLabel> labels;
    Blocks().DrawBlocks({&picture, host.model.ScrollX(), host.model.ScrollY()}, &labels);
    EXPECT_EQ(labels.size(), step.linked ? 2u : 1u) << "the story's blocks drawn picked";
  }
}

// With the right column linked after the left one, words typed at the left
// column's end push its last words on into the right column.
TEST_F(TextBlocksTest, TextTypedPastALinkedColumnsEndFlowsIntoTheNext) {
  if (!folvo::test::programAvailable("pdftotext")) GTEST_SKIP() << "no pdftotext";
  ASSERT_NO_FATAL_FAILURE(LinkColumns());
  ASSERT_TRUE(tools.SetMouseMode(cmd::kModeText));
  ASSERT_TRUE(ClickAt(kLeftColumnEnd.x, kLeftColumnEnd.y));
  tools.HandleKeyDown(ToolKey::End);
  Type(kTyped);
  const auto words = SavedWords("flowed.pdf");
  const folvo::test::OracleWord* typed = wordNamed(words, "Mollitia");
  ASSERT_NE(typed, nullptr);
  const folvo::test::OracleWord* last = wordNamed(words, "noctem");
  ASSERT_NE(last, nullptr);
  // The left column's last line was full: the words typed open the right
  // column, whose text moves down after them.
  for (const folvo::test::OracleWord* word : {typed, last}) {
    EXPECT_GT(word->xMin, 305) << word->text << " in the right column";
    EXPECT_LT(842 - word->yMax, kColumnTop + 1) << word->text;
    EXPECT_GT(842 - word->yMin, kColumnTop - 40) << word->text << " at its top";
  }
  // Undone, the right column reads as before.
  UndoSteps(static_cast<int>(std::u16string_view(kTyped).size()));
  const auto back = SavedWords("back.pdf");
  EXPECT_EQ(wordNamed(back, "Mollitia"), nullptr);
  const folvo::test::OracleWord* opening = wordNamed(back, "pellentesque");
  ASSERT_NE(opening, nullptr);
  EXPECT_NEAR(opening->xMin, 310.6, 1);
  EXPECT_NEAR(842 - opening->yMax, kColumnTop - 13.7, 2);
}

// With the right column linked after the left one by the user, words
// typed high in the left column push its last line below its foot: that
// line goes on at the top of the right column, the column after it in the
// story, rather than hiding; undone, the page reads as it did.
TEST_F(TextBlocksTest, LinesPushedPastALinkedColumnsFootFlowIntoTheNext) {
  if (!folvo::test::programAvailable("pdftotext")) GTEST_SKIP() << "no pdftotext";
  const auto before = SavedWords("before.pdf");
  const std::vector<std::string> lastLine = LeftColumnLastLine(before);
  ASSERT_GE(lastLine.size(), 3u);
  ASSERT_NO_FATAL_FAILURE(LinkColumns());
  ASSERT_TRUE(tools.SetMouseMode(cmd::kModeText));
  ASSERT_TRUE(ClickAt(kInLeftColumn.x, kInLeftColumn.y));
  const std::u16string typed = std::u16string(kTyped) + kTyped;
  Type(typed);
  const auto after = SavedWords("pushed.pdf");
  // The same words, one after the other, now in the right column's top.
  const auto inRightTop = [&](std::size_t at) {
    for (std::size_t k = 0; k < lastLine.size(); ++k) {
      const folvo::test::OracleWord& w = after[at + k];
      if (w.text != lastLine[k] || w.xMin < 305 || 842 - w.yMin < kColumnTop - 60) return false;
    }
    return true;
  };
  bool moved = false;
  for (std::size_t at = 0; !moved && at + lastLine.size() <= after.size(); ++at) moved = inRightTop(at);
  EXPECT_TRUE(moved) << "the left column's last line goes on at the right column's top";
  UndoSteps(static_cast<int>(typed.size()));
  const auto back = SavedWords("back.pdf");
  ASSERT_EQ(back.size(), before.size());
  for (std::size_t i = 0; i < back.size(); ++i) {
    EXPECT_EQ(back[i].text, before[i].text);
    EXPECT_NEAR(back[i].xMin, before[i].xMin, 0.01) << back[i].text;
    EXPECT_NEAR(back[i].yMin, before[i].yMin, 0.01) << back[i].text;
  }
}

// The paper's columns as editing found them (no link of the user's): words
// typed high in the left column grow it into the empty foot of the page
// below it; its last line stays in it, a line lower, and the right column
// reads as before.
TEST_F(TextBlocksTest, LinesPushedPastAFoundColumnsFootGrowItIntoTheRoomBelow) {
  if (!folvo::test::programAvailable("pdftotext")) GTEST_SKIP() << "no pdftotext";
  const auto before = SavedWords("before.pdf");
  const std::vector<std::string> lastLine = LeftColumnLastLine(before);
  ASSERT_GE(lastLine.size(), 3u);
  float lastTop = 0;
  for (const auto& w : before)
    if (w.xMax < 300) lastTop = std::max(lastTop, w.yMin);
  ASSERT_TRUE(ClickAt(kInLeftColumn.x, kInLeftColumn.y));
  Type(std::u16string(kTyped) + kTyped);
  const auto after = SavedWords("grown.pdf");
  float grownTop = 0;
  for (const auto& w : after)
    if (w.xMax < 300) grownTop = std::max(grownTop, w.yMin);
  EXPECT_GT(grownTop, lastTop + 5) << "the left column reaches lower";
  std::vector<std::string> rightBefore, rightAfter;
  for (const auto& w : before)
    if (w.xMin > 305) rightBefore.push_back(w.text);
  for (const auto& w : after)
    if (w.xMin > 305) rightAfter.push_back(w.text);
  EXPECT_EQ(rightAfter, rightBefore) << "nothing went on into the right column";
  EXPECT_EQ(LeftColumnLastLine(after).back(), lastLine.back()) << "the column ends with the words it ended with";
}

// The block picked in the Connect Text Blocks mode is where the Text
// mode's caret starts, before its first character: the word typed then
// opens that block in the saved page. Another mode lets the pick go.
TEST_F(TextBlocksTest, ThePickedBlockTakesTheTextCaret) {
  if (!folvo::test::programAvailable("pdftotext")) GTEST_SKIP() << "no pdftotext";
  ASSERT_TRUE(tools.SetMouseMode(cmd::kModeConnect));
  ClickAt(kInRightColumn.x, kInRightColumn.y);
  ASSERT_TRUE(Blocks().IsPicked());
  ASSERT_TRUE(tools.SetMouseMode(cmd::kModeHand));
  ASSERT_TRUE(tools.SetMouseMode(cmd::kModeText));
  EXPECT_EQ(Tool().Caret().line, nullptr) << "the Hand mode let the pick go";
  ASSERT_TRUE(tools.SetMouseMode(cmd::kModeConnect));
  EXPECT_FALSE(tools.IsConnectingTextBlocks()) << "nothing picked yet";
  ClickAt(kInRightColumn.x, kInRightColumn.y);
  EXPECT_TRUE(tools.IsConnectingTextBlocks());
  TextGalley* right = GalleyAt(kInRightColumn);
  ASSERT_TRUE(tools.SetMouseMode(cmd::kModeText));
  ASSERT_NE(Tool().Caret().line, nullptr);
  EXPECT_EQ(Tool().Caret().line, fpTLGalleyFirstLine(right));
  EXPECT_EQ(Tool().Caret().index, 0);
  EXPECT_FALSE(Tool().HasTextSelection());
  EXPECT_EQ(Tool().GalleyFrames().size(), 2u) << "the story's frames shown";
  Type(u"Quite ");
  EXPECT_STREQ(fpSelectUndoGetLabel(host.select), "insert");
  const auto words = SavedWords("caret.pdf");
  const folvo::test::OracleWord* typed = wordNamed(words, "Quite");
  ASSERT_NE(typed, nullptr);
  EXPECT_NEAR(typed->xMin, 310.6, 1) << "at the right column's start";
  EXPECT_NEAR(842 - typed->yMax, kColumnTop - 13.7, 2);
  const folvo::test::OracleWord* opening = wordNamed(words, "pellentesque");
  ASSERT_NE(opening, nullptr);
  EXPECT_GT(opening->xMin, typed->xMax) << "the column's first word follows on its line";
}

// Split makes a block of each paragraph, Join puts them back together;
// each one undo step.
TEST_F(TextBlocksTest, SplitAndJoinRegroupAColumnsParagraphs) {
  ASSERT_TRUE(tools.SetMouseMode(cmd::kModeConnect));
  ClickAt(kInLeftColumn.x, kInLeftColumn.y);
  ASSERT_TRUE(Blocks().IsPicked());
  TLine* story = Blocks().Picked();
  auto blocks = [&] {
    int32_t count = 0;
    std::free(fpTLGetGalleys(story, 0, &count));
    return count;
  };
  EXPECT_EQ(blocks(), 2) << "the two columns";
  const std::string text = StoryText(story);
  Blocks().SplitTextBlocks();
  EXPECT_STREQ(fpSelectUndoGetLabel(host.select), "Split Text Blocks");
  // The right column's foot line ("leo. Quisque ...", the sentence of
  // "Curabitur a" going on) belongs to the paragraph above it: three
  // paragraphs in that column, four in the left.
  EXPECT_EQ(blocks(), 7) << "one block per paragraph";
  EXPECT_EQ(StoryText(story), text);
  Blocks().JoinTextBlocks();
  EXPECT_STREQ(fpSelectUndoGetLabel(host.select), "Join Text Blocks");
  EXPECT_EQ(blocks(), 2) << "the blocks of each column joined";
  EXPECT_EQ(StoryText(story), text);
  UndoSteps(1);
  EXPECT_EQ(blocks(), 7) << "the join undone";
  // Split Text Blocks from the menu leaves each paragraph a story of its
  // own and the Text mode chosen.
  ClickAt(kInLeftColumn.x, kInLeftColumn.y);
  ASSERT_TRUE(Blocks().IsPicked());
  story = Blocks().Picked();
  ASSERT_TRUE(tools.GetModeTool()->RunCommand(cmd::kSplitBlocks));
  EXPECT_EQ(tools.GetMouseMode(), cmd::kModeText);
  EXPECT_EQ(blocks(), 1) << "each block a story of its own";
}

}  // namespace
