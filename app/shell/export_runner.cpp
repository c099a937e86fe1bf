#include "shell/export_runner.h"

#include <cfenv>

#include "core/base/progress.h"
#include "export/job/export_run.h"
#include "export/textstyle/encodings.h"
#include "shell/app_context.h"
#include "shell/app_state.h"
#include "shell/entry_points.h"
#include "shell/export_progress.h"
#include "shell/progress_install.h"
#include "shell/prompt.h"

namespace {

template <ExportContent content>
int runAsCurrentDialog(AppContext* context, ExportProgress* dialog) {
  setCurrentExportProgress(dialog);
  const int rc = exportDocumentJob(context, content);
  setCurrentExportProgress(nullptr);
  return rc;
}

void setJobProgress(ExportJob* job) {
  const ExportProgressCallbacks callbacks = exportProgressCallbacks(kProgressDialogMode);
  job->progressMessage = callbacks.message;
  job->progressPercent = callbacks.percent;
  job->progressCancel = callbacks.cancel;
  job->progressData = callbacks.data;
}

}  // namespace

int runExportJob(AppContext* context, ExportContent content) {
  std::fenv_t outside;
  std::feholdexcept(&outside);
  const int rc = runExportProgressDialog(context, content);
  std::fesetenv(&outside);
  return rc;
}

int runExportProgressDialog(AppContext* context, ExportContent content) {
  return appPrompt().exportProgress(context, content == ExportContent::Articles
                                                 ? runAsCurrentDialog<ExportContent::Articles>
                                                 : runAsCurrentDialog<ExportContent::Pages>);
}

int exportDocumentJob(AppContext* context, ExportContent content) {
  ExportJob* job = &context->exportSettings.job;
  job->sourcePath = nullptr;
  job->sourceDoc = getDocFPDoc(getCurrentDoc());
  job->wordMapPath = fileExists(context->wordMapPath) ? context->wordMapPath.c_str() : nullptr;
  setJobProgress(job);
  const int rc = content == ExportContent::Articles ? exportArticlesRun(job) : exportJobRun(job);
  endExportJob(context);
  return rc;
}

void endExportJob(AppContext* context) {
  freeEncodings(&context->exportSettings.job);
  trvProgressFree(context->progress);
  context->progress = nullptr;
}
