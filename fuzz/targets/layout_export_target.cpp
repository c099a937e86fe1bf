// A document analysed and exported as the application's Export As runs it:
// its first pages through the content analysis and out as plain text
// (gridded or not), SYLK, or one of the Export As formats (HTML, RTF, ...).
// Failures are allowed; faults and unbounded work are not.
// The first byte chooses the format (0 plain text, 1 SYLK, 2 and up the
// Export As formats in turn) and with bit 7 the gridded layout; the rest is
// the document.
#include <algorithm>
#include <cstdio>
#include <string>

#include "core/base/error_status.h"
#include "export/job/export_job.h"
#include "export/job/export_run.h"
#include "export/textstyle/encodings.h"
#include "fuzz_input.h"
#include "fuzz_targets.h"
#include "layout_input.h"
#include "shell/export_settings.h"

namespace {

// Enough pages for what runs across pages (font statistics, articles,
// bookmarks) while keeping a run short.
constexpr int32_t kPagesExported = 3;

void exportPages(const folvo::fuzz::RunFolder& folder, FPDoc* pdf, uint8_t choice) {
  ExportSettings settings{};
  ExportJob& job = settings.job;
  const int format = choice & 0x7F;
  job.type = format == 1 ? kExportSylk : kExportPlainText;
  job.textOn = 1;
  job.analysisBit0 = 1;
  job.encodingIndex = kDefaultEncodingIndex;
  if (format >= 2) setExportPreset(&settings, (format - 2) % kExportFormatCount);
  if (choice & 0x80) job.layout = 1;
  job.sourceDoc = pdf;
  // What an earlier run wrote into the run folder may be replaced.
  job.overwrite = 1;
  job.firstPage = 0;
  job.lastPage = std::min(pdf->pageCount, kPagesExported) - 1;
  if (format >= 2 && exportTargetIsFolder(&job)) {
    takeExportFolder(&settings, folder.file("pages"));
  } else {
    std::snprintf(job.folder, sizeof job.folder, "%s", folder.file("").c_str());
    std::snprintf(job.fileName, sizeof job.fileName, "%s", "out.txt");
  }
  trvClearError();
  exportJobRun(&job);
  freeEncodings(&job);
  trvClearError();
}

}  // namespace

int fuzzLayoutExport(const uint8_t* data, size_t size) {
  static const folvo::fuzz::RunFolder folder;
  if (!folvo::fuzz::layoutReady() || !folder.ready()) return 0;
  folvo::fuzz::InputBytes in(data, size);
  const uint8_t choice = in.byte();
  {
    folvo::fuzz::LayoutInput input(folder, in.rest(), in.restSize(), false);
    if (input.pdf() && input.pdf()->pageCount > 0) exportPages(folder, input.pdf(), choice);
  }
  folder.empty();
  return 0;
}
