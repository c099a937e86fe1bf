/*
 * One process-wide list gathers paths until removeJobFiles deletes them or forgetJobFiles drops
 * them; the job argument selects nothing.
 */
#include "export/job/export_files.h"

#include <cstring>
#include <vector>

#include "core/base/file_utils.h"
#include "core/ravlin/ravlin.h"

namespace {

std::vector<std::string>& jobFiles() {
  static std::vector<std::string> files;
  return files;
}

}  // namespace

void rememberJobFile(const std::string& path) { jobFiles().push_back(path); }

void removeImageFiles(ExportJob*) {
  int count = 0;
  const char* name = trvGetImageNames(&count);
  // The names lie back to back, so strlen plus one steps past each terminator to the next.
  for (int i = 0; i < count && name; ++i, name += std::strlen(name) + 1) trvRemove(name);
  trvClearImageNames();
}

void removeJobFiles(ExportJob* job) {
  removeImageFiles(job);
  for (const std::string& file : jobFiles()) trvRemove(file.c_str());
  forgetJobFiles();
}

void forgetJobFiles() { jobFiles().clear(); }
