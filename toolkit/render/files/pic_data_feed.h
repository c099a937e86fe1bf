#pragma once
// The picture data feed: an image's decoded sample rows, delivered row by
// row at the size of the output file, top row first or bottom row first,
// with CMYK or Lab converted to RGB and inverted samples put right. Rows
// are read from the image's stream (or from samples already in memory)
// through a line cache of bounded size and scaled by a method chosen by the
// sample depth.
//
// Calling order: create, set flags, set output, then exactly outHeight
// reads, then free.
#include <cstddef>
#include <cstdint>

#include "core/filters/stream_record.h"
#include "core/objects/object.h"
#include "doc/content/vis_obj.h"

// Flags of a feed.
constexpr uint32_t kFeedCMYKToRGB = 1;
constexpr uint32_t kFeedBottomFirst = 2;
constexpr uint32_t kFeedInvert = 4;
constexpr uint32_t kFeedLabToRGB = 8;

// Largest line cache a feed makes on its own (it grows only to the rows one
// output row needs).
constexpr std::size_t kFeedCacheBudget = 1 << 20;

struct PicDataFeed {
  uint32_t flags;
  int32_t imageWidth;          // samples a row
  int32_t imageHeight;         // rows
  uint8_t bitsPerComponent;    // set by imageFeedSetOutput
  uint8_t paletted;            // samples are palette indices
  int32_t sourceRowBytes;
  float xScale;                // source columns per output column
  double yScale;               // source rows per output row
  int32_t components;
  int32_t outWidth;
  int32_t outHeight;
  int32_t outRowBytes;
  FPStream* stream;            // the image's stream, when the samples are not in memory
  uint8_t cached;              // rows are scaled (or go bottom first) through the cache
  uint8_t* cache;              // cacheRows rows of sourceRowBytes; null for samples in memory
  int32_t cacheRows;
  int32_t firstRow;            // source rows held in the cache; -1 when none
  int32_t lastRow;
  int32_t streamRow;           // source rows consumed from the stream
  int32_t rowCounter;          // the next output row
  const uint8_t* memory;       // the samples in memory, or null
  std::size_t memoryLength;
  uint8_t* ownedMemory;        // a copy of the samples made for the feed, or null
  std::size_t memoryPosition;  // bytes read so far (rows top first, same size)
  int tempFile;                // the bottom-first file, -1 when none
  char tempPath[256];          // the name the bottom-first file had
  uint8_t* zeroRow;            // a row of zero bytes for rows the source lacks
};

// A new feed (tag "Pic data feed", freed with imageFeedFree) over the image
// node's samples: in memory when the node holds them (as the file holds
// them: a Decode inversion applied on loading is taken back in a copy),
// else read from `streamObject`, rows of `sourceRowBytes`. Null with error
// 4 "No room to read picture", 19 for a size out of range, or the stream's
// error.
PicDataFeed* imageFeedCreate(FPObj* streamObject, VisObj* imageNode, int32_t sourceRowBytes);

int imageFeedSetFlags(PicDataFeed* feed, uint32_t flags);

// Stores the components, bits and paletted flag; an output size other than
// the image's makes the line cache. 0 or imageFeedCacheCreate's error.
int imageFeedSetOutput(PicDataFeed* feed, int32_t width, int32_t height, int32_t components,
                       int32_t bitsPerComponent, int32_t paletted);

// Writes the next output row to `destination`: outRowBytes bytes, or
// sourceRowBytes when nothing is scaled. 0, or the cache's or the stream's
// error, or 19 when every row has been read.
int imageFeedReadRow(PicDataFeed* feed, uint8_t* destination);

// Closes the stream, frees the cache, closes the bottom-first file (whose
// name went when it was opened) and frees the feed; null is ignored.
void imageFeedFree(PicDataFeed* feed);

// The cache's steps. Making it: the scales, outRowBytes and a block of at
// most kFeedCacheBudget bytes (the whole image when smaller, at least one
// row), halved while memory runs short. 0, or error 19
// "imageFeedCacheCreate" for a zero size, 4 "Cannot scale image".
int imageFeedCacheCreate(PicDataFeed* feed);
// Grows the cache to `rows` rows keeping its contents; 0 or error 4
// "imageFeedEnlargeCache". Nothing when it holds that many already.
int imageFeedEnlargeCache(PicDataFeed* feed, int32_t rows);
// Makes the cache hold every source row from `start` to `end` (inclusive)
// that the image has. 0, or an error of the stream, the cache or the
// bottom-first file.
int imageFeedFillCache(PicDataFeed* feed, int32_t start, int32_t end);
// The same for rows counted from the bottom of the image, through a
// temporary copy of the whole image read back by seeking, a file without a
// name from the moment it is open. 0, error 5
// "reverseFillImageCache: '%s'" when the file cannot be made, 11 on a
// short read.
int reverseFillImageCache(PicDataFeed* feed, int32_t start, int32_t end);
// Output row `y` scaled from the cache into `destination`.
int imageFeedScaleRow(PicDataFeed* feed, int32_t y, uint8_t* destination);

// Source row `row` (counted from the bottom with kFeedBottomFirst) as the
// cache or the memory holds it; the zero row for a row the source lacks.
const uint8_t* imageFeedSourceRow(const PicDataFeed* feed, int32_t row);

// Reverses the order of the `width` pixels of `row` (each pixel's
// `bytesPerPixel` bytes keep their order).
void imageFeedMirrorRow(uint8_t* row, int32_t width, int32_t bytesPerPixel);
