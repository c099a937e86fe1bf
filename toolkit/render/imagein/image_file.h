#pragma once
// Readers of the picture files a user puts onto a page: JPEG, PNG, TIFF and
// BMP. A reader takes the file's header and keeps what it needs to deliver
// the samples (PNG, BMP) or to pass the file on (JPEG, TIFF). Every size a
// header gives is checked against the file's size and a cap before any
// buffer is made or any seek is done.
#include <cstdint>
#include <cstdio>

#include "render/files/pic_info.h"

struct FPDoc;

// The 54 bytes at the start of a BMP file.
struct BMPFileHeader {
  char signature[2];
  uint32_t fileSize;
  uint32_t reserved;
  uint32_t dataOffset;
  uint32_t infoSize;
  int32_t width;
  int32_t height;  // negative: rows stored top row first
  uint16_t planes;
  uint16_t bitsPerPixel;
  uint32_t compression;
  uint32_t imageSize;
  uint32_t xResolution;
  uint32_t yResolution;
  uint32_t coloursUsed;
  uint32_t importantColours;
};

// An open image file ("decode imagestream"); kind is a PicStreamKind.
struct ImageFileReader {
  uint8_t kind;
  int bitsPerComponent;  // of the rows the reader delivers
  int height;
  int width;
  int components;        // 1, 3 or 4
  void* decoder;         // JPEG: the decompressor; PNG: the libpng state
  BMPFileHeader* bmpHeader;
  FILE* file;            // BMP
};

// Largest decoded image a reader delivers, in bytes.
constexpr uint64_t kImageFileMaxBytes = 512ull << 20;

// Tries JPEG, PNG, TIFF and BMP in turn. Null with error 15 "File Does Not
// Exist" when the file cannot be opened, or 14 "File is not a
// valid/supported image format" when no reader takes it. `*path` (a block
// from malloc, the caller's to free with fpFree) may be replaced by a
// temporary file's (a palette TIFF converted to RGB; the old block is freed),
// which is then recorded on `doc` to go when it closes.
ImageFileReader* fpImageFileOpen(char** path, FPDoc* doc);
void fpImageFileClose(ImageFileReader* reader);
// Frees a block that is not null.
void fpFree(void* block);

// The readers; each gives a record or null.
ImageFileReader* trvJPEGFileDecompress(FILE* file);
ImageFileReader* trvPNGFileDecompress(FILE* file);
// `*path` as fpImageFileOpen's.
ImageFileReader* trvTIFFFileDecompress(char** path, int* converted);
ImageFileReader* trvBMPFileDecompress(FILE* file, const char* path);
void trvJPEGFileClose(ImageFileReader* reader);
// Decodes every row of the JPEG file at `path` (one row held at a time), so
// that data that is damaged or ends early (a truncated progressive file
// reads as a picture all the same, libjpeg only warning) never goes into a
// document: 0, or error 32 "JPEG Compression Engine : %s" with libjpeg's
// first complaint (error 5 when the file cannot be opened).
int trvJPEGFileVerify(const char* path);
void trvPNGFileClose(ImageFileReader* reader);
void trvBMPFileClose(ImageFileReader* reader);

// Every row, top row first, packed, into the new file `path`. 0, error 3
// for a reader without its state, 5 when the file cannot be made, or the
// reading's error.
int trvPNGWriteDataToFile(ImageFileReader* reader, const char* path);
int trvBMPWriteDataToFile(ImageFileReader* reader, const char* path);

// A palette TIFF of 8 bits per sample made into an RGB TIFF: 0, -1 when the
// input is not such a file, -2 when the output cannot be written.
int tiffPaletteToRGB(const char* input, const char* output);

// A tiled TIFF made into an RGB TIFF of strips (8 bits a sample): 0, -1 when
// the input is not a tiled TIFF libtiff can read whole, -2 when the output
// cannot be written.
int tiffTilesToStrips(const char* input, const char* output);
