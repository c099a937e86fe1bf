// Page and site file names: the document's name through the file-name
// macros, as the links of the site's pages name the files.
#include "export/job/page_file_names.h"

#include <cstdio>
#include <string>

#include "analysis/layout/layout_doc.h"
#include "core/base/error_status.h"
#include "core/base/path_utils.h"
#include "core/base/scoped_free.h"
#include "core/text/istr_convert.h"
#include "export/job/export_job.h"
#include "export/output/layout_text.h"

namespace {

const char* extensionOf(const ExportJob* job) { return job->extension ? job->extension : getExportExtension(job->type); }

}  // namespace

std::string expandJobName(const ExportJob* job, const char* nameTemplate) {
  TRVDoc* doc = job->layoutDoc;
  if (!doc || !job->style) return "";
  const int32_t page = doc->currentPage;
  int length = 0;
  ScopedFree<char16_t> wide(trvDocExpandTextC(doc, job->style, nameTemplate, &length));
  doc->currentPage = page;
  ScopedFree<char> utf8(wide ? istrtoUTF8Alloc(wide.get()) : nullptr);
  return utf8 ? utf8.get() : "";
}

void makePageFileName(const ExportJob* job, int32_t page, char* path, std::size_t size) {
  const std::string folder = job->folder[0] ? std::string(job->folder) + "/" : "";
  if (page >= 0) {
    std::snprintf(path, size, "%s%s%02d%s", folder.c_str(), expandJobName(job, "[HTTP_SAFE [CLEAN_FILENAME]]").c_str(),
                  page + 1, extensionOf(job));
  } else {
    std::snprintf(path, size, "%s%s%s", folder.c_str(), expandJobName(job, "[HTTP_SAFE [FILENAME]]").c_str(),
                  extensionOf(job));
  }
  pathShorten(path);
}

std::string makeArticleFileName(const ExportJob* job, int32_t index) {
  char path[kExportPathSize * 4];
  const std::string folder = job->folder[0] ? std::string(job->folder) + "/" : "";
  std::snprintf(path, sizeof path, "%s%s_T%02d%s", folder.c_str(), expandJobName(job, "[HTTP_SAFE [FILENAME]]").c_str(),
                index + 1, extensionOf(job));
  pathShorten(path);
  return path;
}

void makeSiteFileNames(const ExportJob* job, std::string* cover, std::string* index, std::string* bookmarks) {
  const std::string name = expandJobName(job, "[HTTP_SAFE [CLEAN_FILENAME]]");
  *cover = name + "-Cover" + extensionOf(job);
  *index = name + "-Index" + extensionOf(job);
  *bookmarks = name + "-BkMrk" + extensionOf(job);
}
