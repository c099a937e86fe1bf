// The page view's mouse tools in the main window on an X display (run
// under Xvfb): the Rectangle tool chosen from the drawing bar, a drag on a
// real page, and the saved file's page holding one more path and the same
// text.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/toolbar.h>

#include "shell/commands/command_ids.h"
#include "shell/sollex_doc.h"
#include "wx/base/framework_names.h"
#include "wx/frame/main_frame.h"
#include "frame_window.h"
#include "support/shell.h"
#include "support/test_paths.h"
#include "wx/view/sollex_view.h"

namespace {

namespace fs = std::filesystem;
using folvo::test::runCommand;
using folvo::test::shellQuote;

// The outlines of the paths painted on page `page`, as mutool's trace
// lists them (its moveto, lineto and curveto lines), filled and stroked
// apart: a path both filled and stroked is in both.
struct PaintedPaths {
  std::vector<std::string> fills, strokes;
};

PaintedPaths paintedPaths(const fs::path& file, int page) {
  std::istringstream trace(
      runCommand("mutool trace " + shellQuote(file.string()) + " " + std::to_string(page), 60, false).output);
  PaintedPaths paths;
  std::vector<std::string>* open = nullptr;
  for (std::string line; std::getline(trace, line);) {
    if (line.rfind("<fill_path", 0) == 0) {
      open = &paths.fills;
      open->emplace_back();
    } else if (line.rfind("<stroke_path", 0) == 0) {
      open = &paths.strokes;
      open->emplace_back();
    } else if (line.rfind("</fill_path", 0) == 0 || line.rfind("</stroke_path", 0) == 0) {
      open = nullptr;
    } else if (open) {
      open->back() += line + "\n";
    }
  }
  return paths;
}

std::string pageText(const fs::path& file, int page) {
  const std::string number = std::to_string(page);
  return runCommand("pdftotext -layout -f " + number + " -l " + number + " " + shellQuote(file.string()) + " -", 60, false)
      .output;
}

void sendMouse(wxWindow* window, wxEventType type, int x, int y, bool leftDown) {
  wxMouseEvent event(type);
  event.SetPosition(wxPoint(x, y));
  event.m_leftDown = leftDown;
  event.SetEventObject(window);
  window->ProcessWindowEvent(event);
}

using ViewToolsWindow = FrameWindowTest;

TEST_F(ViewToolsWindow, RectangleDrawnOnARealPageIsSavedAsOneMorePath) {
  const fs::path source = folvo::test::corpusDir() / "normalized/pypdf/004-pdflatex-4-pages/pdflatex-4-pages.pdf";
  if (folvo::test::corpusDir().empty() || !fs::exists(source)) GTEST_SKIP() << "no corpus";
  for (const char* program : {"mutool", "pdftotext"})
    if (!folvo::test::programAvailable(program)) GTEST_SKIP() << "no " << program;
  const fs::path dir = folvo::test::scratchDir("view-tools-window");
  const fs::path file = dir / "pages.pdf";
  fs::copy_file(source, file, fs::copy_options::overwrite_existing);

  ASSERT_NO_FATAL_FAILURE(Open(file));
  CSollexVantaView* view = frame->GetView();
  view->GoToPage(2);
  wxTheApp->ProcessIdle();
  ASSERT_EQ(view->GetPageNumber(), 1);

  // The tool commands choose their modes: Connect Text Blocks, Article
  // and the Rectangle.
  EXPECT_TRUE(frame->RunCommand(cmd::kToolConnect));
  EXPECT_EQ(view->GetMouseMode(), cmd::kModeConnect);
  EXPECT_TRUE(frame->RunCommand(cmd::kToolArticle));
  EXPECT_EQ(view->GetMouseMode(), cmd::kModeArticle);
  ASSERT_TRUE(frame->RunCommand(cmd::kDrawRectangle));
  EXPECT_EQ(view->GetMouseMode(), cmd::kModeRectangle);
  EXPECT_TRUE(frame->GetDrawingToolBar()->GetToolState(windowIdForCommand(cmd::kDrawRectangle)));

  sendMouse(view, wxEVT_LEFT_DOWN, 120, 150, true);
  sendMouse(view, wxEVT_MOTION, 160, 180, true);
  sendMouse(view, wxEVT_MOTION, 260, 230, true);
  sendMouse(view, wxEVT_LEFT_UP, 260, 230, false);
  wxTheApp->ProcessIdle();
  EXPECT_EQ(view->GetMouseMode(), cmd::kModeSelection) << "the Select tool takes over";
  EXPECT_TRUE(view->HasObjectSelection()) << "with the new rectangle selected";
  EXPECT_FALSE(view->HasCapture());
  EXPECT_TRUE(doc.IsModified());

  const fs::path saved = dir / "saved.pdf";
  ASSERT_TRUE(doc.OnSaveDocument(saved.string()));
  // One new path, filled and stroked in the drawing attributes, the same
  // outline both times; the other pages keep theirs.
  const PaintedPaths before = paintedPaths(source, 2), after = paintedPaths(saved, 2);
  ASSERT_EQ(after.fills.size(), before.fills.size() + 1);
  ASSERT_EQ(after.strokes.size(), before.strokes.size() + 1);
  EXPECT_EQ(after.fills.back(), after.strokes.back());
  EXPECT_NE(after.fills.back().find("<moveto"), std::string::npos);
  EXPECT_EQ(paintedPaths(saved, 1).fills, paintedPaths(source, 1).fills);
  EXPECT_EQ(pageText(saved, 2), pageText(source, 2));
}

}  // namespace
