// The Text tool's attribute commands on the real two-column paper: size,
// font (an installed font taken in, one lacking the letters refused with
// its message), super- and subscript by the press table, the underline
// toggle over a half-underlined word, the decoration dialog, leading from
// the preset texts; each one undo group with its label that Undo takes back
// whole.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/base/engine_settings.h"
#include "core/base/error_status.h"
#include "core/objects/name.h"
#include "core/objects/object_access.h"
#include "doc/fonts/system_font_dict.h"
#include "edit/format/select_format.h"
#include "edit/layout/paragraphs.h"
#include "fonts/font/font.h"
#include "shell/decoration_rules.h"
#include "shell/scripted_prompt.h"
#include "shell/text_spacing_rules.h"
#include "view/decoration_command.h"
#include "view/text_spacing_commands.h"
#include "support/page_oracle.h"
#include "support/pdffonts_oracle.h"
#include "view/tools/text_view_host.h"

namespace {

using folvo::test::kProinX;
using folvo::test::kProinY;

// Stands in for the person at the dialogs. Each override copies what the dialog opened with into a
// `shown` field, then answers from the matching text field, so a test sets the answers before it
// runs a command and reads the `shown` fields after it.
class ToldPrompt : public ScriptedPrompt {
 public:
  // Messages in the order they were told. Each test gets a fresh fixture, so the first message of
  // a test is at index 0.
  std::vector<std::string> told;
  // The spacing dialogs' answers; each records what it was shown.
  std::string letterText = "40", lineText = "14", spaceText = "6", sizeText = "14";
  // The mode picked in the line spacing dialog. With `lineText` at "14" the defaults ask for a
  // leading of exactly 14.
  int lineIndex = LeadingRules::kExactly;
  std::string shownLetter, shownLine, shownSpace, shownSize;
  // The word spacing text is handed back as the dialog gave it, so OK changes the letter spacing
  // alone.
  bool letterSpacing(LetterSpacingRules* rules) override {
    shownLetter = rules->LetterText();
    rules->Ok(letterText, rules->WordText());
    return true;
  }
  // The starting text has to be read first, since the two calls after it feed the answer into the
  // same rules. The value is changed and then collected with the same mode and text.
  bool lineSpacing(LeadingRules* rules) override {
    shownLine = rules->Fill().text;
    rules->OnValueChange(lineIndex, lineText);
    rules->Collect(lineIndex, lineText);
    return true;
  }
  // `text` carries the starting value in and the answer out, so it must be copied before it is
  // overwritten. Returning true means OK even for a text such as "-3"; refusing that is left to
  // the caller.
  bool fontSize(std::string* text) override {
    shownSize = *text;
    *text = sizeText;
    return true;
  }
  bool spaceAfter(std::string* text) override {
    shownSpace = *text;
    *text = spaceText;
    return true;
  }
  // The decoration dialog's user: clicks and OK (true) or Cancel.
  std::function<bool(DecorationRules*)> decorate;
  // With no `decorate` set this returns false, which counts as Cancel.
  bool decoration(DecorationRules* rules) override { return decorate && decorate(rules); }

