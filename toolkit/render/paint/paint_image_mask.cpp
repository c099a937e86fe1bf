#include "render/paint/paint_image_mask.h"

#include <memory>

#include "core/base/chain.h"
#include "core/base/error_status.h"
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

FPStream* renderImageMask(VisObj* node, bool* stencil) {
  *stencil = false;
  if (!node || node->kind != kVisImage) return nullptr;
  const FPObj* image = fpImageGetStreamObj(node);
  if (!image || image->type != kObjFile || !image->v.stream) return nullptr;
  if (FPStream* soft = fpDictFindStream(image->v.stream->dict, "SMask")) return soft;
  FPStream* explicitMask = fpDictFindStream(image->v.stream->dict, "Mask");
  *stencil = explicitMask != nullptr;
  return explicitMask;
}

int renderImageMaskDraw(RendStruct* context, VisObj* image, FPStream* mask, bool stencil, uint8_t* coverage) {
  std::unique_ptr<TRVChain, ChainDeleter> chain(trvChainCreate(4096));
  VisObj* node = chain ? fpVisAlloc(chain.get(), kVisImage) : nullptr;
  if (!node) return trvGetError();
  if (int rc = fpImageReadDict(context->page, node, mask, nullptr)) return rc;
  FPImageInfo* info = fpImageGetInfo(node);
  info->ctm = fpImageGetInfo(image)->ctm;
  // A soft mask's samples are grey levels; a stencil shows the image in white.
  info->imageMask = stencil;
  if (stencil) {
    info->bitsPerComponent = 1;
    info->stencilColour = *fpColourGetBlack();
    info->stencilColour.comps[0] = 1;
  }
  fpImagePlace(node);
  FPMatrix inverse;
  if (!calcImageInverseMatrix(&inverse, &info->ctm)) return trvSetError(kErrInvalidImage, "soft mask matrix");
  return maskDrawGrey(context, coverage, 0,
                      [&] { return renderImageWhole(context, fpVisGetQuad(node), node, &inverse); });
}
