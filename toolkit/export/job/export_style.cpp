// The style and output map of an export type.
#include <cstdlib>
#include <string>

#include "core/base/error_status.h"
#include "core/base/scoped_free.h"
#include "core/ravlin/ravlin.h"
#include "export/job/export_job.h"
#include "export/job/export_style_internal.h"
#include "export/outmap/export_output_map.h"
#include "export/roles/entity.h"
#include "export/style/trv_style.h"
#include "export/textstyle/encodings.h"
#include "export/textstyle/text_styles.h"
#include "core/text/istr_convert.h"

namespace {

constexpr const char* kPendingStyles[] = {
    nullptr, "The simple HTML style", "The HTML 3.2 style", "The HTML 4 style", "The HTML 4 CSS style",
    "The Open eBook style", "The Open eBook CSS style", "The RTF style", "The Palm document style", nullptr,
};

OutputMap* createTextMap(const ExportJob* job) {
  OutputMap* map = createExportOutputMap(job->encodingIndex < 0 ? kExportMapText : kExportMapEncodedText);
  if (map && job->type == kExportSylk && addExportMapRows(map, kExportMapSylk) != 0) {
    trvOutputMapFree(map);
    return nullptr;
  }
  return map;
}

// The separator text with its backslash escapes resolved.
std::string separatorText(const char16_t* text) {
  ScopedFree<char> utf8(istrtoUTF8Alloc(text));
  std::string out;
  for (const char* at = utf8 ? utf8.get() : ""; *at; ++at) {
    if (*at != '\\' || !at[1]) {
      out += *at;
      continue;
    }
    switch (*++at) {
      case 'n': out += "\r\n"; break;
      case 't': out += '\t'; break;
      default: out += *at;
    }
  }
  return out;
}

int setPageTexts(ExportJob* job) {
  if (job->type == kExportSimpleHtml || job->filePerPage) return 0;
  const bool custom = job->separatorOn && job->separatorText && *job->separatorText;
  if (!custom && job->separatorOn) return 0;
  if (!custom && job->type == kExportRtf && job->layout) return 0;
  const std::string tail = custom ? separatorText(job->separatorText) : "";
  for (char** text : {&job->pageHead, &job->pageTail}) {
    std::free(*text);
    *text = nullptr;
  }
  job->pageHead = static_cast<char*>(std::calloc(1, 1));
  job->pageTail = static_cast<char*>(std::malloc(tail.size() + 1));
  if (!job->pageHead || !job->pageTail) return trvSetError(kErrOutOfMemory, "Export strings");
  std::copy(tail.c_str(), tail.c_str() + tail.size() + 1, job->pageTail);
  return 0;
}

TRVStyle* createTypeStyle(ExportJob* job) {
  if (job->type < kExportPlainText || job->type > kExportSylk) {
    trvSetError(kErrInvalidArgument, "Invalid output format request.");
    return nullptr;
  }
  if (kPendingStyles[job->type]) {
    trvServiceMissing(kPendingStyles[job->type]);
    return nullptr;
  }
  return job->type == kExportSylk ? createSylkStyle(job) : createTextStyle(job);
}

}  // namespace

int exportCreateStyle(ExportJob* job) {
  if (int rc = entitiesClearAll()) return rc;
  if (job->articleCount > 0) job->layout = 0;
  if (int rc = loadEncodings(job)) return rc;
  if (job->encodingIndex < -1 || job->encodingIndex >= job->encodingCount) job->encodingIndex = kDefaultEncodingIndex;
  TRVStyle* style = createTypeStyle(job);
  if (!style) return trvGetError();
  trvStyleSetSymbolFlag(style, 0);
  OutputMap* map = createTextMap(job);
  int rc = map ? exportSetEncoding(job) : trvGetError();
  if (rc == 0) rc = setPageTexts(job);
  if (rc == 0) rc = setPageSections(job, style);
  if (rc == 0) rc = trvStyleSetSectionAlways(style, kSectionPic, 1);
  if (rc) {
    trvOutputMapFree(map);
    trvStyleFree(style);
    return rc;
  }
  trvStyleSetOutputMap(style, map);
  job->style = style;
  job->outputMap = map;
  return 0;
}
