// Starting and ending an export job.
#include <cstring>
#include <string>

#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_flags.h"
#include "analysis/services/analysis_services.h"
#include "core/base/error_status.h"
#include "core/base/progress.h"
#include "core/inputmap/input_map.h"
#include "core/ravlin/ravlin.h"
#include "core/text/istr_encoding.h"
#include "core/text/istr_escape.h"
#include "doc/annotitems/annot_item_services.h"
#include "doc/copy/page_permissions.h"
#include "export/gridded/gridded_text.h"
#include "export/job/export_bookmarks.h"
#include "export/job/export_formats.h"
#include "export/job/export_job.h"
#include "export/job/job_outputs.h"
#include "export/job/export_pictures.h"
#include "export/job/export_run.h"
#include "export/job/export_style_internal.h"
#include "export/links/link_sources.h"
#include "export/outmap/output_map.h"
#include "export/services/export_services.h"
#include "export/style/trv_style.h"

namespace {

constexpr float kUnitShare = 10000.0f;
constexpr int kDefaultMinFontSize = 20;

// The libraries' services, joined when the toolkit is not running yet.
int joinToolkit() {
  if (ravlinIsStarted()) return 0;
  if (int rc = trvExportJoinToolkit()) return rc;
  if (int rc = trvAnalysisJoinToolkit()) return rc;
  return trvDocJoinToolkit();
}

void exportSetLimits(const ExportJob* job) {
  const bool layout = isLayoutMode(job);
  const ExportFormat& format = exportFormat(job->type);
  trvSetLimit(kLimitTableSpacingFactor, layout ? format.layoutTableSpacing : 1);
  trvSetLimit(kLimitFontSizeDiff, layout ? format.layoutFontSizeDiff : 19);
  trvSetLimit(kLimitMinFontSize, job->minFontSize ? job->minFontSize : kDefaultMinFontSize);
  if (layout) {
    trvSetLimit(kLimitBigGapRatio, 3);
    trvMarkLimitSet(kLimitBigGapRatio);
  }
}

int exportSetupProgress(ExportJob* job) {
  job->progress = trvProgressCreate(kUnitShare + 1);
  if (!job->progress) return trvGetError();
  trvProgressSetCallbacks(job->progress, job->progressMessage, job->progressPercent, job->progressCancel, nullptr,
                          job->progressData);
  job->totalShare = kUnitShare;
  if (!job->keepProgress) trvSetProgress(job->progress);
  return 0;
}

// Links are gathered for the types that link outside article mode only.
bool gathersLinks(const ExportJob* job, int mode) {
  return job->gatherLinks && mode != kExportArticleMode && exportFormat(job->type).gathersLinks;
}

// The option of the job this program does not write yet; null: none.
const char* pendingOption(const ExportJob* job, int) {
  if (job->bookmarksOn && !bookmarksWritable(job)) return "The bookmarks list";
  return nullptr;
}

// What this program does not write yet is refused, never left out of a
// file reported as written.
int refusePendingOptions(const ExportJob* job, int mode) {
  const char* pending = pendingOption(job, mode);
  return pending ? trvServiceMissing(pending) : 0;
}

// The job's input map, the caller's extra entries merged into it.
int exportCreateInputMap(ExportJob* job) {
  job->inputMap = trvInputMapCreate();
  if (!job->inputMap) return trvGetError();
  if (int rc = trvInputMapSetSymbol(job->inputMap, "*Symbol", 1)) return rc;
  if (trvStyleGetSymbolFlag(job->style))
    if (int rc = trvInputMapSetSymbol(job->inputMap, "*Zapf*Dingbats*", 1)) return rc;
  return job->extraInputMap ? trvInputMapMerge(job->inputMap, job->extraInputMap) : 0;
}

std::string fileNamePart(const char* path) {
  if (!path) return "";
  const char* slash = std::strrchr(path, '/');
  return slash ? slash + 1 : path;
}

int openLayoutDoc(ExportJob* job) {
  const bool wholePages = (isCssLayoutWithText(job) || job->imagesOnly);
  job->layoutDoc = trvDocCreate(job->sourcePath, wholePages ? kDocFullPageRenderZone : 0,
                                job->sourcePath ? nullptr : job->sourceDoc);
  if (!job->layoutDoc) return trvGetError();
  if (fpDocCheckCopyPermission(trvDocGetFPDoc(job->layoutDoc)) != 0) {
    const std::string name = fileNamePart(trvDocGetFileNamePtr(job->layoutDoc));
    trvDocFree(job->layoutDoc);
    job->layoutDoc = nullptr;
    return trvSetError(kErrReadFailed, "%s is protected. Extraction is not permitted", name.c_str());
  }
  return 0;
}

void setArticleCount(ExportJob* job, int mode) {
  const int threads = trvDocGetThreadCount(job->layoutDoc);
  job->articleCount = mode == kExportArticleMode ? (threads > 1 ? threads : 1) : mode == kExportCountThreads ? threads : 0;
}

int makeRecords(ExportJob* job, int mode) {
  if (int rc = jobOutputsBegin(job)) return rc;
  if (int rc = exportSetupProgress(job)) return rc;
  trvClearImageNames();
  if (job->wordMapPath) {
    if (int rc = trvLoadLookup(job->wordMapPath, "WordMap")) return rc;
  }
  if (int rc = openLayoutDoc(job)) return rc;
  setArticleCount(job, mode);
  if (int rc = exportCreateStyle(job)) return rc;
  if (job->picturesOn)
    if (int rc = exportCreatePicStyle(job)) return rc;
  if (int rc = exportCreateInputMap(job)) return rc;
  const int bookmarks = trvDocCountBookmarks(job->layoutDoc);
  uint32_t flags = exportSetFlags(job, trvDocGetDefaultFlags(), bookmarks);
  // In the page's layout, lines whose words a wide gap parts (a table's
  // cells) are split, so that each part takes its own column.
  if (isLayoutMode(job)) flags |= kDocSplitLines;
  trvDocSetFlags(job->layoutDoc, flags);
  trvSetInputMap(job->inputMap);
  // Links into pages the job does not write stay plain text.
  job->layoutDoc->link.firstPage = job->firstPage;
  job->layoutDoc->link.lastPage = job->lastPage;
  return gathersLinks(job, mode) ? trvDocGatherLinks(job->layoutDoc) : 0;
}

}  // namespace

