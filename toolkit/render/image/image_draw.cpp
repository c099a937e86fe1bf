#include "render/image/image_draw.h"

#include <algorithm>
#include <cstdlib>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/base/trace.h"
#include "core/geometry/matrix.h"
#include "render/image/image_rows.h"
#include "render/image/image_sampler.h"
#include "render/paint/paint_alpha.h"

// An image drawn across bands.
struct ImageListEntry {
  VisObj* node;
  ImageSampler sampler;
  uint8_t readWhole;  // rotated or small: every sample held once for all bands
  ImageListEntry* next;
};

namespace {

void noteShortData(const ImageSampler& sampler) {
  if (sampler.dataShort) trvTrace("Image data exhausted: the rest of the image is drawn from zeros\n");
}

// More bands follow and the image reaches below this one.
bool goesOnBelow(const RendStruct* context, ImageRows image, ImageRows band) {
  return image.low < band.low && context->endRow < context->outHeight;
}

ImageListEntry* findEntry(RendStruct* context, const VisObj* node) {
  for (ImageListEntry* entry = context->images; entry; entry = entry->next)
    if (entry->node == node) return entry;
  return nullptr;
}

void unlinkEntry(RendStruct* context, ImageListEntry* entry) {
  for (ImageListEntry** link = &context->images; *link; link = &(*link)->next) {
    if (*link != entry) continue;
    *link = entry->next;
    break;
  }
  noteShortData(entry->sampler);
  imageSamplerFree(&entry->sampler);
  std::free(entry);
}

// A new entry at the list's end with its sampler set up; null with the error.
ImageListEntry* addEntry(RendStruct* context, VisObj* node, const FPMatrix* inverse) {
  auto* entry = static_cast<ImageListEntry*>(trvMalloc(sizeof(ImageListEntry), "ImageListinit"));
  if (!entry) return nullptr;
  *entry = {};
  entry->node = node;
  if (imageSamplerSetUp(context, &entry->sampler, node, inverse)) {
    std::free(entry);
    return nullptr;
  }
  entry->readWhole = !entry->sampler.upright || entry->sampler.totalBytes < kImageStripBytes;
  ImageListEntry** link = &context->images;
  while (*link) link = &(*link)->next;
  *link = entry;
  return entry;
}

int drawBandPart(RendStruct* context, ImageListEntry* entry, ImageRows image, ImageRows band) {
  ImageSampler& sampler = entry->sampler;
  if (entry->readWhole) {
    if (!sampler.samples) {
      if (int rc = imageSamplerHold(&sampler, 0, sampler.rows)) return rc;
    }
  } else {
    int32_t first, count;
    imageRowsSampled(context, &sampler, {std::max(image.low, band.low), std::min(image.high, band.high)}, &first,
                     &count);
    if (int rc = imageSamplerHold(&sampler, first, count)) return rc;
  }
  // The band's transparency (its blend buffers and soft mask) is the band's own.
  renderAlphaSelect(context, sampler.node, 0);
  return imageDrawRows(context, &sampler, image, true);
}

}  // namespace

bool calcImageInverseMatrix(FPMatrix* inverse, const FPMatrix* imageMatrix) {
  if (calcInverseMatrix(inverse, imageMatrix) == 0) return true;
  trvClearError();
  return false;
}

int renderImageWhole(RendStruct* context, const FPQuad* quad, VisObj* node, const FPMatrix* inverse) {
  ImageSampler sampler;
  if (int rc = imageSamplerSetUp(context, &sampler, node, inverse)) return rc;
  int rc = imageSamplerHold(&sampler, 0, sampler.rows);
  if (!rc) rc = imageDrawRows(context, &sampler, imageQuadRows(context, quad), !context->glyphOutlineMode);
  noteShortData(sampler);
  imageSamplerFree(&sampler);
  return rc;
}

int renderImageBanded(RendStruct* context, const FPQuad* quad, VisObj* node, const FPMatrix* inverse) {
  ImageRows image = imageQuadRows(context, quad), band = imageBandRows(context);
  if (context->cellTarget || (image.high <= band.high && image.low >= band.low))
    return renderImageWhole(context, quad, node, inverse);
  ImageListEntry* entry = findEntry(context, node);
  if (!entry && !(entry = addEntry(context, node, inverse))) return trvGetError();
  int rc = drawBandPart(context, entry, image, band);
  if (rc || !goesOnBelow(context, image, band)) unlinkEntry(context, entry);
  return rc;
}

void renderImageListFree(RendStruct* context) {
  while (context->images) unlinkEntry(context, context->images);
}
