#pragma once
// Drawing an image node into the band: the rows of the image in the band,
// sampled from the image's samples as the render's image store holds them
// (decoded once per render, whatever the bands and uses).
#include "render/context/rend_struct.h"

// The inverse of an image matrix (page space to the image's unit square);
// false when the matrix is singular (the image is not drawn).
bool calcImageInverseMatrix(FPMatrix* inverse, const FPMatrix* imageMatrix);

// Draws the image's rows that lie in the band, within the clip (not
// consulted in glyph-outline mode). 0; error 17 or 28 for samples that
// cannot be drawn or had, 4 for memory, or a colour conversion's error.
int renderImageWhole(RendStruct* context, const FPQuad* quad, VisObj* node, const FPMatrix* inverse);
