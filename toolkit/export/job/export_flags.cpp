// The layout document's flag word of an export.
#include <strings.h>

#include "analysis/layout/layout_flags.h"
#include "export/job/export_formats.h"
#include "export/job/export_job.h"
#include "export/job/export_run.h"

namespace {

constexpr uint32_t kExportFlagsOn = 0x8672F995;

bool plainBackground(const char* colour) {
  return !colour || strcasecmp(colour, "white") == 0 || strcasecmp(colour, "#000000") == 0;
}

struct FlagRule {
  uint32_t bit;
  bool clear;
};

}  // namespace

uint32_t exportSetFlags(const ExportJob* job, uint32_t defaults, int bookmarks) {
  const ExportFormat& format = exportFormat(job->type);
  const bool layout = isLayoutMode(job);
  const bool cssText = isCssLayoutWithText(job);
  const FlagRule rules[] = {
      {format.flagsOff, true},
      {format.layoutFlagsOff, layout},
      {format.joinedLinesFlagsOff, !job->keepLineBreaks},
      {0x20, !job->findArticles},
      {0x10, !wantsCaptions(job)},
      {0x1, !job->analysisBit0 || job->keepLineBreaks},
      {0x80, !(job->pageAreaPictures && job->picturesOn)},
      {0x100, !job->pictureOption || cssText},
      {0x800, layout},
      {0x1000, layout},
      {0x2000, !layout},
      {0x4000, !format.css},
      {0x8000, !job->keepLineBreaks},
      {0x20000, !job->bookmarksOn || bookmarks > 0},
      {0x100000, !job->listItems},
      {0x200000, (format.html && !plainBackground(job->bgColour)) || cssText},
      {0x2000000, !cssText},
      {0x4000000, !job->imagesOnly && (!cssText || job->articleCount > 0)},
      // Drawn areas lose their text to a picture: only when such pictures
      // are written, else that text would be missing from the export.
      {0x80000000, !(job->pageAreaPictures && job->picturesOn)},
  };
  uint32_t flags = defaults | kExportFlagsOn;
  for (const FlagRule& rule : rules)
    if (rule.clear) flags &= ~rule.bit;
  if (cssText && job->rightToLeft) flags |= 0x40;
  if (job->rightToLeft && (!layout || usesLayoutTables(job->type, job->layout))) flags |= 0x8000000;
  if (job->imagesOnly) flags |= 0x80000100;
  if (job->tabTable && usesLayoutTables(job->type, layout)) flags |= kDocTabTable;
  // The word the rules start from lacks "Article Sorting": the option to
  // find articles sets it, or it would never take effect.
  if (job->findArticles && !usesLayoutTables(job->type, layout)) flags |= kDocArticleSorting;
  return flags;
}
