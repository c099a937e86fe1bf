// Object Attributes on the text selected with the Text tool, on the real
// two-column paper: the dialog reads the selected words' colours (a fill
// that differs across them left alone, not taken for none), and what is
// chosen colours those glyphs alone in the saved file, as one undo step.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

#include "core/base/error_status.h"
#include "view/tools/text_view_host.h"
#include "view/view_commands.h"

namespace {

using folvo::test::kProinX;
using folvo::test::kProinY;

// The view's command layer while the Text tool edits; no object is selected.
class TextCommandHost : public ViewCommandHost {
 public:
  TextCommandHost(folvo::test::TextViewHost& view, PageViewTools& tools) : view_(view), tools_(tools) {}
  FPDoc* GetDocument() const override { return view_.doc; }
  int GetPageNumber() const override { return 0; }
  VantaSelectObj* GetSelectTool() override { return tools_.GetSelectTool(); }
  int GetMouseMode() const override { return cmd::kModeText; }
  void SelectSelectionTool() override {}
  void InvalidatePageRect(const FPRect&, int) override {}
  void RepaintPage() override {}
  void SetModified() override {}
  VantaTextObj* GetEditedText() override {
    auto* tool = dynamic_cast<VantaTextObj*>(tools_.GetModeTool());
    return tool && tool->HasTextCaret() ? tool : nullptr;
  }
  void HoldTextCaret() override { tools_.HoldTextCaret(); }
  void FindTextCaret() override { tools_.FindTextCaret(); }
  bool ToolRunsCommand(int) override { return false; }

 private:
  folvo::test::TextViewHost& view_;
  PageViewTools& tools_;
};

// The characters page 1 of `pdf` fills and strokes in the colour `colour`
// (mutool trace's colour text), each run of them a line.
struct TracedText {
  std::string filled, stroked;
};
TracedText textInColour(const std::filesystem::path& pdf, const std::string& colour) {
  const auto trace = folvo::test::runCommand("mutool trace " + pdf.string() + " 1", 60, false);
  std::istringstream in(trace.output);
  const std::regex drawing("<(fill|stroke|clip|ignore)_text(?: [^>]*color=\"([^\"]*)\")?"), glyph("<g unicode=\"([^\"]*)\"");
  std::string row;
  std::string* into = nullptr;
  TracedText text;
  std::smatch found;
  while (std::getline(in, row)) {
    if (std::regex_search(row, found, drawing)) {
      into = found[2].str() != colour ? nullptr : found[1].str() == "fill" ? &text.filled
                                              : found[1].str() == "stroke" ? &text.stroked
                                                                            : nullptr;
      if (into) *into += "\n";
    } else if (into && std::regex_search(row, found, glyph)) {
      *into += found[1].str();
    }
  }
  return text;
}

// The words of `text` (its runs), without the empty ones.
std::string words(const std::string& text) {
  std::istringstream in(text);
  std::string word, all;
  while (in >> word) all += (all.empty() ? "" : " ") + word;
  return all;
}

class TextObjectAttributesTest : public folvo::test::TextToolTest {
 protected:
  void SelectProin() {
    host.now += 2000;
    ClickAt(kProinX + 10, kProinY);
    host.now += 2000;
    tools.HandleDoubleClick(0, At(kProinX + 4, kProinY));
    ASSERT_EQ(Tool().SelectedText(), "Proin");
  }
  ObjectAttributes Read() {
    SelectionColours read;
    EXPECT_TRUE(commands.GetSelectionColours(&read, false));
    return readObjectAttributes(read);
  }
  std::filesystem::path Save(const char* name) {
    const std::filesystem::path saved = dir / name;
    EXPECT_EQ(fpDocSave(saved.c_str(), doc->GetFPDoc(), 0, 0, 0), 0) << trvGetErrorMsg();
    return saved;
  }

  TextCommandHost commandHost{host, tools};
  ViewCommands commands{&commandHost};
};

TEST_F(TextObjectAttributesTest, TheSelectedWordTakesTheColoursAsOneStep) {
  SelectionColours read;
  EXPECT_FALSE(commands.GetSelectionColours(&read, false)) << "nothing edited: nothing to read";
  ASSERT_NO_FATAL_FAILURE(SelectProin());
  const ObjectAttributes before = Read();
  ASSERT_EQ(before.fill.kind, AttributeColour::Rgb) << "the paper's black";
  EXPECT_FLOAT_EQ(before.fill.rgb[0], 0);
  EXPECT_EQ(before.stroke.kind, AttributeColour::None);

  ObjectAttributes chosen = before;
  chosen.fill = AttributeColour{};
  chosen.fill.kind = AttributeColour::Rgb;
  chosen.fill.rgb[0] = 1;
  chosen.stroke = AttributeColour{};
  chosen.stroke.kind = AttributeColour::Rgb;
  chosen.stroke.rgb[2] = 1;
  const int32_t depth = UndoDepth();
  ASSERT_EQ(applyObjectAttributes(commands, before, chosen), 0) << trvGetErrorMsg();
  EXPECT_STREQ(fpSelectUndoGetLabel(host.select), "object attributes");
  const ObjectAttributes after = Read();
  EXPECT_EQ(after.fill.kind, AttributeColour::Rgb);
  EXPECT_FLOAT_EQ(after.fill.rgb[0], 1);
  EXPECT_FLOAT_EQ(after.stroke.rgb[2], 1);

  // A selection over the red word and the next: their fills differ, and
  // the dialog leaves the fill alone rather than removing it.
  host.now += 2000;
  ClickAt(kProinX, kProinY);
  host.now += 2000;
  ClickAt(kProinX + 60, kProinY, kToolShiftFlag);
  ASSERT_TRUE(Tool().HasTextSelection());
  EXPECT_EQ(Read().fill.kind, AttributeColour::Mixed);

  UndoSteps(1);
  EXPECT_EQ(UndoDepth(), depth) << "one Undo takes the whole step";
  ASSERT_NO_FATAL_FAILURE(SelectProin());
  const ObjectAttributes undone = Read();
  EXPECT_FLOAT_EQ(undone.fill.rgb[0], 0) << "black again";
  EXPECT_EQ(undone.stroke.kind, AttributeColour::None);

  ASSERT_EQ(applyObjectAttributes(commands, before, chosen), 0) << trvGetErrorMsg();
  if (folvo::test::runCommand("mutool -v", 30, false).status != 0) GTEST_SKIP() << "no mutool";
  tools.DeleteTools();
  const std::filesystem::path coloured = Save("coloured.pdf");
  EXPECT_EQ(words(textInColour(coloured, "1 0 0").filled), "Proin") << "the word's glyphs alone are red";
  EXPECT_EQ(words(textInColour(coloured, "0 0 1").stroked), "Proin") << "and stroked blue";
  EXPECT_EQ(folvo::test::runCommand("qpdf --check " + coloured.string(), 60, false).status, 0);
}

}  // namespace
