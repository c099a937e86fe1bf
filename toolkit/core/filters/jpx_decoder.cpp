#include "core/filters/jpx_decoder.h"

#include <openjpeg.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/filters/image_limits.h"
#include "core/filters/jp2_boxes_internal.h"

struct FPJPXImage {
  opj_image_t* image;
  FPJPXLayout layout;
  int channel[4];  // library component of each output position
  int opacity;     // library component of the opacity channel, -1 without one
  int fromYcc;     // components are Y, Cb, Cr: rows are converted to RGB
  uint64_t budget; // bytes the library's samples may take
  int reduce;      // resolution levels left out to keep the samples within the budget
  Jp2Boxes boxes;  // what the file's header boxes say (all zero for a raw codestream)
};

namespace {

// Resolution levels a decode may leave out: a codestream has at most 32.
constexpr int kMostLevelsLeftOut = 32;

struct MemorySource {
  const uint8_t* bytes;
  std::size_t length;
  std::size_t position;
};

OPJ_SIZE_T memoryRead(void* buffer, OPJ_SIZE_T count, void* user) {
  auto* source = static_cast<MemorySource*>(user);
  if (source->position >= source->length) return static_cast<OPJ_SIZE_T>(-1);
  OPJ_SIZE_T piece = std::min<OPJ_SIZE_T>(count, source->length - source->position);
  std::memcpy(buffer, source->bytes + source->position, piece);
  source->position += piece;
  return piece;
}

OPJ_OFF_T memorySkip(OPJ_OFF_T count, void* user) {
  auto* source = static_cast<MemorySource*>(user);
  auto position = static_cast<OPJ_OFF_T>(source->position);
  if (count < -position || count > static_cast<OPJ_OFF_T>(source->length) - position) return -1;
  source->position = static_cast<std::size_t>(position + count);
  return count;
}

OPJ_BOOL memorySeek(OPJ_OFF_T offset, void* user) {
  auto* source = static_cast<MemorySource*>(user);
  if (offset < 0 || offset > static_cast<OPJ_OFF_T>(source->length)) return OPJ_FALSE;
  source->position = static_cast<std::size_t>(offset);
  return OPJ_TRUE;
}

// The library's messages reach no user; failures are reported by their result.
void quietMessage(const char*, void*) {}

int libraryFailure() { return trvSetError(kErrOpenFailed, "Unkown error in JPEG2000 library"); }

// A JP2 file starts with its signature box; anything else is taken for a raw codestream.
OPJ_CODEC_FORMAT formatOf(const uint8_t* bytes, std::size_t length) {
  static const uint8_t kJp2Signature[12] = {0, 0, 0, 0x0C, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A};
  return length >= sizeof kJp2Signature && std::memcmp(bytes, kJp2Signature, sizeof kJp2Signature) == 0
             ? OPJ_CODEC_JP2
             : OPJ_CODEC_J2K;
}

// The colour space the library found, or at a header read (before the
// library reads a JP2 file's colour box into it) the one the boxes name.
OPJ_COLOR_SPACE colourSpaceOf(const FPJPXImage* picture) {
  const OPJ_COLOR_SPACE found = picture->image->color_space;
  if (found != OPJ_CLRSPC_UNKNOWN && found != OPJ_CLRSPC_UNSPECIFIED) return found;
  switch (picture->boxes.enumeratedSpace) {
    case 16: return OPJ_CLRSPC_SRGB;
    case 17: return OPJ_CLRSPC_GRAY;
    case 18: return OPJ_CLRSPC_SYCC;
    default: return found;
  }
}

// The channels an image's samples hold: its components, or after a header
// read of a JP2 file with a palette the channels the palette makes. Which
// of them are opacity: decoded components carry the mark, the boxes say it
// before. `opacity` gets the first opacity channel, -1 without one.
int colourChannels(const FPJPXImage* picture, bool decoded, int* channels, int* opacity) {
  const opj_image_t* image = picture->image;
  const Jp2Boxes& boxes = picture->boxes;
  const int all = decoded || !boxes.paletteChannels ? static_cast<int>(image->numcomps) : boxes.paletteChannels;
  int count = 0;
  *opacity = -1;
  for (int k = 0; k < all && k < kJp2MaxChannels; ++k) {
    bool isOpacity = decoded ? image->comps[k].alpha != 0 : false;
    for (int i = 0; !decoded && i < boxes.opacityCount; ++i) isOpacity |= boxes.opacity[i] == k;
    if (isOpacity && *opacity < 0) *opacity = k;
    if (!isOpacity && count < 4) channels[count++] = k;
  }
  return count;
}

// Picks the output components by colour space, leaving opacity channels
// out, and checks every size before the library allocates the samples (one
// 32-bit value each). `decoded`: the library has applied the file's palette
// and channel definitions.
int describe(FPJPXImage* picture, bool decoded) {
  const opj_image_t* image = picture->image;
  int channels[4] = {};
  const int available = colourChannels(picture, decoded, channels, &picture->opacity);
  int count = available;
  picture->fromYcc = 0;
  switch (colourSpaceOf(picture)) {
    case OPJ_CLRSPC_GRAY: count = 1; break;
    case OPJ_CLRSPC_SRGB: count = 3; break;
    case OPJ_CLRSPC_SYCC: count = 3; picture->fromYcc = 1; break;
    default:
      if (count != 1 && count != 3 && count != 4)
        return trvSetError(kErrUnexpectedFormat, "Unsupported colourspace in JPEG2000 image (%d components)", count);
  }
  if (count > available) return trvSetError(kErrLimitCheck, "Bad colour channel index in JP2000 image");
  const bool sized = decoded || !picture->boxes.paletteChannels;  // a palette's channels exist once decoded
  for (int k = 0; k < count; ++k) {
    picture->channel[k] = channels[k];
    const opj_image_comp_t& comp = image->comps[sized ? channels[k] : 0];
    if (comp.prec < 1 || comp.prec > 31 || comp.dx < 1 || comp.dy < 1 || comp.w < 1 || comp.h < 1)
      return libraryFailure();
  }
  if (image->x1 <= image->x0 || image->y1 <= image->y0) return libraryFailure();
  uint64_t width = image->x1 - image->x0, height = image->y1 - image->y0, bytes = 0, total = 0;
  if (int code = fpImageSizeCheck(width, height, count, 8, "JPEG2000", &bytes)) return code;
  for (OPJ_UINT32 c = 0; c < image->numcomps; ++c) {
    if (int code = fpImageSizeCheck(image->comps[c].w, image->comps[c].h, 1, 32, "JPEG2000", &bytes)) return code;
    total += bytes;
  }
  // Samples past the budget are decoded at a lower resolution, each level
  // left out a quarter of the samples, and rows are widened again.
  const uint64_t most = std::min(picture->budget ? picture->budget : kMaxImageBytes, kMaxWholeImageBytes);
  picture->reduce = 0;
  while (total > most && picture->reduce < kMostLevelsLeftOut) {
    total /= 4;
    ++picture->reduce;
  }
  if (total > most) return fpImageTooLarge("JPEG2000", width, height);
  picture->layout = {static_cast<int>(width), static_cast<int>(height), count, picture->opacity >= 0 ? 1 : 0};
  return 0;
}

// Reads and checks the header. `*layout` gets the shape it promises.
int readHeader(opj_codec_t* codec, opj_stream_t* stream, FPJPXImage* picture, FPJPXLayout* layout) {
  opj_dparameters_t parameters;
  opj_set_default_decoder_parameters(&parameters);
  opj_set_error_handler(codec, quietMessage, nullptr);
  opj_set_warning_handler(codec, quietMessage, nullptr);
  opj_set_info_handler(codec, quietMessage, nullptr);
  if (!opj_setup_decoder(codec, &parameters) || !opj_read_header(stream, codec, &picture->image))
    return libraryFailure();
  if (int code = describe(picture, false)) return code;
  // A stream with fewer levels than must be left out is too large.
  if (picture->reduce && !opj_set_decoded_resolution_factor(codec, static_cast<OPJ_UINT32>(picture->reduce)))
    return fpImageTooLarge("JPEG2000", picture->layout.width, picture->layout.height);
  *layout = picture->layout;
  return 0;
}

// Reads the header, checks it, decodes. On a failed decode `*layout` gets
// the shape the header promised.
int decodeWith(opj_codec_t* codec, opj_stream_t* stream, FPJPXImage* picture, FPJPXLayout* layout) {
  if (int code = readHeader(codec, stream, picture, layout)) {
    *layout = {};
    return code;
  }
  if (!opj_decode(codec, stream, picture->image) || !opj_end_decompress(codec, stream)) return libraryFailure();
  // A JP2 file's palette and channel definitions apply during the decode,
  // so the components are chosen again from what it produced.
  if (int code = describe(picture, true)) {
    *layout = {};
    return code;
  }
  for (int k = 0; k < picture->layout.components; ++k)
    if (!picture->image->comps[picture->channel[k]].data) return libraryFailure();
  *layout = picture->layout;
  return 0;
}

using JPXStep = int (*)(opj_codec_t*, opj_stream_t*, FPJPXImage*, FPJPXLayout*);

// Runs `step` over the bytes with a codec and a memory stream set up for
// them. Returns 0 and the picture, or the error with the picture freed.
int withCodec(const uint8_t* bytes, std::size_t length, JPXStep step, FPJPXImage** image, FPJPXLayout* layout,
              uint64_t budget) {
  *image = nullptr;
  *layout = {};
  auto* picture = static_cast<FPJPXImage*>(trvMalloc(sizeof(FPJPXImage), "JP2 Image"));
  if (!picture) return kErrOutOfMemory;
  std::memset(picture, 0, sizeof *picture);
  picture->budget = budget;
  picture->opacity = -1;
  if (formatOf(bytes, length) == OPJ_CODEC_JP2) picture->boxes = jp2ReadBoxes(bytes, length);
  MemorySource source = {bytes, length, 0};
  opj_stream_t* stream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_TRUE);
  opj_codec_t* codec = opj_create_decompress(formatOf(bytes, length));
  int code = 0;
  if (stream && codec) {
    opj_stream_set_user_data(stream, &source, nullptr);
    opj_stream_set_user_data_length(stream, length);
    opj_stream_set_read_function(stream, memoryRead);
    opj_stream_set_skip_function(stream, memorySkip);
    opj_stream_set_seek_function(stream, memorySeek);
    code = step(codec, stream, picture, layout);
  } else {
    code = libraryFailure();
  }
  if (codec) opj_destroy_codec(codec);
  if (stream) opj_stream_destroy(stream);
  if (code) {
    fpJPXImageFree(picture);
    return code;
  }
  *image = picture;
  return 0;
}

