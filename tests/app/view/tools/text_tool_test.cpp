// The Text tool over the editing engine on a real two-column page, driven
// by synthetic clicks, keys and characters: the caret placed by a click,
// moved and extended by the keys, selections by drag and by double, triple
// and quadruple clicks with the 500 ms rule, typing and deleting each one
// undo step, Enter and Shift+Enter, Backspace at a story's start, and a
// page only clicked into given back whole when the tool lets go.
#include "view/tools/text_tool.h"

#include <gtest/gtest.h>

#include "core/geometry/quad_space.h"
#include "view/tools/text_view_host.h"

namespace {

using folvo::test::TextToolTest;
using folvo::test::kProinX;
using folvo::test::kProinY;
using folvo::test::kLineHeight;
namespace fs = std::filesystem;

TEST_F(TextToolTest, AClickPlacesTheCaretBeforeTheWordAndTypingInsertsThere) {
  EXPECT_FALSE(ClickAt(20, 20)) << "no text in the margin";
  EXPECT_EQ(Tool().Caret().line, nullptr);
  ASSERT_TRUE(ClickAt(kProinX, kProinY));
  ASSERT_NE(Tool().Caret().line, nullptr);
  EXPECT_EQ(CaretLineText().rfind("Proinfermentum", 0), 0u) << CaretLineText();
  EXPECT_EQ(Tool().Caret().index, 0);
  EXPECT_FALSE(host.captured) << "the button up ends the drag";
  const int32_t depth = UndoDepth();
  Type(u"Qu");
  EXPECT_STREQ(fpSelectUndoGetLabel(host.select), "insert");
  EXPECT_TRUE(host.modified);
  EXPECT_EQ(CaretLineText().rfind("QuProinfermentum", 0), 0u) << CaretLineText();
  EXPECT_EQ(Tool().Caret().index, 2) << "the caret after the characters typed";
  tools.HandleChar(8);
  EXPECT_EQ(CaretLineText().rfind("QProinfermentum", 0), 0u) << "Backspace deletes before the caret";
  tools.HandleKeyDown(ToolKey::Delete);
  EXPECT_EQ(CaretLineText().rfind("Qroinfermentum", 0), 0u) << "Delete deletes after the caret";
  EXPECT_STREQ(fpSelectUndoGetLabel(host.select), "delete");
  const int32_t edited = UndoDepth();
  tools.HandleChar(9);
  tools.HandleChar(27);
  EXPECT_EQ(UndoDepth(), edited) << "Tab and Escape type nothing";
  UndoSteps(4);
  EXPECT_EQ(UndoDepth(), depth) << "two characters typed, two deleted: four undo steps";
  EXPECT_EQ(Tool().Caret().line, nullptr);
}

TEST_F(TextToolTest, KeysMoveTheCaretAndShiftExtendsTheSelection) {
  ASSERT_TRUE(ClickAt(kProinX, kProinY));
  const TextPos start = Tool().Caret();
  tools.HandleKeyDown(ToolKey::Right);
  EXPECT_EQ(Tool().Caret().index, 1);
  tools.HandleKeyDown(ToolKey::Shift);
  tools.HandleKeyDown(ToolKey::Right);
  tools.HandleKeyDown(ToolKey::Right);
  tools.HandleKeyDown(ToolKey::Right);
  tools.HandleKeyUp(ToolKey::Shift);
  EXPECT_TRUE(Tool().HasTextSelection());
  EXPECT_EQ(Tool().SelectedText(), "roi");
  tools.HandleKeyDown(ToolKey::Left);
  EXPECT_FALSE(Tool().HasTextSelection()) << "Left collapses the selection";
  EXPECT_EQ(Tool().Caret().index, 1) << "to its start";
  tools.HandleKeyDown(ToolKey::Home);
  EXPECT_EQ(Tool().Caret(), start);
  tools.HandleKeyDown(ToolKey::End);
  EXPECT_EQ(Tool().Caret().line, start.line);
  EXPECT_EQ(Tool().Caret().index, start.line->count - 1) << "End: before the line's last character";
  tools.HandleKeyDown(ToolKey::Up);
  EXPECT_NE(Tool().Caret().line, start.line);
  tools.HandleKeyDown(ToolKey::Down);
  EXPECT_EQ(Tool().Caret().line, start.line);
  tools.HandleKeyDown(ToolKey::Home);
  tools.HandleKeyDown(ToolKey::WordRight);
  EXPECT_EQ(Tool().Caret().index, 6) << "to the next word's start";
  tools.HandleKeyDown(ToolKey::StoryStart);
  const TextPos storyStart = Tool().Caret();
  EXPECT_EQ(storyStart.index, 0);
  EXPECT_EQ(storyStart.line, fpTLFirstLine(start.line));
  const int32_t depth = UndoDepth();
  tools.HandleChar(8);
  EXPECT_EQ(Tool().Caret(), storyStart) << "Backspace at the story's start deletes nothing";
  EXPECT_EQ(UndoDepth(), depth);
}

TEST_F(TextToolTest, RepeatedClicksSelectWordLineAndParagraph) {
  ASSERT_TRUE(ClickAt(kProinX + 5, kProinY));
  tools.HandleDoubleClick(0, At(kProinX + 5, kProinY));
  EXPECT_EQ(Tool().SelectedText(), "Proin") << "a double click selects the word";
  host.now += 400;
  ClickAt(kProinX + 5, kProinY);
  const std::string line = Tool().SelectedText();
  EXPECT_EQ(line.rfind("Proin fermentum massa ac quam.", 0), 0u) << "a third click selects the line: " << line;
  host.now += 400;
  tools.HandleDoubleClick(0, At(kProinX + 5, kProinY));
  const std::string paragraph = Tool().SelectedText();
  EXPECT_GT(paragraph.size(), line.size() + 100) << "a fourth click selects the paragraph";
  host.now += 600;
  ClickAt(kProinX + 5, kProinY);
  EXPECT_FALSE(Tool().HasTextSelection()) << "a click after 500 ms places the caret";
  tools.HandleDoubleClick(0, At(kProinX + 5, kProinY));
  host.now += 501;
  ClickAt(kProinX + 5, kProinY);
  EXPECT_FALSE(Tool().HasTextSelection()) << "501 ms after a double click is a new click";
}

TEST_F(TextToolTest, ADragSelectsAndTypingReplacesTheSelectionInOneStep) {
  tools.HandleLButtonDown(0, At(kProinX, kProinY));
  EXPECT_TRUE(host.captured);
  tools.HandleMouseMove(0, At(kProinX + 12, kProinY), true);
  // Into the "n", whose middle the pointer has not passed.
  tools.HandleMouseMove(0, At(kProinX + 21, kProinY + 0.5f), true);
  tools.HandleLButtonUp(0, At(kProinX + 21, kProinY + 0.5f));
  EXPECT_EQ(Tool().SelectedText(), "Proin");
  EXPECT_FALSE(host.captured);
  // "fermentum", the line's second word, typed over.
  tools.HandleDoubleClick(0, At(kProinX + 40, kProinY));
  EXPECT_EQ(Tool().SelectedText(), "fermentum");
  const int32_t depth = UndoDepth();
  Type(u"Q");
  EXPECT_FALSE(Tool().HasTextSelection());
  EXPECT_EQ(CaretLineText().rfind("ProinQmassa", 0), 0u) << CaretLineText();
  UndoSteps(1);
  EXPECT_EQ(UndoDepth(), depth) << "deleting the selection and typing are one step";
}

// Whether the character before the caret ends a paragraph (10) or breaks
// the line (13).
int codeBeforeCaret(const TextPos& caret) {
  TLine* line = nullptr;
  int32_t index = 0;
  if (!fpTLPrevPos(&line, &index, caret.line, caret.index)) return -1;
  return fpTLControlCode(fpTLGetTextAtPos(line, index));
}

TEST_F(TextToolTest, EnterEndsTheParagraphAndShiftEnterBreaksTheLine) {
  ASSERT_TRUE(ClickAt(kProinX, kProinY));
  tools.HandleKeyDown(ToolKey::Right);
  tools.HandleChar(13);
  EXPECT_EQ(codeBeforeCaret(Tool().Caret()), kTLParaEnd) << "Enter typed a paragraph end";
  EXPECT_EQ(CaretLineText().rfind("roinfermentum", 0), 0u) << CaretLineText();
  tools.HandleKeyDown(ToolKey::Right);
  tools.HandleKeyDown(ToolKey::Shift);
  tools.HandleChar(13);
  tools.HandleKeyUp(ToolKey::Shift);
  EXPECT_EQ(codeBeforeCaret(Tool().Caret()), kTLForcedBreak) << "Shift+Enter typed a forced break";
  EXPECT_EQ(CaretLineText().rfind("oinfermentum", 0), 0u) << CaretLineText();
}

// Copy puts the selected text on the clipboard as UTF-8 with this
// instance's mark; Cut does so and deletes it in one step; Paste types the
// clipboard's text at the caret in one step, over the selection.
TEST_F(TextToolTest, TheClipboardCarriesTheSelectedText) {
  folvo::test::FakeClipboard clipboard;
  ASSERT_TRUE(ClickAt(kProinX, kProinY));
  EXPECT_FALSE(Tool().RunCommand(cmd::kZoomIn)) << "other commands go to the view";
  tools.HandleKeyDown(ToolKey::Shift);
  for (int i = 0; i < 15; ++i) tools.HandleKeyDown(ToolKey::Right);
  tools.HandleKeyUp(ToolKey::Shift);
  EXPECT_TRUE(Tool().RunCommand(cmd::kCopy));
  EXPECT_EQ(clipboard.data[kClipboardTextFormat], "Proin fermentum") << "a word gap copies as a blank";
  EXPECT_TRUE(clipboard.data.count(kPrivateClipboardFormat));

  tools.HandleKeyDown(ToolKey::Home);
  clipboard.data[kClipboardTextFormat] = "Lorem\tips";
  const int32_t depth = UndoDepth();
  EXPECT_TRUE(Tool().RunCommand(cmd::kPaste));
  EXPECT_EQ(CaretLineText().rfind("LoremipsProin", 0), 0u) << CaretLineText();
  UndoSteps(1);
  EXPECT_EQ(UndoDepth(), depth) << "a paste is one step";

  ASSERT_TRUE(ClickAt(kProinX + 40, kProinY));
  tools.HandleDoubleClick(0, At(kProinX + 40, kProinY));
  ASSERT_EQ(Tool().SelectedText(), "fermentum");
  EXPECT_TRUE(Tool().RunCommand(cmd::kCut));
  EXPECT_EQ(clipboard.data[kClipboardTextFormat], "fermentum");
  EXPECT_STREQ(fpSelectUndoGetLabel(host.select), "cut");
  EXPECT_EQ(CaretLineText().rfind("Proinmassa", 0), 0u) << CaretLineText();
}

// Text copied and pasted within the program keeps its font and size (the
// title's word pasted into the body stays title-sized); once another
// program put its own text on the clipboard, that text is typed in the
// font at the caret.
TEST_F(TextToolTest, APasteOfOurOwnCopyKeepsTheCopiedFont) {
  folvo::test::FakeClipboard clipboard;
  // "Document" in the title, its middle in upright page space.
  const float titleX = 270, titleY = 841.89f - 162;
  ASSERT_TRUE(ClickAt(titleX, titleY));
  tools.HandleDoubleClick(0, At(titleX, titleY));
  ASSERT_EQ(Tool().SelectedText(), "Document");
  float titleSize = 0;
  FPFont* titleFont = fpTLGetFontAtPos(Tool().Caret().line, Tool().Caret().index - 1, nullptr, &titleSize);
  ASSERT_TRUE(Tool().RunCommand(cmd::kCopy));

  host.now += 1000;  // a click, not a triple click
  ASSERT_TRUE(ClickAt(kProinX, kProinY));
  float bodySize = 0;
  FPFont* bodyFont = fpTLGetFontAtPos(Tool().Caret().line, 0, nullptr, &bodySize);
  ASSERT_NE(bodyFont, titleFont);
  ASSERT_GT(titleSize, bodySize + 3);
  const int32_t depth = UndoDepth();
  ASSERT_TRUE(Tool().RunCommand(cmd::kPaste));
  EXPECT_EQ(CaretLineText().rfind("DocumentProin", 0), 0u) << CaretLineText();
  const TextPos caret = Tool().Caret();
  float size = 0;
  EXPECT_EQ(fpTLGetFontAtPos(caret.line, caret.index - 1, nullptr, &size), titleFont);
  EXPECT_FLOAT_EQ(size, titleSize);
  EXPECT_EQ(fpTLGetFontAtPos(caret.line, caret.index + 1, nullptr, &size), bodyFont) << "the text after it as it was";
  UndoSteps(1);
  EXPECT_EQ(UndoDepth(), depth) << "one step";

  ASSERT_TRUE(ClickAt(kProinX, kProinY));
  clipboard.data.erase(kPrivateClipboardFormat);
  clipboard.data[kClipboardTextFormat] = "Document";
  ASSERT_TRUE(Tool().RunCommand(cmd::kPaste));
  EXPECT_EQ(fpTLGetFontAtPos(Tool().Caret().line, Tool().Caret().index - 1, nullptr, &size), bodyFont)
      << "another program's text takes the caret's font";
}

// The paper encrypted by qpdf with an empty user password and copying
// forbidden.
TEST_F(TextToolTest, CopyIsRefusedWhereTheDocumentForbidsIt) {
  if (!folvo::test::programAvailable("qpdf")) GTEST_SKIP() << "no qpdf";
  const fs::path locked = dir / "locked.pdf";
  const auto made = folvo::test::runCommand("qpdf --allow-weak-crypto --encrypt '' owner 128 --extract=n --use-aes=n -- " +
                                            folvo::test::shellQuote((dir / "paper.pdf").string()) + " " +
                                            folvo::test::shellQuote(locked.string()));
  ASSERT_EQ(made.status, 0);
  tools.DeleteTools();
  fpPageRelease(host.page);
  host.page = nullptr;
  ASSERT_EQ(doc->OnOpenDocument(locked.string()), 0);
  host.page = fpDocGetPage(doc->GetFPDoc(), 0);
  host.select = fpDocGetSelect(doc->GetFPDoc());
  host.layout = doc->GetTRVDoc();
  ASSERT_TRUE(tools.SetMouseMode(cmd::kModeText));
  folvo::test::FakeClipboard clipboard;
  clipboard.data[kClipboardTextFormat] = "before";
  ASSERT_TRUE(ClickAt(kProinX + 5, kProinY));
  tools.HandleDoubleClick(0, At(kProinX + 5, kProinY));
  ASSERT_TRUE(Tool().HasTextSelection());
  prompt.messages.clear();
  EXPECT_FALSE(Tool().Copy());
  ASSERT_EQ(prompt.messages.size(), 1u);
  EXPECT_EQ(prompt.messages[0].text, "The permissions set for this document do not allow copying");
  EXPECT_EQ(clipboard.data[kClipboardTextFormat], "before") << "the clipboard is left as it was";
}

// The page's picture by poppler at 72 dpi.
std::string popplerPageRaster(const fs::path& file) {
  const fs::path out = file.parent_path() / (file.stem().string() + "-page");
  folvo::test::runCommand("pdftoppm -r 72 -f 1 -l 1 -singlefile " + folvo::test::shellQuote(file.string()) + " " +
                          folvo::test::shellQuote(out.string()));
  return folvo::test::runCommand("cat " + folvo::test::shellQuote(out.string() + ".ppm")).output;
}

// Leaving after only clicking leaves nothing to undo (building the stories
// records no step) and nothing changed: the saved page draws as the
// source's does. After typing the steps stay.
TEST_F(TextToolTest, LeavingWithoutTypingGivesThePageBack) {
  if (!folvo::test::programAvailable("pdftoppm")) GTEST_SKIP() << "no pdftoppm";
  ASSERT_TRUE(ClickAt(kProinX, kProinY));
  tools.HandleKeyDown(ToolKey::Right);
  tools.SetMouseMode(cmd::kModeHand);
  EXPECT_EQ(UndoDepth(), 0);
  ASSERT_EQ(fpDocSave((dir / "looked.pdf").c_str(), doc->GetFPDoc(), 0, 0, 0), 0);
  const std::string source = popplerPageRaster(dir / "paper.pdf");
  ASSERT_FALSE(source.empty());
  EXPECT_TRUE(popplerPageRaster(dir / "looked.pdf") == source) << "the page draws as before";

  tools.SetMouseMode(cmd::kModeText);
  ASSERT_TRUE(ClickAt(kProinX, kProinY + kLineHeight));
  Type(u"Q");
  tools.SetMouseMode(cmd::kModeHand);
  EXPECT_STREQ(fpSelectUndoGetLabel(host.select), "insert") << "the character typed stays";
}

// The paper turned by /Rotate alone each way, as a later tool turns a
// page: a click finds the character under it along the line, however the
// line runs as shown, a double click its word, and typing goes in there.
TEST_F(TextToolTest, OnAPageTurnedEachWayAClickPlacesTheCaretUnderIt) {
  if (!folvo::test::programAvailable("qpdf")) GTEST_SKIP() << "no qpdf";
  for (const int turn : {90, 180, 270}) {
    SCOPED_TRACE(turn);
    const fs::path turned = dir / ("turned" + std::to_string(turn) + ".pdf");
    const auto made = folvo::test::runCommand("qpdf --rotate=+" + std::to_string(turn) + ":1 " +
                                              folvo::test::shellQuote((dir / "paper.pdf").string()) + " " +
                                              folvo::test::shellQuote(turned.string()));
    ASSERT_EQ(made.status, 0) << made.output;
    tools.DeleteTools();
    fpPageRelease(host.page);
    host.page = nullptr;
    ASSERT_NO_FATAL_FAILURE(ShowFirstPage(turned));
    // Where the turned page shows a point of the paper's upright page.
    const auto shown = [&](float x, float y) {
      FPPoint p = {x, y};
      quadSpacePointToUpright(host.page->quadSpace, &p);
      return p;
    };
    const FPPoint fermentum = shown(kProinX + 40, kProinY);
    ASSERT_TRUE(ClickAt(fermentum.x, fermentum.y));
    tools.HandleDoubleClick(0, At(fermentum.x, fermentum.y));
    EXPECT_EQ(Tool().SelectedText(), "fermentum");
    host.now += 1000;  // a click, not a triple click
    const FPPoint proin = shown(kProinX + 1, kProinY);
    ASSERT_TRUE(ClickAt(proin.x, proin.y));
    EXPECT_EQ(Tool().Caret().index, 0);
    Type(u"Qu");
    EXPECT_EQ(CaretLineText().rfind("QuProinfermentum", 0), 0u) << CaretLineText();
    EXPECT_EQ(Tool().Caret().index, 2);
    UndoSteps(2);
    EXPECT_EQ(UndoDepth(), 0);
  }
}

// Ending the text edit (as an export does first) takes the caret and the
// selection, keeps the Text mode and the typing done, and tells whether an
// edit was running.
TEST_F(TextToolTest, EndingTheTextEditKeepsTheModeAndTheTyping) {
  EXPECT_FALSE(tools.EndTextEdit()) << "no caret yet";
  ASSERT_TRUE(ClickAt(kProinX, kProinY));
  Type(u"Q");
  tools.HandleKeyDown(ToolKey::Shift);
  tools.HandleKeyDown(ToolKey::Right);
  tools.HandleKeyUp(ToolKey::Shift);
  ASSERT_TRUE(Tool().HasTextSelection());
  EXPECT_TRUE(tools.EndTextEdit());
  EXPECT_EQ(tools.GetMouseMode(), cmd::kModeText);
  EXPECT_FALSE(Tool().HasTextCaret());
  EXPECT_FALSE(Tool().HasTextSelection());
  EXPECT_STREQ(fpSelectUndoGetLabel(host.select), "insert") << "the character typed stays";
  EXPECT_FALSE(tools.EndTextEdit()) << "ended already";
}

}  // namespace

