// Typing in the page view: the time from a keystroke reaching the Text
// tool to the end of the repaint it causes, 200 characters typed into a
// paragraph of each benchmark document (page 2, or 1 for a one-page file,
// shown at fit width in a 1280 x 1024 window): median and worst per
// keystroke, the first keystroke's time and the worst of the first ten.
// TypingBandRepaint repaints what the tool invalidated (the changed lines'
// bands and the caret), as the window does; TypingFullRepaint, its peer in
// the same run, repaints the whole window after each keystroke. The aim: a
// median under 16 ms (a frame at 60 Hz) and a worst under 50 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "analysis/layout/layout_doc.h"
#include "analysis/services/analysis_services.h"
#include "bench_paths.h"
#include "core/base/error_status.h"
#include "core/ravlin/ravlin.h"
#include "doc/annotitems/annot_item_services.h"
#include "core/objects/document_raii.h"
#include "doc/model/document_access.h"
#include "doc/model/document_raii.h"
#include "doc/page/page.h"
#include "doc/page/page_boxes.h"
#include "edit/engine/edit_engine.h"
#include "edit/layout/tline.h"
#include "edit/undo/undo.h"
#include "export/services/export_services.h"
#include "shell/commands/command_ids.h"
#include "view/guide_drawing.h"
#include "view/page_paint.h"
#include "view/tools/text_tool.h"
#include "view/tools/view_tools.h"
#include "view/win_device.h"

namespace {

constexpr int kWindowWidth = 1280, kWindowHeight = 1024;
constexpr int kKeystrokes = 200;
// The first keys into a paragraph, among which one may be the first
// character the paragraph's font lacks (another font is then found).
constexpr int kEarlyKeystrokes = 10;

struct ToolkitRecord {
  ToolkitRecord() { ravlinInit(nullptr, nullptr, nullptr, nullptr); }
  ~ToolkitRecord() { ravlinTerm(); }
};

// The view of one page at fit width; what the tool invalidates gathered
// into one client rectangle.
class TypingHost : public ToolViewHost {
 public:
  const PageViewModel& Model() const override { return model; }
  FPPage* CurrentPage() const override { return page; }
  ShapeTool GetDrawAttributes() const override { return {1.0f, {}, {}}; }
  void BeginDragCapture() override {}
  void EndDragCapture() override {}
  void SetModified() override {}
  void InvalidateClient(const ViewRect& r) override {
    dirty = dirty.empty() ? r
                          : ViewRect{std::min(dirty.left, r.left), std::min(dirty.top, r.top),
                                     std::max(dirty.right, r.right), std::max(dirty.bottom, r.bottom)};
  }
  int64_t NowMs() const override { return 0; }
  void ShowCropDialogRect(const FPRect*) override {}
  FPSelect* GetDocumentSelect() const override { return select; }
  void SetModeAndTool(int) override {}
  void InvalidateAll() override { InvalidateClient({0, 0, kWindowWidth, kWindowHeight}); }
  void UpdateColourButtons() override {}
  PageViewModel& ViewModel() override { return model; }
  void ViewChanged() override {}
  NoteWidgetList* NoteWidgets() const override { return nullptr; }
  void SetPointerCursor(ToolCursor) override {}
  int GetMouseMode() const override { return cmd::kModeText; }
  void GoToPage(int) override {}
  void PagesChanged(const int32_t*, int32_t) override {}
  TRVPage* CurrentLayoutPage() override { return trvDocGetPage(layout, model.GetPageNumber()); }

