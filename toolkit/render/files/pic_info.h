#pragma once
// Image-file streams: a small object with four operations (open, write a
// row, abort, close) that turns a sequence of pixel rows into a PNG, BMP,
// TIFF or JPEG file. A TIFF stream can take several pages in one file.
//
// Calling order: create; optionally set quality and invert; open; exactly
// height calls of writeRow, each with one row of (bitsPerPixel x width + 7)
// / 8 bytes, top row first (BMP: bottom row first); close. A TIFF stream
// may be opened again after the rows of a page to start the next page.
//
// The file is written beside its target and replaces it only when close
// completes it: abort (or a failed close) leaves the target untouched and
// no partial file behind.
#include <cstdint>

struct TRVAtomicFile;

// Colour formats of rendered output and picture files.
enum PicColourFormat : uint8_t {
  kColourFormatBilevel = 1,
  kColourFormatDithered = 2,  // bilevel, dithered from grey
  kColourFormatGrey = 3,
  kColourFormatRGB = 4,
  kColourFormatCMYK = 5,
};

// Bits per pixel of colour formats 0 to 5.
int picColourFormatBits(int colourFormat);

// Stream kinds (the same bits choose formats in a picture style's option word).
enum PicStreamKind : uint8_t {
  kPicJPEG = 1,
  kPicTIFF = 4,
  kPicPNG = 16,
  kPicBMP = 32,
};

struct PicInfo {
  uint8_t kind;
  char* path;           // UTF-8, a heap copy made at creation
  int bitsPerPixel;     // from the colour format at open
  int height;           // rows announced at open
  int width;            // pixels a row announced at open
  int components;       // samples a pixel
  int invertBilevel;    // the TIFF stream inverts 1-bit rows
  int quality;          // JPEG quality, 85 at creation
  int progressive;      // JPEG progressive scans, 0 at creation
  int leavesRows;       // writeRow only reads its row, which may then be the caller's own
  int (*open)(PicInfo* stream, int width, int height, int dpi, const char* firstText, const char* secondText,
              int colourFormat);
  int (*writeRow)(PicInfo* stream, uint8_t* row);
  void (*abort)(PicInfo* stream);  // abandons the file and frees the stream
  int (*close)(PicInfo* stream);   // finishes the file, puts it in place and frees the stream
  TRVAtomicFile* file;  // the file being written, null before the first open
  int rows;             // rows written since the last open
  int failed;           // an open or a row write failed: close abandons the file
};

// A new stream of `kind` (masked with 0x35: 1 JPEG, 4 TIFF, 16 PNG, 32 BMP)
// for the file at `path`, owned by the caller until closed or aborted. Null
// with error 14 "Unkown output format" for another kind, or error 4 "No
// memory for jpeg stream" ("tiff", "png", "bmp").
PicInfo* imageStreamCreate(int kind, const char* path);

// The TIFF stream inverts 1-bit rows before writing them.
void imageStreamSetInvert(PicInfo* stream);

void imageStreamSetQuality(PicInfo* stream, int quality);

// Closes the stream (its close operation); 0 or the close's error.
int imageStreamFree(PicInfo* stream);

// The operations of each kind, for callers that know a stream's kind.
int bmpStreamOpen(PicInfo* stream, int width, int height, int dpi, const char* firstText, const char* secondText,
                  int colourFormat);
int bmpStreamWriteRow(PicInfo* stream, uint8_t* row);
int bmpStreamClose(PicInfo* stream);
int tiffStreamOpen(PicInfo* stream, int width, int height, int dpi, const char* firstText, const char* secondText,
                   int colourFormat);
int tiffStreamWriteRow(PicInfo* stream, uint8_t* row);
int tiffStreamClose(PicInfo* stream);
int pngStreamOpen(PicInfo* stream, int width, int height, int dpi, const char* firstText, const char* secondText,
                  int colourFormat);
int pngStreamWriteRow(PicInfo* stream, uint8_t* row);
int pngStreamClose(PicInfo* stream);
int jpegStreamOpen(PicInfo* stream, int width, int height, int dpi, const char* firstText, const char* secondText,
                   int colourFormat);
int jpegStreamWriteRow(PicInfo* stream, uint8_t* row);
void jpegStreamAbort(PicInfo* stream);
int jpegStreamClose(PicInfo* stream);

// The libtiff handle of an open TIFF stream (the render sink sets a tag on
// it directly); null before the first open or for another kind.
struct tiff;
tiff* tiffStreamGetTIFF(PicInfo* stream);

// Pixels per metre of a resolution in dots per inch, as PNG pHYs and the
// BMP header hold it: floor(dpi x 39.361111 + 0.5) (72 dpi gives 2834).
uint32_t picPixelsPerMetre(int dpi);
