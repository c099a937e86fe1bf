/*
 * Takes the compressed bytes of a one-strip TIFF into a PDF stream as they stand. libtiff is used
 * only to read the tags into a Strip; the TIFF is then closed and the byte range is copied from
 * the plain file into a temporary one, from which the stream is made. The rest of the dictionary
 * comes from the image already converted, so its size and depth must first agree with the strip. A
 * file that does not qualify gives null with no error left behind, which the caller takes as the
 * sign to use the converted image instead.
 */
#include "edit/image/tiff_strip_pass.h"

#include <tiffio.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "core/base/error_status.h"
#include "core/base/file_utils.h"
#include "core/filters/stream.h"
#include "core/objects/dict.h"
#include "core/objects/dict_find.h"
#include "core/objects/name.h"
#include "core/objects/object_make.h"
#include "doc/write/content_writer.h"

namespace {

constexpr std::size_t kTempPathSize = 256;
constexpr std::size_t kCopyBlock = 64 * 1024;

struct TiffCloser {
  void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};

// The strip and how PDF reads it.
struct Strip {
  uint64_t offset = 0;
  uint64_t length = 0;
  const char* filter = nullptr;
  // TIFF numbering: 1 is no prediction, 2 is horizontal differencing.
  uint16_t predictor = 1;
  uint16_t samples = 0;
  uint32_t width = 0;
  uint32_t height = 0;
};

// Both TIFF codes for Deflate hold zlib data, so they share one PDF filter. Null makes
// passableStrip refuse the image.
const char* filterOf(uint16_t compression) {
  switch (compression) {
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_DEFLATE: return "FlateDecode";
    case COMPRESSION_LZW: return "LZWDecode";
    default: return nullptr;
  }
}

// Whether the image is one strip of 8-bit grey or RGB samples, upright,
// in a filter PDF reads as TIFF wrote it; its place in the file.
bool passableStrip(TIFF* tiff, Strip* strip) {
  uint16_t bits = 0, planar = 0, photometric = 0, compression = 0, orientation = 0, fill = 0, extra = 0;
  uint16_t* extraKinds = nullptr;
  uint64_t* offsets = nullptr;
  uint64_t* counts = nullptr;
  // The defaulted getters fill in what the TIFF standard assumes for an absent tag: a file without
  // BitsPerSample counts as 1 bit and is refused below.
  TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &strip->samples);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_ORIENTATION, &orientation);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_FILLORDER, &fill);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_EXTRASAMPLES, &extra, &extraKinds);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_PREDICTOR, &strip->predictor);
  // The offset and count arrays belong to libtiff and last only while the file is open, so their
  // first values are copied out below.
  const bool shaped = TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric) &&
                      TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &strip->width) &&
                      TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &strip->height) &&
                      TIFFGetField(tiff, TIFFTAG_STRIPOFFSETS, &offsets) &&
                      TIFFGetField(tiff, TIFFTAG_STRIPBYTECOUNTS, &counts);
  // White-is-zero grey and palette images are refused, since their samples would need more than
  // DeviceGray or DeviceRGB to show the right colours.
  const bool colours = (photometric == PHOTOMETRIC_MINISBLACK && strip->samples == 1) ||
                       (photometric == PHOTOMETRIC_RGB && strip->samples == 3);
  strip->filter = filterOf(compression);
  if (!shaped || !colours || !strip->filter || bits != 8 || extra != 0 || planar != PLANARCONFIG_CONTIG ||
      orientation != ORIENTATION_TOPLEFT || fill != FILLORDER_MSB2LSB || TIFFIsTiled(tiff) ||
      TIFFNumberOfStrips(tiff) != 1 || (strip->predictor != 1 && strip->predictor != 2) || !offsets || !counts)
    return false;
  strip->offset = offsets[0];
  strip->length = counts[0];
  return strip->length > 0;
}

