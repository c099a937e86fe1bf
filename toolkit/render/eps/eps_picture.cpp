/*
 * Renders an image node or a rectangle of a page to a picture file, and writes an image as EPS
 * with a TIFF preview. Both render paths have pictureOutputFormat choose the device and format
 * letter, fill a RenderRequest and hand it to ripRenderPage. The EPS path prepares the display
 * list, puts the image's own pixels into a temporary TIFF, picks the nodes to write and passes
 * nodes and TIFF to epsWriteFileAt. When the samples cannot be copied into that TIFF, the preview
 * falls back to the single-node render.
 */
#include "render/eps/eps_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/base/error_status.h"
#include "core/base/file_utils.h"
#include "core/base/int_clamp.h"
#include "core/geometry/rect.h"
#include "doc/content/image.h"
#include "doc/content/image_data.h"
#include "doc/content/vis_flags.h"
#include "doc/page/page_display.h"
#include "render/context/render_request.h"
#include "render/eps/eps_write.h"
#include "render/files/picture_item.h"
#include "render/files/picture_writers.h"
#include "render/files/raw_data.h"
#include "doc/page/page_boxes.h"

namespace {

constexpr int kNodeBudgetKB = 512;
constexpr uint8_t kNodeGreeking = 7;
// Also the smoothing limit of an area render whose settings leave it at 0.
constexpr uint8_t kNodeSmoothing = 60;
constexpr int kNodeQuality = 85;
constexpr int kAreaBudgetKB = 20000;
// The most pixels a picture of an area takes: the largest page at one pixel
// a point.
constexpr double kMaxPicturePixels = double{kMaxPageSide} * kMaxPageSide;

// Every node of the page's list but `kept`.
VisObjSet allNodesBut(FPPage* page, const VisObj* kept) {
  VisObjSet others;
  for (VisObj* n = fpPageGetVisList(page, nullptr); n; n = n->next)
    if (n != kept) others.insert(n);
  return others;
}

// An image may claim far more samples than any page shows (and than its
// data holds): its picture is drawn no larger than the largest page's, in
// its proportions, so it cannot cost minutes and gigabytes.
void fitPictureSize(double* width, double* height) {
  // The sides are doubles, so a huge product cannot overflow before it is compared.
  const double pixels = *width * *height;
  if (pixels <= kMaxPicturePixels) return;
  // The square root spreads the reduction over both sides: four times the allowed pixels gives a
  // scale of 0.5, so each side is halved. Rounding down keeps the product within the limit, and
  // the floor of 1 keeps a very thin picture from losing a side.
  const double scale = std::sqrt(kMaxPicturePixels / pixels);
  *width = std::max(1.0, std::floor(*width * scale));
  *height = std::max(1.0, std::floor(*height * scale));
}

// The picture's own pixels into a TIFF at `path`: its samples copied where
// they show the image as drawn (a scanned page of one-bit samples stays a
// one-bit picture, not millions of pixels drawn one by one in full
// colour), else the image drawn alone at its size in the colour format.
int writeOwnPixels(FPPage* page, VisObj* image, const char* path, int colourFormat) {
  FPImageInfo* info = fpImageGetInfo(image);
  // A missing or empty image record skips the copy and reaches the drawn path, which reports it as
  // kErrInvalidImage.
  if (info && info->width > 0 && info->height > 0) {
    PictureItem item = {};
    item.page = page;
    item.imageNode = image;
    item.streamObject = fpImageGetStreamObj(image);
    item.image = info;
    // An indexed sample is a single palette index, however many components the colours in the
    // palette have.
    item.components = info->colour.space == kSpaceIndexed ? 1 : info->colour.count;
    fpImageReadDecode(info, item.streamObject);
    if (pictureSamplesShowImage(&item, info->width, info->height)) {
      TRVPicStyle style;
      trvPicStyleInit(&style);
      const int rc = generateTIFF(&item, &style, path, nullptr, info->width, info->height, 72, 0, colourFormat);
      // Success and real failures both end here; only a format the writer refuses goes on to the
      // drawing below, after its error is cleared.
      if (rc != kErrUnexpectedFormat) return rc;
      // A colour model the TIFF writer cannot hold as it is: drawn instead.
      trvClearError();
    }
  }
  return renderVisObjToImageFile(page, image, path, kPictureTIFF, colourFormat);
}

bool isImage(const VisObj* node) { return node->kind == kVisImage || node->kind == kVisInlineImage; }

// Rectangles that merely share an edge count as meeting. Both must have left <= right and bottom
// <= top, or the comparisons give wrong answers.
bool meets(const FPRect& a, const FPRect& b) {
  return a.left <= b.right && a.right >= b.left && a.bottom <= b.top && a.top >= b.bottom;
}

}  // namespace

