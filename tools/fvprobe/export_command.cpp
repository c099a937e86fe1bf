// fvprobe export: an export job run as the application's Export As runs it.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <strings.h>
#include <string>
#include <vector>

#include "core/base/error_status.h"
#include "core/objects/repair_notes.h"
#include "doc/annotitems/annot_item.h"
#include "export/job/box_export.h"
#include "export/job/export_formats.h"
#include "export/job/export_pictures.h"
#include "export/job/export_job.h"
#include "export/job/export_run.h"
#include "doc/model/document_access.h"
#include "export/textstyle/encodings.h"
#include "fvprobe/commands.h"
#include "fvprobe/document_args.h"
#include "fvprobe/probe_engine.h"
#include "render/files/pic_info.h"
#include "shell/export_settings.h"

namespace {

struct ExportArgs {
  DocArgs doc;
  const ExportFormat* format = exportFormatByKey("text");
  const char* encoding = nullptr;
  int preset = -1;  // a row of the Export As formats; -1: --type
  int32_t first = 0, last = 0;  // from 1; 0: every page
  bool tableBox = false;
  bool imageBox = false;  // the picture of the box on the first page, alone
  bool boxOnly = false;   // the table under the table box, alone
  bool layout = false;       // the page's visual layout kept (gridded text)
  bool tabTable = false;     // with --layout, a page as one table of tab stops
  bool filePerPage = false;  // a file per page in the folder OUT
  bool pictures = false;     // the pictures as PNG files beside the text
  bool bookmarks = false;    // the bookmarks list
  bool frames = false;       // a frameset index beside the bookmarks page
  bool overwrite = false;    // pictures may replace files of their names
  bool articles = false;     // the story passes ("Article Sorting")
  bool rightToLeft = false;  // pages read right to left ("Hebrew")
  float box[4] = {};  // x0 y0 x1 y1, upright space
};

bool parseExportArgs(int argc, char** argv, ExportArgs* args) {
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    const bool option = !std::strcmp(argv[i], "--type") || !std::strcmp(argv[i], "--encoding") ||
                        !std::strcmp(argv[i], "--pages") || !std::strcmp(argv[i], "--table-box") ||
                        !std::strcmp(argv[i], "--image-box");
    if (option && i + 1 == argc) return false;
    if (!std::strcmp(argv[i], "--preset")) {
      if (i + 1 == argc || (args->preset = exportFormatByName(argv[++i])) < 0) return false;
    } else if (!std::strcmp(argv[i], "--type")) {
      // A format this program writes, by its key.
      args->format = exportFormatByKey(argv[++i]);
      if (!args->format || !exportFormatBuilt(args->format->type)) return false;
    } else if (!std::strcmp(argv[i], "--encoding")) args->encoding = argv[++i];
    else if (!std::strcmp(argv[i], "--pages")) {
      if (!readProbeRange(argv[++i], &args->first, &args->last)) return false;
    } else if (!std::strcmp(argv[i], "--layout")) {
      args->layout = true;
    } else if (!std::strcmp(argv[i], "--tab-table")) {
      args->tabTable = true;
    } else if (!std::strcmp(argv[i], "--file-per-page")) {
      args->filePerPage = true;
    } else if (!std::strcmp(argv[i], "--pictures")) {
      args->pictures = true;
    } else if (!std::strcmp(argv[i], "--bookmarks")) {
      args->bookmarks = true;
    } else if (!std::strcmp(argv[i], "--frames")) {
      args->frames = true;
    } else if (!std::strcmp(argv[i], "--overwrite")) {
      args->overwrite = true;
    } else if (!std::strcmp(argv[i], "--articles")) {
      args->articles = true;
    } else if (!std::strcmp(argv[i], "--right-to-left")) {
      args->rightToLeft = true;
    } else if (!std::strcmp(argv[i], "--table-box")) {
      if (!readProbeNumbers(argv[++i], 4, args->box)) return false;
      args->tableBox = true;
    } else if (!std::strcmp(argv[i], "--image-box")) {
      if (!readProbeNumbers(argv[++i], 4, args->box)) return false;
      args->imageBox = true;
    } else if (!std::strcmp(argv[i], "--box-only")) {
      args->boxOnly = true;
    } else {
      rest.push_back(argv[i]);
    }
  }
  if (args->imageBox && args->tableBox) return false;
  if (args->boxOnly && !args->tableBox) return false;
  return parseDocArgs(static_cast<int>(rest.size()), rest.data(), &args->doc) && args->doc.rest.size() == 1;
}

// The row whose converter, charset or display name is `name` (case
// ignored); -1 when none.
int encodingRow(ExportJob* job, const char* name) {
  if (loadEncodings(job) != 0) return -1;
  for (int row = 0; row < job->encodingCount; ++row) {
    const EncodingRow& r = job->encodings[row];
    std::string display;
    for (const char16_t* at = r.displayName; *at; ++at) display += static_cast<char>(*at);
    if (!strcasecmp(name, r.converter) || !strcasecmp(name, r.charset) || !strcasecmp(name, display.c_str())) return row;
  }
  return -1;
}

