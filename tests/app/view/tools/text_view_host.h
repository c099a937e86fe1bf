#pragma once
// The Text tool on page 1 of the corpus's two-column LaTeX paper, in a page
// view at actual size in a 900 x 1000 window whose clock the test sets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "analysis/layout/layout_doc.h"
#include "doc/model/document_access.h"
#include "doc/page/page.h"
#include "doc/page/page_boxes.h"
#include "doc/write/save.h"
#include "edit/layout/galleys.h"
#include "edit/layout/lines.h"
#include "edit/layout/text_select.h"
#include "edit/undo/undo.h"
#include "export/find/find.h"
#include "shell/app_test_helpers.h"
#include "shell/clipboard_owner.h"
#include "shell/commands/command_ids.h"
#include "shell/sollex_doc.h"
#include "support/shell.h"
#include "support/test_paths.h"
#include "view/tools/fake_view_host.h"
#include "view/tools/text_tool.h"
#include "view/tools/view_tools.h"

namespace folvo::test {

// The page view at actual size in a 900 x 1000 window, its clock set by
// the test.
class TextViewHost : public FakeViewHost {
 public:
  TextViewHost() { now = 10000; }
  void InvalidateClient(const ViewRect&) override { ++repaints; }
  void InvalidateAll() override { ++repaints; }
  // As the window: the new page shown, the tool of the mode letting go of
  // the page left.
  void GoToPage(int number) override {
    if (!model.GoToPage(number)) return;
    fpPageRelease(page);
    page = fpDocGetPage(doc, number - 1);
    tools->PageChanged();
  }
  TRVPage* CurrentLayoutPage() override { return layout ? trvDocGetPage(layout, model.GetPageNumber()) : nullptr; }
  void EnableFormatBars(bool enabled) override { barsEnabled = enabled; }
  FormatBarChoice ChosenFormat() override { return chosen; }

  FPDoc* doc = nullptr;
  // What the format bar shows, and whether it is enabled.
  FormatBarChoice chosen;
  bool barsEnabled = false;
  TRVDoc* layout = nullptr;
  int repaints = 0;
};

// Page 1 of the corpus's two-column LaTeX paper; "Proin" opens the second
// line of its right column (its left edge and middle in upright page space).
constexpr const char* kTwoColumnPaper = "normalized/pypdf/026-latex-multicolumn/multicolumn.pdf";
constexpr float kProinX = 311.6f;
constexpr float kProinY = 841.89f - 265.5f;
constexpr float kLineHeight = 11.955f;

class TextToolTest : public folvo::test::AppDocumentTest {
 protected:
  void SetUp() override {
    AppDocumentTest::SetUp();
    const std::filesystem::path corpus = folvo::test::corpusDir();
    if (corpus.empty() || !std::filesystem::exists(corpus / kTwoColumnPaper)) GTEST_SKIP() << "no corpus";
    std::filesystem::copy_file(corpus / kTwoColumnPaper, dir / "paper.pdf");
    ShowFirstPage(dir / "paper.pdf");
  }
  // Opens `path` at actual size on its first page, in the Text mode.
  void ShowFirstPage(const std::filesystem::path& path) {
    ASSERT_NO_FATAL_FAILURE(OpenDocument(path));
    FPDoc* pdf = doc->GetFPDoc();
    host.doc = pdf;
    host.page = fpDocGetPage(pdf, 0);
    ASSERT_NE(host.page, nullptr);
    host.select = fpDocGetSelect(pdf);
    host.layout = doc->GetTRVDoc();
    host.tools = &tools;
    host.model.SetClientSize(900, 1000);
    host.model.SetDocument(pdf->pageCount, documentPageBoxes(pdf));
    host.model.LoadPage(0);
    host.model.SetZoom(1.0f, kFitExplicit);
    ASSERT_TRUE(tools.SetMouseMode(cmd::kModeText));
  }
  void TearDown() override {
    tools.DeleteTools();
    if (host.page) fpPageRelease(host.page);
    AppDocumentTest::TearDown();
  }
  VantaTextObj& Tool() { return *static_cast<VantaTextObj*>(tools.GetModeTool()); }
  ViewPoint At(float x, float y) const { return host.model.PagePointToScroll({x, y}); }
  bool ClickAt(float x, float y, int flags = 0) {
    const bool taken = tools.HandleLButtonDown(flags, At(x, y));
    tools.HandleLButtonUp(flags, At(x, y));
    return taken;
  }
  void Type(const std::u16string& text) {
    for (char16_t c : text) tools.HandleChar(c);
  }
  // The text of the caret's line, without blanks or control characters.
  std::string CaretLineText() {
    std::string text;
    TLine* line = Tool().Caret().line;
    for (int32_t i = 0; line && i < line->count; ++i) {
      const int code = fpTLGetCharCodeAtPos(line, i);
      if (code >= 32 && code < 127) text += static_cast<char>(code);
    }
    return text;
  }
  // The caret story's text, without blanks.
  std::string StoryText() {
    std::unique_ptr<TLSelect, void (*)(void*)> story(fpTLSelectStory(Tool().Caret().line), std::free);
    std::unique_ptr<char16_t, void (*)(void*)> text(story ? fpTLSelectGetText(story.get()) : nullptr, std::free);
    std::string out;
    for (const char16_t* c = text.get(); c && *c; ++c)
      if (*c > 32 && *c < 127) out += static_cast<char>(*c);
    return out;
  }
  int32_t UndoDepth() const { return fpSelectUndoCount(host.select); }
  // Undoes `steps` groups; the tool lets its caret go first, as for the
  // Undo command.
  void UndoSteps(int steps) {
    tools.ForgetTextCaret();
    for (int i = 0; i < steps; ++i) fpUndoInfoFree(fpSelectUndoStep(host.select));
  }

  TextViewHost host;
  PageViewTools tools{&host};
};

}  // namespace folvo::test