int pictureOutputFormat(int colourFormat, uint32_t options, int* device, int* formatLetter) {
  // The first matching bit wins, so JPEG beats TIFF when both are set. The EPS bit is not tested,
  // and alone it ends in the unknown format error. The letter is stored before the colour format
  // is checked, so it can be set although the call fails; the device is set only on success.
  if (options & kPictureJPEG) *formatLetter = kRenderFormatJPEG;
  else if (options & kPicturePNG) *formatLetter = kRenderFormatPNG;
  else if (options & kPictureTIFF) *formatLetter = options & kPictureMultiPageTIFF ? kRenderFormatTIFFKeepOpen : kRenderFormatTIFF;
  else if (options & kPictureBMP) *formatLetter = kRenderFormatBMP;
  else return trvSetError(kErrUnexpectedFormat, "Unknown image output format specified");
  const bool jpeg = *formatLetter == kRenderFormatJPEG;
  switch (colourFormat) {
    case 1:
      if (jpeg) return trvSetError(kErrInvalidArgument, "Bitmap output not available for JPEG");
      *device = kDeviceMono;
      return 0;
    case 2:
      if (jpeg) return trvSetError(kErrInvalidArgument, "Dithered output not available for JPEG");
      *device = kDeviceDitheredGrey;
      return 0;
    case 3: *device = kDeviceGrey; return 0;
    case 4: *device = kDeviceRGB; return 0;
    case 5:
      // A JPEG or PNG bit beside the TIFF bit has already won the format letter above, so the TIFF
      // bit alone does not allow CMYK.
      if (!(options & kPictureTIFF) || (options & (kPictureJPEG | kPicturePNG)))
        return trvSetError(kErrInvalidArgument, "CMYK images supported for Tiff output only");
      *device = kDeviceCMYK;
      return 0;
    default: return trvSetError(kErrUnexpectedFormat, "Output format does not support colour depth requested");
  }
}

int renderVisObjToImageFile(FPPage* page, VisObj* node, const char* outputPath, uint32_t kind, int colourFormat) {
  return renderVisObjToImageFileSized(page, node, outputPath, kind, colourFormat, 0, 0);
}

int renderVisObjToImageFileSized(FPPage* page, VisObj* node, const char* outputPath, uint32_t kind, int colourFormat,
                                 int32_t width, int32_t height) {
  int device = 0, letter = 0;
  // Dropping the multi-page bit gives the plain TIFF letter instead of the keep-open one, as this
  // picture is a file of its own.
  if (int rc = pictureOutputFormat(colourFormat, kind & ~kPictureMultiPageTIFF, &device, &letter)) return rc;
  const FPImageInfo* info = fpImageGetInfo(node);
  if (!info || info->width <= 0 || info->height <= 0) return trvSetError(kErrInvalidImage, "Image has no samples");
  // Both sides must be positive to count; a single given side is ignored and the size in samples
  // is used.
  const bool sized = width > 0 && height > 0;
  double pictureWidth = sized ? width : info->width, pictureHeight = sized ? height : info->height;
  fitPictureSize(&pictureWidth, &pictureHeight);
  const VisObjSet others = allNodesBut(page, node);
  FPRect area = node->bbox;
  // An image drawn flat would give an area without height. Only the local copy is raised, so the
  // node's own box stays as it is.
  if (area.top - area.bottom < 0.001f) area.top += 1;
  RenderRequest request = epsFileRequest(page, outputPath, letter, device);
  // The request keeps the addresses of the local area and node set, so both must live until
  // ripRenderPage returns.
  request.area = &area;
  request.width = static_cast<float>(pictureWidth);
  request.height = static_cast<float>(pictureHeight);
  request.greekingSize = kNodeGreeking;
  request.smoothingLimit = kNodeSmoothing;
  request.jpegQuality = kNodeQuality;
  request.memoryBudget = kNodeBudgetKB;
  request.passOver = &others;
  int rc = ripRenderPage(&request);
  // This code counts as success here, so the file is kept and not removed below.
  if (rc == kErrNotAvailable) rc = 0;
  if (rc) trvRemove(outputPath);
  return rc;
}

