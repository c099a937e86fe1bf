#pragma once
// The values of one BMP file's headers and the writing of its header and
// rows (little-endian, 54 header bytes, then the palette, then the rows,
// each padded with zero bytes to a multiple of 4).
#include <cstdint>
#include <cstdio>

struct BMPInfo {
  uint32_t fileSize;
  uint16_t reserved1, reserved2;
  uint32_t dataOffset;
  uint32_t infoSize;       // 40
  int32_t width;
  int32_t height;          // negative for rows written top row first
  uint16_t samples;        // samples a pixel
  uint16_t bitsPerSample;
  uint32_t compression;    // 0
  uint32_t imageSize;
  uint32_t xPixelsPerMetre;
  uint32_t yPixelsPerMetre;
  uint32_t coloursUsed;    // palette entries
  uint32_t important;      // 0
  uint8_t* palette;        // 4 bytes an entry: blue, green, red, 0; heap, or null
  uint32_t rowLength;      // unpadded bytes of a row
  uint32_t pad;            // zero bytes after each row
  FILE* file;
};

// A new record (tag "BMP Info") for `width` x `height` pixels of `samples`
// samples of `bits` bits at `dpi`: a grey ramp palette for 8-bit grey, the
// two entries black and white for 1 bit, else none. With `topDown` the
// header declares the rows top row first. Null with error 4 "No room for BMP
// output" or "No room for BMP palette", or error 19 "Picture too large for
// BMP" when the sizes do not fit the header's 32-bit fields.
BMPInfo* bmpInfoCreate(int width, int height, int dpi, int bits, int samples, bool topDown);

// Frees the record and its palette; null is ignored.
void bmpInfoFree(BMPInfo* info);

// Replaces the palette by `entries` RGB triples (3 bytes each) for a picture
// of `bits` bits a sample: only 4-bit (16 entries) and 8-bit (256 entries)
// pictures qualify, entries beyond the given ones stay 0. 0, or error 14
// "Unsupported BMP colour palette", or 4 "No room for BMP palette".
int bmpSetPalette(BMPInfo* info, const uint8_t* rgb, int entries, int bits);

// Writes the two headers and the palette to the record's file. 0, or error
// 22 "Write failed: %s".
int bmpWriteHeader(BMPInfo* info);

// Writes one row: for 3 samples of 8 bits each pixel's first and third bytes
// are swapped in place (RGB to BGR), then the zero bytes of the padding.
// 0, or error 22 "Write failed: %s".
int bmpWriteRow(BMPInfo* info, uint8_t* row);
