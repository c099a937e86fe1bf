#pragma once
// The export job settings of the application context: the job record the
// export driver runs (export/job/export_job.h), with the presets of the
// eight Export As formats, the ones the dialog offers, and the rules that
// turn the user's choices into settings.
#include <cstdint>
#include <string>
#include <vector>

#include "export/job/export_job.h"

struct AppContext;

struct ExportSettings {
  ExportJob job;  // articleCount doubles as the layout-suppressed setting
  const char* extension;  // not owned: the extension of the output
  // The user answered No when the last job asked to replace files: the job
  // ended as stopped, and that is no failure to tell.
  bool replaceDeclined;
};

// An Export As format: its name and what it sets over the settings every
// format starts from (the job's type read from the format table,
// export/job/export_formats.h).
struct ExportPreset {
  const char* name;
  int32_t type;                             // ExportType
  int32_t pictureFormat = kPictureKindJpeg;  // PictureKind
  bool picturesOff = false;
  bool layout = false;
  bool fullPagePictures = false;  // pictures of whole pages and no text
  bool filePerPage = false;
};

// The Export As formats: the "Export"/"Format" setting and the probe's
// --preset name them by their row.
constexpr int kExportFormatCount = 8;
extern const ExportPreset kExportPresets[kExportFormatCount];

// Sets the export job settings for format `formatIndex` of the list; another
// index leaves the common presets and the job type as it was.
void setExportPreset(AppContext* context, int formatIndex);
void setExportPreset(ExportSettings* settings, int formatIndex);

// The row of kExportPresets named `name` (case ignored), or -1.
int exportFormatByName(const char* name);

// Whether Export As writes format `formatIndex`: its type's writer and every
// option its preset sets are built.
bool exportFormatWrites(int formatIndex);

// What the Export As dialog lists: the formats that write, in the order of
// kExportPresets, and the entry of that list selected first.
struct ExportFormatList {
  std::vector<int> formats;
  int selected = 0;
};
ExportFormatList exportAsFormatList();

// The format a fresh installation starts on: HTML 4 CSS with layout (4)
// when it writes, else the first that does.
int exportDefaultFormat();
// The format the Export As dialog selects first: the profile's
// "Export"/"Format" when that format writes, else the default.
int exportProfileFormat();
void storeExportProfileFormat(int formatIndex);

// True when the output is a folder: a file per page, or pictures without
// text (the two full-page picture formats and HTML 4 CSS with layout).
bool exportTargetIsFolder(const ExportJob* job);

// The save dialog's filter, "<EXT> Document (*<ext>)|*<ext>||".
std::string exportSaveFilter(int type);
// The name proposed for the output: the document's name without folder and
// last extension, made HTTP-safe for text of types 1 to 6, then the type's
// extension ("my report.pdf" gives "my report.html" for HTML). Empty when
// the name cannot be made.
std::string exportDefaultFileName(const char* documentName, const ExportJob* job);

// Takes the chosen folder as the output: the file name becomes empty and the
// extension the job type's. False, and nothing changed, when the folder does
// not fit the setting.
bool takeExportFolder(ExportSettings* settings, const std::string& folder);
// Takes the chosen file as the output: its folder, its name, and "." with its
// extension (the process-wide buffer the extension setting points to). False,
// and nothing changed, when a part does not fit its setting.
bool takeExportFile(ExportSettings* settings, const std::string& path);

enum ExportPageRange { kExportAllPages = 0, kExportCurrentPage = 1, kExportPageSpan = 2 };

// The page range of the dialog's choice (from and to counted from 1);
// another choice leaves the range as it was. A view without a page counts
// as its first page.
void setExportPageRange(ExportJob* job, int choice, int from, int to, int pageCount, int viewPage);

// The page-span check of the Export As dialog: for the span choice, from
// within 1..pageCount and to within from..pageCount. Empty when valid,
// else the number check's message that keeps the dialog open ("Enter an
// integer between 1 and 6.", for the field found wrong first).
std::string checkPageSpan(int choice, int from, int to, int pageCount);

// The Export As dialog's option note: "Test" for every index.
const char* getExportOptionsText(AppContext* context, int index);
// A new UTF-16 copy of the same text (the caller frees it).
char16_t* getExportOptionsTextW(int index);
