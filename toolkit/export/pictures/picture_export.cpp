// Writing areas and images of a layout page as picture files.
#include "export/pictures/picture_export.h"

#include <cmath>
#include <memory>

#include "analysis/items/ditem.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "analysis/pictures/pictures.h"
#include "core/base/error_status.h"
#include "core/base/scoped_free.h"
#include "core/geometry/quad_space.h"
#include "core/geometry/rect.h"
#include "core/ravlin/ravlin.h"
#include "core/text/istr_convert.h"
#include "export/outmap/export_output_map.h"
#include "export/output/style_output.h"
#include "export/style/trv_style.h"
#include "render/eps/eps_picture.h"
#include "render/eps/eps_write.h"
#include "render/files/pic_info.h"
#include "render/files/picture_item.h"

namespace {

// The range of a bar made here equals the share one area fills, so a single export takes its own
// bar from empty to full.
constexpr int32_t kAreaProgressRange = 200;
constexpr float kAreaProgressShare = 200.0f;

TRVPicStyle* pictureStyleOf(TRVStyle* style) {
  if (!style || !style->picStyle) {
    trvSetError(kErrSyntax, "No picture style set in style");
    return nullptr;
  }
  return style->picStyle;
}

bool keepsText(const TRVPage* page) { return (page->doc->flags & kDocRenderText) != 0; }

// Serials count from 0 and messages from 1; an area without a picture is reported as number 1.
int pictureNumber(const DItem* picture) { return picture ? picture->picture.pageSerial + 1 : 1; }

// The multi-page TIFF stream of the picture style, made on first use.
int keptStream(TRVPicStyle* pictures, const char* outputPath, PicInfo** stream) {
  *stream = nullptr;
  // A null stream with a 0 result means each area gets a file of its own.
  if (!(pictures->options & kPicStyleOneTIFF)) return 0;
  // Only the first area creates the stream, with its own path. Later areas get the same stream,
  // and their `outputPath` is not looked at here.
  if (!pictures->tiffStream) {
    pictures->tiffStream = imageStreamCreate(kPicStyleTIFF, outputPath);
    if (!pictures->tiffStream) return trvGetError();
  }
  *stream = pictures->tiffStream;
  return 0;
}

// Results below one pixel become 0, as do NaN and values too large for the cast.
int32_t truncSide(double value) { return value >= 1 && value < 1e9 ? static_cast<int32_t>(value) : 0; }

// The pixel size an area of `pw` x `ph` points is written at: the picture
// style's size in pixel mode (a zero side following the other's scale),
// else 0 x 0, a pixel a point.
void areaPixelSize(const TRVPicStyle* style, double pw, double ph, int32_t* width, int32_t* height) {
  *width = *height = 0;
  const int32_t w = style->widthParam, h = style->heightParam;
  // At least one side is non-zero past this point, so the divisions below never use a zero size.
  // An area of 200 x 100 points with `w` 400 and `h` 0 gets a height of 100 / (200 / 400) = 200
  // pixels.
  if (style->sizeMode != 1 || w < 0 || h < 0 || (w == 0 && h == 0) || pw <= 0 || ph <= 0) return;
  *width = w ? w : truncSide(pw / (ph / h));
  *height = h ? h : truncSide(ph / (pw / w));
}

}  // namespace

int expandPictureText(const char* pictureTemplate, char** out, TRVPage* page, TRVStyle* style) {
  *out = nullptr;
  // An empty template succeeds before the output map is checked, so a style without a map fails
  // only if it has a text to expand.
  if (!pictureTemplate || !*pictureTemplate) return 0;
  // The expansion works on 16-bit text, so the template is widened here and the result narrowed
  // again at the end.
  ScopedFree<char16_t> wide(istrdupc(pictureTemplate));
  if (!wide) return trvGetError();
  if (!style || !style->outputMap) return trvSetError(kErrSyntax, "No output map set in style");
  // A picture file's texts are plain text whatever the export's format: the
  // macros' results are not escaped as markup.
  std::unique_ptr<OutputMap, decltype(&trvOutputMapFree)> plain(createExportOutputMap(kExportMapEncodedText),
                                                                 &trvOutputMapFree);
  if (!plain) return trvGetError();
  ScopedFree<char16_t> expanded(expandOutputText(page->doc, plain.get(), wide.get(), nullptr));
  if (!expanded) return trvGetError();
  *out = istrtocAlloc(expanded.get());
  return *out ? 0 : trvGetError();
}

