/*
 * Turns a row and column of an image into a device colour, a keyed-out answer or a stencil
 * decision. Set-up fixes the sample layout, the linear decode of each component, the colour key
 * and the buffers; holding then points the sampler at its samples, and only after that may the
 * per-sample calls run. Those calls share one path that clamps the position and unpacks the raw
 * components. Colours are then decoded and converted through a small cache, because neighbouring
 * pixels often repeat a value. Freeing ends the sequence.
 */
#include "render/image/image_sampler.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/filters/image_limits.h"
#include "core/objects/array.h"
#include "core/objects/dict_find.h"
#include "core/objects/object_access.h"
#include "doc/content/image.h"
#include "doc/content/image_data.h"
#include "render/paint/paint_alpha.h"
#include "render/paint/paint_select.h"

// One cached conversion: the raw components packed into a key.
struct ImageColourSlot {
  uint64_t key;
  // Needed because key 0 is a real key (all components 0) and would otherwise match an unused,
  // zeroed slot.
  uint8_t filled;
  float comps[4];
};

namespace {

constexpr int kCacheBits = 10;
constexpr int kCacheSlots = 1 << kCacheBits;
// Raw components fit the cache's key up to this many (one byte each).
constexpr int kCachedComponents = 8;
constexpr int kDeviceComponents = 4;

bool depthDrawn(int bits) { return bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16; }

int32_t dataRows(const FPImageInfo* info) { return info->origHeight > 0 ? info->origHeight : info->height; }
int32_t dataColumns(const FPImageInfo* info) { return info->origWidth > 0 ? info->origWidth : info->width; }

int layOut(ImageSampler* s, const FPImageInfo* info) {
  s->rows = dataRows(info);
  s->columns = dataColumns(info);
  s->stencil = info->imageMask;
  s->bitsPerComponent = s->stencil ? 1 : info->bitsPerComponent;
  // An indexed sample is a single palette index, whatever count the colour record carries.
  s->components = s->stencil || info->colour.space == kSpaceIndexed ? 1 : std::max<int>(info->colour.count, 1);
  if (s->rows <= 0 || s->columns <= 0 || !depthDrawn(s->bitsPerComponent) || s->components > kColourMaxComponents)
    return trvSetError(kErrInvalidImage, "Image of %d x %d samples of %d bits cannot be drawn", s->columns, s->rows,
                       s->bitsPerComponent);
  uint64_t total = 0;
  if (int rc = fpImageSizeCheck(static_cast<uint64_t>(s->columns), static_cast<uint64_t>(s->rows), s->components,
                                s->bitsPerComponent, "image drawing", &total))
    return rc;
  s->totalBytes = static_cast<int64_t>(total);
  s->rowBytes = s->totalBytes / s->rows;
  return 0;
}

// A Lab space's /Range for a* and b* (value k of its four), -100..100 when absent.
float labRange(const FPColour* colour, int k) {
  const FPObj* space = fpColourInfo(*colour).spaceObj;
  FPObj* params = space && space->type == kObjArray ? fpArrayGetObj(space->v.array, 1) : nullptr;
  FPArray* range = params && params->type == kObjDict ? fpDictFindArray(params->v.dict, "Range") : nullptr;
  // A Range without exactly four entries is ignored as a whole, while an entry that is not a
  // number falls back by itself.
  FPObj* value = range && fpArrayCount(range) == 4 ? fpArrayGetObj(range, k) : nullptr;
  if (value && (value->type == kObjInt || value->type == kObjReal)) return fpObjToFloat(value);
  return k % 2 ? 100.0f : -100.0f;
}

// The range a component's samples map onto when the Decode array gives none.
void defaultRange(const FPImageInfo* info, int component, int maxSample, float* low, float* high) {
  *low = 0;
  *high = 1;
  if (info->colour.space == kSpaceIndexed) {
    *high = static_cast<float>(maxSample);
  } else if (info->colour.space == kSpaceLab && component == 0) {
    *high = 100;
  } else if (info->colour.space == kSpaceLab) {
    *low = labRange(&info->colour, 2 * (component - 1));
    *high = labRange(&info->colour, 2 * (component - 1) + 1);
  }
}

// base + sample x step gives the colour record's component: Decode applied
// (taking back the inversion the readers made), Lab normalised as colour
// records hold it.
void setDecode(ImageSampler* s, const FPImageInfo* info) {
  // 16-bit samples are read as their high byte, so their step is also spread over 255.
  int storedBits = std::min(s->bitsPerComponent, 8);
  int maxSample = (1 << storedBits) - 1;
  for (int k = 0; k < s->components; ++k) {
    float low, high;
    defaultRange(info, k, (1 << std::min(s->bitsPerComponent, 16)) - 1, &low, &high);
    // Components beyond the end of a short Decode array keep their default range.
    if (info->decodeSet && 2 * k + 1 < info->decodeCount) {
      low = info->decode[2 * k];
      high = info->decode[2 * k + 1];
    }
    if (fpImageDecodeInverts(info, k)) std::swap(low, high);
    float base = low, step = (high - low) / static_cast<float>(maxSample);
    if (info->colour.space == kSpaceLab) {
      // An a* range of -100 to 100 in 8 bits gives base 28 / 255, about 0.110, and raw 255 maps to
      // 228 / 255, about 0.894.
      float offset = k == 0 ? 0.0f : 128.0f, scale = k == 0 ? 100.0f : 255.0f;
      base = (base + offset) / scale;
      step /= scale;
    }
    s->base[k] = base;
    s->step[k] = step;
  }
}

void* zeroed(std::size_t bytes, const char* tag) {
  void* block = trvMalloc(bytes, tag);
  if (block) std::memset(block, 0, bytes);
  return block;
}

int allocateLine(RendStruct* context, ImageSampler* s) {
  // The line must fit the wider of the band and a pattern cell being drawn. A width of 100 at 24
  // bits per pixel takes 300 bytes plus one spare.
  int64_t width = std::max<int64_t>(context->outWidth, context->cellTarget ? context->cell.width : 0);
  s->lineBytes = (width * std::max<int>(context->device.bitsPerPixel, 1) + 7) / 8 + 1;
  s->lineMemory = static_cast<uint8_t*>(zeroed(static_cast<std::size_t>(s->lineBytes), "image line memory"));
  s->cache = static_cast<ImageColourSlot*>(zeroed(kCacheSlots * sizeof(ImageColourSlot), "image colours"));
  // If only one block was had, imageSamplerSetUp frees it through imageSamplerFree.
  return s->lineMemory && s->cache ? 0 : trvSetError(kErrOutOfMemory, "image line memory");
}

// The raw value of component k at the sample's first bit; 16-bit samples
// give their high byte.
uint32_t rawComponent(const ImageSampler* s, const uint8_t* row, int64_t bit, int k) {
  int bits = s->bitsPerComponent;
  if (bits == 16) return row[bit / 8 + 2 * k];
  bit += int64_t{k} * bits;
  if (bits == 8) return row[bit / 8];
  // Depths 1, 2 and 4 divide 8, so a component never straddles two bytes. For 4-bit samples at bit
  // 12, the shift is 0 and the low half of byte 1 is taken.
  int shift = 8 - bits - static_cast<int>(bit % 8);
  return (row[bit / 8] >> shift) & ((1u << bits) - 1);
}

const uint8_t* heldRow(const ImageSampler* s, int32_t row) {
  row = std::clamp(row, s->firstRow, s->firstRow + s->heldRows - 1);
  return s->samples + int64_t{row - s->firstRow} * s->rowBytes;
}

// Unpacks the sample into raw and packs the same values one byte each, so 1, 2, 3 gives 0x010203.
// Beyond eight components the first ones are shifted out and the key is no longer unique, which is
// why imageSampleColour then bypasses the cache.
uint64_t rawKey(const ImageSampler* s, int32_t row, int32_t column, uint32_t* raw) {
  const uint8_t* bytes = heldRow(s, row);
  int64_t bit = int64_t{std::clamp(column, 0, s->columns - 1)} * s->components * s->bitsPerComponent;
  uint64_t key = 0;
  for (int k = 0; k < s->components; ++k) {
    raw[k] = rawComponent(s, bytes, bit, k);
    key = (key << 8) | raw[k];
  }
  return key;
}

int convert(RendStruct* context, ImageSampler* s, const uint32_t* raw) {
  for (int k = 0; k < s->components; ++k) {
    float value = s->base[k] + static_cast<float>(raw[k]) * s->step[k];
    // A palette index is a whole number that may exceed 1, so it is rounded and not clamped.
    s->source.comps[k] = s->source.space == kSpaceIndexed ? std::round(value) : std::clamp(value, 0.0f, 1.0f);
  }
  return paintSelect(context, &s->device, &s->source, nullptr, s->node, kPaintModeSample);
}

// The ranges of a /Mask array, two raw values a component (16-bit samples
// compared by their high byte, as they are read). A malformed array masks nothing.
void readColourKey(ImageSampler* s, VisObj* node) {
  const FPObj* image = fpImageGetStreamObj(node);
  FPArray* ranges = image && image->type == kObjFile && image->v.stream
                        ? fpDictFindArray(image->v.stream->dict, "Mask") : nullptr;
  if (!ranges || s->stencil || ranges->count != 2 * s->components) return;
  const int shift = s->bitsPerComponent == 16 ? 8 : 0;
  for (int k = 0; k < 2 * s->components; ++k) {
    const FPObj* value = fpArrayGetObj(ranges, k);
    // Bounds already stored by then do no harm: they are consulted only once colourKey is set at
    // the end.
    if (!value || value->type != kObjInt || value->v.integer < 0) return;
    uint32_t* bound = k % 2 ? &s->keyHigh[k / 2] : &s->keyLow[k / 2];
    *bound = static_cast<uint32_t>(value->v.integer) >> shift;
  }
  s->colourKey = 1;
}

}  // namespace

