/*
 * Fills the export settings from a table of presets, decides which formats can be offered, and
 * records the output target and page range. setExportPreset has to run before the target is
 * chosen, because the folder-or-file decision, save filter and default name all read the type and
 * switches it sets. The takeExportFolder or takeExportFile call then stores the destination, and
 * setExportPageRange turns the dialog's choice into page indexes from 0. The format remembered
 * between runs is a plain preset index in the application profile.
 */
#include "shell/export_settings.h"

#include <strings.h>

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "core/base/path_utils.h"
#include "core/text/istr_convert.h"
#include "core/text/text_format.h"
#include "export/job/export_run.h"
#include "shell/app_context.h"
#include "shell/app_profile.h"

namespace {

constexpr int kToolkitLimit = 40;
// An index into kExportPresets, so it must follow that entry if the table is reordered.
constexpr int kHtml4CssWithLayout = 4;
constexpr int32_t kScreenDpi = 72;
constexpr int32_t kColourRGB = 4;

// The extension of the last file chosen for an export: the extension
// setting points here and keeps pointing here after the flow.
char gChosenExtension[kExportPathSize];

// The baseline under every preset. It leaves the output type, target folder, file name and page
// range as they were.
void setCommonPresets(ExportSettings* s) {
  ExportJob& job = s->job;
  job.captions = 0;
  job.findArticles = 0;
  job.textOn = 1;
  job.filePerPage = 0;
  job.keepLineBreaks = 0;
  job.rightToLeft = 0;
  job.imagesOnly = 0;
  job.encodingIndex = kDefaultEncodingIndex;
  job.listItems = 0;
  job.picturesOn = 1;
  job.pageAreaPictures = 0;
  job.resolutionIndex = 0;
  job.pictureOption = 0;
  job.pictureKind = kPictureKindJpeg;
  job.dpiX = job.dpiY = kScreenDpi;
  job.resolutionMode = kResolutionByIndex;
  job.colourFormat = kColourRGB;
  job.headerPath = "";
  job.footerPath = "";
  job.gatherLinks = 1;
  job.bookmarksOn = 0;
  job.opiNames = 0;
  job.imageBorder = 0;
  job.separatorOn = 0;
  job.analysisBit0 = 1;
  job.frames = 0;
  job.navigationBar = 1;
  // The navigation bar's labels: strings 121 to 123.
  job.prevLabel = u"Previous";
  job.firstLabel = u"First";
  job.nextLabel = u"Next";
  job.minFontSize = kToolkitLimit;
  job.cssInSubfolder = 0;
  job.imagesInSubfolder = 0;
  job.layout = 0;
  job.overwrite = 0;
}

// Turning text off while pictures stay on is also what makes exportTargetIsFolder ask for a folder
// instead of a file.
void setFullPagePictures(ExportSettings* s) {
  s->job.imagesOnly = 1;
  s->job.textOn = 0;
  s->job.pictureOption = 1;
  s->job.pageAreaPictures = 1;
}

// Strictly less, to leave room for the terminator; the snprintf copies that follow would otherwise
// cut the text silently.
bool fits(const std::string& text) { return text.size() < kExportPathSize; }

}  // namespace

// An entry's position is its format index, which the dialog's choice and the stored profile value
// both use. Reordering the entries changes what a stored number selects.
const ExportPreset kExportPresets[kExportFormatCount] = {
    {.name = "Plain Text", .type = kExportPlainText, .picturesOff = true},
    {.name = "HTML 3", .type = kExportHtml32, .pictureFormat = kPictureKindPng},
    {.name = "HTML 4", .type = kExportHtml4, .pictureFormat = kPictureKindPng},
    {.name = "HTML 4 CSS", .type = kExportHtml4Css, .pictureFormat = kPictureKindPng},
    {.name = "HTML 4 CSS with layout", .type = kExportHtml4Css, .pictureFormat = kPictureKindPng, .layout = true},
    {.name = "RTF", .type = kExportRtf, .pictureFormat = kPictureKindPng},
    {.name = "Full Page TIFF (Multi-page)", .type = kExportHtml32, .pictureFormat = kPictureKindMultiPageTiff,
     .fullPagePictures = true},
    {.name = "Full Page JPEG", .type = kExportHtml32, .fullPagePictures = true, .filePerPage = true},
};

void setExportPreset(ExportSettings* s, int formatIndex) {
  // Resetting first keeps switches of an earlier preset, such as text turned off, from leaking
  // into this one. An index out of range ends with just these common values and the previous type.
  setCommonPresets(s);
  if (formatIndex < 0 || formatIndex >= kExportFormatCount) return;
  const ExportPreset& preset = kExportPresets[formatIndex];
  ExportJob& job = s->job;
  job.type = preset.type;
  job.pictureKind = preset.pictureFormat;
  job.picturesOn = !preset.picturesOff;
  job.layout = preset.layout;
  job.filePerPage = preset.filePerPage;
  // Has to follow the assignments above, since it overrides switches from the common values.
  if (preset.fullPagePictures) setFullPagePictures(s);
}

void setExportPreset(AppContext* context, int formatIndex) { setExportPreset(&context->exportSettings, formatIndex); }

int exportFormatByName(const char* name) {
  for (int i = 0; i < kExportFormatCount; ++i)
    if (strcasecmp(name, kExportPresets[i].name) == 0) return i;
  return -1;
}

bool exportFormatWrites(int formatIndex) {
  if (formatIndex < 0 || formatIndex >= kExportFormatCount) return false;
  // A scratch record, so probing a format leaves the context's settings alone.
  ExportSettings settings{};
  setExportPreset(&settings, formatIndex);
  return exportJobWrites(&settings.job, kExportPageMode);
}

