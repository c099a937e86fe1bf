#pragma once
// The image operation: an image node's quad checked against the clip and
// the band, then drawn as a grey box on request or from its samples.
#include "render/context/rend_struct.h"

// Slot 5: draws the image of `node` with corners `quad` and geometry `info`.
// Error 15 "render offscreen is NULL" without a band buffer. An image whose
// samples cannot be drawn (a layout it does not support, too large to hold,
// data that gives nothing, memory for its samples) is left out with a trace
// line; colour errors are returned.
int renderImageOp(RendStruct* context, const FPQuad* quad, VisObj* node, FPImageInfo* info);

// The image's quad filled in DeviceRGB (150, 150, 150).
int renderGreyBox(RendStruct* context, const FPQuad* quad);
