// The page pass of an export job: the statistics pass, then each page
// analysed and written into the output file, which appears only when the
// whole pass succeeded.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "analysis/driver/page_analyse.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "analysis/pictures/pictures.h"
#include "analysis/tables/table_detect.h"
#include "core/base/error_status.h"
#include "core/base/file_utils.h"
#include "core/base/progress.h"
#include "core/base/scoped_free.h"
#include "core/ravlin/ravlin.h"
#include "export/emitter/emitter.h"
#include "export/gridded/gridded_text.h"
#include "export/job/export_bookmarks.h"
#include "export/job/job_outputs.h"
#include "export/job/export_site.h"
#include "export/layouttable/layout_table.h"
#include "export/job/export_formats.h"
#include "export/job/export_job.h"
#include "export/job/export_pictures.h"
#include "export/job/export_run.h"
#include "export/job/export_sections.h"
#include "export/job/page_file_names.h"
#include "export/job/style_sheet_file.h"
#include "export/job/whole_file.h"
#include "export/output/layout_text.h"
#include "export/output/style_output.h"
#include "export/sinks/file_nozzle.h"
#include "export/sinks/nozzle_write.h"
#include "export/style/trv_style.h"

namespace {

constexpr float kAnalysisShare = 0.1f;
constexpr float kRefreshShare = 0.1f;
// Of a page's share after the refresh, with pictures: the text's part.
constexpr float kTextShare = 0.6f;

int writeDocumentHead(ExportJob* job) { return writeJobSection(job, nullptr, kSectionDocument, 1); }
int writeDocumentTail(ExportJob* job) { return writeJobSection(job, nullptr, kSectionDocument, 0); }

// A section's text in the scope of the page being written.
int writePageSection(ExportJob* job, int section, int opening) {
  return writeJobSection(job, job->currentPage, section, opening);
}

// A page file opens and closes with the document's section texts.
int writePageHead(ExportJob* job) { return writePageSection(job, kSectionDocument, 1); }
int writePageTail(ExportJob* job) { return writePageSection(job, kSectionDocument, 0); }

// The page's text in its visual layout, written to the sinks as it stands
// (the output map made it).
int writeGriddedText(ExportJob* job) {
  int length = 0;
  ScopedFree<char16_t> text(trvPageGriddedText(job->currentPage, job->style, nullptr, &length));
  if (!text) return trvGetError();
  if (length <= 0) return 0;
  if (int rc = writeToSinks(job->style->outputMap, text.get(), 0)) {
    const std::string message = trvGetErrorMsg();
    return trvSetError(kErrWriteFailed, "Problem writing text: %d, %s", rc, message.c_str());
  }
  return 0;
}

// The page's tables: in layout mode of a table layout the whole page one
// table of its galleys (and pictures), else its zone tables.
int buildPageTables(ExportJob* job, TRVPage* page) {
  if (usesLayoutTables(job->type, job->layout)) return trvPageLayoutTable(page, job->picturesOn);
  return trvPageMakeTables(page);
}

int writePageText(ExportJob* job, float share) {
  TRVPage* page = job->currentPage;
  page->doc->currentPage = page->index;
  if (int rc = buildPageTables(job, page)) return rc;
  const ExportFormat& format = exportFormat(job->type);
  if (format.preparePage)
    if (int rc = format.preparePage(page)) return rc;
  if (job->layout && format.layout == kLayoutGrid) return writeGriddedText(job);
  return trvPageExportText(page, job->style, 0, share);
}

bool navigates(const ExportJob* job) { return job->navigationBar && exportFormat(job->type).html && isFilePerPage(job); }

int exportPageText(ExportJob* job, float share) {
  const bool ownFile = isFilePerPage(job);
  const int32_t index = job->currentPage->index;
  if (ownFile)
    if (int rc = writePageHead(job)) return rc;
  if (navigates(job))
    if (int rc = writeNavigationBar(index, job, 1)) return rc;
  if (int rc = writePageText(job, share)) return rc;
  if (navigates(job))
    if (int rc = writeNavigationBar(index, job, 0)) return rc;
  return ownFile ? writePageTail(job) : 0;
}

// The page's own file, written whole.
int writePageFile(ExportJob* job, float share) {
  WholeFile file(job, pageFilePath(job, job->currentPage->index));
  if (!file.open()) return trvGetError();
  int rc = exportPageText(job, share);
  if (rc == 0) rc = file.commit();
  return rc;
}

// The page's pictures written.
int exportPagePictures(ExportJob* job, float share) {
  int32_t count = 0;
  DItem** pictures = trvPageGetImages(job->currentPage, kAnyZone, &count, 0, 0);
  if (count < 0) return trvGetError();
  if (count == 0) return trvProgressAdvance(job->progress, share) ? kErrUserCancel : 0;
  const int rc = exportPictures(job, pictures, count, share);
  std::free(pictures);
  return rc;
}

// A text file made whole by its format once it and its pictures are
// written (`page` -1: the single file).
int finishFile(ExportJob* job, const std::string& path, int32_t page) {
  const ExportFormat& format = exportFormat(job->type);
  return format.finishFile ? format.finishFile(job, path.c_str(), page) : 0;
}

int finishPageFile(ExportJob* job, int32_t index) { return finishFile(job, pageFilePath(job, index), index); }

int exportPage(ExportJob* job, int32_t index) {
  const float refresh = kRefreshShare * job->pageShare;
  const float rest = job->pageShare - refresh;
  const bool pictures = job->picturesOn;
  const float text = job->textOn ? (pictures ? kTextShare * rest : rest) : 0;
  job->currentPage = trvDocGetPage(job->layoutDoc, index);
  if (!job->currentPage) return kErrInternal;
  TRVPage* page = job->currentPage;
  const float before = trvProgressGetDone(job->progress);
  trvPageSetProgressSpan(page, refresh);
  int rc = trvPageRefresh(page);
  if (rc == 0 && trvProgressGetDone(job->progress) == before) rc = trvProgressAdvance(job->progress, refresh) ? kErrUserCancel : 0;
  if (rc == 0 && job->textOn) {
    trvPageSetProgressSpan(page, text);
    rc = isFilePerPage(job) ? writePageFile(job, text) : exportPageText(job, text);
  }
  if (rc == 0 && pictures) rc = exportPagePictures(job, rest - text);
  if (rc == 0 && job->textOn && isFilePerPage(job)) rc = finishPageFile(job, index);
  trvPageFree(page);
  job->currentPage = nullptr;
  return rc;
}

// A page's failure names the page.
int pageFailed(int32_t index, int rc) {
  if (rc == kErrUserCancel) return rc;
  const std::string message = trvGetErrorMsg();
  if (message.rfind("Page ", 0) == 0) return rc;
  return trvSetError(rc, "Page %d: %s", index + 1, message.c_str());
}

int writePageRange(ExportJob* job) {
  for (int32_t index = job->firstPage; index <= job->lastPage; ++index) {
    if (trvProgressMessage(job->progress, 0, "Outputting page...%d", index + 1)) return kErrUserCancel;
    if (int rc = exportPage(job, index)) return pageFailed(index, rc);
    if (trvProgressCheckCancel(job->progress)) return kErrUserCancel;
  }
  return 0;
}

int writePages(ExportJob* job) {
  if (int rc = writeDocumentHead(job)) return rc;
  if (int rc = writeJobBookmarks(job)) return rc;
  if (int rc = writePageRange(job)) return rc;
  if (int rc = writeDocumentTail(job)) return rc;
  return writeJobBookmarksAfter(job);
}

// The style sheet of a style that has one, beside the text; a style
// without one (no path) is no failure.
int writeStyleSheet(ExportJob* job) {
  if (!job->textOn) return 0;
  return writeJobStyleSheet(job, job->folder);
}

// The single output file, written whole.
int writeWholeSingleFile(ExportJob* job) {
  WholeFile file(job, jobFilePath(job));
  if (!file.open()) return trvGetError();
  int rc = writePages(job);
  if (rc == 0) rc = file.commit();
  return rc;
}

int writeSingleFile(ExportJob* job) {
  if (int rc = writeWholeSingleFile(job)) return rc;
  return finishFile(job, jobFilePath(job), -1);
}

}  // namespace