// Find's match handed to the view: the Text mode takes it as its selection,
// zoomed until the caret is readable and scrolled into view, and typing
// replaces it in one step; a key afterwards tells the finder the caret moved.
TEST_F(TextToolTest, AFoundWordBecomesTheSelectionThatTypingReplaces) {
  ASSERT_TRUE(tools.SetMouseMode(cmd::kModeHand));
  host.model.SetZoom(0.5f, kFitExplicit);
  std::unique_ptr<TRVFind, void (*)(TRVFind*)> find(trvFindCreate(host.layout, u"Proin", 1, 1), trvFindFree);
  ASSERT_NE(find, nullptr);
  std::unique_ptr<TLSelect, void (*)(void*)> match(trvFindNext(find.get()), std::free);
  ASSERT_NE(match, nullptr);
  EXPECT_TRUE(tools.MovedSinceFind()) << "no match taken yet";
  ASSERT_TRUE(tools.SelectFoundText(match.get()));
  EXPECT_EQ(tools.GetMouseMode(), cmd::kModeText);
  EXPECT_EQ(Tool().SelectedText(), "Proin");
  EXPECT_FALSE(tools.MovedSinceFind());
  ViewRect caret{};
  ASSERT_TRUE(Tool().CaretClientRect(&caret));
  EXPECT_GE(caret.bottom - caret.top, 17) << "zoomed to " << host.model.GetZoom();
  EXPECT_TRUE(caret.left >= 0 && caret.right <= 900 && caret.top >= 0 && caret.bottom <= 1000) << "scrolled into view";
  TLine* line = nullptr;
  int32_t index = -1;
  EXPECT_TRUE(tools.TextSearchStart(&line, &index));
  EXPECT_EQ(line, Tool().Caret().line);
  const int32_t depth = UndoDepth();
  const std::string before = StoryText();
  Type(u"L");
  const std::string after = StoryText();
  EXPECT_EQ(after.find("Lfermentum"), before.find("Proinfermentum")) << after;
  EXPECT_EQ(after.substr(0, after.find("Lfermentum")), before.substr(0, before.find("Proinfermentum")));
  tools.HandleKeyDown(ToolKey::Left);
  EXPECT_TRUE(tools.MovedSinceFind());
  UndoSteps(1);
  EXPECT_EQ(UndoDepth(), depth) << "the word replaced in one step";
}

