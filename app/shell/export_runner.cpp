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

template <ExportContent content>
int runAsCurrentDialog(AppContext* context, ExportProgress* dialog) {
  setCurrentExportProgress(dialog);
  const int rc = exportDocumentJob(context, content);
  setCurrentExportProgress(nullptr);
  return rc;
}

// Names in the question before the rest are counted.
constexpr int kNamesAsked = 10;

// The job's one question about files of the names it writes that are
// there already.
int askToReplace(void*, const char* const* paths, int count) {
  std::string text = count == 1 ? "This file is there already and the export would replace it:\n"
                                : "These files are there already and the export would replace them:\n";
  for (int i = 0; i < count && i < kNamesAsked; ++i) text += std::string("    ") + paths[i] + "\n";
  if (count > kNamesAsked) text += "    and " + std::to_string(count - kNamesAsked) + " more\n";
  text += count == 1 ? "Replace it?" : "Replace them?";
  return appPrompt().message({text, loadStringA(kStrAppTitle), PromptIcon::Question, PromptButtons::YesNo}) ==
         PromptAnswer::Yes;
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
  job->wordListPath = contextWordListPath(context);
  setJobProgress(job);
  setReplaceQuestion(job);
  const int rc = content == ExportContent::Articles ? exportArticlesRun(job) : exportJobRun(job);
  endExportJob(context);
  return rc;
}

void setReplaceQuestion(ExportJob* job) {
  job->confirmReplace = askToReplace;
  job->confirmData = nullptr;
}

void endExportJob(AppContext* context) {
  freeEncodings(&context->exportSettings.job);
  trvProgressFree(context->progress);
  context->progress = nullptr;
}
