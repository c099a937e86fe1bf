#pragma once
// The picture writers: each writes one picture of a layout page to a file
// of its format, reading the picture's decoded rows, scaled to the output
// size, from a picture data feed, and putting the caption texts into the
// file. Every writer takes the picture, the picture style, the output path
// (UTF-8), the progress record, the output width and height in pixels, the
// resolution, the share of the progress bar it may fill and the style's
// colour format (the colours of a picture made of merged image strips,
// which is rendered). The file appears only when complete; each returns 0
// or the error code.
#include "core/base/progress.h"
#include "render/files/picture_item.h"

int generatePNG(PictureItem* picture, TRVPicStyle* style, const char* path, ProgBar* progress, int width, int height,
                int dpi, float share, int colourFormat);
int generateBMP(PictureItem* picture, TRVPicStyle* style, const char* path, ProgBar* progress, int width, int height,
                int dpi, float share, int colourFormat);
int generateTIFF(PictureItem* picture, TRVPicStyle* style, const char* path, ProgBar* progress, int width, int height,
                 int dpi, float share, int colourFormat);
int generateJPEG(PictureItem* picture, TRVPicStyle* style, const char* path, ProgBar* progress, int width, int height,
                 int dpi, float share, int colourFormat);