// Index of the component sample covering grid position `position`, the
// component decoded with `factor` resolution levels left out.
OPJ_UINT32 sampleIndex(OPJ_UINT32 position, OPJ_UINT32 step, OPJ_UINT32 origin, OPJ_UINT32 size, OPJ_UINT32 factor) {
  OPJ_UINT32 cell = (step == 1 ? position : position / step) >> factor;
  origin = static_cast<OPJ_UINT32>((uint64_t{origin} + (uint64_t{1} << factor) - 1) >> factor);
  return std::min(cell > origin ? cell - origin : 0, size - 1);
}

uint8_t toByte(OPJ_INT32 sample, const opj_image_comp_t& comp) {
  int64_t value = sample;
  if (comp.sgnd) value += int64_t{1} << (comp.prec - 1);
  const int64_t maximum = (int64_t{1} << comp.prec) - 1;
  value = std::clamp<int64_t>(value, 0, maximum);
  if (comp.prec == 8) return static_cast<uint8_t>(value);
  return static_cast<uint8_t>((value * 255 + maximum / 2) / maximum);
}

uint8_t clampByte(double value) { return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L)); }

// sYCC to sRGB on 8-bit samples, in place.
void yccToRgb(uint8_t* pixels, int width) {
  for (int x = 0; x < width; ++x, pixels += 3) {
    double y = pixels[0], cb = pixels[1] - 128.0, cr = pixels[2] - 128.0;
    pixels[0] = clampByte(y + 1.402 * cr);
    pixels[1] = clampByte(y - 0.344136 * cb - 0.714136 * cr);
    pixels[2] = clampByte(y + 1.772 * cb);
  }
}

}  // namespace

