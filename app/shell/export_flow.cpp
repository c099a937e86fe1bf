#include "shell/export_flow.h"

#include <cstdio>
#include <string>

#include "core/base/error_status.h"
#include "export/appcalls/app_calls.h"
#include "shell/app_context.h"
#include "shell/app_state.h"
#include "shell/entry_points.h"
#include "shell/export_runner.h"
#include "shell/export_settings.h"
#include "shell/prompt.h"
#include "shell/save_target.h"
#include "shell/string_table.h"

namespace {

constexpr std::size_t kNameSize = 256;

enum class Target { Chosen, Cancelled, TooLong };

// The chosen place cannot hold the output's name: the error the user is shown.
Target refuseLongPath() {
  trvSetError(kErrFileNameTooLong, "The chosen path is too long for an export");
  return Target::TooLong;
}

// The files of the folder whose names the export writes are asked about
// by the job, once it knows them.
Target chooseFolder(ExportSettings* settings) {
  std::string folder;
  if (!appPrompt().folder(loadStringA(kStrExportFolderTitle), &folder)) return Target::Cancelled;
  if (!takeExportFolder(settings, folder)) return refuseLongPath();
  settings->job.overwrite = 0;
  settings->job.targetAgreed = 0;
  setLastExportPath(folder);
  return Target::Chosen;
}

Target chooseFile(ExportSettings* settings) {
  const ExportJob& job = settings->job;
  char documentName[kNameSize];
  getDocumentFileName(documentName, sizeof documentName);
  SaveFileQuestion question;
  question.title = loadStringA(kStrSaveContentAs);
  question.filter = exportSaveFilter(job.type);
  question.defaultExtension = std::string("*") + getExportExtension(job.type);
  question.defaultName = exportDefaultFileName(documentName, &job);
  question.folder = getLastExportPath();
  std::string path;
  // The name is written as typed: one without an extension gets none.
  if (!askSaveTarget(&question, std::string(), &path)) return Target::Cancelled;
  if (!takeExportFile(settings, path)) return refuseLongPath();
  // The save question asked before replacing the file; the files beside
  // it are asked about by the job.
  settings->job.overwrite = 0;
  settings->job.targetAgreed = 1;
  setLastExportPath(settings->job.folder);
  return Target::Chosen;
}

// Tells the error set and returns its code.
int showFailure() {
  const int code = trvGetError();
  const std::string name = trvErrorString();
  char text[kErrorMessageSize + 256];
  std::snprintf(text, sizeof text, loadStringA(kStrExportFailed), code, name.c_str(), trvGetErrorMsg());
  appPrompt().message({text, loadStringA(kStrAppTitle), PromptIcon::Stop});
  return code ? code : kErrWriteFailed;
}

}  // namespace

int startExportAs(AppContext* context) {
  if (refuseWhenExtractionDenied()) return kErrPermissionDenied;
  return exportWithDialog(context);
}

int startExportArticles(AppContext* context) {
  if (refuseWhenExtractionDenied()) return kErrPermissionDenied;
  return exportWithDialog(context, ExportContent::Articles);
}

int exportWithDialog(AppContext* context, ExportContent content) {
  ExportSettings* settings = &context->exportSettings;
  settings->job.articleCount = 0;
  const int pageCount = getCurrentDocPageCount();
  ExportAsChoice choice;
  if (!appPrompt().exportAs(pageCount, getExportOptionsText(context, 0), &choice)) return kErrUserCancel;
  setExportPreset(context, choice.format);
  const Target target = exportTargetIsFolder(&settings->job) ? chooseFolder(settings) : chooseFile(settings);
  if (target == Target::TooLong) return showFailure();
  if (target != Target::Chosen) return kErrUserCancel;
  setExportPageRange(&settings->job, choice.range, choice.from, choice.to, pageCount, getCurrentViewPage());
  const int rc = runExportJob(context, content);
  if (rc == 0 || (rc == kErrUserCancel && settings->replaceDeclined)) return rc;
  return showFailure();
}