int trvRenderAreaToImage(TRVPage* page, const FPRect* area, int32_t width, int32_t height, int32_t dpi,
                         TRVStyle* style, const char* outputPath, ProgBar* progress, float share) {
  TRVPicStyle* pictures = pictureStyleOf(style);
  if (!pictures) return trvGetError();
  char* caption = nullptr;
  char* credit = nullptr;
  if (int rc = expandPictureText(pictures->captionTemplate, &caption, page, style)) return rc;
  // Takes ownership before the credit is expanded, so that a failure there still frees the
  // caption.
  ScopedFree<char> captionText(caption);
  if (int rc = expandPictureText(pictures->creditTemplate, &credit, page, style)) return rc;
  ScopedFree<char> creditText(credit);
  AreaRenderSettings settings = {};
  if (int rc = keptStream(pictures, outputPath, &settings.stream)) return rc;
  int device = 0, letter = 0;
  if (int rc = pictureOutputFormat(pictures->colourFormat, pictures->options, &device, &letter)) return rc;
  settings.quality = pictures->quality;
  settings.width = width;
  settings.height = height;
  settings.dpi = dpi;
  // The settings only borrow both texts; the ScopedFree holders above keep them alive until the
  // function returns.
  settings.firstText = caption;
  settings.secondText = credit;
  settings.greekingSize = pictures->greekingSize;
  settings.smoothingLimit = pictures->smoothingLimit;
  settings.progress = progress;
  settings.progressShare = share;
  // A cancel is stored in `rc` instead of being returned, so that the stream handling at the end
  // still runs.
  int rc = trvProgressMessage(progress, 0, "Rendering area of page %d", page->index + 1) ? kErrUserCancel : 0;
  // Declared outside the block below because `settings.passOver` points to it during the render.
  VisObjSet wordText;
  if (rc == 0 && !keepsText(page)) {
    rc = trvPageWordTextNodes(page, &wordText);
    settings.passOver = &wordText;
  }
  int written = 0, writtenHeight = 0;
  if (rc == 0)
    rc = renderAreaToPictureWith(page->pdfPage, area, pictures->colourFormat, pictures->options, &settings, outputPath,
                                 &written, &writtenHeight);
  // Reached after a cancel or a failed render too. A stream left from an earlier call with the
  // one-file option is closed here, and an error from closing is reported only if nothing failed
  // before it.
  if (!(pictures->options & kPicStyleOneTIFF)) {
    const int closed = trvPicStyleCloseStream(pictures);
    if (rc == 0) rc = closed;
  }
  return rc;
}

int trvExportImageToEPS(TRVPage* page, const FPRect* area, TRVStyle* style, const char* outputPath, DItem* picture,
                        ProgBar* progress, float share) {
  TRVPicStyle* pictures = pictureStyleOf(style);
  if (!pictures) return trvGetError();
  if (trvProgressMessage(progress, 0, "Exporting Image %d to EPS", pictureNumber(picture))) return kErrUserCancel;
  const int rc = epsExportPageArea(page->pdfPage, area, nullptr, pictures->colourFormat, keepsText(page), outputPath);
  // The share is filled on success only; a failed export leaves the bar where the message put it.
  if (rc == 0) trvProgressAdvance(progress, share);
  return rc;
}

int trvExportPictureToEPS(TRVPage* page, DItem* picture, TRVStyle* style, const char* outputPath, ProgBar* progress,
                          float share, int wholeStructure) {
  TRVPicStyle* pictures = pictureStyleOf(style);
  if (!pictures) return trvGetError();
  // Only pictures made from an image have a node; a render zone is turned away here, before any
  // message is shown.
  VisObj* image = picture->picture.imageNode;
  if (!image) return trvSetError(kErrInvalidArgument, "Not an image picture");
  if (trvProgressMessage(progress, 0, "Exporting Image %d to EPS", pictureNumber(picture))) return kErrUserCancel;
  // The writer reports the picture's box through this argument; the result is not used further.
  FPRect box;
  const int rc = epsExportImageNode(page->pdfPage, image, nullptr, pictures->colourFormat, wholeStructure, outputPath, &box);
  if (rc == 0) trvProgressAdvance(progress, share);
  return rc;
}

int trvPageExportArea(TRVPage* page, const FPRect* area, TRVStyle* style, const char* fileName, ProgBar* progress) {
  TRVPicStyle* pictures = pictureStyleOf(style);
  if (!pictures) return trvGetError();
  TRVDoc* doc = page->doc;
  // The bar is created only when the caller passed none, and only that one is freed on return; a
  // caller's bar stays the caller's.
  std::unique_ptr<ProgBar, decltype(&trvProgressFree)> own(progress ? nullptr : trvProgressCreate(kAreaProgressRange),
                                                            &trvProgressFree);
  if (!progress) progress = own.get();
  // Both values are put back at the single exit below. Any early return added between here and
  // there would leave the document with the wrong current page and with illustrations switched on.
  const int32_t currentPage = doc->currentPage;
  const uint32_t flags = doc->flags;
  doc->currentPage = page->index;
  doc->flags |= kDocIllustrations;
  FPRect box = area ? *area : page->analysisBox;
  int32_t width = 0, height = 0;
  // Measured before the box is turned into page space, because the picture style's width and
  // height apply to the page as seen. fabs allows for corners given in either order.
  areaPixelSize(pictures, std::fabs(box.right - box.left), std::fabs(box.top - box.bottom), &width, &height);
  // A refused name skips the export but still passes through the restoring lines.
  int rc = trvAddImageName(fileName);
  if (rc == 0) {
    quadSpaceRectToPage(page->quadSpace, &box);
    fpRectNormalise(&box);
    // EPS takes no pixel size, so `width` and `height` matter to the render alone.
    rc = (pictures->options & kPicStyleEPS)
             ? trvExportImageToEPS(page, &box, style, fileName, nullptr, progress, kAreaProgressShare)
             : trvRenderAreaToImage(page, &box, width, height, 0, style, fileName, progress, kAreaProgressShare);
  }
  doc->flags = flags;
  doc->currentPage = currentPage;
  return rc;
}
