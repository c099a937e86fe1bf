// The table-box export of a page of n cells (ten columns, n / 10 rows, a
// table box over the whole page) as plain text: each cell is a zone and a
// galley of its own, so the time per cell shows whether the work grows with
// the cells or faster (compare the rate at 2,500 and at 10,000 cells).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "analysis/services/analysis_services.h"
#include "core/base/error_status.h"
#include "core/ravlin/ravlin.h"
#include "doc/annotitems/annot_item_services.h"
#include "doc/annotitems/annot_item.h"
#include "export/job/export_job.h"
#include "export/job/export_run.h"
#include "export/services/export_services.h"
#include "export/textstyle/encodings.h"

namespace {

constexpr int kColumns = 10;
constexpr float kRowStep = 14;
constexpr float kColumnStep = 50;

struct AnnotListFree {
  void operator()(AnnotItem* list) const { trvAnnotFreeList(list); }
};

// One page of `cells` numbered cells ("row.column") in 10-point Helvetica,
// as a minimal PDF with a correct cross-reference table.
std::filesystem::path gridPdf(int cells) {
  const int rows = cells / kColumns;
  const float height = 40 + kRowStep * static_cast<float>(rows);
  std::string content;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < kColumns; ++c) {
      char line[96];
      std::snprintf(line, sizeof line, "BT /F1 10 Tf %.1f %.1f Td (%d.%d) Tj ET\n", 40 + kColumnStep * static_cast<float>(c),
                    height - 20 - kRowStep * static_cast<float>(r), r, c);
      content += line;
    }
  char box[64];
  std::snprintf(box, sizeof box, "[0 0 612 %.1f]", height);
  const std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      std::string("<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox ") + box + " >>",
      "<< /Type /Page /Parent 2 0 R /Contents 4 0 R /Resources << /Font << /F1 << /Type /Font /Subtype /Type1 "
      "/BaseFont /Helvetica >> >> >> >>",
      "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream"};
  std::string pdf = "%PDF-1.4\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const std::size_t xref = pdf.size();
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (std::size_t offset : offsets) {
    char entry[24];
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
    pdf += entry;
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("folvo-box-bench-" + std::to_string(cells) + ".pdf");
  std::ofstream(path, std::ios::binary) << pdf;
  return path;
}

void exportTableBox(benchmark::State& state) {
  const int cells = static_cast<int>(state.range(0));
  const std::filesystem::path pdf = gridPdf(cells);
  const std::filesystem::path out = std::filesystem::temp_directory_path() / "folvo-box-bench.txt";
  // The box's names live in the engine, which stays started around the jobs.
  if (trvExportJoinToolkit() != 0 || trvAnalysisJoinToolkit() != 0 || trvDocJoinToolkit() != 0 ||
      ravlinInit(nullptr, nullptr, nullptr, nullptr) != 0) {
    state.SkipWithError(trvGetErrorMsg());
    return;
  }
  const TRVRect wholePage = {14400, 0, 0, 612};
  std::unique_ptr<AnnotItem, AnnotListFree> box(trvAnnotCreate(kAnnotTableBox, "-1", &wholePage, 0, 0, nullptr));
  if (!box) {
    state.SkipWithError(trvGetErrorMsg());
    ravlinTerm();
    return;
  }
  const std::string source = pdf.string();
  for (auto _ : state) {
    ExportJob job{};
    job.type = kExportPlainText;
    job.textOn = 1;
    job.analysisBit0 = 1;
    job.overwrite = 1;
    job.encodingIndex = kDefaultEncodingIndex;
    job.sourcePath = source.c_str();
    job.annotItems = box.get();
    std::snprintf(job.fileName, sizeof job.fileName, "%s", out.c_str());
    const int rc = exportJobRun(&job);
    freeEncodings(&job);
    if (rc != 0) {
      state.SkipWithError(trvGetErrorMsg());
      break;
    }
  }
  box.reset();
  ravlinTerm();
  std::filesystem::remove(out);
  std::filesystem::remove(pdf);
  state.counters["cells"] = benchmark::Counter(static_cast<double>(cells) * static_cast<double>(state.iterations()),
                                               benchmark::Counter::kIsRate);
}

BENCHMARK(exportTableBox)->Name("TableBoxExport")->Arg(2500)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
