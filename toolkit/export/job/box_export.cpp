// The image-box and table-box exports.
#include "export/job/box_export.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_flags.h"
#include "analysis/layout/layout_page.h"
#include "analysis/tables/table_detect.h"
#include "core/base/error_status.h"
#include "core/base/path_utils.h"
#include "core/base/progress.h"
#include "core/base/scoped_free.h"
#include "core/geometry/rect.h"
#include "core/ravlin/ravlin.h"
#include "export/gridded/gridded_text.h"
#include "export/job/export_formats.h"
#include "export/job/export_job.h"
#include "export/job/export_pictures.h"
#include "export/job/export_run.h"
#include "export/job/export_sections.h"
#include "export/job/job_outputs.h"
#include "export/job/output_plan.h"
#include "export/job/style_sheet_file.h"
#include "export/job/whole_file.h"
#include "export/layouttable/layout_table.h"
#include "export/pictures/picture_export.h"
#include "export/rtfstyle/rtf_pictures.h"
#include "export/sinks/file_nozzle.h"
#include "export/sinks/mem_nozzle.h"
#include "export/sinks/nozzle_write.h"
#include "export/output/style_output.h"
#include "export/style/trv_style.h"
#include "render/files/picture_item.h"

namespace {

constexpr char kBoxCaption[] = "From file \"[FILENAME]\" entitled \"[TITLE]\" page [PAGENUM]";
constexpr char kBoxCredit[] = "Rendered image/vector illustration by \"Sollex\" from Tarvel";
constexpr float kPictureShare = 10;

// Ends the job keeping the error status of `rc`.
int endJob(ExportJob* job, int rc) {
  // The message is copied before the job ends, because ending it can overwrite the error state
  // this text is read from.
  const std::string message = trvGetErrorMsg();
  exportJobEnd(job);
  // The kept text goes through "%s" so that a percent sign in it, as a file name may hold, is not
  // read as a format. With `rc` 0 the error state stays as the job's end left it.
  if (rc) trvSetError(rc, "%s", message.c_str());
  return rc;
}

// `box` in the upright space of `page`.
FPRect uprightBox(TRVPage* page, const FPRect* box) {
  TRVRect rect;
  trvRectFromFPRect(&rect, box);
  trvPageMapRect(page, &rect);
  FPRect upright;
  fpRectFromTRVRect(&upright, &rect);
  return upright;
}

// A page of the job, analysed; freed by the holder.
class AnalysedPage {
 public:
  // Callers check `code()` before using `get()`. The page is made current in both the job and its
  // document before the refresh, and the job's pointer lasts only as long as this holder.
  AnalysedPage(ExportJob* job, int32_t index) : job_(job), page_(trvDocGetPage(job->layoutDoc, index)) {
    if (!page_) {
      // A page can be null with no error set; kErrInternal then stands in, since a code of 0 would
      // tell the caller the page is usable.
      code_ = trvGetError() ? trvGetError() : kErrInternal;
      return;
    }
    job->currentPage = page_;
    page_->doc->currentPage = index;
    // A failed refresh keeps the page, and the destructor still frees it.
    code_ = trvPageRefresh(page_);
  }
  ~AnalysedPage() {
    // Cleared before the page is freed, so that the job does not keep a pointer to a freed page.
    job_->currentPage = nullptr;
    trvPageFree(page_);
  }
  AnalysedPage(const AnalysedPage&) = delete;
  AnalysedPage& operator=(const AnalysedPage&) = delete;
  TRVPage* get() const { return page_; }
  int code() const { return code_; }

