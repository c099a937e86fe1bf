// The page view's speed: the time to the first page shown (open the
// document, fit page 1 to the width of a 1280 x 1024 window and paint the
// window) and of one Page Down step (scroll and paint the window again,
// into the next page at its end), for each benchmark document, beside
// `mutool draw` of the same first window (one run of the program per
// iteration, so its start is counted too). Each new page shown has its
// notes read before and its links gathered after the paint, as the view
// reads them; the first page with its links (the layout document made for
// them and that page's links gathered) is timed apart (FirstPageLinks). The
// aim: a first page under 150 ms on the largest document, a Page Down
// never over 100 ms, and neither more than a `mutool draw` of the page.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_paths.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/services/analysis_services.h"
#include "core/ravlin/ravlin.h"
#include "doc/annotitems/annot_item_services.h"
#include "export/services/export_services.h"
#include "core/base/error_status.h"
#include "core/objects/document_raii.h"
#include "doc/model/document_raii.h"
#include "doc/page/page.h"
#include "edit/engine/edit_engine.h"
#include "shell/page_links.h"
#include "shell/page_notes.h"
#include "view/page_paint.h"
#include "view/win_device.h"

namespace {

constexpr int kWindowWidth = 1280, kWindowHeight = 1024;

// The toolkit record the layout document needs, while a benchmark runs.
struct ToolkitRecord {
  ToolkitRecord() { ravlinInit(nullptr, nullptr, nullptr, nullptr); }
  ~ToolkitRecord() { ravlinTerm(); }
};

struct LayoutRelease {
  void operator()(TRVDoc* layout) const { trvDocRelease(layout); }
};

// The view of a document shown at fit width in the window.
struct ShownDocument {
  folvo::OpenDocPtr doc;
  PageViewModel view;
  // What the view reads of the page it shows whenever another page comes:
  // its links and its notes with their icons.
  int pageRead = -1;
  std::vector<PageLink> links;
  AnnotListPtr notes;

  std::unique_ptr<TRVDoc, LayoutRelease> layout;

  explicit ShownDocument(const std::string& path) : doc(fpDocOpen(path.c_str())) {
    if (!doc) return;
    view.SetClientSize(kWindowWidth, kWindowHeight);
    view.SetDocument(doc->pageCount, documentPageBoxes(doc.get()));
    view.LoadPage(0);
    view.ApplyZoom(1, kFitWidth, nullptr);
  }

  // The page's links as the view gathers them, the layout document made
  // on first use.
  std::vector<PageLink> viewLinks(FPPage* page) {
    if (!layout) layout.reset(trvDocCreate(nullptr, 0, doc.get()));
    const LinkSource* sources = nullptr;
    viewLinkSources(layout.get(), page, view.GetPageNumber(), &sources);
    return pageLinksFromSources(sources, page);
  }

  // Paints the whole window, then gathers the links of a page new to it
  // when asked (as the view does once the page is shown); 0 or the render's error other than nodes it
  // cannot draw yet.
  int paint(PagePicture* picture, bool withLinks = true) {
    FPPage* page = fpDocGetPage(doc.get(), view.GetPageNumber());
    if (!page) return trvGetError();
    const bool newPage = pageRead != view.GetPageNumber();
    if (newPage) {
      pageRead = view.GetPageNumber();
      notes = readPageNotes(page);
    }
    const PagePaintSource source = {doc.get(), page, nullptr, false};
    const int x = view.ScrollX(), y = view.ScrollY();
    const int rc = paintPageView(view, source, {x, y, x + kWindowWidth, y + kWindowHeight}, {picture, x, y}, nullptr);
    // The view gathers a new page's links once it is on the screen.
    if (newPage && withLinks) links = viewLinks(page);
    fpPageRelease(page);
    return rc == kErrNotAvailable ? 0 : rc;
  }
};

// The first page on the screen; with `withLinks` until its links are
// gathered too (the layout document made for them).
void firstPageShown(benchmark::State& state, const std::string& path, bool withLinks) {
  folvo::EngineScope engine;
  ToolkitRecord record;
  PagePicture picture(kWindowWidth, kWindowHeight);
  for (auto _ : state) {
    ShownDocument shown(path);
    if (!shown.doc || shown.paint(&picture, withLinks)) {
      state.SkipWithError(trvGetErrorMsg());
      return;
    }
  }
}

void pageDownStep(benchmark::State& state, const std::string& path) {
  folvo::EngineScope engine;
  ToolkitRecord record;
  ShownDocument shown(path);
  PagePicture picture(kWindowWidth, kWindowHeight);
  if (!shown.doc || shown.paint(&picture)) {
    state.SkipWithError(trvGetErrorMsg());
    return;
  }
  for (auto _ : state) {
    if (shown.view.GetPageNumber() + 1 == shown.view.GetPageCount()) shown.view.GoToFirstPage();
    shown.view.ScrollStep(kStepPageDown);
    if (shown.paint(&picture)) {
      state.SkipWithError(trvGetErrorMsg());
      return;
    }
  }
}

void mutoolFirstWindow(benchmark::State& state, const std::string& path) {
  const std::string command =
      "mutool draw -q -o /dev/null -w " + std::to_string(kWindowWidth) + " '" + path + "' 1 >/dev/null 2>&1";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("mutool draw failed");
      return;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (fpEditAddEngineParts() != 0) return 1;
  // The layout document's annotation items, analysis and export services.
  if (trvDocJoinToolkit() != 0 || trvAnalysisJoinToolkit() != 0 || trvExportJoinToolkit() != 0) return 1;
  winRegisterDevice();
  const bool mutool = std::system("command -v mutool >/dev/null 2>&1") == 0;
  for (const std::filesystem::path& file : folvo::bench::benchFiles()) {
    const std::string path = file.string(), name = file.filename().string();
    benchmark::RegisterBenchmark(("FirstPageShown/" + name).c_str(),
                                 [path](benchmark::State& state) { firstPageShown(state, path, false); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("FirstPageLinks/" + name).c_str(),
                                 [path](benchmark::State& state) { firstPageShown(state, path, true); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("PageDownStep/" + name).c_str(),
                                 [path](benchmark::State& state) { pageDownStep(state, path); })
        ->Unit(benchmark::kMillisecond);
    if (mutool && path.find('\'') == std::string::npos)
      benchmark::RegisterBenchmark(("MutoolDrawFirstWindow/" + name).c_str(),
                                   [path](benchmark::State& state) { mutoolFirstWindow(state, path); })
          ->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
