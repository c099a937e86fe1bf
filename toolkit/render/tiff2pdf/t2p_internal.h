#pragma once
// The conversion context of one TIFF-to-PDF call and the steps that share it.
#include <tiffio.h>

#include <cstdint>
#include <cstdio>
#include <vector>

// Bounds on what a file's header may ask for: every buffer the conversion
// makes is checked against these before it is allocated.
constexpr uint64_t kT2PMaxImageBytes = 512ull << 20;
constexpr uint32_t kT2PMaxPages = 65535;
constexpr uint32_t kT2PMaxTiles = 1u << 20;

// Colour-space flags of a page.
enum : uint32_t {
  kT2PBilevel = 1,
  kT2PGray = 2,
  kT2PRGB = 4,
  kT2PCMYK = 8,
  kT2PLab = 16,
  kT2PCalGray = 32,
  kT2PCalRGB = 64,
  kT2PICCBased = 128,
  kT2PIndexed = 256,
};

enum class T2PSample { kNone, kDropAlpha, kCompositeAlpha, kYCbCrToRGB, kLabSignedToUnsigned };

struct T2PPage {
  uint16_t directory;
  uint32_t number;
  uint32_t tileCount;
  uint32_t extraObjects;
};

struct T2PBox {
  float x1, y1, x2, y2;
  float mat[9];
};

struct T2PTiles {
  uint32_t count;
  uint32_t tileWidth, tileLength;
  uint32_t across, down;
  uint32_t edgeWidth, edgeLength;
  std::vector<T2PBox> boxes;
};

// What the analysis of one page finds; made afresh for every page.
struct T2PImage {
  uint32_t width, length;
  uint16_t bitsPerSample, samplesPerPixel, photometric, planar, fillOrder, orientation, compression;
  float xres, yres;
  uint32_t colourSpace;
  T2PSample sample;
  bool separatePlanes;
  bool passThrough;
  bool g4;
  bool invert;
  std::vector<uint8_t> palette;
  uint32_t paletteEntries;
  uint32_t paletteComponents;
  int curveCount;
  uint16_t* curves[3];
  float whitePoint[2];
  float primaries[6];
  int32_t labRange[4];
  uint32_t iccLength;
  const uint8_t* icc;
  float widthPoints, lengthPoints;
  T2PBox mediaBox;
  T2PBox imageBox;
};

struct T2PDeflate;

// Where the PDF goes: a running offset over every byte written and the
// offset of each object. While `deflate` is set (an image's samples being
// written), what is written goes through it.
struct T2POut {
  FILE* file;
  uint64_t offset;
  bool failed;
  T2PDeflate* deflate;
};

struct T2P {
  bool error;
  const char* inputName;
  const char* outputName;
  uint64_t inputSize;
  unsigned versionMinor;
  float defaultXres, defaultYres;
  uint32_t objectCount;
  std::vector<uint64_t> offsets;
  std::vector<T2PPage> pages;
  std::vector<T2PTiles> tiles;
  uint32_t currentPage;
  char date[24];
  T2PImage image;
  uint32_t paletteObject;
  uint32_t iccObject;
  uint32_t imageObject;
};

// Context of one call, with its defaults; null after reporting.
T2P* t2p_init();
void t2p_free(T2P* t2p);

// Page scan: pages, their order, object counts, tile tables.
void t2p_read_tiff_init(T2P* t2p, TIFF* input);
// Analysis of the current page (selects its directory).
void t2p_read_tiff_image(T2P* t2p, TIFF* input);
// Analysis of the page at `index` into `image`, for the scan and the writer.
bool t2pAnalysePage(T2P* t2p, TIFF* input, uint32_t index, T2PImage* image);
// Geometry of the page and, when tiled, its tile boxes.
void t2pComposeGeometry(T2PImage& image, T2PTiles* tiles);

uint64_t t2p_write_pdf(T2P* t2p, TIFF* input, T2POut* output);
uint64_t t2p_readwrite_pdf_image(T2P* t2p, TIFF* input, T2POut* output);
uint64_t t2p_readwrite_pdf_image_tile(T2P* t2p, TIFF* input, T2POut* output, uint32_t tile);
void t2p_pdf_tiff_time(T2P* t2p, TIFF* input);
uint64_t t2p_write_pdf_trailer(T2P* t2p, T2POut* output);

// Messages under the module name "tiff2pdf"; an error also sets the flag.
void t2pError(T2P* t2p, const char* format, ...) __attribute__((format(printf, 2, 3)));
void t2pWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The image data of the page being written, decoded and converted,
// encoded as CCITT Group 4 through libtiff's encoder; false after reporting.
bool t2pEncode(T2P* t2p, const std::vector<uint8_t>& data, uint32_t width, uint32_t length,
               std::vector<uint8_t>* encoded);

// Starts compressing what is written with Flate, and ends it, writing what
// the compressor holds; each returns the bytes written to the file (0 after
// a failure, which marks the output failed).
uint64_t t2pBeginDeflate(T2POut* out);
uint64_t t2pEndDeflate(T2POut* out);
// `length` bytes at `data` through the compressor (t2pWrite while it is on).
uint64_t t2pDeflateWrite(T2POut* out, const void* data, std::size_t length);

// Writing the PDF text; each returns the bytes written (0 after a failed
// write, which marks the output failed).
uint64_t t2pWrite(T2POut* out, const void* data, std::size_t length);
uint64_t t2pWriteText(T2POut* out, const char* text);
uint64_t t2pWriteUnsigned(T2POut* out, uint64_t value);
uint64_t t2pWriteSigned(T2POut* out, int64_t value);
// A number with four decimals, whatever the locale.
uint64_t t2pWriteFixed(T2POut* out, double value);
// "(" the text with ( ) \ escaped and bytes 0-31 and 127-255 in octal ")".
uint64_t t2pWritePdfString(T2POut* out, const char* text, std::size_t length);
// "<number> 0 obj\r", recording the object's offset.
uint64_t t2pBeginObject(T2P* t2p, T2POut* out);
uint64_t t2pEndObject(T2POut* out);
// " 0 R " after the number.
uint64_t t2pWriteReference(T2POut* out, uint64_t number);

// The colour space text of the page's image, and of its ICC profile's
// alternate (the space without the profile and the palette).
uint64_t t2pWriteColourSpace(T2P* t2p, T2POut* out);
uint64_t t2pWriteAlternateSpace(T2P* t2p, T2POut* out);
// The colour components of the image's space (a palette's for an indexed one).
uint32_t t2pColourComponents(const T2PImage& image);
// Step of the analysis: the colour space from the photometric interpretation.
bool t2pAnalyseColour(T2P* t2p, TIFF* input, T2PImage* image);
// Selects the directory of page `index`; false after reporting.
bool t2pSelectPage(T2P* t2p, TIFF* input, uint32_t index);
// The information dictionary's body, from the current directory.
uint64_t t2pWriteInfo(T2P* t2p, TIFF* input, T2POut* out);
// The objects of the current page, from the page object on.
uint64_t t2pWritePage(T2P* t2p, TIFF* input, T2POut* out);