int analysePages(ExportJob* job, float share) {
  TRVDoc* doc = job->layoutDoc;
  const int32_t count = trvDocGetPageCount(doc);
  // A range that is reversed or reaches outside the document goes to the
  // range pass, which refuses it.
  const bool inDocument = job->firstPage >= 0 && job->firstPage <= job->lastPage && job->lastPage < count;
  if (inDocument && job->textOn && trvStyleGetFontBandCount(job->style) >= 2) {
    const float scaled = share * static_cast<float>(job->lastPage - job->firstPage + 1) / static_cast<float>(count);
    return trvDocAnalysePages(doc, 0, count - 1, job->progress, scaled);
  }
  return trvDocAnalysePages(doc, job->firstPage, job->lastPage, job->progress, share);
}

int exportPages(ExportJob* job) {
  const float target = trvProgressGetDone(job->progress) + job->totalShare;
  const float analysis = kAnalysisShare * job->pageShare;
  job->pageShare -= analysis;
  if (int rc = analysePages(job, analysis)) return rc;
  int rc = 0;
  if (job->textOn && !isFilePerPage(job)) {
    rc = writeSingleFile(job);
  } else {
    rc = writeJobBookmarks(job);
    if (rc == 0) rc = writePageRange(job);
    if (rc == 0) rc = writeJobBookmarksAfter(job);
  }
  if (rc == 0) rc = writeStyleSheet(job);
  if (rc == 0 && exportFormat(job->type).finishPass) rc = exportFormat(job->type).finishPass(job);
  if (rc == 0) rc = finishMultiPageTiff(job);
  if (rc) return rc;
  if (trvProgressGetDone(job->progress) < target) trvProgressSetDone(job->progress, target);
  return 0;
}
