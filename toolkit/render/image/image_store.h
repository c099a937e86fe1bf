#pragma once
// The decoded samples of a render's images. An image's data is decoded once
// per render, row by row straight into one block, at the size the device
// needs (samples beyond four for each device pixel along a side are left
// out), and serves every use of the image in the render: each Do, each
// band, soft masks drawn for each band, glyph procedures and pattern cells
// drawn again. The store holds at most kImageStoreBytes, an image larger
// than that at the device's size being held at a coarser one; the least
// recently used images not being drawn go first.
#include <cstdint>

#include "render/context/rend_struct.h"

constexpr int64_t kImageStoreBytes = int64_t{128} << 20;

// The samples of an image's data: columns and rows, and what a pixel holds.
struct ImageLayout {
  int32_t columns, rows;
  int32_t components, bitsPerComponent;
};

// The rows of an image held for drawing: `columns` x `rows` samples (each
// held sample the one at the middle of its part of the image), rows
// `rowBytes` apart.
struct ImageHeld {
  const uint8_t* samples;
  int32_t columns, rows;
  int64_t rowBytes;
  uint8_t dataShort;       // the data ended early: zeros stand for the rest
  ImageStoreEntry* entry;  // held until imageStoreRelease
};

// The samples to hold of an image of `source` drawn with image matrix
// `ctm` (the unit square to page units) at the context's scales: at most
// about four for each device pixel along each side of the image, then
// halved until they fit kImageStoreBytes.
ImageLayout imageStoreSize(const RendStruct* context, const FPMatrix* ctm, const ImageLayout& source);

// Holds the samples of the image node's stream at `size` (of
// imageStoreSize), decoding them unless the store has them at that size or
// finer. 0; error 14 "Image has no data" when its stream cannot be opened or
// gives nothing; error 4 when the samples cannot be allocated.
int imageStoreHold(RendStruct* context, VisObj* node, const ImageLayout& source, const ImageLayout& size,
                   ImageHeld* held);

// Ends a hold: the samples may go when the store needs room.
void imageStoreRelease(RendStruct* context, ImageHeld* held);

// Frees everything the store holds (the render's end).
void imageStoreFree(RendStruct* context);
