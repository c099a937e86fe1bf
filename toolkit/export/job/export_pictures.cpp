// Picture files of an export job.
#include "export/job/export_pictures.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "analysis/items/ditem.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "core/base/error_status.h"
#include "core/base/file_utils.h"
#include "core/base/progress.h"
#include "core/base/scoped_free.h"
#include "core/ravlin/ravlin.h"
#include "export/job/export_files.h"
#include "export/job/export_formats.h"
#include "export/job/export_job.h"
#include "export/job/page_file_names.h"
#include "export/pictures/pic_style.h"
#include "export/style/trv_style.h"
#include "render/files/picture_item.h"

namespace {

struct KindRow {
  const char* extension;
  const char* mediaType;
  uint32_t flags;
};

constexpr KindRow kKinds[] = {{".jpg", "jpeg", 0x1001}, {".jpg", "jpeg", 0x1041}, {".tif", "tiff", 0x2004},
                              {".tif", "tiff", 0x402004}, {".bmp", "bmp", 0x20},   {".png", "png", 0x10},
                              {".eps", "", 0x2}};
constexpr int32_t kResolutions[] = {72, 100, 150, 300, 400, 600, 720, 800, 1200};
constexpr int kColourGrey = 3, kColourRGB = 4, kColourCMYK = 5;

// The multi-page TIFF of an images-only job: the file its pictures go into
// while the job runs, named after its first picture until the job's end.
std::string gMultiPagePath;

int32_t kindOf(const ExportJob* job) {
  // A text file that embeds its pictures takes only JPEG and PNG.
  const bool embedded = exportFormat(job->type).pictures == kPicturesEmbedded && job->textOn;
  return embedded && job->pictureKind != kPictureKindJpeg && job->pictureKind != kPictureKindJpegProgressive
             ? kPictureKindPng
             : job->pictureKind;
}

const KindRow* kindRow(int kind) { return kind >= kPictureKindJpeg && kind <= kPictureKindEps ? &kKinds[kind] : nullptr; }

// A path as template text: its brackets stay literal.
std::string literal(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '[' ? std::string("[[") : std::string(1, c);
  return out;
}

// The folder the pictures go to, made on first use, with its separator.
int pictureFolder(const ExportJob* job, std::string* folder) {
  *folder = job->folder;
  while (folder->size() > 1 && folder->back() == '/') folder->pop_back();
  if (!folder->empty()) *folder += '/';
  if (job->imagesInSubfolder && exportFormat(job->type).pictures != kPicturesEmbedded) {
    *folder += "images/";
    if (int rc = trvMakePath(folder->c_str(), 1)) return rc;
  }
  return 0;
}

// A picture of the page kept from replacing a file it did not write.
int refuseExisting(const ExportJob* job, const std::string& path) {
  std::error_code error;
  if (job->overwrite || !std::filesystem::exists(path, error)) return 0;
  return trvSetError(kErrCreateFailed, "Page %d: the picture '%s' would replace a file that is there already",
                     job->currentPage->index + 1, path.c_str());
}

}  // namespace

const char* getImageExtension(int kind) { return kindRow(kind) ? kindRow(kind)->extension : ""; }
const char* getImageMediaType(int kind) { return kindRow(kind) ? kindRow(kind)->mediaType : ""; }

uint32_t getPictureFormatFlags(const ExportJob* job) { return kindRow(kindOf(job)) ? kindRow(kindOf(job))->flags : 0; }

int32_t getResolution(int32_t index) { return index >= 1 && index <= 8 ? kResolutions[index] : kResolutions[0]; }

