// The Export As and Export Articles jobs.
#include "export/job/export_bookmarks.h"
#include "export/job/export_run.h"

#include <cstring>

#include "core/base/error_status.h"
#include "core/ravlin/ravlin_layers.h"
#include "export/job/job_outputs.h"
#include "export/job/output_plan.h"
#include "export/job/export_job.h"
#include "export/job/export_site.h"

namespace {

// Ends the job keeping the error status of `rc`.
int endWith(ExportJob* job, int rc) {
  // The message is copied before exportJobEnd tears down the job and the toolkit, then set again,
  // so the caller still reads the text that belongs to rc.
  char message[kErrorMessageSize];
  std::strcpy(message, trvGetErrorMsg());
  exportJobEnd(job);
  if (rc) trvSetError(rc, "%s", message);
  return rc;
}

}  // namespace

int exportJobRun(ExportJob* job) {
  clearBookmarksWritten();
  // A failed start returns directly, not through endWith: exportJobStart has already released
  // whatever records it made.
  if (int rc = exportJobStart(job, kExportPageMode)) return rc;
  int rc = checkPageJobOutputs(job);
  if (rc == 0) rc = exportPages(job);
  // The index shows the bookmarks page in its left frame, so it is written only once bookmarks
  // were.
  if (rc == 0 && job->bookmarksOn && job->frames && bookmarksWritten()) rc = writeFramesetIndex(job);
  // Placing comes last, and any earlier error skips it.
  if (rc == 0) rc = placeJobOutputs(job);
  return endWith(job, rc);
}

int exportArticlesRun(ExportJob* job) {
  if (int rc = exportJobStart(job, kExportArticleMode)) return rc;
  int rc = checkArticleJobOutputs(job);
  if (rc == 0) rc = exportArticles(job);
  if (rc == 0) rc = placeJobOutputs(job);
  return endWith(job, rc);
}