// The bounds are inclusive and every component must lie within its own. With 250 to 255 for three
// components, 255, 252, 250 is left out but 255, 252, 249 is drawn.
bool imageSampleKeyedOut(const ImageSampler* s, int32_t row, int32_t column) {
  if (!s->colourKey) return false;
  uint32_t raw[kColourMaxComponents];
  rawKey(s, row, column, raw);
  for (int k = 0; k < s->components; ++k)
    if (raw[k] < s->keyLow[k] || raw[k] > s->keyHigh[k]) return false;
  return true;
}

// Starts from a cleared record, so a failure at any later step can free whatever exists by then.
// After an error the caller has nothing to free.
int imageSamplerSetUp(RendStruct* context, ImageSampler* s, VisObj* node, const FPMatrix* inverse) {
  *s = {};
  s->node = node;
  s->inverse = *inverse;
  FPImageInfo* info = fpImageGetInfo(node);
  s->upright = std::fabs(info->ctm.b) < 0.0001f && std::fabs(info->ctm.c) < 0.0001f;
  int rc = layOut(s, info);
  if (!rc) {
    s->source = info->colour;
    s->source.count = static_cast<uint8_t>(s->components);
    // Reading a page keeps only a grey image's Decode values; a colour
    // image's come from its whole array here, before its samples are first
    // held, so that its first draw (an inline image's every draw) maps them
    // as a later one does.
    fpImageReadDecode(info, fpImageGetStreamObj(node));
    // Relies on the depth and component count from layOut and on the Decode values just read.
    setDecode(s, info);
    readColourKey(s, node);
    rc = allocateLine(context, s);
  }
  // A stencil has one colour for all its pixels, so it is selected once here and not per sample.
  if (!rc && s->stencil) rc = paintSelect(context, &s->fill, &info->stencilColour, nullptr, node, 0);
  if (!rc && !s->stencil) renderAlphaSelect(context, node, 0);
  if (rc) imageSamplerFree(context, s);
  return rc;
}

