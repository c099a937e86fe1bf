// Analysing every page of a document: the statistics pass over all pages,
// then each page analysed into words, lines, paragraphs and galleys and
// freed again. One benchmark per file of the benchmark documents; the
// rate of pages is reported beside the time.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "analysis/driver/page_analyse.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "analysis/services/analysis_services.h"
#include "bench_paths.h"
#include "core/base/error_status.h"
#include "core/ravlin/ravlin.h"
#include "doc/annotitems/annot_item_services.h"
#include "export/services/export_services.h"

namespace {

int analyseDocument(const std::string& path, int32_t* pages) {
  TRVDoc* doc = trvDocCreate(path.c_str(), 0, nullptr);
  if (!doc) return trvGetError();
  *pages = trvDocGetPageCount(doc);
  int rc = *pages > 0 ? trvDocAnalysePages(doc, 0, *pages - 1, nullptr, 0) : 0;
  for (int32_t index = 0; rc == 0 && index < *pages; ++index) {
    TRVPage* page = trvDocGetPage(doc, index);
    rc = page ? trvPageAnalyse(page) : trvGetError();
    trvPageFree(page);
  }
  trvDocFree(doc);
  return rc;
}

void analysePages(benchmark::State& state, const std::string& path) {
  if (trvExportJoinToolkit() != 0 || trvAnalysisJoinToolkit() != 0 || trvDocJoinToolkit() != 0 ||
      ravlinInit(nullptr, nullptr, nullptr, nullptr) != 0) {
    state.SkipWithError(trvGetErrorMsg());
    return;
  }
  int32_t pages = 0;
  for (auto _ : state) {
    if (analyseDocument(path, &pages) != 0) {
      state.SkipWithError(trvGetErrorMsg());
      break;
    }
  }
  ravlinTerm();
  state.counters["pages"] = benchmark::Counter(static_cast<double>(pages) * static_cast<double>(state.iterations()),
                                               benchmark::Counter::kIsRate);
}

[[maybe_unused]] const bool kRegistered = [] {
  for (const std::filesystem::path& file : folvo::bench::benchFiles()) {
    const std::string path = file.string();
    benchmark::RegisterBenchmark(("AnalysePages/" + file.filename().string()).c_str(),
                                 [path](benchmark::State& state) { analysePages(state, path); })
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
