// Plain-text export of every page of a document through the export job:
// the statistics pass, each page analysed and written through the emitter
// (or, with the layout option, in a character grid) into a UTF-8 file. One
// benchmark per benchmark document and form, with its rate of pages (bench/compare-export.sh times the probe's export beside
// pdftotext and mutool).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "analysis/layout/layout_doc.h"
#include "bench_paths.h"
#include "core/base/error_status.h"
#include "export/job/export_job.h"
#include "export/job/export_run.h"
#include "export/textstyle/encodings.h"

namespace {

ExportJob textJob(const std::string& path, const std::filesystem::path& out, int32_t lastPage, int layout = 0) {
  ExportJob job{};
  job.layout = layout;
  job.type = kExportPlainText;
  job.textOn = 1;
  job.analysisBit0 = 1;
  job.encodingIndex = kDefaultEncodingIndex;
  job.sourcePath = path.c_str();
  job.lastPage = lastPage;
  std::snprintf(job.fileName, sizeof job.fileName, "%s", out.c_str());
  return job;
}

// The document's page count, from a job started over it; -1 on failure.
int32_t pageCount(const std::string& path, const std::filesystem::path& out) {
  ExportJob job = textJob(path, out, 0);
  int32_t pages = -1;
  if (exportJobStart(&job, kExportPageMode) == 0) {
    pages = trvDocGetPageCount(job.layoutDoc);
    exportJobEnd(&job);
  }
  freeEncodings(&job);
  return pages;
}

void exportText(benchmark::State& state, const std::string& path, int layout) {
  const std::filesystem::path out = std::filesystem::temp_directory_path() / "folvo-export-bench.txt";
  const int32_t pages = pageCount(path, out);
  if (pages < 0) {
    state.SkipWithError(trvGetErrorMsg());
    return;
  }
  for (auto _ : state) {
    ExportJob job = textJob(path, out, pages - 1, layout);
    const int rc = exportJobRun(&job);
    freeEncodings(&job);
    if (rc != 0) {
      state.SkipWithError(trvGetErrorMsg());
      break;
    }
  }
  std::filesystem::remove(out);
  state.counters["pages"] = benchmark::Counter(static_cast<double>(pages) * static_cast<double>(state.iterations()),
                                               benchmark::Counter::kIsRate);
}

[[maybe_unused]] const bool kRegistered = [] {
  for (const std::filesystem::path& file : folvo::bench::benchFiles()) {
    const std::string path = file.string();
    benchmark::RegisterBenchmark(("ExportText/" + file.filename().string()).c_str(),
                                 [path](benchmark::State& state) { exportText(state, path, 0); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("ExportGridded/" + file.filename().string()).c_str(),
                                 [path](benchmark::State& state) { exportText(state, path, 1); })
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
