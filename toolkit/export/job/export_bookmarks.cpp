#include "export/job/export_bookmarks.h"

#include <cstdlib>
#include <utility>

#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "core/base/error_status.h"
#include "core/base/progress.h"
#include "core/ravlin/ravlin.h"
#include "export/job/export_formats.h"
#include "export/job/export_job.h"
#include "export/output/layout_text.h"
#include "export/output/style_output.h"
#include "export/style/trv_style.h"

namespace {

constexpr int kLinkTextMode = 9;
bool gBookmarksWritten = false;

const char* bookmarkLink(const ExportJob* job) {
  if (isFilePerPage(job))
    return job->frames ? "<a href=\"[HTTP_SAFE [CLEAN_FILENAME][PAGEREF].html]#[TARGET]\" target=\"right\">"
                       : "<a href=\"[HTTP_SAFE [CLEAN_FILENAME][PAGEREF].html]#[TARGET]\">";
  return job->frames ? "<a href=\"[HTTP_SAFE [FILENAME]].html#[TARGET]\" target=\"right\">"
                     : "<a href=\"[HTTP_SAFE [FILENAME]].html#[TARGET]\">";
}

// The style's internal link text kept while the list is made, then put back.
struct SavedLinkText {
  explicit SavedLinkText(TRVStyle* style) : style(style) {
    code = trvStyleGetLinkText(style, kLinkInternal, &open, &close);
  }
  ~SavedLinkText() {
    std::free(open);
    std::free(close);
  }
  void restore() {
    if (code != 0) return;
    trvStyleSetLinkText(style, kLinkInternal, "", "", kLinkTextMode);
    std::swap(style->links[kLinkInternal].open, open);
    std::swap(style->links[kLinkInternal].close, close);
  }
  TRVStyle* style;
  char16_t* open = nullptr;
  char16_t* close = nullptr;
  int code;
};

// The titles of a plain-text list, one a line.
int setTextEntryTexts(ExportJob* job) {
  return exportFormat(job->type).bookmarks == kBookmarksLines
             ? trvStyleSetLinkText(job->style, kLinkBookmarkEntry, "", "\r\n", kLinkTextMode)
             : 0;
}

int writeListText(const char16_t* text) {
  if (int rc = writeToSinks(nullptr, text, 0)) return rc;
  return writeToSinks(nullptr, u"\r\n", 0);
}

// One page analysed for its headings and given back.
int analysePageForHeadings(ExportJob* job, int32_t index, float share) {
  TRVPage* page = trvDocGetPage(job->layoutDoc, index);
  if (!page) return trvGetError();
  const float before = trvProgressGetDone(job->progress);
  trvPageSetProgressSpan(page, share);
  int rc = trvPageRefresh(page);
  trvPageFree(page);
  if (rc == 0 && trvProgressGetDone(job->progress) == before) rc = trvProgressAdvance(job->progress, share);
  return rc;
}

int generateBookmarks(ExportJob* job, float share) {
  for (int32_t index = job->firstPage; index <= job->lastPage; ++index) {
    if (int rc = trvProgressMessage(job->progress, 0, "Generating Bookmarks, page...%d", index + 1)) return rc;
    if (int rc = analysePageForHeadings(job, index, share)) return rc;
    if (int rc = trvProgressCheckCancel(job->progress)) return rc;
  }
  return 0;
}

}  // namespace

void clearBookmarksWritten() { gBookmarksWritten = false; }
bool bookmarksWritten() { return gBookmarksWritten; }

bool bookmarksWritable(const ExportJob* job) {
  return job->textOn && exportFormat(job->type).bookmarks == kBookmarksLines && !isFilePerPageOrFrames(job);
}

bool hasBookmarks(ExportJob* job, int synthetic) {
  int length = 0;
  char16_t* text = trvDocBookmarksToText(job->layoutDoc, job->style, &length, synthetic);
  std::free(text);
  return text && length > 0;
}

int setBookmarkLinkTemplate(ExportJob* job) {
  return trvStyleSetLinkText(job->style, kLinkInternal, bookmarkLink(job), "</a>", kLinkTextMode);
}

int writeBookmarks(ExportJob* job, int synthetic) {
  if (!wantsSiteFiles(job) && exportFormat(job->type).bookmarks != kBookmarksLines) return 0;
  SavedLinkText saved(job->style);
  if (saved.code) return saved.code;
  int rc = isFilePerPageOrFrames(job) ? setBookmarkLinkTemplate(job) : setTextEntryTexts(job);
  int length = 0;
  char16_t* text = rc == 0 ? trvDocBookmarksToText(job->layoutDoc, job->style, &length, synthetic) : nullptr;
  const int failure = rc ? rc : trvGetError();
  saved.restore();
  if (!text) return failure ? failure : trvSetError(kErrInternal, "Bookmarks text");
  if (length > 0) gBookmarksWritten = true;
  rc = length > 0 || gBookmarksWritten ? writeListText(text) : 0;
  std::free(text);
  return rc;
}

int writeBookmarksPage(ExportJob* job, int synthetic) {
  if (!wantsSiteFiles(job) || !hasBookmarks(job, synthetic)) return 0;
  return trvServiceMissing("The bookmarks page");
}

int writeBookmarksSection(ExportJob* job, int synthetic, int bookmarkCount, float share) {
  if (exportFormat(job->type).bookmarks == kBookmarksNone) return 0;
  if (isFilePerPageOrFrames(job)) return bookmarkCount >= 1 && !synthetic ? writeBookmarksPage(job, synthetic) : 0;
  if (synthetic)
    if (int rc = generateBookmarks(job, share)) return rc;
  return writeBookmarks(job, synthetic);
}

int writeBookmarksPageAfter(ExportJob* job, int synthetic) {
  return isFilePerPageOrFrames(job) && synthetic ? writeBookmarksPage(job, synthetic) : 0;
}

int writeJobBookmarks(ExportJob* job) {
  if (!job->bookmarksOn || !job->textOn) return 0;
  const int count = trvDocCountBookmarks(job->layoutDoc);
  if (count < 0) return trvGetError();
  const int synthetic = count == 0;
  const float share = synthetic ? job->pageShare / 2 : 0;
  job->pageShare -= share;
  return writeBookmarksSection(job, synthetic, count, share);
}

int writeJobBookmarksAfter(ExportJob* job) {
  if (!job->bookmarksOn || !job->textOn) return 0;
  return writeBookmarksPageAfter(job, trvDocCountBookmarks(job->layoutDoc) == 0);
}
