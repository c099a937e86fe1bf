#pragma once
// Drawing an image's device rows: each row's span is the run of pixels
// whose centres fall inside the image's parallelogram, each pixel takes the
// sample its centre maps to (nearest neighbour), and image pixels go to the
// band through one line of converted device pixels, in runs the clip map
// allows. Stencils paint their fill colour where a sample is 0.
#include <cstdint>

#include "render/image/image_sampler.h"

// The device rows an image's quad covers (pixel centres inside its y range),
// and the device rows of the current band, both from `low` up to `high`.
struct ImageRows {
  int64_t low;
  int64_t high;
};
ImageRows imageQuadRows(const RendStruct* context, const FPQuad* quad);
ImageRows imageBandRows(const RendStruct* context);

// Draws device rows `rows` (limited to the band and, when `consultClip`, to
// the clip rectangle and the clip map) from the sampler's held rows.
// 0, or the error of a colour conversion.
int imageDrawRows(RendStruct* context, ImageSampler* sampler, ImageRows rows, bool consultClip);
