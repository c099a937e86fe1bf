// The style and output map of an export type.
#include <cstdlib>
#include <string>

#include "core/base/error_status.h"
#include "core/base/scoped_free.h"
#include "core/ravlin/ravlin.h"
#include "core/text/istr_convert.h"
#include "export/htmlstyle/html_pieces.h"
#include "export/job/export_formats.h"
#include "export/job/export_job.h"
#include "export/job/export_style_internal.h"
#include "export/outmap/export_output_map.h"
#include "export/roles/entity.h"
#include "export/style/trv_style.h"
#include "export/textstyle/encodings.h"
#include "export/textstyle/text_styles.h"

namespace {

// The creator's page texts give way to the user's separator, or to none,
// in one file unless the format keeps its own.
bool keepsOwnPageTexts(const ExportJob* job, bool custom) {
  // A format of the in-layout kind keeps its texts only for a layout job without a custom
  // separator. exportCreateStyle has already cleared layout for an article job, so such a job
  // loses them here.
  switch (exportFormat(job->type).pageTexts) {
    case kPageTextsOwn: return true;
    case kPageTextsOwnInLayout: return !custom && job->layout;
    default: return false;
  }
}

// The result depends on the separator settings. One file per page, or a separator switched on with
// an empty text, leaves the creator's texts alone. A separator with text leaves an empty head and
// the resolved text as tail. A separator switched off empties both, unless the format keeps its
// own.
int setPageTexts(ExportJob* job) {
  if (job->filePerPage) return 0;
  const bool custom = job->separatorOn && job->separatorText && *job->separatorText;
  if (!custom && job->separatorOn) return 0;
  if (keepsOwnPageTexts(job, custom)) return 0;
  const std::string tail = custom ? resolvedSeparatorText(job->separatorText) : "";
  // The old pointers are nulled as they are freed, so a failed allocation below cannot leave the
  // job holding freed memory for freeExportStrings to free again.
  for (char** text : {&job->pageHead, &job->pageTail}) {
    std::free(*text);
    *text = nullptr;
  }
  // One zeroed byte is an empty string: the head becomes "" and not null.
  job->pageHead = static_cast<char*>(std::calloc(1, 1));
  job->pageTail = static_cast<char*>(std::malloc(tail.size() + 1));
  if (!job->pageHead || !job->pageTail) return trvSetError(kErrOutOfMemory, "Export strings");
  std::copy(tail.c_str(), tail.c_str() + tail.size() + 1, job->pageTail);
  return 0;
}

// Each null return sets the error first, because exportCreateStyle reports the failure through
// trvGetError.
TRVStyle* createTypeStyle(ExportJob* job) {
  const ExportFormat* format = findExportFormat(job->type);
  if (!format) {
    trvSetError(kErrInvalidArgument, "Invalid output format request.");
    return nullptr;
  }
  if (!format->createStyle) {
    trvServiceMissing((std::string("The ") + format->name + " style").c_str());
    return nullptr;
  }
  return format->createStyle(job);
}

}  // namespace

OutputMap* createTextOutputMap(const ExportJob* job) {
  // Index -1 means that no encoding row is chosen; 0 and above name a row.
  return createExportOutputMap(job->encodingIndex < 0 ? kExportMapText : kExportMapEncodedText);
}

OutputMap* createPalmOutputMap(const ExportJob*) { return createExportOutputMap(kExportMapText); }

OutputMap* createSylkOutputMap(const ExportJob* job) {
  OutputMap* map = createTextOutputMap(job);
  // A map that lacks its added rows is freed here, since the caller sees only null and could not
  // free it.
  if (map && addExportMapRows(map, kExportMapSylk) != 0) {
    trvOutputMapFree(map);
    return nullptr;
  }
  return map;
}

int exportCreateStyle(ExportJob* job) {
  if (int rc = entitiesClearAll()) return rc;
  // Articles are never laid out as pages. This must come before setPageTexts, which reads layout
  // through keepsOwnPageTexts.
  if (job->articleCount > 0) job->layout = 0;
  if (int rc = loadEncodings(job)) return rc;
  // With 5 encodings, -1 to 4 are kept, while -2 and 5 fall back to the default. The index has to
  // be settled before createMap, as the text maps are chosen by its sign.
  if (job->encodingIndex < -1 || job->encodingIndex >= job->encodingCount) job->encodingIndex = kDefaultEncodingIndex;
  TRVStyle* style = createTypeStyle(job);
  if (!style) return trvGetError();
  // createTypeStyle has already refused a type without a row, so the lookup here has a row to
  // find.
  const ExportFormat& format = exportFormat(job->type);
  trvStyleSetSymbolFlag(style, format.symbolFonts);
  trvStyleSetDriverFlag(style, format.formatFlag);
  OutputMap* map = format.createMap(job);
  int rc = map ? exportSetEncoding(job) : trvGetError();
  // The first error skips the remaining steps and reaches the one cleanup below.
  if (rc == 0) rc = setPageTexts(job);
  if (rc == 0) rc = setPageSections(job, style);
  if (rc == 0) rc = trvStyleSetSectionAlways(style, kSectionPic, 1);
  if (rc) {
    trvOutputMapFree(map);
    trvStyleFree(style);
    return rc;
  }
  // The job receives the style and map only after every step succeeded, so it never points to the
  // ones freed above.
  trvStyleSetOutputMap(style, map);
  job->style = style;
  job->outputMap = map;
  return 0;
}
