#pragma once
// Drawing an image node into the band: whole, or across bands, where an
// image that reaches below the band stays in the context's image list with
// what the next band needs.
#include "render/context/rend_struct.h"

// Images whose samples take fewer bytes than this are read whole even when
// drawn across bands; larger upright ones are read a strip per band.
constexpr int64_t kImageStripBytes = 0x20000;

// The inverse of an image matrix (page space to the image's unit square);
// false when the matrix is singular (the image is not drawn).
bool calcImageInverseMatrix(FPMatrix* inverse, const FPMatrix* imageMatrix);

// Reads every sample of the image and draws its rows in the band. 0, error
// 4 for memory, or a colour conversion's error.
int renderImageWhole(RendStruct* context, const FPQuad* quad, VisObj* node, const FPMatrix* inverse);

// Draws the part of the image in the current band: whole when the image
// lies in the band, else through its image list entry (read whole once for
// rotated and small images, a strip of rows per band for large upright
// ones), kept while the image goes on below the band. Error 4 "Image too
// large" when its samples do not fit in memory.
int renderImageBanded(RendStruct* context, const FPQuad* quad, VisObj* node, const FPMatrix* inverse);

// Frees the entries of images still listed (a render that ended early).
void renderImageListFree(RendStruct* context);
