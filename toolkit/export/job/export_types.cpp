// The export types' extensions and the predicates of a job.
#include <cstdlib>
#include <initializer_list>

#include "export/job/export_job.h"

const char* getExportExtension(int type) {
  switch (type) {
    case kExportSimpleHtml:
    case kExportHtml32:
    case kExportHtml4:
    case kExportHtml4Css: return ".html";
    case kExportOeb:
    case kExportOebCss: return ".htm";
    case kExportRtf: return ".rtf";
    case kExportPalm: return ".pdb";
    default: return ".txt";
  }
}

int isFilePerPage(const ExportJob* job) {
  if (job->type == kExportHtml4Css && job->layout && job->articleCount == 0) return 1;
  return job->filePerPage != 0;
}

int isFilePerPageOrFrames(const ExportJob* job) { return isFilePerPage(job) || job->frames; }

int isLayoutMode(const ExportJob* job) {
  return job->layout && job->type != kExportPalm && job->articleCount == 0;
}

int wantsCaptions(const ExportJob* job) { return job->captions && !isLayoutMode(job); }

int isCssLayoutWithText(const ExportJob* job) {
  return !job->imagesOnly && job->type == kExportHtml4Css && isLayoutMode(job) && job->textOn;
}

int usesLayoutTables(int type, int flag) {
  return flag && (type == kExportHtml32 || type == kExportHtml4 || type == kExportOeb || type == kExportOebCss);
}

int wantsSiteFiles(const ExportJob* job) {
  return job->textOn && job->type >= kExportSimpleHtml && job->type <= kExportOebCss;
}

void freeExportStrings(ExportJob* job) {
  for (char** text : {&job->articleHead, &job->articleTail, &job->pageHead, &job->pageTail}) {
    std::free(*text);
    *text = nullptr;
  }
}
