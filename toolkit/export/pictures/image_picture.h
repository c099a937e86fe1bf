#pragma once
// An image of a layout page written to its picture file.
#include <cstdint>

struct DItem;
struct TRVStyle;

// Writes the image `picture` to `path` at `width` x `height` pixels with
// `resolution` in the file: its own samples through the picture writer of
// the first format of the style's picture style (JPEG, TIFF, BMP, PNG),
// the style's caption and credit expanded into the file's texts. An image
// whose samples alone do not show it as the page does (a stencil painted in
// the fill colour, a separation, a turned or mirrored image, a Decode array
// the writers do not follow, a layout the format cannot hold or the feed
// cannot scale, a size beyond the largest page at a pixel a point) is
// rendered alone at that size instead. 0, or the writer's or the render's
// error; `share` of the progress bar is filled.
int writeImagePicture(DItem* picture, TRVStyle* style, const char* path, float share, int32_t width, int32_t height,
                      int32_t resolution);
