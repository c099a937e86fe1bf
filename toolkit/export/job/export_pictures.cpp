// Picture files of an export job.
#include "export/job/export_pictures.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "analysis/items/ditem.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "core/base/error_status.h"
#include "core/base/file_utils.h"
#include "core/base/progress.h"
#include "core/geometry/quad_space.h"
#include "core/geometry/rect.h"
#include "core/ravlin/ravlin.h"
#include "export/job/export_formats.h"
#include "export/job/export_job.h"
#include "export/pictures/picture_export.h"
#include "export/style/trv_style.h"
#include "render/eps/eps_picture.h"
#include "render/files/picture_item.h"

namespace {

struct KindRow {
  const char* extension;
  uint32_t flags;
};

constexpr KindRow kKinds[] = {{".jpg", 0x1001}, {".jpg", 0x1041}, {".tif", 0x2004}, {".tif", 0x402004},
                              {".bmp", 0x20},   {".png", 0x10},   {".eps", 0x2}};
constexpr int32_t kResolutions[] = {72, 100, 150, 300, 400, 600, 720, 800, 1200};
constexpr int kColourGrey = 3, kColourRGB = 4, kColourCMYK = 5;

int32_t kindOf(const ExportJob* job) {
  // A text file that embeds its pictures takes only JPEG and PNG.
  const bool embedded = exportFormat(job->type).pictures == kPicturesEmbedded && job->textOn;
  return embedded && job->pictureKind != kPictureKindJpeg && job->pictureKind != kPictureKindJpegProgressive
             ? kPictureKindPng
             : job->pictureKind;
}

int32_t jobDpi(const ExportJob* job) {
  return job->resolutionMode == kResolutionByIndex ? getResolution(job->resolutionIndex)
                                                   : (job->dpiX > 0 ? job->dpiX : 72);
}

// A base name's letters and digits, blanks and ()+-.= kept, [ and ] as
// ( and ), everything else '_'.
std::string cleanName(const char* path) {
  std::string name = path ? path : "";
  if (const std::size_t slash = name.rfind('/'); slash != std::string::npos) name.erase(0, slash + 1);
  if (const std::size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.erase(dot);
  for (char& c : name) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '[') c = '(';
    else if (c == ']') c = ')';
    else if (!(std::isalnum(u) || u >= 0x80 || std::strchr(" ()+-.=", c))) c = '_';
  }
  return name;
}

int writePicture(ExportJob* job, DItem* picture, const std::string& path, float share) {
  TRVPage* page = job->currentPage;
  const bool eps = job->picStyle->options & kPicStyleEPS;
  const TRVImage& image = picture->picture;
  if (image.imageNode) {
    if (eps) return trvExportPictureToEPS(page, picture, job->style, path.c_str(), job->progress, share, 1);
    const int rc = renderVisObjToImageFile(page->pdfPage, image.imageNode, path.c_str(), job->picStyle->options,
                                           job->picStyle->colourFormat);
    return rc ? rc : trvProgressAdvance(job->progress, share) ? kErrUserCancel : 0;
  }
  FPRect area = picture->rect;
  quadSpaceRectToPage(page->quadSpace, &area);
  fpRectNormalise(&area);
  if (eps) return trvExportImageToEPS(page, &area, job->style, path.c_str(), picture, job->progress, share);
  const double scale = jobDpi(job) / 72.0;
  const auto side = [&](float points) { return static_cast<int32_t>(std::floor(points * scale + 0.5)); };
  return trvRenderAreaToImage(page, &area, side(picture->rect.right - picture->rect.left),
                              side(picture->rect.top - picture->rect.bottom), jobDpi(job), job->style, path.c_str(),
                              job->progress, share);
}

}  // namespace

const char* getImageExtension(int kind) {
  return kind >= kPictureKindJpeg && kind <= kPictureKindEps ? kKinds[kind].extension : "";
}

uint32_t getPictureFormatFlags(const ExportJob* job) {
  const int32_t kind = kindOf(job);
  return kind >= 0 && kind <= kPictureKindEps ? kKinds[kind].flags : 0;
}

int32_t getResolution(int32_t index) { return index >= 1 && index <= 8 ? kResolutions[index] : kResolutions[0]; }

int exportCreatePicStyle(ExportJob* job) {
  exportFreePicStyle(job);
  job->picStyle = new (std::nothrow) TRVPicStyle;
  if (!job->picStyle) return trvSetError(kErrOutOfMemory, "Picture style");
  trvPicStyleInit(job->picStyle);
  const uint32_t flags = getPictureFormatFlags(job);
  trvPicStyleSetFlags(job->picStyle, flags);
  if ((flags & kPicStyleJPEG) && job->colourFormat < kColourGrey) job->colourFormat = kColourGrey;
  if (job->colourFormat == kColourCMYK && !(flags & kPicStyleTIFF)) job->colourFormat = kColourRGB;
  if (job->colourFormat <= 0) job->colourFormat = kColourRGB;
  job->picStyle->colourFormat = static_cast<uint8_t>(job->colourFormat);
  // Caption and credit name the page and document through macros that
  // this program does not expand yet: the files carry no texts.
  job->picStyle->captionTemplate = nullptr;
  job->picStyle->creditTemplate = nullptr;
  if (job->style) trvStyleSetPicStyle(job->style, job->picStyle);
  return 0;
}

void exportFreePicStyle(ExportJob* job) {
  if (!job->picStyle) return;
  trvPicStyleCloseStream(job->picStyle);
  if (job->style) trvStyleSetPicStyle(job->style, nullptr);
  delete job->picStyle;
  job->picStyle = nullptr;
}

int makePictureFileName(ExportJob* job, const DItem* picture, std::string* out) {
  std::string folder = job->folder;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (!folder.empty()) folder += '/';
  if (job->imagesInSubfolder && exportFormat(job->type).pictures != kPicturesEmbedded) {
    folder += "images/";
    if (int rc = trvMakePath(folder.c_str(), 1)) return rc;
  }
  char number[32];
  std::snprintf(number, sizeof number, "%d-%02d", job->currentPage->index + 1, picture->picture.pageSerial);
  *out = folder + cleanName(trvDocGetFileNamePtr(job->layoutDoc)) + number + getImageExtension(kindOf(job));
  return 0;
}

int exportPictures(ExportJob* job, DItem** pictures, int32_t count, float share) {
  if (count <= 0) return 0;
  const float each = share / static_cast<float>(count);
  for (int32_t i = 0; i < count; ++i) {
    std::string path;
    if (int rc = makePictureFileName(job, pictures[i], &path)) return rc;
    if (int rc = trvAddImageName(path.c_str())) return rc;
    if (int rc = writePicture(job, pictures[i], path, each)) return rc;
    if (trvProgressCheckCancel(job->progress)) return kErrUserCancel;
  }
  return 0;
}