int exportCreatePicStyle(ExportJob* job) {
  exportFreePicStyle(job);
  gMultiPagePath.clear();
  job->picStyle = trvPicStyleCreate();
  if (!job->picStyle) return trvGetError();
  const uint32_t flags = getPictureFormatFlags(job);
  trvPicStyleSetFlags(job->picStyle, flags);
  if ((flags & kPicStyleJPEG) && job->colourFormat < kColourGrey) job->colourFormat = kColourGrey;
  if (job->colourFormat == kColourCMYK && !(flags & kPicStyleTIFF)) job->colourFormat = kColourRGB;
  if (job->colourFormat <= 0) job->colourFormat = kColourRGB;
  job->picStyle->colourFormat = static_cast<uint8_t>(job->colourFormat);
  if (job->resolutionMode == kResolutionByIndex) trvPicStyleSetSize(job->picStyle, getResolution(job->resolutionIndex), 0, kResolutionByIndex);
  else trvPicStyleSetSize(job->picStyle, job->dpiX, job->dpiY, job->resolutionMode);
  const bool plain = !wantsCaptions(job) || usesLayoutTables(job->type, job->layout);
  trvPicStyleSetTemplates(job->picStyle, plain ? "Extracted on [TODAY]" : "Caption:[CAPTION]",
                          plain ? "Taken from:[FILENAME], [TITLE] page [PAGENUM]" : "Taken from:'[TITLE]' page [PAGENUM]");
  if (job->style) trvStyleSetPicStyle(job->style, job->picStyle);
  return 0;
}

void exportFreePicStyle(ExportJob* job) {
  if (!job->picStyle) return;
  if (job->style) trvStyleSetPicStyle(job->style, nullptr);
  trvPicStyleFree(job->picStyle);
  job->picStyle = nullptr;
}

int makePictureFileName(ExportJob* job, DItem* picture, std::string* out) {
  std::string folder;
  if (int rc = pictureFolder(job, &folder)) return rc;
  const char* name = exportFormat(job->type).pictures == kPicturesEmbedded && job->textOn
                         ? "[FTRUNC _T_[CLEAN_FILENAME][PAGENUM]-[PIC_NUM][PIC_EXT]]"
                         : "[FTRUNC [HTTP_SAFE [CLEAN_FILENAME]][PAGENUM]-[PIC_NUM]][PIC_EXT]";
  ScopedFree<char> path(pictureFileName(picture, job->style, (literal(folder) + name).c_str()));
  if (!path) return trvGetError();
  *out = path.get();
  return 0;
}

// An images-only job of multi-page TIFF puts every picture into one file.
bool oneFileForAll(const ExportJob* job) { return job->imagesOnly && kindOf(job) == kPictureKindMultiPageTiff; }

// The file of a picture: its own, or the job's one TIFF.
int pictureFile(ExportJob* job, DItem* picture, std::string* path) {
  if (oneFileForAll(job) && !gMultiPagePath.empty()) {
    *path = gMultiPagePath;
    return 0;
  }
  if (int rc = makePictureFileName(job, picture, path)) return rc;
  if (int rc = refuseExisting(job, *path)) return rc;
  if (oneFileForAll(job)) gMultiPagePath = *path;
  return trvAddImageName(path->c_str());
}

int exportPictures(ExportJob* job, DItem** pictures, int32_t count, float share) {
  if (count <= 0) return 0;
  const float each = share / static_cast<float>(count);
  for (int32_t i = 0; i < count; ++i) {
    std::string path;
    if (int rc = pictureFile(job, pictures[i], &path)) return rc;
    if (int rc = writePictureFile(pictures[i], job->style, path.c_str(), each)) return rc;
    if (!oneFileForAll(job))
      if (int rc = trvPicStyleCloseStream(job->picStyle)) return rc;
    if (trvProgressCheckCancel(job->progress)) return kErrUserCancel;
  }
  return 0;
}

int renamePictureFile(const char* finalName, const char* temporaryName) {
  std::error_code error;
  std::filesystem::remove(finalName, error);
  std::filesystem::rename(temporaryName, finalName, error);
  if (error) return trvSetError(kErrOpenFailed, "rename: %s", error.message().c_str());
  return 0;
}

int finishMultiPageTiff(ExportJob* job) {
  if (!job->picStyle || gMultiPagePath.empty()) return 0;
  const std::string written = gMultiPagePath;
  gMultiPagePath.clear();
  if (int rc = trvPicStyleCloseStream(job->picStyle)) return rc;
  std::string folder;
  if (int rc = pictureFolder(job, &folder)) return rc;
  const std::string path = folder + expandJobName(job, "[FILENAME].tif");
  if (path == written) return 0;
  if (int rc = refuseExisting(job, path)) return rc;
  if (int rc = renamePictureFile(path.c_str(), written.c_str())) return rc;
  rememberJobFile(path);
  return 0;
}
