// The names an export job will write.
#include "export/job/output_plan.h"

#include <string>
#include <vector>

#include "analysis/layout/layout_doc.h"
#include "export/job/export_bookmarks.h"
#include "export/job/export_job.h"
#include "export/job/export_pictures.h"
#include "export/job/export_site.h"
#include "export/job/job_outputs.h"
#include "export/job/page_file_names.h"
#include "export/job/style_sheet_file.h"
#include "export/oebstyle/oeb_package.h"

namespace {

// An empty path stands for a file this job does not write, as jobStyleSheetPath returns for a
// style without a sheet.
void addNamed(std::vector<std::string>* paths, const std::string& path) {
  if (!path.empty()) paths->push_back(path);
}

// The files beside the text and the pictures, the same for every job.
void addSideFiles(const ExportJob* job, std::vector<std::string>* paths) {
  if (job->textOn) addNamed(paths, jobStyleSheetPath(job, job->folder));
  addNamed(paths, oebPackagePath(job));
  addNamed(paths, multiPageTiffPath(job));
}

// The job's own file: the user's agreement to replace it was asked for
// with the question that chose it.
void addTarget(ExportJob* job, const std::string& path, std::vector<std::string>* paths) {
  // The agreement must be recorded before check runs, because checkJobOutputs leaves agreed names
  // out of its question. It also starts the job's record if there is none; starting a new one
  // afterwards would discard the agreement.
  if (job->targetAgreed) agreeJobOutput(job, path);
  paths->push_back(path);
}

int check(ExportJob* job, const std::vector<std::string>& paths) {
  // Pictures are not listed by name: the files already in their folders are tested one by one.
  return checkJobOutputs(job, paths, pictureFolders(job), pictureFileNameTest(job));
}

}  // namespace

// The job's style must be set by now. Without it expandJobName gives "", so the page names would
// lack the document's name and the style sheet would not be listed.
int checkPageJobOutputs(ExportJob* job) {
  std::vector<std::string> paths;
  if (job->textOn && isFilePerPage(job)) {
    // Page indexes count from 0 and lastPage is included: pages 0 to 2 list the files numbered 01
    // to 03.
    for (int32_t page = job->firstPage; page <= job->lastPage; ++page) paths.push_back(pageFilePath(job, page));
  } else if (job->textOn) {
    addTarget(job, jobFilePath(job), &paths);
  }
  if (writesBookmarksPage(job)) paths.push_back(bookmarksPagePath(job));
  if (job->bookmarksOn) addNamed(&paths, framesetIndexPath(job));
  addSideFiles(job, &paths);
  return check(job, paths);
}

int checkArticleJobOutputs(ExportJob* job) {
  std::vector<std::string> paths;
  if (job->textOn && isFilePerArticle(job)) {
    // Each thread of the document is one article, listed under the name makeArticleFileName gives
    // its index.
    const int32_t threads = trvDocGetThreadCount(job->layoutDoc);
    for (int32_t index = 0; index < threads; ++index) paths.push_back(makeArticleFileName(job, index));
  } else if (job->textOn) {
    addTarget(job, jobFilePath(job), &paths);
  }
  addSideFiles(job, &paths);
  return check(job, paths);
}

int checkBoxJobOutputs(ExportJob* job, const char* path) {
  std::vector<std::string> paths;
  addTarget(job, path, &paths);
  addSideFiles(job, &paths);
  return check(job, paths);
}

int checkImageBoxOutputs(ExportJob* job, const char* path) {
  std::vector<std::string> paths;
  addTarget(job, path, &paths);
  // No picture folders are passed, so only the target itself can raise the question.
  return checkJobOutputs(job, paths);
}