VisObj** pictureSelectEPSNodes(FPPage* page, VisObj* image, int32_t* countOut) {
  *countOut = 0;
  int32_t count = 0;
  VisObj** nodes = fpPageCollectVisObjects(page, &count);
  if (!nodes) return nullptr;
  int32_t kept = 0;
  for (int32_t i = 0; i < count; ++i) {
    VisObj* node = nodes[i];
    const int code = node->kind == kVisPath ? fpVisPath(node)->paintCode : 0;
    const bool frame = node->kind == kVisGSave || node->kind == kVisGRestore ||
                       (node->kind == kVisPath && (code == kPaintNone || code == kPaintClip || code == kPaintEOClip));
    // Compacts the array in place: kept never passes i, so no node is overwritten before it has
    // been read.
    if (node == image || frame) nodes[kept++] = node;
  }
  // The smallest balanced range of saves around the image.
  int32_t start = 0, end = kept - 1, saves = 0, restores = 0;
  bool passed = false;
  for (int32_t i = 0; i < kept; ++i) {
    passed = passed || nodes[i] == image;
    if (nodes[i]->kind == kVisGSave) ++saves;
    // Restores are counted only on restore nodes, and a group closes when they equal the saves.
    // For save, restore, save, image, restore, the first group closes at index 1 without the
    // image, so start becomes 2 and the counts restart; the second closes at 4, giving the range 2
    // to 4. Saves nested inside a group stay in it, since the counts match only at its outermost
    // restore. If no group closes after the image, the range runs to the last kept node.
    if (nodes[i]->kind != kVisGRestore || ++restores != saves) continue;
    if (passed) {
      end = i;
      break;
    }
    start = i + 1;
    saves = restores = 0;
  }
  // Moves the range to the front, so the caller can free the pointer it gets. Copying upwards is
  // sound because the target is never ahead of the source.
  for (int32_t i = start; i <= end; ++i) nodes[i - start] = nodes[i];
  *countOut = end >= start ? end - start + 1 : 0;
  return nodes;
}

int epsExportImageNode(FPPage* page, VisObj* image, const char* fontsFolder, int colourFormat, int wholeStructure,
                       const char* outputPath, FPRect* boxOut) {
  if (int rc = epsPrepareDisplayList(page, fontsFolder, colourFormat)) return rc;
  char tiff[1024];
  if (trvTempName(tiff, sizeof tiff) != 0) return trvSetError(kErrCreateFailed, "unable to create temporary file");
  if (int rc = writeOwnPixels(page, image, tiff, colourFormat)) return rc;
  int32_t count = 0;
  VisObj** nodes = nullptr;
  // Both branches yield a heap array, so the single free below serves either.
  if (wholeStructure) {
    nodes = pictureSelectEPSNodes(page, image, &count);
  } else if ((nodes = static_cast<VisObj**>(std::malloc(sizeof(VisObj*))))) {
    nodes[0] = image;
    count = 1;
  }
  if (!nodes) {
    trvRemove(tiff);
    return trvSetError(kErrOutOfMemory, "EPS picture nodes");
  }
  // The record cannot be null or empty here: writeOwnPixels fails for such an image, and that
  // error has already returned.
  const FPImageInfo* info = fpImageGetInfo(image);
  *boxOut = {static_cast<float>(info->height), 0, 0, static_cast<float>(info->width)};
  const int rc = epsWriteFileAt(outputPath, nodes, count, page, boxOut, fontsFolder, colourFormat, 1, 0, image, tiff);
  std::free(nodes);
  return rc;
}

int epsExportPagePicture(FPPage* page, const FPRect* area, const char* fontsFolder, int colourFormat,
                         const char* outputPath, FPRect* boxOut) {
  FPRect box = *area;
  // meets needs ordered sides, so the caller's rectangle is put in order before the search.
  fpRectNormalise(&box);
  VisObj* image = fpPageGetVisList(page, nullptr);
  while (image && !(isImage(image) && !fpVisIsHidden(image) && meets(image->bbox, box))) image = image->next;
  if (!image) return trvSetError(kErrDoesNotExist, "No image in the area");
  return epsExportImageNode(page, image, fontsFolder, colourFormat, 1, outputPath, boxOut);
}

