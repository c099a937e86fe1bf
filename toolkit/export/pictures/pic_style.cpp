/*
 * Works out the output size of one picture and sends it to the writer that suits its kind and
 * format. An export starts by expanding the file name and registering it. The picture and its page
 * are then made current, the style is made active, and the work splits: a picture with an image
 * node goes to the image writers, one without is treated as a page area and rendered or written as
 * EPS. Document, page and active style are shared state changed for the length of a write, so the
 * early exits come before any of it is touched.
 */
#include "export/pictures/pic_style.h"

#include <cmath>
#include <new>

#include "analysis/driver/page_analyse.h"
#include "analysis/items/ditem.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "core/base/error_status.h"
#include "core/base/progress.h"
#include "core/base/scoped_free.h"
#include "core/geometry/quad_space.h"
#include "core/geometry/rect.h"
#include "core/ravlin/ravlin.h"
#include "core/text/istr_convert.h"
#include "export/output/layout_text.h"
#include "export/output/style_output.h"
#include "export/pictures/image_picture.h"
#include "export/pictures/picture_export.h"
#include "export/style/trv_style.h"
#include "render/files/picture_item.h"

namespace {

enum SizeMode { kSizeNative = 0, kSizePixels = 1, kSizeFit = 2, kSizePercent = 3, kSizeResolution = 4 };

// Zero, negative, NaN and values from 1e9 up give 0, which keeps the cast within int32_t. The
// fraction is dropped, so callers that want rounding add 0.5 first.
int32_t truncated(double value) { return value > 0 && value < 1e9 ? static_cast<int32_t>(value) : 0; }

// Scales each axis's resolution by its output-to-source ratio and averages the two; the added 1,
// once halved, rounds to nearest. A 600 x 400 picture at 300 per inch written at 300 x 200 gives
// (150 + 150 + 1) * 0.5 = 150.5, so 150.
int32_t meanResolution(double rx, double ry, double pw, double ph, int32_t width, int32_t height) {
  return truncated((rx * width / pw + ry * height / ph + 1) * 0.5);
}

// Writes the picture with the picture's page as the document's current
// page and the picture current, restoring both.
class PictureScope {
 public:
  explicit PictureScope(DItem* picture) : page_(picture->owner), doc_(page_->doc) {
    previousPage_ = doc_->currentPage;
    doc_->currentPage = page_->index;
    page_->outputPicture = picture;
    page_->outputRect = picture->rect;
  }
  ~PictureScope() {
    // The page is left with no output picture, not with an earlier one, so scopes on the same page
    // must not be nested.
    page_->outputPicture = nullptr;
    doc_->currentPage = previousPage_;
  }
  PictureScope(const PictureScope&) = delete;
  PictureScope& operator=(const PictureScope&) = delete;

 private:
  TRVPage* page_;
  TRVDoc* doc_;
  int32_t previousPage_;
};

int writeArea(DItem* picture, TRVStyle* style, const char* path, float share, int32_t width, int32_t height,
              int32_t resolution) {
  TRVPage* page = picture->owner;
  const TRVImage& image = picture->picture;
  // This is success without a file, so a 0 from here does not prove that `path` exists.
  if (!(page->doc->flags & kDocIllustrations) && !(image.zoneFlags & kPictureFromImageBox)) return 0;
  // The size is the picture's as the page is seen; the render turns it.
  FPRect area = picture->rect;
  // Normalising comes second because the conversion can swap the corners on a turned page.
  quadSpaceRectToPage(page->quadSpace, &area);
  fpRectNormalise(&area);
  if (style->picStyle->options & kPicStyleEPS)
    return trvExportImageToEPS(page, &area, style, path, picture, trvGetProgress(), share);
  return trvRenderAreaToImage(page, &area, width, height, resolution, style, path, trvGetProgress(), share);
}

int writeImage(DItem* picture, TRVStyle* style, const char* path, float share, int32_t width, int32_t height,
               int32_t resolution) {
  const uint32_t options = style->picStyle->options;
  if (!(options & (kPicStyleJPEG | kPicStyleTIFF | kPicStyleBMP | kPicStylePNG | kPicStyleEPS)))
    return trvSetError(kErrOutOfRange, "Unknown image output format specified");
  // EPS is used for an image only when no raster format is set as well; writeArea does the reverse
  // and takes EPS whenever its bit is set.
  if (!(options & (kPicStyleJPEG | kPicStyleTIFF | kPicStyleBMP | kPicStylePNG)))
    return trvExportPictureToEPS(picture->owner, picture, style, path, trvGetProgress(), share, 1);
  return writeImagePicture(picture, style, path, share, width, height, resolution);
}

}  // namespace

TRVPicStyle* trvPicStyleCreate() {
  auto* style = new (std::nothrow) TRVPicStyle;
  if (!style) {
    trvSetError(kErrOutOfMemory, "TRVPicStyle object");
    return nullptr;
  }
  trvPicStyleInit(style);
  return style;
}