// The strip's bytes copied a block at a time into `temp`; false when the
// file does not hold them whole. LZW data of the old TIFF kind (its codes
// in the other bit order) is no PDF LZW data.
bool copyStrip(const char* path, const Strip& strip, const char* temp) {
  FILE* in = trvFopen(path, "rb");
  if (!in) return false;
  FILE* out = trvFopen(temp, "wb");
  bool whole = out && std::fseek(in, static_cast<long>(strip.offset), SEEK_SET) == 0;
  std::vector<uint8_t> block(kCopyBlock);
  // A strip of 150000 bytes goes over as 65536, 65536 and 18928. A short read or write clears
  // `whole` and ends the loop.
  for (uint64_t left = strip.length; whole && left > 0;) {
    const std::size_t want = static_cast<std::size_t>(std::min<uint64_t>(left, kCopyBlock));
    const std::size_t got = std::fread(block.data(), 1, want, in);
    // Tested on the first block only. LZW data opens with the clear code 256 in 9 bits: high bit
    // first that gives the byte 0x80, low bit first it gives 0x00 and then an odd byte.
    if (left == strip.length && std::strcmp(strip.filter, "LZWDecode") == 0 && got >= 2 && block[0] == 0 && (block[1] & 1))
      whole = false;
    whole = whole && got == want && std::fwrite(block.data(), 1, got, out) == got;
    left -= got;
  }
  trvFclose(in);
  // Buffered bytes may be written only at the close, so a failing close also means an incomplete
  // copy.
  if (out && trvFclose(out) != 0) whole = false;
  return whole;
}

// The conversion's image shows the strip's samples as they stand.
bool sameSamples(FPStream* converted, const Strip& strip) {
  // The default of -1 makes a missing entry fail the comparison. A Decode array or soft mask would
  // alter how the strip's samples show, so either one refuses it.
  FPDict* dict = converted->dict;
  return fpDictIntOr(dict, "Width", -1) == static_cast<int32_t>(strip.width) &&
         fpDictIntOr(dict, "Height", -1) == static_cast<int32_t>(strip.height) &&
         fpDictIntOr(dict, "BitsPerComponent", -1) == 8 && !fpDictFind(dict, "Decode") && !fpDictFind(dict, "SMask");
}

// The TIFF predictor as PDF's: each sample the difference from the one
// before it on its row.
int putPredictor(FPDoc* doc, FPDict* image, const Strip& strip) {
  // Colors and Columns default to 1 in PDF, so they must be written out. For an RGB image 200 wide
  // they are 3 and 200: rows of 600 bytes, each byte added to the one 3 before it.
  FPDict* parms = fpDictCreate(doc);
  if (!parms) return trvGetError();
  const struct {
    const char* key;
    int32_t value;
  } entries[] = {{"Predictor", 2}, {"Colors", strip.samples}, {"BitsPerComponent", 8},
                 {"Columns", static_cast<int32_t>(strip.width)}};
  for (const auto& entry : entries) {
    const FPObj value = fpObjMakeInt(entry.value);
    if (int rc = fpDictPutKey(parms, entry.key, &value)) return rc;
  }
  const FPObj value = fpObjMakeDict(parms);
  return fpDictPutKey(image, "DecodeParms", &value);
}

int copyImageEntry(const char* key, FPObj* value, void* user) {
  // These entries describe how the source's bytes are encoded; copied over, they would contradict
  // the new stream's own data.
  for (const char* data : {"Length", "Filter", "DecodeParms", "DL"})
    if (std::strcmp(key, data) == 0) return 0;
  FPName* name = fpNameIntern(key);
  return name ? fpDictPut(static_cast<FPDict*>(user), name, value) : trvGetError();
}

}  // namespace

int copyImageEntries(FPDict* from, FPDict* to) { return fpDictForEach(from, copyImageEntry, to); }

FPStream* tiffStripStream(FPDoc* doc, const char* path, FPStream* converted) {
  Strip strip;
  {
    std::unique_ptr<TIFF, TiffCloser> tiff(TIFFOpen(path, "r"));
    if (!tiff || !passableStrip(tiff.get(), &strip) || !sameSamples(converted, strip)) return nullptr;
  }
  char temp[kTempPathSize];
  if (trvTempName(temp, sizeof temp) != 0) return nullptr;
  // A failed copy is no failure for the caller: with the error cleared, it goes on with the
  // converted image.
  if (!copyStrip(path, strip, temp)) {
    trvRemove(temp);
    trvClearError();
    return nullptr;
  }
  FPStream* stream = fpStreamFromFile(doc, temp, nullptr, strip.filter);
  if (!stream) {
    trvRemove(temp);
    return nullptr;
  }
  if (copyImageEntries(converted->dict, stream->dict) != 0) return nullptr;
  if (strip.predictor == 2 && putPredictor(doc, stream->dict, strip) != 0) return nullptr;
  return stream;
}