int renderAreaToPicture(FPPage* page, const FPRect* area, int colourFormat, uint32_t options, int quality,
                        const char* outputPath, int* width, int* height) {
  // Zeroed settings select the defaults: size from the area, 72 dpi, no stream and no nodes passed
  // over.
  AreaRenderSettings settings = {};
  settings.quality = quality;
  return renderAreaToPictureWith(page, area, colourFormat, options, &settings, outputPath, width, height);
}

int renderAreaToPictureWith(FPPage* page, const FPRect* area, int colourFormat, uint32_t options,
                            const AreaRenderSettings* settings, const char* outputPath, int* width, int* height) {
  int device = 0, letter = 0;
  if (int rc = pictureOutputFormat(colourFormat, options, &device, &letter)) return rc;
  FPRect box = *area;
  // Tested before normalising and only for exact zeros; another empty rectangle does not become
  // the crop box.
  if (box.top == 0 && box.left == 0 && box.bottom == 0 && box.right == 0) box = *fpPageGetCropBox(page);
  fpRectNormalise(&box);
  if (int rc = fpRectCheckPageArea(&box, "Picture area", 1)) return rc;
  const int turns = page->rotation % 4;
  // The request's size is the upright render's: a quarter turn swaps the
  // sides of the picture the caller sees.
  int w = std::max(1, trvClampToInt(std::floor(double{box.right} - box.left + 0.5)));
  // Rounds to the nearest pixel: a side of 841.89 gives floor(842.39) = 842, and one of 595.28
  // gives 595. The clamp keeps a huge side within int, and a tiny one still gets one pixel.
  int h = std::max(1, trvClampToInt(std::floor(double{box.top} - box.bottom + 0.5)));
  // Given sizes are those of the finished picture, so a quarter turn swaps them for the render.
  // With 200 x 300 and one turn, the render is 300 x 200 and the caller gets 200 x 300 back.
  if (settings->width > 0 && settings->height > 0) {
    w = turns % 2 ? settings->height : settings->width;
    h = turns % 2 ? settings->width : settings->height;
  }
  // Multiplied as doubles, because two large int sides could overflow before the check.
  if (static_cast<double>(w) * h > kMaxPicturePixels)
    return trvSetError(kErrOutOfRange, "Picture too large (%d x %d pixels; at most %.0f)", w, h, kMaxPicturePixels);
  char raw[1024] = "";
  if (turns && trvTempName(raw, sizeof raw) != 0) return trvSetError(kErrCreateFailed, "unable to create temporary file");
  RenderRequest request = epsFileRequest(page, turns ? raw : outputPath, turns ? kRenderFormatRaw : letter, device);
  request.area = &box;
  request.width = static_cast<float>(w);
  request.height = static_cast<float>(h);
  request.jpegQuality = settings->quality;
  request.memoryBudget = kAreaBudgetKB;
  request.smoothingLimit = settings->smoothingLimit ? settings->smoothingLimit : kNodeSmoothing;
  request.greekingSize = settings->greekingSize;
  request.dpi = settings->dpi;
  request.firstText = settings->firstText;
  request.secondText = settings->secondText;
  // A turned page's raw render must not go into the open TIFF stream; the rotation step below
  // receives the stream instead.
  request.imageStream = turns ? nullptr : settings->stream;
  request.progress = settings->progress;
  request.progressShare = settings->progressShare;
  request.imageProgress = settings->progress ? 1 : 0;
  request.passOver = settings->passOver;
  int rc = ripRenderPage(&request);
  if (rc == kErrNotAvailable) rc = 0;
  const int dpi = settings->dpi > 0 ? settings->dpi : 72;
  // Rotation runs only on a complete raw file. The mask keeps the low format bits and drops the
  // multi-page bit, and a quality is passed on for JPEG only.
  if (rc == 0 && turns)
    rc = rotateRawImageToStream(turns, outputPath, static_cast<int>(options & 0xFF), raw, w, h, dpi, colourFormat,
                                (options & kPictureJPEG) ? settings->quality : 0, settings->stream);
  // Runs after success and failure alike, once the rotation has finished reading the raw file.
  if (turns) trvRemove(raw);
  *width = turns % 2 ? h : w;
  *height = turns % 2 ? w : h;
  return rc;
}
