#pragma once
// An image's own masks: the grey image under the image dictionary's /SMask,
// whose samples give the alpha of the image's pixels, the stencil under
// /Mask, which shows the image where its samples paint, or the opacity
// channel of a JPEG 2000 image's own data when its /SMaskInData asks for it.
#include "render/context/rend_struct.h"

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

// Draws the mask `mask` of the image node `image`, placed on the image's
// unit square, in grey into `coverage` (a byte a band pixel, 0 where the
// mask does not reach): its samples, 255 where a stencil paints, or the
// image's opacity. 0, or the error of reading or drawing the mask.
int renderImageMaskDraw(RendStruct* context, VisObj* image, FPStream* mask, ImageMaskKind kind, uint8_t* coverage);
