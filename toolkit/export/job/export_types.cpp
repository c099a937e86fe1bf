// The predicates of a job, read from its type's row of the format table.
#include <cstdlib>
#include <initializer_list>

#include "export/job/export_formats.h"
#include "export/job/export_job.h"

const char* getExportExtension(int type) { return exportFormat(type).extension; }

// A positioned format in layout mode writes a file per page even when filePerPage is off; an
// article job follows the option alone.
int isFilePerPage(const ExportJob* job) {
  if (exportFormat(job->type).layout == kLayoutPositioned && job->layout && job->articleCount == 0) return 1;
  return job->filePerPage != 0;
}

// Without a file name there is no single file to write to, so each article gets its own.
int isFilePerArticle(const ExportJob* job) { return job->filePerPage || !job->fileName[0]; }

int isFilePerPageOrFrames(const ExportJob* job) { return isFilePerPage(job) || job->frames; }

// An article job is never in layout mode, even if its layout option is still set.
int isLayoutMode(const ExportJob* job) {
  return job->layout && exportFormat(job->type).layout != kLayoutIgnored && job->articleCount == 0;
}

int wantsCaptions(const ExportJob* job) { return job->captions && !isLayoutMode(job); }

int isCssLayoutWithText(const ExportJob* job) {
  return !job->imagesOnly && exportFormat(job->type).layout == kLayoutPositioned && isLayoutMode(job) && job->textOn;
}

int usesLayoutTables(int type, int flag) { return flag && exportFormat(type).layout == kLayoutTables; }

int wantsSiteFiles(const ExportJob* job) { return job->textOn && exportFormat(job->type).sitePages; }

void freeExportStrings(ExportJob* job) {
  // Nulling the pointers makes a second call harmless, as freeing null does nothing.
  for (char** text : {&job->articleHead, &job->articleTail, &job->pageHead, &job->pageTail}) {
    std::free(*text);
    *text = nullptr;
  }
}
