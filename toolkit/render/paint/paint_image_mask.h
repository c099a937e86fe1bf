#pragma once
// An image's own soft mask: the grey image under the image dictionary's
// /SMask, whose samples give the alpha of the image's pixels.
#include "render/context/rend_struct.h"

// The /SMask stream of an image node's dictionary (owned by the document),
// or null for other nodes and images without one.
FPStream* renderImageSoftMask(VisObj* node);

// Draws the soft mask `mask` of the image node `image`, placed on the
// image's unit square, in grey into `coverage` (a byte a band pixel, 0 where
// the mask does not reach). 0, or the error of reading or drawing the mask.
int renderImageSoftMaskDraw(RendStruct* context, VisObj* image, FPStream* mask, uint8_t* coverage);