// Prefers the layout preset, then the first format in table order that can be written. The final 0
// is returned even if none can.
int exportDefaultFormat() {
  if (exportFormatWrites(kHtml4CssWithLayout)) return kHtml4CssWithLayout;
  for (int i = 0; i < kExportFormatCount; ++i)
    if (exportFormatWrites(i)) return i;
  return 0;
}

int exportProfileFormat() {
  const std::string stored = appProfile().read("Export", "Format");
  int index = -1;
  const auto [end, error] = std::from_chars(stored.data(), stored.data() + stored.size(), index);
  // The whole text must be a number: "4" is taken, while "4x" or an empty value falls back to the
  // default. A parsed "-1" is turned down by exportFormatWrites.
  const bool whole = error == std::errc() && end == stored.data() + stored.size();
  return whole && exportFormatWrites(index) ? index : exportDefaultFormat();
}

ExportFormatList exportAsFormatList() {
  ExportFormatList list;
  const int first = exportProfileFormat();
  for (int i = 0; i < kExportFormatCount; ++i) {
    if (!exportFormatWrites(i)) continue;
    // `selected` is a position in the filtered list, not a preset index. If preset 1 cannot be
    // written and preset 2 is the stored one, the list starts 0, 2 and `selected` is 1.
    if (i == first) list.selected = static_cast<int>(list.formats.size());
    list.formats.push_back(i);
  }
  return list;
}

void storeExportProfileFormat(int formatIndex) { appProfile().write("Export", "Format", std::to_string(formatIndex)); }

// A folder is needed when several files come out: one per page, or pictures without text. The
// plain text preset has pictures off and text on, so it goes to a single file.
bool exportTargetIsFolder(const ExportJob* job) {
  return isFilePerPage(job) || (job->picturesOn && !job->textOn);
}

// An extension of ".rtf" gives "RTF Document (*.rtf)|*.rtf||". The extension must not be empty, as
// substr(1) would throw.
std::string exportSaveFilter(int type) {
  const std::string ext = getExportExtension(type);
  std::string upper = ext.substr(1);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper + " Document (*" + ext + ")|*" + ext + "||";
}

std::string exportDefaultFileName(const char* documentName, const ExportJob* job) {
  char base[kExportPathSize];
  if (pathBaseName(base, sizeof base, documentName ? documentName : "") != 0) return "";
  std::string name = base;
  if (wantsSiteFiles(job)) {
    // The converted name is a separate allocation released with free, hence the deleter; a null
    // result gives an empty default name.
    std::unique_ptr<char, decltype(&std::free)> safe(httpSafe(base), &std::free);
    if (!safe) return "";
    name = safe.get();
  }
  return name + getExportExtension(job->type);
}

bool takeExportFolder(ExportSettings* s, const std::string& folder) {
  if (!fits(folder)) return false;
  std::snprintf(s->job.folder, kExportPathSize, "%s", folder.c_str());
  // An empty file name goes with a folder target, clearing one left by an earlier single-file
  // export.
  s->job.fileName[0] = '\0';
  s->extension = getExportExtension(s->job.type);
  return true;
}

bool takeExportFile(ExportSettings* s, const std::string& path) {
  const std::filesystem::path chosen(path);
  const std::string folder = chosen.parent_path().string();
  const std::string name = chosen.filename().string();
  // The dot is always there: "a.pdf" gives ".pdf" and a name without an extension gives just ".".
  const std::string extension = "." + (chosen.has_extension() ? chosen.extension().string().substr(1) : "");
  // All three parts are measured before any is stored, so a refusal leaves the previous target
  // whole.
  if (!fits(folder) || !fits(name) || !fits(extension)) return false;
  std::snprintf(s->job.folder, kExportPathSize, "%s", folder.c_str());
  std::snprintf(s->job.fileName, kExportPathSize, "%s", name.c_str());
  std::snprintf(gChosenExtension, sizeof gChosenExtension, "%s", extension.c_str());
  // Settings point at the shared buffer instead of owning a copy, so the next accepted file
  // changes the extension seen by every record pointing here.
  s->extension = gChosenExtension;
  return true;
}

// Typed pages count from 1 and the job's from 0, so a span of 3 to 5 becomes 2 to 4. The span is
// stored unchecked; checkPageSpan holds its limits. An unknown choice leaves the range as it was.
void setExportPageRange(ExportJob* job, int choice, int from, int to, int pageCount, int viewPage) {
  switch (choice) {
    case kExportAllPages:
      job->firstPage = 0;
      job->lastPage = pageCount - 1;
      break;
    case kExportCurrentPage:
      // Without a view the page is -1, which becomes the first page.
      job->firstPage = job->lastPage = viewPage < 0 ? 0 : viewPage;
      break;
    case kExportPageSpan:
      job->firstPage = from - 1;
      job->lastPage = to - 1;
      break;
    default:
      break;
  }
}

std::string checkPageSpan(int choice, int from, int to, int pageCount) {
  if (choice != kExportPageSpan) return {};
  const auto between = [](int low, int high) {
    return "Enter an integer between " + std::to_string(low) + " and " + std::to_string(high) + ".";
  };
  if (from < 1 || from > pageCount) return between(1, pageCount);
  // `from` is known to be good here and serves as the lower bound: with 12 pages, 5 to 3 asks for
  // an integer between 5 and 12.
  if (to < from || to > pageCount) return between(from, pageCount);
  return {};
}

const char* getExportOptionsText(AppContext* /*context*/, int /*index*/) { return "Test"; }

char16_t* getExportOptionsTextW(int index) { return istrdupc(getExportOptionsText(nullptr, index)); }
