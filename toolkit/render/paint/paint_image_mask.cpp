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
  if (FPStream* explicitMask = fpDictFindStream(dict, "Mask")) {
    *kind = ImageMaskKind::kStencil;
    return explicitMask;
  }
  if (!fpImageEndsWithJPX(dict) || fpDictIntOr(dict, "SMaskInData", 0) == 0) return nullptr;
  *kind = ImageMaskKind::kOpacity;
  return image->v.stream;
}

namespace {

// The image's stream read for its opacity: a copy whose own feeds deliver
// that channel, freed with it.
class OpacityStream {
 public:
  explicit OpacityStream(const FPStream* image) : stream_(*image) {
    stream_.topFeed = nullptr;
    stream_.jpxOpacity = 1;
  }
  int open() { return fpStreamOpen(stream_.owner, &stream_, nullptr); }
  ~OpacityStream() { fpStreamFreeFeeds(&stream_); }
  OpacityStream(const OpacityStream&) = delete;
  OpacityStream& operator=(const OpacityStream&) = delete;
  FPStream* get() { return &stream_; }

 private:
  FPStream stream_;
};

// A mask's samples as the kind takes them: grey levels, a stencil showing
// the image in white, or one opacity byte a pixel without the image's Decode.
void setMaskSamples(FPImageInfo* info, ImageMaskKind kind) {
  info->imageMask = kind == ImageMaskKind::kStencil;
  if (kind == ImageMaskKind::kStencil) {
    info->bitsPerComponent = 1;
    info->stencilColour = *fpColourGetBlack();
    info->stencilColour.comps[0] = 1;
  } else if (kind == ImageMaskKind::kOpacity) {
    info->bitsPerComponent = 8;
    info->colour = *fpColourGetBlack();
    info->decodeSet = 1;
    info->decodeMin = 0, info->decodeMax = 1;
    info->decodeCount = 2;
    info->decode[0] = 0, info->decode[1] = 1;
  }
}

}  // namespace

int renderImageMaskDraw(RendStruct* context, VisObj* image, FPStream* mask, ImageMaskKind kind, uint8_t* coverage) {
  std::unique_ptr<TRVChain, ChainDeleter> chain(trvChainCreate(4096));
  VisObj* node = chain ? fpVisAlloc(chain.get(), kVisImage) : nullptr;
  if (!node) return trvGetError();
  OpacityStream opacity(mask);
  if (kind == ImageMaskKind::kOpacity)
    if (int rc = opacity.open()) return rc;
  if (int rc = fpImageReadDict(context->page, node, kind == ImageMaskKind::kOpacity ? opacity.get() : mask, nullptr))
    return rc;
  FPImageInfo* info = fpImageGetInfo(node);
  info->ctm = fpImageGetInfo(image)->ctm;
  setMaskSamples(info, kind);
  fpImagePlace(node);
  FPMatrix inverse;
  if (!calcImageInverseMatrix(&inverse, &info->ctm)) return trvSetError(kErrInvalidImage, "soft mask matrix");
  return maskDrawGrey(context, coverage, 0,
                      [&] { return renderImageWhole(context, fpVisGetQuad(node), node, &inverse); });
}