  PageViewModel model;
  FPPage* page = nullptr;
  FPSelect* select = nullptr;
  TRVDoc* layout = nullptr;
  ViewRect dirty{};
};

struct LayoutRelease {
  void operator()(TRVDoc* layout) const { trvDocRelease(layout); }
};
struct PageRelease {
  void operator()(FPPage* page) const { fpPageRelease(page); }
};

// A document's page with the caret placed 20 characters into the first
// line (from the top, down the page's left third) that holds 40 or more.
struct TypingPage {
  explicit TypingPage(const std::string& path) : doc(fpDocOpen(path.c_str())) {
    if (!doc) return;
    const int index = doc->pageCount > 1 ? 1 : 0;
    layout.reset(trvDocCreate(nullptr, 0, doc.get()));
    page.reset(fpDocGetPage(doc.get(), index));
    host.page = page.get();
    host.layout = layout.get();
    host.select = fpDocGetSelect(doc.get());
    host.model.SetClientSize(kWindowWidth, kWindowHeight);
    host.model.SetDocument(doc->pageCount, documentPageBoxes(doc.get()));
    host.model.LoadPage(index);
    host.model.ApplyZoom(1, kFitWidth, nullptr);
    tools.SetMouseMode(cmd::kModeText);
  }
  bool PlaceCaret() {
    if (!page) return false;
    const FPRect box = host.model.GetPageBox();
    auto* tool = static_cast<VantaTextObj*>(tools.GetModeTool());
    for (float y = box.top - 36; y > box.bottom; y -= 4) {
      const ViewPoint at = host.model.PagePointToScroll({box.left + (box.right - box.left) / 3, y});
      tools.HandleLButtonDown(0, at);
      tools.HandleLButtonUp(0, at);
      if (tool->Caret().line && tool->Caret().line->count >= 40) break;
    }
    if (!tool->Caret().line || tool->Caret().line->count < 40) return false;
    for (int i = 0; i < 20; ++i) tools.HandleKeyDown(ToolKey::Right);
    trvClearError();
    return true;
  }
  // Paints `clip` (client coordinates) as the window's paint does: the
  // page, then the tool's caret and selection.
  void Paint(const ViewRect& clip, PagePicture* picture) {
    const int x = host.model.ScrollX(), y = host.model.ScrollY();
    const PagePaintSource source = {doc.get(), page.get(), nullptr, false};
    paintPageView(host.model, source, {x + clip.left, y + clip.top, x + clip.right, y + clip.bottom},
                  {picture, x, y}, nullptr);
    PictureGuideCanvas canvas(picture);
    tools.Redraw(canvas);
    trvClearError();
  }

  folvo::OpenDocPtr doc;
  std::unique_ptr<TRVDoc, LayoutRelease> layout;
  std::unique_ptr<FPPage, PageRelease> page;
  TypingHost host;
  PageViewTools tools{&host};
};

void typing(benchmark::State& state, const std::string& path, bool wholeWindow) {
  folvo::EngineScope engine;
  ToolkitRecord record;
  PagePicture picture(kWindowWidth, kWindowHeight);
  const std::string text = "typing one key at a time ";
  for (auto _ : state) {
    state.PauseTiming();
    TypingPage shown(path);
    if (!shown.PlaceCaret()) {
      state.SkipWithError("no line of 40 characters to type into");
      return;
    }
    shown.Paint({0, 0, kWindowWidth, kWindowHeight}, &picture);
    std::vector<double> ms;
    const int32_t steps = fpSelectUndoCount(shown.host.select);
    state.ResumeTiming();
    for (int k = 0; k < kKeystrokes; ++k) {
      shown.host.dirty = {};
      const auto start = std::chrono::steady_clock::now();
      shown.tools.HandleChar(static_cast<unsigned char>(text[k % text.size()]));
      shown.Paint(wholeWindow ? ViewRect{0, 0, kWindowWidth, kWindowHeight} : shown.host.dirty, &picture);
      ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    if (fpSelectUndoCount(shown.host.select) < steps + kKeystrokes) {
      state.SkipWithError("the font at the caret refused the text");
      return;
    }
    state.counters["first_ms"] = ms.front();
    state.counters["early_worst_ms"] = *std::max_element(ms.begin(), ms.begin() + kEarlyKeystrokes);
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["worst_ms"] = ms.back();
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (fpEditAddEngineParts() != 0) return 1;
  if (trvDocJoinToolkit() != 0 || trvAnalysisJoinToolkit() != 0 || trvExportJoinToolkit() != 0) return 1;
  winRegisterDevice();
  for (const std::filesystem::path& file : folvo::bench::benchFiles()) {
    const std::string path = file.string(), name = file.filename().string();
    for (bool whole : {false, true})
      benchmark::RegisterBenchmark(((whole ? "TypingFullRepaint/" : "TypingBandRepaint/") + name).c_str(),
                                   [path, whole](benchmark::State& state) { typing(state, path, whole); })
          ->Unit(benchmark::kMillisecond)
          ->Iterations(1);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
