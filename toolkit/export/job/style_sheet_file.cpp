// The style sheet of an export job.
#include "export/job/style_sheet_file.h"

#include <strings.h>

#include "core/base/error_status.h"
#include "export/job/export_job.h"
#include "export/job/job_outputs.h"
#include "export/job/page_file_names.h"
#include "export/style/trv_style.h"

namespace {

// CSSStyleWrite gets this as its callback, with the job as the untyped pointer. The sheet thus
// goes to a temporary file and is put in place with the other outputs.
int stageSheet(void* job, const std::string& path, std::string* writeTo) {
  return stageJobOutput(static_cast<ExportJob*>(job), path, writeTo);
}

bool hasSheet(const ExportJob* job) {
  const char* path = job->style && job->style->css ? job->style->css->path : nullptr;
  // The path "none", in upper or lower case, counts as no sheet, like a null or empty one.
  return path && *path && strcasecmp(path, "none") != 0;
}

}  // namespace

int writeJobStyleSheet(ExportJob* job, const std::string& folder) {
  if (!hasSheet(job)) return 0;
  return CSSStyleWrite(job->layoutDoc, job->style, folder.empty() ? nullptr : folder.c_str(), stageSheet, job);
}

std::string jobStyleSheetPath(const ExportJob* job, const std::string& folder) {
  if (!hasSheet(job)) return "";
  // The stored path is a template and needs expanding. hasSheet has already made sure that style
  // and css are not null.
  const std::string name = expandJobName(job, job->style->css->path);
  return folder.empty() ? name : folder + "/" + name;
}
