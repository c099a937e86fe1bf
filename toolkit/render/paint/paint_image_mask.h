#pragma once
// An image's own masks: the grey image under the image dictionary's /SMask,
// whose samples give the alpha of the image's pixels, the stencil under
// /Mask, which shows the image where its samples paint, or the opacity
// channel of a JPEG 2000 image's own data when its /SMaskInData asks for it.
#include "core/filters/stream.h"
#include "render/context/rend_struct.h"

// The image's stream read for its opacity: a copy whose own feeds deliver
// that channel, freed with it.
class ImageOpacityStream {
 public:
  explicit ImageOpacityStream(const FPStream* image) : stream_(*image) {
    stream_.topFeed = nullptr;
    stream_.jpxOpacity = 1;
  }
  int open() { return fpStreamOpen(stream_.owner, &stream_, nullptr); }
  ~ImageOpacityStream() { fpStreamFreeFeeds(&stream_); }
  ImageOpacityStream(const ImageOpacityStream&) = delete;
  ImageOpacityStream& operator=(const ImageOpacityStream&) = delete;
  FPStream* get() { return &stream_; }

 private:
  FPStream stream_;
};

enum class ImageMaskKind {
  kSoft,     // a grey image of alphas
  kStencil,  // a stencil: opaque where it paints
  kOpacity,  // the image's own JPEG 2000 opacity channel
};

// The /SMask stream of an image node's dictionary (owned by the document),
// else its /Mask stream, else, for a JPEG 2000 image whose /SMaskInData is
// not 0, the image's own stream; `*kind` says which. Null for other nodes
// and images with none of them.
FPStream* renderImageMask(VisObj* node, ImageMaskKind* kind);

// A mask's samples as the kind takes them: grey levels, a stencil (one bit,
// painting in black), or one opacity byte a pixel without the image's Decode.
void renderSetMaskSamples(FPImageInfo* info, ImageMaskKind kind);

// Draws the mask `mask` of the image node `image`, placed on the image's
// unit square, in grey into `coverage` (a byte a band pixel, 0 where the
// mask does not reach): its samples, 255 where a stencil paints, or the
// image's opacity. 0, or the error of reading or drawing the mask.
int renderImageMaskDraw(RendStruct* context, VisObj* image, FPStream* mask, ImageMaskKind kind, uint8_t* coverage);