// Samples borrowed from the node are only forgotten, not freed; the store's hold and the sampler's
// own blocks are given up.
void imageSamplerFree(RendStruct* context, ImageSampler* s) {
  imageStoreRelease(context, &s->held);
  std::free(s->ownBuffer);
  std::free(s->lineMemory);
  std::free(s->cache);
  s->ownBuffer = s->lineMemory = nullptr;
  s->cache = nullptr;
  s->samples = nullptr;
}

int imageSamplerHold(RendStruct* context, ImageSampler* s) {
  s->firstRow = 0;
  const VisImage* image = fpVisImage(s->node);
  // With no samples in the node, the render's image store supplies them, perhaps at another size.
  // The held counts replace those of layOut so that positions are scaled to what is really there.
  if (!image->data) {
    const ImageLayout source = {s->columns, s->rows, s->components, s->bitsPerComponent};
    const ImageLayout size = imageStoreSize(context, &fpImageGetInfo(s->node)->ctm, source);
    if (int rc = imageStoreHold(context, s->node, source, size, &s->held)) return rc;
    s->samples = s->held.samples;
    s->columns = s->held.columns, s->rows = s->held.rows, s->heldRows = s->held.rows;
    s->rowBytes = s->held.rowBytes;
    s->dataShort = s->held.dataShort;
    return 0;
  }
  fpImageApplyDecode(s->node, image->dataLength);
  s->heldRows = s->rows;
  // Enough data is used in place, so the node's samples must stay loaded until drawing ends.
  if (image->dataLength >= s->totalBytes) {
    s->samples = image->data;
    return 0;
  }
  // Short data is completed with zeros: of 1000 bytes needed with 600 present, the last 400 stay
  // zero. Reads then need no length check.
  s->ownBuffer = static_cast<uint8_t*>(zeroed(static_cast<std::size_t>(s->totalBytes), "image buffer"));
  if (!s->ownBuffer) return trvGetError();
  std::memcpy(s->ownBuffer, image->data, image->dataLength);
  s->samples = s->ownBuffer;
  s->dataShort = 1;
  return 0;
}

