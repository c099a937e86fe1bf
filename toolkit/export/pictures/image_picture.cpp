// An image of a layout page written through the picture writers, which
// read its own samples, or rendered alone where the samples do not show
// the image as the page does.
#include "export/pictures/image_picture.h"

#include <cmath>
#include <cstring>

#include "analysis/items/ditem.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "core/base/error_status.h"
#include "core/base/progress.h"
#include "core/base/scoped_free.h"
#include "core/geometry/quad_space.h"
#include "core/geometry/rect.h"
#include "core/ravlin/ravlin.h"
#include "export/macros/file_names.h"
#include "export/pictures/picture_export.h"
#include "export/style/trv_style.h"
#include "render/eps/eps_picture.h"
#include "render/files/picture_writers.h"

namespace {

using PictureWriter = int (*)(PictureItem*, TRVPicStyle*, const char*, ProgBar*, int, int, int, float, int);

struct WriterRow {
  uint32_t format;
  PictureWriter writer;
};

// The first format bit of the style chooses the writer, in this order.
constexpr WriterRow kWriters[] = {
    {kPicStyleJPEG, generateJPEG}, {kPicStyleTIFF, generateTIFF}, {kPicStyleBMP, generateBMP}, {kPicStylePNG, generatePNG}};

const WriterRow* writerFor(uint32_t options) {
  for (const WriterRow& row : kWriters)
    if (options & row.format) return &row;
  return nullptr;
}

// The file's name without its folder: the picture's texts name the
// document, not where the user keeps it.
const char* documentName(TRVDoc* doc) {
  const char* path = macroDocumentPath(doc);
  const char* slash = std::strrchr(path, '/');
  return slash ? slash + 1 : path;
}

PictureItem pictureItemOf(DItem* picture) {
  TRVImage& image = picture->picture;
  PictureItem item = {};
  item.documentName = documentName(picture->owner->doc);
  item.pageNumber = picture->owner->index;
  item.pictureNumber = image.pageSerial;
  item.page = image.pdfPage;
  item.imageNode = image.imageNode;
  item.streamObject = image.streamObject;
  item.image = image.image;
  item.components = image.image->colour.space == kSpaceIndexed ? 1 : image.image->colour.count;
  item.bottomUp = image.flippedV;
  item.mirrored = image.flippedH;
  return item;
}

// The page shows the image turned by other than half turns: its sides
// are not upright and across in the page's upright space.
bool turned(const DItem* picture) {
  const FPMatrix& m = picture->picture.image->ctm;
  FPPoint origin = {m.e, m.f}, up = {m.c + m.e, m.d + m.f}, across = {m.a + m.e, m.b + m.f};
  for (FPPoint* p : {&origin, &up, &across}) quadSpacePointToUpright(picture->owner->quadSpace, p);
  const float slack = 0.01f * static_cast<float>(picture->picture.displayWidth + picture->picture.displayHeight);
  return std::fabs(up.x - origin.x) > slack || std::fabs(across.y - origin.y) > slack;
}

// The image's samples, as the writers read them, show it as the page does
// at a size no larger than the largest page at a pixel a point (the render
// fits a larger picture to that).
bool samplesShowIt(DItem* picture, const PictureItem& item, PictureWriter writer, int32_t width, int32_t height) {
  if (turned(picture) || (item.mirrored && writer != generateJPEG)) return false;
  return pictureSamplesShowImage(&item, width, height);
}

int renderImage(DItem* picture, TRVStyle* style, const char* path, float share, int32_t width, int32_t height) {
  const TRVPicStyle* pictures = style->picStyle;
  const int rc = renderVisObjToImageFileSized(picture->owner->pdfPage, picture->picture.imageNode, path, pictures->options,
                                              pictures->colourFormat, width, height);
  if (rc) return rc;
  return trvProgressAdvance(trvGetProgress(), share) ? kErrUserCancel : 0;
}

int writeSamples(DItem* picture, PictureItem* item, TRVStyle* style, PictureWriter writer, const char* path, float share,
                 int32_t width, int32_t height, int32_t resolution) {
  TRVPicStyle* pictures = style->picStyle;
  char* caption = nullptr;
  char* credit = nullptr;
  if (int rc = expandPictureText(pictures->captionTemplate, &caption, picture->owner, style)) return rc;
  ScopedFree<char> captionText(caption);
  if (int rc = expandPictureText(pictures->creditTemplate, &credit, picture->owner, style)) return rc;
  ScopedFree<char> creditText(credit);
  item->caption = caption;
  item->credit = credit;
  return writer(item, pictures, path, trvGetProgress(), width, height, resolution, share, pictures->colourFormat);
}

}  // namespace

int writeImagePicture(DItem* picture, TRVStyle* style, const char* path, float share, int32_t width, int32_t height,
                      int32_t resolution) {
  const WriterRow* row = writerFor(style->picStyle->options);
  if (!row) return trvSetError(kErrOutOfRange, "Unknown image output format specified");
  PictureItem item = pictureItemOf(picture);
  if (!samplesShowIt(picture, item, row->writer, width, height))
    return renderImage(picture, style, path, share, width, height);
  const int rc = writeSamples(picture, &item, style, row->writer, path, share, width, height, resolution);
  if (rc != kErrUnexpectedFormat) return rc;
  // A layout the format cannot hold (a palette of two bits in BMP, samples
  // of 16 bits in JPEG): the image is rendered in the format's colours.
  trvClearError();
  return renderImage(picture, style, path, share, width, height);
}