 protected:
  // Keeps the message for the test to read, in place of showing it.
  void tell(const std::string& text) override { told.push_back(text); }
};

class TextAttributesTest : public folvo::test::TextToolTest {
 protected:
  // Installed fonts take the encoding CMap of the source's data folder.
  void SetUp() override {
    TextToolTest::SetUp();
    ASSERT_EQ(fpSetCMapDir((folvo::test::sourceDir() / "data" / "cmaps").c_str()), 0);
  }
  // Double-clicks "Proin" and checks that it is the selection.
  void SelectProin() {
    ASSERT_TRUE(ClickAt(kProinX, kProinY));
    // The host's clock is moved on so that the double-click does not come right after the single
    // click.
    host.now += 2000;
    // Four points right of the first click lies inside the word, clear of its left edge, so the
    // double-click takes "Proin" and not what stands before it.
    tools.HandleDoubleClick(0, At(kProinX + 4, kProinY));
    ASSERT_EQ(Tool().SelectedText(), "Proin");
  }
  // These selections are released with `free`, not `delete`, so a plain unique_ptr would not do.
  struct Held {
    void operator()(TLSelect* s) const { std::free(s); }
  };
  // Makes a new selection at each call, owned by the caller. In `Selected().get()` the temporary
  // lives until the end of the full expression: long enough for the call it is passed to, but the
  // raw pointer must not be stored.
  std::unique_ptr<TLSelect, Held> Selected() { return std::unique_ptr<TLSelect, Held>(Tool().SelectionOrCaretChar()); }
  // Gives 0 if the call sets no size, which is why the size test first asserts that the starting
  // size is above 0.
  float SelectedSize() {
    float size = 0;
    fpTLSelectGetFontAndSize(Selected().get(), &size);
    return size;
  }
  // The buffer starts zeroed, so a selection without a single font gives an empty name.
  std::string SelectedFontName() {
    char name[200] = {};
    FPFont* font = fpTLSelectGetFontAndSize(Selected().get(), nullptr);
    if (font) fpFontGetName(font, name, sizeof name);
    return name;
  }
  // The selection's script: 1, -1, 0, or 9 when its characters differ.
  int SelectedScript() {
    float rise = 0;
    int32_t attribute = 0;
    // 9 lies outside the three script values, so a selection with mixed scripts fails a comparison
    // with any of them.
    return fpTLSelectGetSuperScript(Selected().get(), &rise, &attribute) ? attribute : 9;
  }
  // No test passes this object to a command, yet the dialogs' answers come from it. It is
  // therefore a member, alive for the whole test and built after the base fixture's own members.
  ToldPrompt told;
};

TEST_F(TextAttributesTest, SizeIsOneGroupThatUndoTakesBackWhole) {
  ASSERT_NO_FATAL_FAILURE(SelectProin());
  const float before = SelectedSize();
  ASSERT_GT(before, 0);
  Tool().SetFontSize(18);
  EXPECT_STREQ(fpSelectUndoGetLabel(host.select), "font size");
  EXPECT_EQ(Tool().SelectedText(), "Proin") << "the selection is kept";
  EXPECT_FLOAT_EQ(SelectedSize(), 18);
  EXPECT_TRUE(host.modified);
  UndoSteps(1);
  // `SelectedSize` reads the tool's current selection, so the word is selected afresh after the
  // undo before it is measured.
  SelectProin();
  EXPECT_FLOAT_EQ(SelectedSize(), before);
}

TEST_F(TextAttributesTest, AnInstalledFontIsTakenAndOneWithoutTheLettersIsRefused) {
  ASSERT_NO_FATAL_FAILURE(SelectProin());
  FPDoc* pdf = doc->GetFPDoc();
  FPFont* bold = fpFindSystemFont(nullptr, 0, pdf, "DejaVu Sans Bold");
  FPFont* symbols = fpFindSystemFont(nullptr, 0, pdf, "Droid Sans Fallback");
  // Installed fonts differ from machine to machine, so a missing one skips the test and does not
  // fail it.
  if (!bold || !symbols) GTEST_SKIP() << "no installed DejaVu Sans Bold or Droid Sans Fallback: " << trvGetErrorMsg();
  const std::string before = SelectedFontName();
  // Taken before the refused call: an equal depth afterwards shows that the refusal left no undo
  // group behind.
  const int32_t depth = UndoDepth();
  // `SetFont` returns 0 when it refuses the font and 1 when it has applied it.
  EXPECT_EQ(Tool().SetFont(symbols), 0);
  ASSERT_EQ(told.told.size(), 1u);
  // `rfind` from position 0 tests for a prefix. The font's own name, which follows it, is not
  // compared.
  EXPECT_EQ(told.told[0].rfind("The font '", 0), 0u) << told.told[0];
  EXPECT_NE(told.told[0].find("' does not have\nall the characters"), std::string::npos) << told.told[0];
  EXPECT_EQ(UndoDepth(), depth) << "refused before anything changed";
  EXPECT_EQ(SelectedFontName(), before);
  EXPECT_EQ(Tool().SetFont(bold), 1);
  EXPECT_STREQ(fpSelectUndoGetLabel(host.select), "font change");
  char boldName[200] = {};
  // The expected name is asked of the font itself, since it need not be spelled like the name it
  // was looked up by.
  fpFontGetName(bold, boldName, sizeof boldName);
  EXPECT_EQ(SelectedFontName(), boldName);
  EXPECT_EQ(Tool().SelectedText(), "Proin");
  UndoSteps(1);
  SelectProin();
  EXPECT_EQ(SelectedFontName(), before) << "one Undo takes the change back";
}

// Saved, the installed font goes into the file embedded, with its
// Unicode map, and the file stays sound. (It is embedded whole: the save
// trims a font only on pages without the editing engine's galleys.)
TEST_F(TextAttributesTest, AnInstalledFontIsSavedEmbedded) {
  ASSERT_NO_FATAL_FAILURE(SelectProin());
  FPFont* bold = fpFindSystemFont(nullptr, 0, doc->GetFPDoc(), "DejaVu Sans Bold");
  if (!bold) GTEST_SKIP() << "no installed DejaVu Sans Bold: " << trvGetErrorMsg();
  ASSERT_EQ(Tool().SetFont(bold), 1);
  Tool().SetFontSize(18);
  // From here on the test reads only the written file, through the outside readers, and no longer
  // asks the tool anything.
  tools.DeleteTools();
  const std::filesystem::path saved = dir / "saved.pdf";
  ASSERT_EQ(fpDocSave(saved.c_str(), doc->GetFPDoc(), 0, 0, 0), 0) << trvGetErrorMsg();
  const auto rows = folvo::test::runPdffonts(saved);
  ASSERT_TRUE(rows.has_value());
  int found = 0;
  for (const folvo::test::PdffontsRow& row : *rows) {
    // Asked of every font in the file, the page's own included; the Unicode map is asked of the
    // installed font alone.
    EXPECT_TRUE(row.embedded) << row.name;
    // A substring match, so that a subset prefix before the name would not hide the font.
    if (row.name.find("DejaVu Sans Bold") == std::string::npos) continue;
    ++found;
    EXPECT_TRUE(row.toUnicode);
  }
  // Exactly one entry: the font change and the size change after it share a single font in the
  // file.
  EXPECT_EQ(found, 1);
  const auto texts = folvo::test::pageTexts(saved);
  ASSERT_TRUE(texts.has_value());
  EXPECT_NE((*texts)[0].find("Proin"), std::string::npos);
}

TEST_F(TextAttributesTest, ScriptPressesFollowTheTable) {
  ASSERT_NO_FATAL_FAILURE(SelectProin());
  struct Press {
    bool super;
    int script;
    const char* label;
  };
  // Each press starts from the state the one before it left, so the order of the rows matters.
  // Pressing the active script again gives plain text (1, then 0), while pressing the other one
  // switches straight over (1 to -1) without passing through plain.
  const Press presses[] = {
      {true, 1, "super script"}, {true, 0, "plain text"}, {true, 1, "super script"},
      {false, -1, "sub script"}, {true, 1, "super script"}, {false, -1, "sub script"}, {false, 0, "plain text"},
  };
  for (const Press& press : presses) {
    Tool().SetScript(press.super);
    EXPECT_STREQ(fpSelectUndoGetLabel(host.select), press.label);
    EXPECT_EQ(SelectedScript(), press.script) << press.label;
    EXPECT_EQ(Tool().SelectedText(), "Proin");
  }
}

TEST_F(TextAttributesTest, UnderlineOnAHalfUnderlinedWordUnderlinesAllThenNone) {
  ASSERT_NO_FATAL_FAILURE(SelectProin());
  const TextPos start = Tool().Anchor();
  {
    // The end index is included: `index` to `index + 1` takes the two letters "Pr", and equal
    // indexes would take one letter.
    std::unique_ptr<TLSelect, Held> half(fpTLSelectFromPositions(start.line, start.index, start.line, start.index + 1));
    ASSERT_EQ(fpTLSelectSetDecoration(half.get(), kTDUnderline, 1), 0);
    EXPECT_EQ(fpTLSelectHasDecoration(half.get(), kTDUnderline), 1);
  }
  // The answer is 1 only when all letters have the underline, so a half-underlined word counts as
  // 0. That is why the first toggle fills the word and only the second clears it.
  EXPECT_EQ(fpTLSelectHasDecoration(Selected().get(), kTDUnderline), 0);
  Tool().ToggleDecoration(kTDUnderline);
  EXPECT_STREQ(fpSelectUndoGetLabel(host.select), "Underline");
  EXPECT_EQ(fpTLSelectHasDecoration(Selected().get(), kTDUnderline), 1) << "all of the word";
  Tool().ToggleDecoration(kTDUnderline);
  EXPECT_EQ(fpTLSelectHasDecoration(Selected().get(), kTDUnderline), 0);
  std::unique_ptr<TLSelect, Held> word(fpTLSelectWordAt(start.line, start.index));
  EXPECT_EQ(fpTLSelectHasDecoration(word.get(), kTDUnderline), 0) << "none of it";
  // With only a caret the word around it is struck through; the caret stays.
  tools.HandleKeyDown(ToolKey::Right);
  const TextPos caret = Tool().Caret();
  Tool().ToggleDecoration(kTDStrikeThrough);
  EXPECT_STREQ(fpSelectUndoGetLabel(host.select), "Strikethrough");
  EXPECT_EQ(Tool().Caret(), caret);
  EXPECT_FALSE(Tool().HasTextSelection());
  // The tool has no selection to read now, so the word is taken again from the remembered start;
  // `reset` frees the earlier one.
  word.reset(fpTLSelectWordAt(start.line, start.index));
  EXPECT_EQ(fpTLSelectHasDecoration(word.get(), kTDStrikeThrough), 1);
}

TEST_F(TextAttributesTest, LeadingPresetsSetTheCaretParagraphInOneGroup) {
  ASSERT_TRUE(ClickAt(kProinX, kProinY));
  // The same line is read after each change and each undo below, without another click.
  TLine* line = Tool().Caret().line;
  struct Case {
    const char* text;
    bool exactly;
    const char* mode;
    float leading;
  };
  // In Auto mode the leading is a multiple, with 1.2 for a single line: Double is 2 x 1.2 = 2.4
  // and one and a half is 1.5 x 1.2 = 1.8. A plain number is in points, and the flag chooses
  // Exactly or AtLeast. The last two rows are the states the undo steps at the end return to, so
  // keep their order.
  const Case cases[] = {
      {"Double", false, "Auto", 2.4f}, {"1\xC2\xBD Line", false, "Auto", 1.8f}, {"Single", false, "Auto", 1.2f},
      {"14 pt", true, "Exactly", 14},   {"16", false, "AtLeast", 16},            {"Line", false, "Auto", 1.8f},
  };
  for (const Case& c : cases) {
    Tool().SetLeadingPreset(c.text, c.exactly);
    EXPECT_STREQ(fpSelectUndoGetLabel(host.select), "leading");
    EXPECT_EQ(fpTLGetParaName(line, "LeadingMode"), fpNameFind(c.mode)) << c.text;
    EXPECT_NEAR(fpTLGetParaReal(line, "Leading"), c.leading, 1e-4) << c.text;
  }
  const int32_t depth = UndoDepth();
  // The preset names are matched by case: "single" is neither the preset "Single" nor a number.
  Tool().SetLeadingPreset("single", false);
  Tool().SetLeadingPreset("", true);
  EXPECT_EQ(UndoDepth(), depth) << "a text without a number leaves the leading";
  EXPECT_NEAR(fpTLGetParaReal(line, "Leading"), 1.8f, 1e-4);
  Tool().SetLeading("Exactly", 1000000.0f);
  EXPECT_EQ(fpTLGetParaName(line, "LeadingMode"), fpNameFind("Exactly")) << "the marker changes only the mode";
  EXPECT_NEAR(fpTLGetParaReal(line, "Leading"), 1.8f, 1e-4);
  // The ignored texts added no group, so the top of the undo stack is the marker call, then
  // "Line", then "16". Each undo removes one of them.
  UndoSteps(1);
  EXPECT_EQ(fpTLGetParaName(line, "LeadingMode"), fpNameFind("Auto")) << "one Undo: the mode of \"Line\" again";
  UndoSteps(1);
  EXPECT_EQ(fpTLGetParaName(line, "LeadingMode"), fpNameFind("AtLeast")) << "the next: the mode of \"16\"";
  EXPECT_NEAR(fpTLGetParaReal(line, "Leading"), 16, 1e-4);
}

TEST_F(TextAttributesTest, SpacingNeedsASelection) {
  ASSERT_TRUE(ClickAt(kProinX, kProinY));
  const int32_t depth = UndoDepth();
  // Unlike the decoration commands, which fall back on the word at the caret, the spacing commands
  // do nothing without a selection.
  Tool().SetLetterSpacing(50);
  Tool().SetWordSpacing(50);
  EXPECT_EQ(UndoDepth(), depth);
  ASSERT_NO_FATAL_FAILURE(SelectProin());
  Tool().SetLetterSpacing(50);
  EXPECT_STREQ(fpSelectUndoGetLabel(host.select), "letter space");
  int32_t spacing = 0;
  ASSERT_EQ(fpTLSelectGetCharSpace(Selected().get(), &spacing), 1);
  EXPECT_EQ(spacing, 50);
  // Alignment belongs to the paragraph, so it is read back from the caret's line and not from the
  // selected characters.
  Tool().SetParaObject("TextAlign", fpObjName("Center"));
  EXPECT_STREQ(fpSelectUndoGetLabel(host.select), "align");
  EXPECT_EQ(fpTLGetParaAlign(Tool().Caret().line), 'C');
}

TEST_F(TextAttributesTest, SpacingDialogsApplyTheirAnswersInOneGroupEach) {
  ASSERT_NO_FATAL_FAILURE(SelectProin());
  // The dialog route has its own label, "Letter Spacing", where a direct `SetLetterSpacing` is
  // labelled "letter space".
  runLetterSpacing(Tool(), host.select);
  EXPECT_EQ(told.shownLetter, "0.00");
  EXPECT_STREQ(fpSelectUndoGetLabel(host.select), "Letter Spacing");
  int32_t spacing = 0;
  ASSERT_EQ(fpTLSelectGetCharSpace(Selected().get(), &spacing), 1);
  EXPECT_EQ(spacing, 40);
  runLineSpacing(Tool());
  EXPECT_STREQ(fpSelectUndoGetLabel(host.select), "leading");
  TLine* line = Tool().Caret().line;
  EXPECT_EQ(fpTLGetParaName(line, "LeadingMode"), fpNameFind("Exactly"));
  EXPECT_NEAR(fpTLGetParaReal(line, "Leading"), 14, 1e-4);
  // Run a second time only to see the starting text: the answer "14" was stored as a number and
  // comes back as "14.0".
  runLineSpacing(Tool());
  EXPECT_EQ(told.shownLine, "14.0") << "the dialog starts from the paragraph";
  runParagraphSpacing(Tool(), host.select);
  EXPECT_STREQ(fpSelectUndoGetLabel(host.select), "Paragraph Spacing");
  EXPECT_NEAR(fpTLGetParaReal(Tool().Caret().line, "SpaceAfter"), 6, 1e-4);
  const int32_t depth = UndoDepth();
  runParagraphSpacing(Tool(), host.select);
  EXPECT_EQ(told.shownSpace, "6");
  EXPECT_EQ(UndoDepth(), depth) << "the same value again changes nothing";
  // The repeated dialog left no group, so a single undo reaches the first paragraph spacing.
  UndoSteps(1);
  SelectProin();
  EXPECT_NE(fpTLGetParaReal(Tool().Caret().line, "SpaceAfter"), 6.0f) << "one Undo takes the spacing back";
}

TEST_F(TextAttributesTest, TheFontSizeDialogGivesTheSizeToApplyOrRefusesANegativeOne) {
  ASSERT_NO_FATAL_FAILURE(SelectProin());
  std::string size;
  // This only asks: the answer "14" comes back as "14.0" in `size`, and nothing is applied to the
  // text.
  ASSERT_TRUE(askFontSize(Tool(), &size));
  EXPECT_EQ(told.shownSize, "9.9626") << "the word's size, six digits";
  EXPECT_EQ(size, "14.0");
  told.sizeText = "-3";
  EXPECT_FALSE(askFontSize(Tool(), &size));
  ASSERT_EQ(told.told.size(), 1u);
  EXPECT_EQ(told.told[0], "Please enter a positive number");
}

// Strikethrough Options with only a caret inside "Proin": the word's
// automatic values shown, Enable clicked and OK: the word is struck through
// in one group labelled by the kind, the caret where it was; one Undo
// takes it back.
TEST_F(TextAttributesTest, DecorationOptionsOnTheWordAtTheCaret) {
  ASSERT_NO_FATAL_FAILURE(SelectProin());
  const TextPos start = Tool().Anchor();
  // Left ends the selection and Right steps the caret into the word, leaving no selection for the
  // command to work on.
  tools.HandleKeyDown(ToolKey::Left);
  tools.HandleKeyDown(ToolKey::Right);
  ASSERT_FALSE(Tool().HasTextSelection());
  const TextPos caret = Tool().Caret();
  std::string shown;
  // Runs inside `runDecorationOptions`, so `shown` is filled by the time it is compared below. The
  // texts are read before Enable is clicked, and handing them back to `Ok` keeps the values the
  // dialog proposed.
  told.decorate = [&](DecorationRules* rules) {
    shown = std::string(rules->Caption()) + " " + rules->WeightText() + " " + rules->OffsetText();
    EXPECT_EQ(rules->Box(kBoxEnable), CheckState::Unchecked);
    rules->Click(kBoxEnable, CheckState::Checked);
    rules->Ok(rules->WeightText(), rules->OffsetText());
    return true;
  };
  const int32_t depth = UndoDepth();
  runDecorationOptions(Tool(), kTDStrikeThrough);
  EXPECT_EQ(shown, "Strikethrough Options 0.49 3.32") << "9.96-point text";
  EXPECT_STREQ(fpSelectUndoGetLabel(host.select), "Strikethrough Options");
  EXPECT_GT(UndoDepth(), depth);
  EXPECT_EQ(Tool().Caret(), caret);
  EXPECT_FALSE(Tool().HasTextSelection());
  std::unique_ptr<TLSelect, Held> word(fpTLSelectWordAt(start.line, start.index));
  EXPECT_EQ(fpTLSelectHasDecoration(word.get(), kTDStrikeThrough), 1);
  EXPECT_EQ(fpTLSelectHasDecoration(word.get(), kTDUnderline), 0);
  EXPECT_TRUE(host.modified);
  UndoSteps(1);
  SelectProin();
  EXPECT_EQ(fpTLSelectHasDecoration(Selected().get(), kTDStrikeThrough), 0);
}

// A word whose first letter alone is underlined, thicker: Enable and the
// weight show as differing. OK with the weight box left empty underlines
// the whole word and keeps each weight; Cancel after choosing a colour
// changes nothing; Enable clicked from indeterminate switches it all off.
TEST_F(TextAttributesTest, DecorationOptionsKeepWhatDiffersUnlessSet) {
  ASSERT_NO_FATAL_FAILURE(SelectProin());
  const TextPos start = Tool().Anchor();
  {
    // Equal start and end take the "P" alone, so the word differs both in being underlined and in
    // the weight of the underline.
    std::unique_ptr<TLSelect, Held> first(fpTLSelectFromPositions(start.line, start.index, start.line, start.index));
    TextEditRecord thick{};
    fpTDSetFlag(&thick, kTDUnderline, 1);
    fpTDSetWeight(&thick, kTDUnderline, 2);
    fpTDSetMixed(&thick, kTDUnderline, kTDMixedOffset | kTDMixedAutoOffset | kTDMixedColour | kTDMixedColourMode, 0);
    ASSERT_EQ(fpTDApplyToSelection(first.get(), &thick, kTDUnderline), 0);
  }
  told.decorate = [&](DecorationRules* rules) {
    EXPECT_EQ(rules->Box(kBoxEnable), CheckState::Indeterminate);
    EXPECT_EQ(rules->WeightText(), "");
    rules->Click(kBoxEnable, CheckState::Checked);
    // An empty weight means "leave as it is", whereas a number here would be given to the whole
    // word.
    rules->Ok("", rules->OffsetText());
    return true;
  };
  runDecorationOptions(Tool(), kTDUnderline);
  EXPECT_STREQ(fpSelectUndoGetLabel(host.select), "Underline Options");
  EXPECT_EQ(Tool().SelectedText(), "Proin") << "the selection is kept";
  EXPECT_EQ(fpTLSelectHasDecoration(Selected().get(), kTDUnderline), 1);
  const TextDecorationSettings* gathered = fpTDGatherSelection(Selected().get(), kTDUnderline);
  ASSERT_NE(gathered, nullptr);
  EXPECT_FALSE(fpTDFlagIsClear(gathered, kTDUnderline, kTDMixedWeight)) << "the first letter keeps its weight";
  const int32_t depth = UndoDepth();
  told.decorate = [](DecorationRules* rules) {
    // A colour is chosen but the dialog then answers false, so the choice must reach neither the
    // text nor the undo stack.
    rules->ColourChosen(ColourValue(kModelRGB, 255, 0, 0, 0));
    return false;
  };
  runDecorationOptions(Tool(), kTDUnderline);
  EXPECT_EQ(UndoDepth(), depth) << "Cancel";
  gathered = fpTDGatherSelection(Selected().get(), kTDUnderline);
  FPColour colour{};
  fpTDGetColour(gathered, kTDUnderline, &colour);
  // The red chosen has a first component of 255, so 0 here shows that it was not applied.
  EXPECT_EQ(colour.comps[0], 0) << "the colour chosen went with the Cancel";
  told.decorate = [](DecorationRules* rules) {
    rules->Click(kBoxEnable, CheckState::Unchecked);
    rules->Ok(rules->WeightText(), rules->OffsetText());
    return true;
  };
  runDecorationOptions(Tool(), kTDUnderline);
  std::unique_ptr<TLSelect, Held> word(fpTLSelectWordAt(start.line, start.index));
  // Two checks are needed: the value says the underline is off, and the clear mixed flag in the
  // next one says the letters agree on it.
  EXPECT_EQ(fpTLSelectGetDecoration(word.get(), kTDUnderline)->slots[kTDUnderline].on, 0);
  EXPECT_TRUE(fpTDFlagIsClear(fpTDGatherSelection(word.get(), kTDUnderline), kTDUnderline, kTDMixedOn))
      << "off for every letter";
}

}  // namespace
