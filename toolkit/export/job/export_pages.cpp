// The page pass of an export job: the statistics pass, then each page
// analysed and written into the output file, which appears only when the
// whole pass succeeded.
#include <cstdlib>
#include <cstring>
#include <string>

#include "analysis/driver/page_analyse.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "analysis/pictures/pictures.h"
#include "analysis/tables/table_detect.h"
#include "core/base/error_status.h"
#include "core/base/file_utils.h"
#include "core/base/progress.h"
#include "core/ravlin/ravlin.h"
#include "export/emitter/emitter.h"
#include "export/job/export_bookmarks.h"
#include "export/job/export_job.h"
#include "export/job/export_pictures.h"
#include "export/job/export_run.h"
#include "export/job/sylk_cells_internal.h"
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

// The document's opening (1) or closing section text expanded in document
// scope and written.
int writeDocumentSection(ExportJob* job, int opening) {
  const char16_t* text = trvStyleGetSectionText(job->style, kSectionDocument, opening);
  if (!*text) return 0;
  TRVDoc* doc = job->layoutDoc;
  const int32_t page = doc->currentPage;
  int length = 0;
  char16_t* expanded = trvDocExpandText(doc, job->style, text, &length);
  doc->currentPage = page;
  if (!expanded) return trvGetError();
  const int rc = writeToSinks(job->style->outputMap, expanded, 0);
  std::free(expanded);
  return rc;
}

int writeDocumentHead(ExportJob* job) { return writeDocumentSection(job, 1); }
int writeDocumentTail(ExportJob* job) { return writeDocumentSection(job, 0); }

int exportPageText(ExportJob* job, float share) {
  TRVPage* page = job->currentPage;
  page->doc->currentPage = page->index;
  if (int rc = trvPageMakeTables(page)) return rc;
  if (job->type == kExportSylk)
    if (int rc = sylkWrapLooseGalleys(page)) return rc;
  return trvPageExportText(page, job->style, 0, share);
}

// The page's pictures written, each file's name kept so that a job that
// fails takes them away again.
int exportPagePictures(ExportJob* job, float share) {
  int32_t count = 0;
  DItem** pictures = trvPageGetImages(job->currentPage, kAnyZone, &count, 0, 0);
  if (count < 0) return trvGetError();
  if (count == 0) return trvProgressAdvance(job->progress, share);
  const int rc = exportPictures(job, pictures, count, share);
  std::free(pictures);
  return rc;
}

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
  if (rc == 0 && trvProgressGetDone(job->progress) == before) rc = trvProgressAdvance(job->progress, refresh);
  if (rc == 0 && job->textOn) {
    trvPageSetProgressSpan(page, text);
    rc = exportPageText(job, text);
  }
  if (rc == 0 && pictures) rc = exportPagePictures(job, rest - text);
  trvPageFree(page);
  job->currentPage = nullptr;
  return rc;
}

int writePageRange(ExportJob* job) {
  for (int32_t index = job->firstPage; index <= job->lastPage; ++index) {
    if (int rc = trvProgressMessage(job->progress, 0, "Outputting page...%d", index + 1)) return rc;
    if (int rc = exportPage(job, index)) return rc;
    if (int rc = trvProgressCheckCancel(job->progress)) return rc;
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

// The picture files the job wrote, removed after a failure or a cancel.
void removePictureFiles() {
  int count = 0;
  const char* name = trvGetImageNames(&count);
  for (int i = 0; i < count && name; ++i, name += std::strlen(name) + 1) trvRemove(name);
  trvClearImageNames();
}

std::string outputPath(const ExportJob* job) {
  return job->folder[0] ? std::string(job->folder) + "/" + job->fileName : std::string(job->fileName);
}

// The single output file: written whole and put in place, or not at all.
int writeSingleFile(ExportJob* job) {
  const std::string path = outputPath(job);
  Nozzle* sink = trvFileNozzleCreateAtomic(path.c_str(), 1);
  if (!sink) return trvGetError();
  if (int rc = trvNozzlePush(sink)) {
    trvNozzleClose(sink);
    return rc;
  }
  int rc = writePages(job);
  if (rc == 0) rc = trvFileNozzleCommit(sink);
  const std::string message = trvGetErrorMsg();
  trvNozzlePop();
  if (rc) trvSetError(rc, "%s", message.c_str());
  return rc;
}

}  // namespace

int analysePages(ExportJob* job, float share) {
  if (job->lastPage < job->firstPage) return 0;
  TRVDoc* doc = job->layoutDoc;
  const int32_t count = trvDocGetPageCount(doc);
  if (job->textOn && trvStyleGetFontBandCount(job->style) >= 2 && count > 0) {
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
  const int rc = job->textOn ? writeSingleFile(job) : writePageRange(job);
  if (rc) {
    removePictureFiles();
    return rc;
  }
  if (trvProgressGetDone(job->progress) < target) trvProgressSetDone(job->progress, target);
  return 0;
}