void trvPicStyleFree(TRVPicStyle* style) {
  if (!style) return;
  // The stream pointer lives in the style, so it has to be closed before the delete.
  trvPicStyleCloseStream(style);
  delete style;
}

void* trvPicStyleGetStream(TRVPicStyle* style) { return style ? style->tiffStream : nullptr; }

void picturePixelSize(const DItem* picture, int32_t* width, int32_t* height) {
  const FPImageInfo* info = picture->picture.image;
  *width = info ? info->width : 0;
  *height = info ? info->height : 0;
}

void trvPictureOutputSize(const TRVPicStyle* style, const DItem* picture, int32_t* width, int32_t* height,
                          int32_t* resolution) {
  int32_t pw = 0, ph = 0;
  picturePixelSize(picture, &pw, &ph);
  const double dw = picture->picture.displayWidth, dh = picture->picture.displayHeight;
  // Keeps zero out of the divisions below. Callers must preset the outputs, as writePictureFile
  // does with the pixel size and 72.
  if (dw == 0 || dh == 0 || pw == 0 || ph == 0) return;
  const double rx = pw / dw * 72, ry = ph / dh * 72;
  const double w = style->widthParam, h = style->heightParam;
  const bool sized = w != 0 || h != 0;
  // Without a width or height parameter the other modes fall back to the native size; resolution
  // mode is kept even then. There `w` and `h` are resolutions: 600 pixels at 300 per inch with `w`
  // 150 give 600 * 150 / 300 = 300 pixels.
  switch (sized || style->sizeMode == kSizeResolution ? style->sizeMode : kSizeNative) {
    case kSizeResolution:
      *width = truncated(pw * w / rx);
      *height = truncated(ph * w / ry);
      *resolution = static_cast<int32_t>(w);
      return;
    // A zero side follows the other's scale: 600 x 400 with `w` 300 and `h` 0 gives a height of
    // 400 / (600 / 300) = 200.
    case kSizePixels:
      *width = w ? static_cast<int32_t>(w) : truncated(pw / (ph / h));
      *height = h ? static_cast<int32_t>(h) : truncated(ph / (pw / w));
      break;
    // One percentage given alone serves both axes: 50 and 0 turn 601 pixels into 300.5 + 0.5 =
    // 301.
    case kSizePercent: {
      const double sx = w ? w * 0.01 : h * 0.01, sy = h ? h * 0.01 : w * 0.01;
      *width = truncated(pw * sx + 0.5);
      *height = truncated(ph * sy + 0.5);
      break;
    }
    // The smaller factor is used for both sides, and no factor exceeds 1, so proportions hold and
    // nothing is enlarged. 600 x 400 in a 300 x 300 box has factors 0.5 and 0.75 and becomes 300 x
    // 200.
    case kSizeFit: {
      const double sx = w != 0 && pw >= w ? w / pw : 1, sy = h != 0 && ph >= h ? h / ph : 1;
      const double s = std::min(sx, sy);
      *width = truncated(pw * s + 0.5);
      *height = truncated(ph * s + 0.5);
      break;
    }
    default:
      *width = pw;
      *height = ph;
      *resolution = truncated((rx + ry + 1) * 0.5);
      return;
  }
  *resolution = meanResolution(rx, ry, pw, ph, *width, *height);
}

int writePictureFile(DItem* picture, TRVStyle* style, const char* path, float share) {
  if (!style->picStyle) return trvSetError(kErrSyntax, "No picture style set in style");
  int32_t pw = 0, ph = 0;
  picturePixelSize(picture, &pw, &ph);
  if (pw == 0) return 0;
  int32_t width = pw, height = ph, resolution = 72;
  trvPictureOutputSize(style->picStyle, picture, &width, &height, &resolution);
  PictureScope scope(picture);
  TRVStyle* previous = trvSetActiveStyle(style);
  trvSetActiveDoc(picture->owner->doc);
  const int rc = picture->picture.imageNode ? writeImage(picture, style, path, share, width, height, resolution)
                                             : writeArea(picture, style, path, share, width, height, resolution);
  trvSetActiveStyle(previous);
  return rc;
}

char16_t* pictureNameText(DItem* picture, TRVStyle* style, const char* nameTemplate) {
  ScopedFree<char16_t> wide(utf8toistrAlloc(nameTemplate));
  if (!wide) return nullptr;
  int length = 0;
  return trvPictureExpandText(picture, style, wide.get(), &length);
}

char* pictureFileName(DItem* picture, TRVStyle* style, const char* nameTemplate) {
  ScopedFree<char16_t> name(pictureNameText(picture, style, nameTemplate));
  return name ? istrtoUTF8Alloc(name.get()) : nullptr;
}

int trvPictureExport(DItem* picture, TRVStyle* style, const char* nameTemplate) {
  ScopedFree<char> path(pictureFileName(picture, style, nameTemplate));
  if (!path) return trvGetError();
  // The name is registered before the file is written; a refused name stops the export, while a
  // failed write leaves the name registered.
  if (int rc = trvAddImageName(path.get())) return rc;
  return writePictureFile(picture, style, path.get(), 0);
}
