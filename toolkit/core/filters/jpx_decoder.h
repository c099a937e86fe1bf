#pragma once
// JPEG 2000 decoding for the JPXDecode feed: a whole JP2 file or raw
// codestream in memory becomes rows of 8-bit samples, one row at a time.
#include <cstddef>
#include <cstdint>

// A decoded image; opaque, freed with fpJPXImageFree.
struct FPJPXImage;

// The shape of the rows: width x height pixels of `components` 8-bit samples
// (1 grey, 3 RGB, or every component of another colour space: 1, 3 or 4),
// channels that a JP2 file marks as opacity left out; `opacity` is 1 when
// the image holds such a channel (fpJPXImageOpacityRow).
struct FPJPXLayout {
  int width;
  int height;
  int components;
  int opacity;
};

// Decodes `length` bytes (borrowed for the call). Returns 0 and a new image
// in `*image` (the caller frees it), or an error code with `*image` null:
// error 5 "Unkown error in JPEG2000 library" when the library fails, 14
// "Unsupported colourspace in JPEG2000 image (%d components)", 28 "Bad colour
// channel index in JP2000 image", 28 for an image above the size limit,
// 4 when memory runs out. The library's samples (four bytes each) may take
// `budget` bytes (at most kMaxImageBytes); a larger image fails with 28.
// `*layout` is set on success, and also after a failed decode whose header
// was sound (all zero otherwise).
int fpJPXDecode(const uint8_t* bytes, std::size_t length, FPJPXImage** image, FPJPXLayout* layout,
                uint64_t budget);

// Reads only the header of the `length` bytes (borrowed for the call): 0 and
// the shape a decode would give in `*layout` (a JP2 file's palette and
// channel definitions counted), or the error of fpJPXDecode with `*layout`
// all zero.
int fpJPXReadLayout(const uint8_t* bytes, std::size_t length, FPJPXLayout* layout);

// Writes row `row` (0-based, below the layout's height) into `out`: width x
// components bytes, samples interleaved pixel by pixel. Samples of other
// depths are scaled to 8 bits, smaller components are upsampled, and YCbCr
// images are converted to RGB.
void fpJPXImageRow(const FPJPXImage* image, int row, uint8_t* out);

// Writes row `row` of the image's opacity channel into `out` (width bytes,
// 255 opaque); all 255 for an image without one.
void fpJPXImageOpacityRow(const FPJPXImage* image, int row, uint8_t* out);

// Frees the image; null is ignored.
void fpJPXImageFree(FPJPXImage* image);