// The one-character selection the attribute readers take: the character
// before the caret, the first one at a line's start; none on no line.
TEST_F(TextToolTest, TheCharacterAtTheCaretIsTheOneBeforeIt) {
  ASSERT_TRUE(ClickAt(kProinX, kProinY));
  TLine* line = Tool().Caret().line;
  auto charAt = [&](int32_t index) {
    std::unique_ptr<TLSelect, void (*)(void*)> one(selectCharAtCaret(line, index), std::free);
    if (!one) return std::string("none");
    std::unique_ptr<char16_t, void (*)(void*)> text(fpTLSelectGetText(one.get()), std::free);
    return std::string(1, text && text.get()[0] < 128 ? static_cast<char>(text.get()[0]) : '?');
  };
  EXPECT_EQ(charAt(3), "o") << "Pro|in";
  EXPECT_EQ(charAt(1), "P");
  EXPECT_EQ(charAt(line->count + 5), charAt(line->count - 1)) << "beyond the line: its last position";
  EXPECT_EQ(selectCharAtCaret(nullptr, 0), nullptr);
}

// A hit on another page: the view goes there (letting go of the tool, as
// the window does), and the hit is still the selection there, typed over.
TEST_F(TextToolTest, AFoundWordOnAnotherPageIsSelectedThere) {
  ASSERT_TRUE(ClickAt(kProinX, kProinY));
  std::unique_ptr<TRVFind, void (*)(TRVFind*)> find(trvFindCreate(host.layout, u"conubia", 1, 1), trvFindFree);
  ASSERT_NE(find, nullptr);
  std::unique_ptr<TLSelect, void (*)(void*)> match(trvFindNext(find.get()), std::free);
  ASSERT_NE(match, nullptr);
  ASSERT_TRUE(tools.SelectFoundText(match.get()));
  EXPECT_EQ(host.model.GetPageNumber(), 1);
  EXPECT_EQ(Tool().Caret().line->page, host.page);
  EXPECT_EQ(Tool().SelectedText(), "conubia");
  const std::string before = StoryText();
  Type(u"nova");
  const std::string after = StoryText();
  EXPECT_EQ(after.find("nova"), before.find("conubia")) << after;
  EXPECT_EQ(after.find("conubia"), std::string::npos);
}