// The result points at the sampler's single device colour and the next call overwrites it, so it
// must be used at once. Null means the conversion failed and its error is set.
const FPColour* imageSampleColour(RendStruct* context, ImageSampler* s, int32_t row, int32_t column) {
  uint32_t raw[kColourMaxComponents];
  uint64_t key = rawKey(s, row, column, raw);
  if (s->components > kCachedComponents) return convert(context, s, raw) ? nullptr : &s->device;
  // The top 10 bits of the product pick one of 1024 slots. Keys that share a slot simply replace
  // each other.
  ImageColourSlot& slot = s->cache[(key * 0x9E3779B97F4A7C15ull) >> (64 - kCacheBits)];
  if (slot.filled && slot.key == key) {
    // Only the components are restored: a filled slot means an earlier conversion has already set
    // the rest of the record.
    std::memcpy(s->device.comps, slot.comps, sizeof slot.comps);
    return &s->device;
  }
  if (convert(context, s, raw)) return nullptr;
  // A slot has room for four components, so wider device colours are converted each time.
  if (s->device.count <= kDeviceComponents) {
    slot.key = key;
    slot.filled = 1;
    std::memcpy(slot.comps, s->device.comps, sizeof slot.comps);
  }
  return &s->device;
}

// Decides on the decoded value, without a colour conversion. Base 0 and step 1 paint raw 0; base 1
// and step -1 paint raw 1.
bool imageStencilPaints(const ImageSampler* s, int32_t row, int32_t column) {
  uint32_t raw[1];
  rawKey(s, row, column, raw);
  return s->base[0] + static_cast<float>(raw[0]) * s->step[0] < 0.5f;
}