 private:
  ExportJob* job_;
  TRVPage* page_;
  int code_ = 0;
};

// Both conditions count: a grid format with layout off takes the table path.
bool griddedBox(const ExportJob* job) { return job->layout && exportFormat(job->type).layout == kLayoutGrid; }

// The text of the box on one page: gridded, or the table under it.
int writeBoxText(ExportJob* job, TRVPage* page, const FPRect* area) {
  int length = 0;
  ScopedFree<char16_t> text;
  if (griddedBox(job)) {
    text.reset(trvPageGriddedText(page, job->style, area, &length));
  } else {
    // The tables must exist before their text is asked for; writeBoxPictures, called later for the
    // same page, builds on them too.
    if (int rc = trvPageMakeTables(page)) return rc;
    int32_t units = 0;
    text.reset(trvPageTableText(page, area, job->style, &units));
    length = units;
  }
  if (!text) return trvGetError();
  // An empty text is not an error: a page with nothing under the box adds nothing and the export
  // goes on.
  return length > 0 ? writeToSinks(nullptr, text.get(), 0) : 0;
}

int writeBoxPictures(ExportJob* job, TRVPage* page, const FPRect* area) {
  // The gridded form writes no separate pictures, even with pictures on.
  if (!job->picturesOn || griddedBox(job)) return 0;
  int32_t count = 0;
  DItem** pictures = trvPageTableImages(page, area, &count);
  // A negative count marks failure; zero is a valid answer. Only the array is freed below, not the
  // items it points to.
  if (count < 0) return trvGetError();
  const int rc = exportPictures(job, pictures, count, kPictureShare);
  std::free(pictures);
  return rc;
}

// The order matters: the page text opens, the box text follows, the page text closes, and the
// pictures come last because they rely on the tables made for the text. The holder frees the page
// on every return.
int writeBoxPage(ExportJob* job, const FPRect* box, int32_t index) {
  AnalysedPage page(job, index);
  if (page.code()) return page.code();
  const FPRect area = uprightBox(page.get(), box);
  // The grid writes the page's texts around itself.
  const bool pageTexts = !griddedBox(job);
  if (pageTexts)
    if (int rc = writeJobSection(job, page.get(), kSectionPage, 1)) return rc;
  if (trvProgressMessage(job->progress, 0, "Exporting page...%d", index + 1)) return kErrUserCancel;
  if (int rc = writeBoxText(job, page.get(), &area)) return rc;
  if (pageTexts)
    if (int rc = writeJobSection(job, page.get(), kSectionPage, 0)) return rc;
  if (trvProgressCheckCancel(job->progress)) return kErrUserCancel;
  return writeBoxPictures(job, page.get(), &area);
}

// The range includes both ends: firstPage 2 and lastPage 4 write three pages, shown to the user as
// 3, 4 and 5. A failure returns at once without the closing document text; exportTableBoxText then
// drops what was collected.
int writeBoxPages(ExportJob* job, const FPRect* box) {
  if (int rc = writeJobSection(job, nullptr, kSectionDocument, 1)) return rc;
  for (int32_t index = job->firstPage; index <= job->lastPage; ++index)
    if (int rc = writeBoxPage(job, box, index)) return rc;
  return writeJobSection(job, nullptr, kSectionDocument, 0);
}

// The fields a table-box export sets: one file, no layout but the simple
// HTML grid, no full-page pictures, a kind of one picture a file.
void setTableBoxJob(ExportJob* job) {
  // This line decides between grid and table: layout becomes 1 for simple HTML and 0 for the other
  // types, whatever the user had chosen. It is what griddedBox later reads.
  job->layout = job->type == kExportSimpleHtml;
  job->pictureOption = 0;
  job->filePerPage = 0;
  job->keepLineBreaks = 0;
  job->imagesOnly = 0;
  if (job->pictureKind == kPictureKindMultiPageTiff) job->pictureKind = kPictureKindTiff;
}

// "out/t.htm" gives "out", without the slash; a bare "t.htm" gives an empty folder.
std::string folderOf(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash ? std::string(path, static_cast<std::size_t>(slash - path)) : std::string();
}

int writeStyleSheetBeside(ExportJob* job, const char* path) {
  if (!job->textOn) return 0;
  return writeJobStyleSheet(job, folderOf(path));
}

// The job's outputs checked (`check`), written by `write` and, when that
// succeeds, put in place; the job ended.
int runBoxJob(ExportJob* job, const char* path, int (*check)(ExportJob*, const char*), const std::function<int()>& write) {
  int rc = check(job, path);
  if (rc == 0) rc = write();
  if (rc == 0) rc = placeJobOutputs(job);
  return endJob(job, rc);
}

}  // namespace

// With base name "report", page 4 and box 3 give "report05-03". Two digits are a minimum: page
// index 119 gives "120". A null path leaves just the numbers.
std::string makeBoxFileName(const char* documentPath, int32_t page, int boxNumber) {
  char base[kExportPathSize] = "";
  // The buffer is emptied on failure so that a partly filled name is not used.
  if (pathBaseName(base, sizeof base, documentPath ? documentPath : "") != 0) base[0] = '\0';
  char name[kExportPathSize + 16];
  std::snprintf(name, sizeof name, "%s%02d-%02d", base, page + 1, boxNumber);
  return name;
}

// Puts back only these fields. `picturesOn` and `folder` are changed by one export each, which
// restores them itself; a newly changed field needs adding here or there.
void restoreJobSettings(ExportJob* job, const ExportJob* saved) {
  job->type = saved->type;
  job->layout = saved->layout;
  job->pictureOption = saved->pictureOption;
  job->filePerPage = saved->filePerPage;
  job->keepLineBreaks = saved->keepLineBreaks;
  job->imagesOnly = saved->imagesOnly;
  job->pictureKind = saved->pictureKind;
}

