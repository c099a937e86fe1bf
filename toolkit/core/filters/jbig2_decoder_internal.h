#pragma once
// JBIG2 decoding for the JBIG2Decode feed: an embedded stream (segments
// without the file header) and its optional global segments become one page.
#include <cstddef>
#include <cstdint>

// A page as the feed delivers it: `height` rows of (width + 7) / 8 bytes, one
// bit per pixel, most significant first, 0 for black and 1 for white; the
// padding bits at the end of a row are 1. `bits` is a heap block (or null).
struct FPJBIG2Bitmap {
  uint8_t* bits;
  uint32_t width;
  uint32_t height;
  std::size_t size;  // bytes in `bits`
};

// Decodes the first page of `data` with the global segments in `globals`
// (none when `globalsLength` is 0); both are borrowed for the call. Returns 0
// with the page in `*bitmap`, which the caller frees with fpJBIG2BitmapFree.
// On failure returns 17 "JBIG2 decoder: %s" (the library's message, "no page",
// or "data ends inside a segment" for cut data), 28 "Image too large (...)"
// when the decoder would need more than kMaxImageBytes, or 4; a page that was
// partly decoded is still in `*bitmap`.
// The decoder's memory, the page's copy included, stays within `budget`
// bytes, within kMaxImageBytes, and within three times the page that the
// data declares (none when it declares none), a megabyte and twice the
// bytes of the data and globals.
int fpJBIG2DecodePage(const uint8_t* data, std::size_t length, const uint8_t* globals,
                      std::size_t globalsLength, FPJBIG2Bitmap* bitmap, uint64_t budget);

// Frees the bits; the record is left empty.
void fpJBIG2BitmapFree(FPJBIG2Bitmap* bitmap);
