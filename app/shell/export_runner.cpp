#include "shell/export_runner.h"

#include <cfenv>
#include <string>

#include "core/base/progress.h"
#include "export/job/export_run.h"
#include "export/textstyle/encodings.h"
#include "shell/app_context.h"
#include "shell/app_state.h"
#include "shell/entry_points.h"
#include "shell/export_progress.h"
#include "shell/progress_install.h"
#include "shell/prompt.h"
#include "shell/string_table.h"

namespace {

// The dialog that runs a job is the current export progress dialog for as
// long as it runs it, and no longer: a later job (a box export without a
// dialog) must not report to a dialog that is gone.
class CurrentDialogScope {
 public:
  explicit CurrentDialogScope(ExportProgress* dialog) { setCurrentExportProgress(dialog); }
  ~CurrentDialogScope() { setCurrentExportProgress(nullptr); }
  CurrentDialogScope(const CurrentDialogScope&) = delete;
  CurrentDialogScope& operator=(const CurrentDialogScope&) = delete;
};

template <ExportContent content>
int runAsCurrentDialog(AppContext* context, ExportProgress* dialog) {
  CurrentDialogScope current(dialog);
  return exportDocumentJob(context, content);
}

// Names in the question before the rest are counted.
constexpr int kNamesAsked = 10;

// The job's one question about files of the names it writes that are
// there already.
int askToReplace(void* declined, const char* const* paths, int count) {
  std::string text = count == 1 ? "This file is there already and the export would replace it:\n"
                                : "These files are there already and the export would replace them:\n";
  for (int i = 0; i < count && i < kNamesAsked; ++i) text += std::string("    ") + paths[i] + "\n";
  if (count > kNamesAsked) text += "    and " + std::to_string(count - kNamesAsked) + " more\n";
  text += count == 1 ? "Replace it?" : "Replace them?";
  const bool yes = appPrompt().message({text, loadStringA(kStrAppTitle), PromptIcon::Question,
                                        PromptButtons::YesNo}) == PromptAnswer::Yes;
  if (!yes && declined) *static_cast<bool*>(declined) = true;
  return yes;
}

// The current dialog's progress callbacks, kept in the job while it runs
// and taken out of it when it ends: the job record outlives the dialog.
class JobProgressScope {
 public:
  explicit JobProgressScope(ExportJob* job) : job_(job) { set(exportProgressCallbacks(kProgressDialogMode)); }
  ~JobProgressScope() { set({}); }
  JobProgressScope(const JobProgressScope&) = delete;
  JobProgressScope& operator=(const JobProgressScope&) = delete;

 private:
  void set(const ExportProgressCallbacks& callbacks) {
    job_->progressMessage = callbacks.message;
    job_->progressPercent = callbacks.percent;
    job_->progressCancel = callbacks.cancel;
    job_->progressData = callbacks.data;
  }
  ExportJob* job_;
};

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
  job->wordListPath = contextWordListPath(context);
  JobProgressScope progress(job);
  context->exportSettings.replaceDeclined = false;
  setReplaceQuestion(job, &context->exportSettings.replaceDeclined);
  const int rc = content == ExportContent::Articles ? exportArticlesRun(job) : exportJobRun(job);
  endExportJob(context);
  return rc;
}

void setReplaceQuestion(ExportJob* job, bool* declined) {
  job->confirmReplace = askToReplace;
  job->confirmData = declined;
}

void endExportJob(AppContext* context) {
  freeEncodings(&context->exportSettings.job);
  trvProgressFree(context->progress);
  context->progress = nullptr;
}