int exportImageBoxFile(ExportJob* job, const FPRect* box, const char* path) {
  const ExportJob saved = *job;
  // Set before the start so that the job starts with pictures on, even if the user exports text
  // only.
  job->picturesOn = 1;
  int rc = exportJobStart(job, kExportPageMode);
  // A job that failed to start is not ended here; only its fields are put back.
  if (rc) {
    restoreJobSettings(job, &saved);
    job->picturesOn = saved.picturesOn;
    return rc;
  }
  const char* caption = nullptr;
  const char* credit = nullptr;
  trvPicStyleGetTemplates(job->picStyle, &caption, &credit);
  // Copied into strings because the pointers come from the style whose templates the next call
  // replaces. A null template is kept as an empty one.
  const std::string keptCaption = caption ? caption : "", keptCredit = credit ? credit : "";
  trvPicStyleSetTemplates(job->picStyle, kBoxCaption, kBoxCredit);
  rc = runBoxJob(job, path, checkImageBoxOutputs, [&] {
    AnalysedPage page(job, job->firstPage);
    if (page.code()) return page.code();
    std::string temporary;
    // The picture is rendered to a temporary name; placeJobOutputs moves it to `path` only after
    // the rendering succeeded.
    if (int code = stageJobOutput(job, path, &temporary)) return code;
    // The area as the page shows it, its text too.
    const FPRect area = uprightBox(page.get(), box);
    // The flags belong to the whole document, so text rendering is switched on for this one call
    // and the old value is put back whether or not it succeeds.
    const uint32_t flags = job->layoutDoc->flags;
    job->layoutDoc->flags |= kDocRenderText;
    const int code = trvPageExportArea(page.get(), &area, job->style, temporary.c_str(), job->progress);
    job->layoutDoc->flags = flags;
    trvPicStyleSetTemplates(job->picStyle, keptCaption.c_str(), keptCredit.c_str());
    return code;
  });
  restoreJobSettings(job, &saved);
  job->picturesOn = saved.picturesOn;
  return rc;
}

// Text written to the sinks while `output` lives is gathered in memory instead of going straight
// to a file. On failure the part gathered so far is dropped and null returned. The pictures do not
// pass through it: they are already written as files.
char16_t* exportTableBoxText(ExportJob* job, const FPRect* box, int* length) {
  *length = 0;
  CollectedOutput output;
  if (output.code()) return nullptr;
  if (writeBoxPages(job, box)) return nullptr;
  return output.take(length);
}

// The whole text is made before the file is opened, so a page that fails does not leave a
// half-written table behind.
int writeTableBoxFile(ExportJob* job, const FPRect* box, const char* path) {
  int length = 0;
  ScopedFree<char16_t> text(exportTableBoxText(job, box, &length));
  if (!text) return trvGetError();
  int rc = 0;
  {
    WholeFile file(job, path);
    // A cancel keeps its own code; other failures to open become kErrCreateFailed with the path
    // named.
    if (!file.open()) return trvGetError() == kErrUserCancel ? kErrUserCancel : trvSetError(kErrCreateFailed, "Could not write table to file %s", path);
    // No output map is given, since the collected text has already been through the style once.
    rc = writeToSinks(nullptr, text.get(), 0);
    if (rc == 0) rc = file.commit();
  }
  if (rc == 0) rc = writeStyleSheetBeside(job, path);
  // Runs after the block above has closed the file, because the pictures are merged into the
  // finished RTF.
  if (rc == 0 && job->type == kExportRtf && job->picturesOn) rc = insertRtfImages(job, path, -1, kPictureShare);
  return rc;
}

int exportTableBoxFile(ExportJob* job, const FPRect* box, const char* path) {
  // A full copy, since `folder` is put back from it as well as the fields restoreJobSettings
  // knows.
  const ExportJob saved = *job;
  setTableBoxJob(job);
  // The pictures and the style sheet go beside the file.
  std::snprintf(job->folder, sizeof job->folder, "%s", folderOf(path).c_str());
  int rc = exportJobStart(job, kExportPageMode);
  if (rc == 0) rc = runBoxJob(job, path, checkBoxJobOutputs, [&] {
      // Half of the progress goes to the analysis: a total share of 80 gives it 40. The pages are
      // analysed before the text of the table is gathered.
      if (int code = analysePages(job, job->totalShare / 2)) return code;
      return writeTableBoxFile(job, box, path);
    });
  restoreJobSettings(job, &saved);
  // Reached after a failed start too, so the caller's folder returns on every path.
  std::memcpy(job->folder, saved.folder, sizeof job->folder);
  return rc;
}