int fpJPXDecode(const uint8_t* bytes, std::size_t length, FPJPXImage** image, FPJPXLayout* layout,
                uint64_t budget) {
  return withCodec(bytes, length, decodeWith, image, layout, budget);
}

int fpJPXReadLayout(const uint8_t* bytes, std::size_t length, FPJPXLayout* layout) {
  FPJPXImage* header = nullptr;
  int code = withCodec(bytes, length, readHeader, &header, layout, kMaxImageBytes);
  fpJPXImageFree(header);
  return code;
}

void fpJPXImageRow(const FPJPXImage* picture, int row, uint8_t* out) {
  const opj_image_t* image = picture->image;
  const int components = picture->layout.components;
  const int width = picture->layout.width;
  for (int k = 0; k < components; ++k) {
    const opj_image_comp_t& comp = image->comps[picture->channel[k]];
    OPJ_UINT32 y = sampleIndex(image->y0 + static_cast<OPJ_UINT32>(row), comp.dy, comp.y0, comp.h, comp.factor);
    const OPJ_INT32* samples = comp.data + static_cast<std::size_t>(y) * comp.w;
    for (int x = 0; x < width; ++x) {
      OPJ_UINT32 column = sampleIndex(image->x0 + static_cast<OPJ_UINT32>(x), comp.dx, comp.x0, comp.w, comp.factor);
      out[static_cast<std::size_t>(x) * components + k] = toByte(samples[column], comp);
    }
  }
  if (picture->fromYcc) yccToRgb(out, width);
}

void fpJPXImageOpacityRow(const FPJPXImage* picture, int row, uint8_t* out) {
  const opj_image_t* image = picture->image;
  if (picture->opacity < 0) {
    std::memset(out, 0xFF, static_cast<std::size_t>(picture->layout.width));
    return;
  }
  const opj_image_comp_t& comp = image->comps[picture->opacity];
  OPJ_UINT32 y = sampleIndex(image->y0 + static_cast<OPJ_UINT32>(row), comp.dy, comp.y0, comp.h, comp.factor);
  const OPJ_INT32* samples = comp.data + static_cast<std::size_t>(y) * comp.w;
  for (int x = 0; x < picture->layout.width; ++x)
    out[x] = toByte(samples[sampleIndex(image->x0 + static_cast<OPJ_UINT32>(x), comp.dx, comp.x0, comp.w, comp.factor)],
                    comp);
}

void fpJPXImageFree(FPJPXImage* picture) {
  if (!picture) return;
  if (picture->image) opj_image_destroy(picture->image);
  std::free(picture);
}
