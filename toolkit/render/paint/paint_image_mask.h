#pragma once
// An image's own masks: the grey image under the image dictionary's /SMask,
// whose samples give the alpha of the image's pixels, or the stencil under
// /Mask, which shows the image where its samples paint.
#include "render/context/rend_struct.h"

// The /SMask stream of an image node's dictionary (owned by the document),
// else its /Mask stream (`*stencil` set); null for other nodes and images
// with neither.
FPStream* renderImageMask(VisObj* node, bool* stencil);

// Draws the mask `mask` of the image node `image`, placed on the image's
// unit square, in grey into `coverage` (a byte a band pixel, 0 where the
// mask does not reach): its samples, or 255 where a stencil paints. 0, or
// the error of reading or drawing the mask.
int renderImageMaskDraw(RendStruct* context, VisObj* image, FPStream* mask, bool stencil, uint8_t* coverage);
