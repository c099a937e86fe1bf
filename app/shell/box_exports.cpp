#include "shell/box_exports.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "core/base/error_status.h"
#include "core/geometry/geometry_types.h"
#include "doc/annotitems/annot_item.h"
#include "export/appcalls/app_calls.h"
#include "export/job/box_export.h"
#include "export/job/export_job.h"
#include "shell/app_context.h"
#include "shell/box_file_dialogs.h"
#include "shell/entry_points.h"
#include "shell/export_runner.h"
#include "shell/prompt.h"
#include "shell/string_table.h"

namespace {

constexpr std::size_t kNameSize = 256;

struct AnnotListFree {
  void operator()(AnnotItem* list) const { trvAnnotFreeList(list); }
};
using AnnotListPtr = std::unique_ptr<AnnotItem, AnnotListFree>;

// The view's current page; the first without a view.
int currentPage() { return std::max(getCurrentViewPage(), 0); }

std::string defaultName(int page, int boxNumber) {
  char document[kNameSize] = "";
  getDocumentFileName(document, sizeof document);
  return makeBoxFileName(document, page, boxNumber);
}

// The failure with its code, the error's name and its message, in `format`.
void showExportError(int format, int code) {
  const std::string name = trvErrorString();
  char text[kErrorMessageSize + 256];
  std::snprintf(text, sizeof text, loadStringA(format), code, name.c_str(), trvGetErrorMsg());
  appPrompt().message({text, loadStringA(kStrAppTitle), PromptIcon::Stop});
}

void showTableFileError(const char* path) {
  char text[kExportPathSize + 256];
  std::snprintf(text, sizeof text, loadStringA(kStrCannotWriteTable), path);
  appPrompt().message({text, loadStringA(kStrAppTitle), PromptIcon::Stop});
}

// The job over the current document's pages `first` to `last`, its page
// range and source put back when the export is done.
class BoxJob {
 public:
  BoxJob(AppContext* context, int first, int last) : context_(context), job_(&context->exportSettings.job), saved_(*job_) {
    job_->sourcePath = nullptr;
    job_->sourceDoc = getDocFPDoc(getCurrentDoc());
    job_->firstPage = first;
    job_->lastPage = last;
    // The save question asked before the file was replaced; the files
    // beside it are asked about by the job.
    job_->targetAgreed = 1;
    job_->overwrite = 0;
    setReplaceQuestion(job_);
  }
  ~BoxJob() {
    endExportJob(context_);
    job_->sourceDoc = saved_.sourceDoc;
    job_->sourcePath = saved_.sourcePath;
    job_->firstPage = saved_.firstPage;
    job_->lastPage = saved_.lastPage;
    job_->annotItems = saved_.annotItems;
    job_->targetAgreed = saved_.targetAgreed;
    job_->overwrite = saved_.overwrite;
  }
  BoxJob(const BoxJob&) = delete;
  BoxJob& operator=(const BoxJob&) = delete;
  ExportJob* job() const { return job_; }

 private:
  AppContext* context_;
  ExportJob* job_;
  ExportJob saved_;
};

// The user's table box over the pages, for the analysis to find the table
// in: a temporary one when the job brings no items of its own.
AnnotListPtr tableBoxItem(const FPRect* box, int first, int last) {
  const TRVRect rect = {box->top, box->bottom, box->left, box->right};
  const std::string range = first == last ? std::to_string(first + 1) : std::to_string(first + 1) + "-" + std::to_string(last + 1);
  return AnnotListPtr(trvAnnotCreate(kAnnotTableBox, range.c_str(), &rect, 0, 0, nullptr));
}

}  // namespace

int exportImageBox(AppContext* context, const FPRect* box, int boxNumber) {
  const int page = currentPage();
  ExportJob* job = &context->exportSettings.job;
  char path[kExportPathSize];
  int kind = job->pictureKind;
  if (int rc = chooseBoxImageFile(path, sizeof path, loadStringA(kStrCopyImageToFile), defaultName(page, boxNumber).c_str(),
                                  &kind))
    return rc;
  const int savedKind = job->pictureKind;
  job->pictureKind = kind;
  int rc = 0;
  {
    BoxJob run(context, page, page);
    rc = exportImageBoxFile(run.job(), box, path);
  }
  job->pictureKind = savedKind;
  if (rc && rc != kErrUserCancel) showExportError(kStrImageExtractionFailed, rc);
  return rc;
}

int exportTableBox(AppContext* context, const FPRect* box, int boxNumber, int pageCount) {
  const int first = currentPage();
  const int lastInDocument = getCurrentDocPageCount() - 1;
  const int last = pageCount > lastInDocument - first ? lastInDocument : first + std::max(pageCount, 1) - 1;
  ExportJob* job = &context->exportSettings.job;
  char path[kExportPathSize];
  int type = job->type;
  const int asked = chooseBoxTableFile(path, sizeof path, loadStringA(kStrCopyTableToFile),
                                       defaultName(first, boxNumber).c_str(), &type);
  if (asked == kErrUserCancel) return 0;
  if (asked) return asked;
  const int savedType = job->type;
  job->type = type;
  int rc = 0;
  {
    BoxJob run(context, first, last);
    AnnotListPtr item = job->annotItems ? nullptr : tableBoxItem(box, first, last);
    if (item) job->annotItems = item.get();
    rc = exportTableBoxFile(run.job(), box, path);
  }
  job->type = savedType;
  if (rc == kErrCreateFailed) showTableFileError(path);
  else if (rc && rc != kErrUserCancel) showExportError(kStrTableExtractionFailed, rc);
  return rc;
}
