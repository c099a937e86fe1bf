/*
 * Finds the mask an image carries itself and draws it in grey as a coverage of the band.
 * renderImageMask picks the stream and its kind, and both go on to renderImageMaskDraw, because
 * the kind decides how the samples are read. There the mask becomes an image node of its own in a
 * temporary chain, takes the masked image's CTM, and is drawn through maskDrawGrey.
 */
#include "render/paint/paint_image_mask.h"

#include <memory>

#include "core/base/chain.h"
#include "core/base/error_status.h"
#include "core/filters/stream.h"
#include "core/objects/dict_find.h"
#include "doc/colour/colour_space.h"
#include "doc/content/image.h"
#include "doc/content/vis_flags.h"
#include "render/image/image_draw.h"
#include "render/paint/paint_mask_band.h"

namespace {

struct ChainDeleter {
  void operator()(TRVChain* chain) const { trvChainFree(chain); }
};

}  // namespace

FPStream* renderImageMask(VisObj* node, ImageMaskKind* kind) {
  *kind = ImageMaskKind::kSoft;
  if (!node || node->kind != kVisImage) return nullptr;
  const FPObj* image = fpImageGetStreamObj(node);
  if (!image || image->type != kObjFile || !image->v.stream) return nullptr;
  FPDict* dict = image->v.stream->dict;
  if (FPStream* soft = fpDictFindStream(dict, "SMask")) return soft;
  // A /Mask that is not a stream, such as a colour key array, gives null here and falls through to
  // the JPEG 2000 test.
  if (FPStream* explicitMask = fpDictFindStream(dict, "Mask")) {
    *kind = ImageMaskKind::kStencil;
    return explicitMask;
  }
  if (!fpImageEndsWithJPX(dict) || fpDictIntOr(dict, "SMaskInData", 0) == 0) return nullptr;
  *kind = ImageMaskKind::kOpacity;
  return image->v.stream;
}

void renderSetMaskSamples(FPImageInfo* info, ImageMaskKind kind) {
  info->imageMask = kind == ImageMaskKind::kStencil;
  if (kind == ImageMaskKind::kStencil) {
    info->bitsPerComponent = 1;
    // Component 1 instead of black's 0 makes the painted samples come out as 255, full coverage.
    info->stencilColour = *fpColourGetBlack();
    info->stencilColour.comps[0] = 1;
  } else if (kind == ImageMaskKind::kOpacity) {
    info->bitsPerComponent = 8;
    info->colour = *fpColourGetBlack();
    // The range 0 to 1 replaces the Decode read from the image's dictionary, which is meant for
    // its colours and not its opacity.
    info->decodeSet = 1;
    info->decodeMin = 0, info->decodeMax = 1;
    info->decodeCount = 2;
    info->decode[0] = 0, info->decode[1] = 1;
  }
}

int renderImageMaskDraw(RendStruct* context, VisObj* image, FPStream* mask, ImageMaskKind kind, uint8_t* coverage) {
  std::unique_ptr<TRVChain, ChainDeleter> chain(trvChainCreate(4096));
  VisObj* node = chain ? fpVisAlloc(chain.get(), kVisImage) : nullptr;
  if (!node) return trvGetError();
  ImageOpacityStream opacity(mask);
  if (kind == ImageMaskKind::kOpacity)
    if (int rc = opacity.open()) return rc;
  if (int rc = fpImageReadDict(context->page, node, kind == ImageMaskKind::kOpacity ? opacity.get() : mask, nullptr))
    return rc;
  FPImageInfo* info = fpImageGetInfo(node);
  // Has to come before the placing and the inverse below, which would otherwise work from a matrix
  // that is not the image's.
  info->ctm = fpImageGetInfo(image)->ctm;
  renderSetMaskSamples(info, kind);
  fpImagePlace(node);
  FPMatrix inverse;
  if (!calcImageInverseMatrix(&inverse, &info->ctm)) return trvSetError(kErrInvalidImage, "soft mask matrix");
  return maskDrawGrey(context, coverage, 0,
                      [&] { return renderImageWhole(context, fpVisGetQuad(node), node, &inverse); });
}