void printMessage(void*, int, const char* text) { std::fprintf(stderr, "%s\n", text); }

// A table box over the rectangle on every page, as the box tool makes them.
AnnotItem* makeTableBox(const float* box) {
  const TRVRect rect = {std::max(box[1], box[3]), std::min(box[1], box[3]), std::min(box[0], box[2]),
                        std::max(box[0], box[2])};
  return trvAnnotCreate(kAnnotTableBox, "-1", &rect, 0, 0, nullptr);
}

// The box as a page rectangle.
FPRect boxRect(const float* box) {
  return {std::max(box[1], box[3]), std::min(box[0], box[2]), std::min(box[1], box[3]), std::max(box[0], box[2])};
}

// The picture kind of OUT's extension (case ignored); PNG for another.
int32_t pictureKindOf(const char* out) {
  const char* dot = std::strrchr(out, '.');
  for (int32_t kind : {kPictureKindJpeg, kPictureKindTiff, kPictureKindBmp, kPictureKindPng, kPictureKindEps})
    if (dot && !strcasecmp(dot, getImageExtension(kind))) return kind;
  return kPictureKindPng;
}

// The job the options ask for: a box on its own, or the Export As job.
int runExport(const ExportArgs& args, ExportJob* job, const char* out) {
  const FPRect box = boxRect(args.box);
  if (args.imageBox) {
    job->pictureKind = pictureKindOf(out);
    job->resolutionMode = kResolutionByIndex;
    return exportImageBoxFile(job, &box, out);
  }
  if (args.boxOnly) return exportTableBoxFile(job, &box, out);
  return exportJobRun(job);
}

// The folder and file name of OUT.
void splitOut(const char* out, ExportJob* job) {
  const char* slash = std::strrchr(out, '/');
  const std::string folder = slash ? std::string(out, slash == out ? slash + 1 : slash) : "";
  std::snprintf(job->folder, sizeof job->folder, "%s", folder.c_str());
  std::snprintf(job->fileName, sizeof job->fileName, "%s", slash ? slash + 1 : out);
}

}  // namespace

int probeExport(int argc, char** argv) {
  ExportArgs args;
  if (!parseExportArgs(argc, argv, &args)) return probeUsage();
  const char* out = args.doc.rest[0];
  if (std::strlen(out) >= kExportPathSize) return probeUsage();
  ProbeDocument pdf(args.doc);
  if (pdf.failed()) return pdf.failed();
  ExportSettings settings{};
  ExportJob& job = settings.job;
  job.type = args.format->type;
  job.textOn = 1;
  job.analysisBit0 = 1;
  job.gatherLinks = 1;  // as every Export As format asks
  job.encodingIndex = kDefaultEncodingIndex;
  job.wordListPath = probeWordListPath();
  job.colourFormat = kColourFormatRGB;  // pictures in colour, as the program's settings start
  if (args.preset >= 0) setExportPreset(&settings, args.preset);
  if (args.layout) job.layout = 1;
  if (args.tabTable) job.tabTable = 1;
  if (args.filePerPage) job.filePerPage = 1;
  if (args.pictures) {
    job.picturesOn = 1;
    job.pictureKind = kPictureKindPng;
    job.resolutionMode = kResolutionByIndex;
  }
  if (args.bookmarks) job.bookmarksOn = 1;
  if (args.frames) job.frames = 1;
  if (args.overwrite) job.overwrite = 1;
  if (args.articles) job.findArticles = 1;
  if (args.rightToLeft) job.rightToLeft = 1;
  if (args.encoding && (job.encodingIndex = encodingRow(&job, args.encoding)) < 0) {
    freeEncodings(&job);
    std::fprintf(stderr, "fvprobe: export: no encoding '%s'\n", args.encoding);
    return 2;
  }
  job.sourceDoc = pdf.get();
  job.firstPage = args.first ? args.first - 1 : 0;
  job.lastPage = args.last ? args.last - 1 : fpDocGetPageCount(pdf.get()) - 1;
  job.progressMessage = printMessage;
  if (exportTargetIsFolder(&job)) {
    // The output folder is made when it is missing.
    std::error_code error;
    std::filesystem::create_directories(out, error);
    takeExportFolder(&settings, out);
  }
  else splitOut(out, &job);
  if (args.tableBox && !(job.annotItems = makeTableBox(args.box))) {
    freeEncodings(&job);
    std::printf("error %d: %s\n", trvGetError(), probeLineText(trvGetErrorMsg()).c_str());
    return 1;
  }
  const int32_t repairs = fpDocRepairCount(pdf.get());
  const int rc = runExport(args, &job, out);
  trvAnnotFreeList(job.annotItems);
  freeEncodings(&job);
  // A page read only in part, or a piece passed over, makes a partial result.
  printProbeRepairs(pdf.get(), repairs);
  if (rc) {
    std::printf("error %d: %s\n", rc, probeLineText(trvGetErrorMsg()).c_str());
    return 1;
  }
  std::printf("exported pages %d-%d to %s\n", job.firstPage + 1, job.lastPage + 1, out);
  return 0;
}