int exportJobWrites(const ExportJob* job, int mode) {
  return exportFormatBuilt(job->type) && !pendingOption(job, mode);
}

int exportJobStart(ExportJob* job, int mode) {
  if (int rc = refusePendingOptions(job, mode)) return rc;
  if (int rc = joinToolkit()) return rc;
  if (int rc = ravlinInit(job->wordListPath, nullptr, nullptr, nullptr)) return rc;
  exportSetLimits(job);
  if (job->annotItems) trvSetAnnotItems(job->annotItems);
  if (int rc = makeRecords(job, mode)) {
    const int code = rc;
    char message[kErrorMessageSize];
    std::strcpy(message, trvGetErrorMsg());
    exportJobEnd(job);
    trvSetError(code, "%s", message);
    return code;
  }
  const int pages = job->lastPage - job->firstPage + 1;
  job->pageShare = pages > 0 ? job->totalShare / static_cast<float>(pages) : job->totalShare;
  return 0;
}

void exportJobEnd(ExportJob* job) {
  jobOutputsEnd(job);
  trvDocFree(job->layoutDoc);
  trvOutputMapFree(job->outputMap);
  trvSetInputMap(nullptr);
  trvInputMapFree(job->inputMap);
  exportFreePicStyle(job);
  trvStyleFree(job->style);
  job->layoutDoc = nullptr;
  job->outputMap = nullptr;
  job->inputMap = nullptr;
  job->style = nullptr;
  job->currentPage = nullptr;
  freeExportStrings(job);
  trvGriddedTextForget();
  if (trvGetProgress() == job->progress) trvSetProgress(nullptr);
  trvProgressFree(job->progress);
  job->progress = nullptr;
  // The encoding is the process's: later writers write as they did before.
  istrSetEncoding(nullptr);
  istrSetEscape(2, "", "");
  trvClearImageNames();
  // The caller's items go back to the caller, never freed with the record.
  if (job->annotItems && trvGetRavlin() && trvGetRavlin()->annotItems == job->annotItems) trvSetAnnotItems(nullptr);
  ravlinTerm();
}
