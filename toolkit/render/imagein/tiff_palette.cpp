// A palette TIFF made into an RGB TIFF, for the conversion into PDF.
#include <cstdio>
#include <vector>

#include <tiffio.h>

#include "core/base/file_utils.h"
#include "render/imagein/image_file.h"

namespace {

// How a tag's value travels through libtiff's variable-argument calls, where the compiler checks
// no types: copyTag picks the matching C variables from it.
enum class TagKind { kShort, kShortPair, kLong, kAscii, kRational, kFloats };

// One tag to carry over. Photometric, samples per pixel, planar layout and colour map are not in
// the list, because they differ in an RGB copy or are set by the converter.
struct CopiedTag {
  ttag_t tag;
  TagKind kind;
  int count;  // kFloats: the values libtiff keeps
};

// The tags an RGB copy keeps, in the order they are copied.
const CopiedTag kCopied[] = {
    {TIFFTAG_IMAGEWIDTH, TagKind::kLong, 1},        {TIFFTAG_IMAGELENGTH, TagKind::kLong, 1},
    {TIFFTAG_BITSPERSAMPLE, TagKind::kShort, 1},    {TIFFTAG_COMPRESSION, TagKind::kShort, 1},
    {TIFFTAG_FILLORDER, TagKind::kShort, 1},        {TIFFTAG_ROWSPERSTRIP, TagKind::kLong, 1},
    {TIFFTAG_GROUP3OPTIONS, TagKind::kLong, 1},     {TIFFTAG_SUBFILETYPE, TagKind::kLong, 1},
    {TIFFTAG_THRESHHOLDING, TagKind::kShort, 1},    {TIFFTAG_DOCUMENTNAME, TagKind::kAscii, 1},
    {TIFFTAG_IMAGEDESCRIPTION, TagKind::kAscii, 1}, {TIFFTAG_MAKE, TagKind::kAscii, 1},
    {TIFFTAG_MODEL, TagKind::kAscii, 1},            {TIFFTAG_ORIENTATION, TagKind::kShort, 1},
    {TIFFTAG_MINSAMPLEVALUE, TagKind::kShort, 1},   {TIFFTAG_MAXSAMPLEVALUE, TagKind::kShort, 1},
    {TIFFTAG_XRESOLUTION, TagKind::kRational, 1},   {TIFFTAG_YRESOLUTION, TagKind::kRational, 1},
    {TIFFTAG_PAGENAME, TagKind::kAscii, 1},         {TIFFTAG_XPOSITION, TagKind::kRational, 1},
    {TIFFTAG_YPOSITION, TagKind::kRational, 1},     {TIFFTAG_GROUP4OPTIONS, TagKind::kLong, 1},
    {TIFFTAG_RESOLUTIONUNIT, TagKind::kShort, 1},   {TIFFTAG_PAGENUMBER, TagKind::kShortPair, 2},
    {TIFFTAG_SOFTWARE, TagKind::kAscii, 1},         {TIFFTAG_DATETIME, TagKind::kAscii, 1},
    {TIFFTAG_ARTIST, TagKind::kAscii, 1},           {TIFFTAG_HOSTCOMPUTER, TagKind::kAscii, 1},
    {TIFFTAG_WHITEPOINT, TagKind::kFloats, 2},      {TIFFTAG_PRIMARYCHROMATICITIES, TagKind::kFloats, 6},
    {TIFFTAG_HALFTONEHINTS, TagKind::kShortPair, 2}, {TIFFTAG_BADFAXLINES, TagKind::kLong, 1},
    {TIFFTAG_CLEANFAXDATA, TagKind::kShort, 1},     {TIFFTAG_CONSECUTIVEBADFAXLINES, TagKind::kLong, 1},
    {TIFFTAG_INKSET, TagKind::kShort, 1},           {TIFFTAG_INKNAMES, TagKind::kAscii, 1},
    {TIFFTAG_DOTRANGE, TagKind::kShortPair, 2},     {TIFFTAG_TARGETPRINTER, TagKind::kAscii, 1},
    {TIFFTAG_SAMPLEFORMAT, TagKind::kShort, 1},     {TIFFTAG_YCBCRCOEFFICIENTS, TagKind::kFloats, 3},
    {TIFFTAG_YCBCRSUBSAMPLING, TagKind::kShortPair, 2}, {TIFFTAG_YCBCRPOSITIONING, TagKind::kShort, 1},
    {TIFFTAG_REFERENCEBLACKWHITE, TagKind::kFloats, 6},
};

void copyTag(TIFF* in, TIFF* out, const CopiedTag& t) {
  switch (t.kind) {
    case TagKind::kShort: {
      uint16_t v;
      if (TIFFGetField(in, t.tag, &v)) TIFFSetField(out, t.tag, v);
      return;
    }
    case TagKind::kShortPair: {
      uint16_t a, b;
      if (TIFFGetField(in, t.tag, &a, &b)) TIFFSetField(out, t.tag, a, b);
      return;
    }
    case TagKind::kLong: {
      uint32_t v;
      if (TIFFGetField(in, t.tag, &v)) TIFFSetField(out, t.tag, v);
      return;
    }
    case TagKind::kAscii: {
      // The string stays libtiff's, owned by the input, and setting the field makes the output its
      // own copy.
      const char* v = nullptr;
      if (TIFFGetField(in, t.tag, &v) && v) TIFFSetField(out, t.tag, v);
      return;
    }
    case TagKind::kRational: {
      float v;
      // Read as float but passed as double, the type a float takes in a variable-argument call.
      if (TIFFGetField(in, t.tag, &v)) TIFFSetField(out, t.tag, static_cast<double>(v));
      return;
    }
    case TagKind::kFloats: {
      float* v = nullptr;
      if (TIFFGetField(in, t.tag, &v) && v) TIFFSetField(out, t.tag, v);
      return;
    }
  }
}

// Runs after the tags are copied, so its choice replaces the copied compression. Falls back to no
// compression when this libtiff lacks the codec.
void setCompression(TIFF* in, TIFF* out) {
  uint16_t compression = COMPRESSION_NONE;
  TIFFGetFieldDefaulted(in, TIFFTAG_COMPRESSION, &compression);
  // Old-style JPEG is read only; every other codec libtiff has writes too.
  if (compression == COMPRESSION_OJPEG || !TIFFIsCODECConfigured(compression)) compression = COMPRESSION_NONE;
  TIFFSetField(out, TIFFTAG_COMPRESSION, compression);
  uint16_t photometric = PHOTOMETRIC_RGB;
  // JPEG data are stored as YCbCr, while the RGB colour mode lets copyRows still hand over RGB
  // rows, libtiff converting them. The quality and colour mode tags exist only once the JPEG codec
  // is chosen.
  if (compression == COMPRESSION_JPEG) {
    TIFFSetField(out, TIFFTAG_JPEGQUALITY, 85);
    photometric = PHOTOMETRIC_YCBCR;
  }
  TIFFSetField(out, TIFFTAG_PHOTOMETRIC, photometric);
  if (compression == COMPRESSION_JPEG) TIFFSetField(out, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
}

// 8-bit entries when every entry is below 256, else 16-bit ones scaled.
std::vector<uint8_t> rgbMap(uint16_t* red, uint16_t* green, uint16_t* blue) {
  // TIFF colour maps are 16 bits per channel, but some files fill them with 0 to 255. Scaling
  // those would turn even 255 into 0, as 255 * 255 / 65535 is below 1. One entry of 256 or more is
  // enough to choose scaling.
  bool eightBit = true;
  for (int i = 0; i < 256 && eightBit; ++i) eightBit = red[i] < 256 && green[i] < 256 && blue[i] < 256;
  std::vector<uint8_t> map(256 * 3);
  uint16_t* channels[3] = {red, green, blue};
  // Entry i fills bytes 3i to 3i + 2 as red, green, blue. Scaled, 65535 gives 255 and 32768 gives
  // 127, the division rounding down.
  for (int i = 0; i < 256; ++i)
    for (int c = 0; c < 3; ++c)
      map[i * 3 + c] = static_cast<uint8_t>(eightBit ? channels[c][i] : channels[c][i] * 255u / 65535u);
  return map;
}

bool copyRows(TIFF* in, TIFF* out, const std::vector<uint8_t>& map) {
  uint32_t width = 0, length = 0;
  TIFFGetField(in, TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(in, TIFFTAG_IMAGELENGTH, &length);
  const tmsize_t lineSize = TIFFScanlineSize(in);
  // A line shorter than the width would send the index loop past its buffer. The size limit is
  // tested on the RGB result, so 1000 by 500 pixels count as 1,500,000 bytes.
  if (width == 0 || lineSize < static_cast<tmsize_t>(width) ||
      uint64_t{width} * length * 3 > kImageFileMaxBytes)
    return false;
  std::vector<uint8_t> indices(static_cast<std::size_t>(lineSize));
  std::vector<uint8_t> rgb(uint64_t{width} * 3);
  for (uint32_t row = 0; row < length; ++row) {
    if (TIFFReadScanline(in, indices.data(), row, 0) < 0) return false;
    for (uint32_t x = 0; x < width; ++x)
      for (int c = 0; c < 3; ++c) rgb[uint64_t{x} * 3 + c] = map[indices[x] * 3u + c];
    if (TIFFWriteScanline(out, rgb.data(), row, 0) < 0) return false;
  }
  return true;
}

}  // namespace

// Returns 0, -1 when the input cannot be opened or is not an 8-bit contiguous palette image, or -2
// when making the copy fails. The output is created only after the input checks, so -1 leaves
// none.
int tiffPaletteToRGB(const char* input, const char* output) {
  TIFF* in = TIFFOpen(input, "r");
  if (!in) return -1;
  uint16_t photometric = 0, bits = 0, planar = PLANARCONFIG_CONTIG;
  uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
  TIFFGetField(in, TIFFTAG_PHOTOMETRIC, &photometric);
  TIFFGetFieldDefaulted(in, TIFFTAG_BITSPERSAMPLE, &bits);
  TIFFGetFieldDefaulted(in, TIFFTAG_PLANARCONFIG, &planar);
  if (photometric != PHOTOMETRIC_PALETTE || bits != 8 || planar != PLANARCONFIG_CONTIG ||
      !TIFFGetField(in, TIFFTAG_COLORMAP, &red, &green, &blue)) {
    TIFFClose(in);
    return -1;
  }
  TIFF* out = TIFFOpen(output, "w");
  if (!out) {
    TIFFClose(in);
    return -2;
  }
  for (const CopiedTag& tag : kCopied) copyTag(in, out, tag);
  setCompression(in, out);
  TIFFSetField(out, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(out, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  // Depends on the width, depth and samples per pixel already set, and replaces the rows per strip
  // copied from the palette file, whose rows were a third as long.
  TIFFSetField(out, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(out, 0));
  // The colour map arrays belong to the input, so it is closed only after rgbMap has read them.
  const bool copied = copyRows(in, out, rgbMap(red, green, blue));
  TIFFClose(in);
  TIFFClose(out);
  if (copied) return 0;
  // A copy that stopped part way is no picture.
  trvRemove(output);
  return -2;
}
