#include "render/image/image_store.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/base/trace.h"
#include "core/base/work_counter.h"
#include "doc/content/image.h"
#include "doc/content/image_data.h"
#include "render/ops/image_source.h"

struct ImageStoreEntry {
  const FPStream* stream;  // the image's data
  ImageLayout source;
  uint32_t inverted;       // the components the Decode array inverts, a bit each
  ImageLayout held;
  int64_t rowBytes;
  uint8_t* samples;        // held.rows x rowBytes
  uint8_t dataShort;
  int32_t holds;           // draws using it now: it stays while above 0
  uint32_t lastUse;
  ImageStoreEntry* next;
};

namespace {

int64_t rowBytesOf(const ImageLayout& layout) {
  return (int64_t{layout.columns} * layout.components * layout.bitsPerComponent + 7) / 8;
}

int64_t bytesOf(const ImageLayout& layout) { return rowBytesOf(layout) * layout.rows; }

// Samples held for each device pixel along a side at most: so many that
// nearest-neighbour sampling of the held samples looks as it does of all.
constexpr double kHeldPerPixel = 4;

// Samples along a side of `count` drawn `pixels` device pixels long: all of
// them up to kHeldPerPixel a pixel, else that many (at least one).
int32_t heldSide(int32_t count, double pixels) {
  const double most = kHeldPerPixel * pixels + 1;
  if (!(most < count)) return count;
  return std::max<int32_t>(1, static_cast<int32_t>(std::ceil(kHeldPerPixel * pixels)));
}

uint32_t invertedComponents(const FPImageInfo* info, int components) {
  uint32_t bits = 0;
  for (int k = 0; k < components && k < 32; ++k)
    if (fpImageDecodeInverts(info, k)) bits |= 1u << k;
  return bits;
}

bool sameLayout(const ImageLayout& a, const ImageLayout& b) {
  return a.columns == b.columns && a.rows == b.rows && a.components == b.components &&
         a.bitsPerComponent == b.bitsPerComponent;
}

bool holdsAtLeast(const ImageStoreEntry& entry, const ImageLayout& size) {
  return entry.held.columns >= size.columns && entry.held.rows >= size.rows;
}

void unlinkAndFree(RenderImageStore* store, ImageStoreEntry* entry) {
  for (ImageStoreEntry** link = &store->first; *link; link = &(*link)->next) {
    if (*link != entry) continue;
    *link = entry->next;
    break;
  }
  store->bytes -= bytesOf(entry->held);
  std::free(entry->samples);
  std::free(entry);
}

// Frees the least recently used images not being drawn until `needed`
// more bytes fit the store (or nothing more can go).
void makeRoom(RenderImageStore* store, int64_t needed) {
  while (store->bytes + needed > kImageStoreBytes) {
    ImageStoreEntry* oldest = nullptr;
    for (ImageStoreEntry* entry = store->first; entry; entry = entry->next)
      if (entry->holds == 0 && (!oldest || entry->lastUse < oldest->lastUse)) oldest = entry;
    if (!oldest) return;
    unlinkAndFree(store, oldest);
  }
}

// Copies the `bits` bits of one pixel from bit `from` of `source` to bit `to` of `target`.
void copyBits(const uint8_t* source, int64_t from, uint8_t* target, int64_t to, int bits) {
  if (bits % 8 == 0 && from % 8 == 0 && to % 8 == 0) {
    std::memcpy(target + to / 8, source + from / 8, static_cast<std::size_t>(bits / 8));
    return;
  }
  for (int i = 0; i < bits; ++i, ++from, ++to) {
    const int bit = (source[from / 8] >> (7 - from % 8)) & 1;
    const auto mask = static_cast<uint8_t>(0x80 >> (to % 8));
    target[to / 8] = static_cast<uint8_t>(bit ? target[to / 8] | mask : target[to / 8] & ~mask);
  }
}

// The sample at the middle of held part `index` of `held` parts of `count`.
int32_t middleOf(int32_t index, int32_t held, int32_t count) {
  return static_cast<int32_t>(std::min<int64_t>(count - 1, (int64_t{2 * index + 1} * count) / (int64_t{2} * held)));
}

// A source row's held samples into a held row.
void keepColumns(const ImageStoreEntry& entry, const uint8_t* row, uint8_t* out) {
  const int bits = entry.source.components * entry.source.bitsPerComponent;
  for (int32_t j = 0; j < entry.held.columns; ++j)
    copyBits(row, int64_t{middleOf(j, entry.held.columns, entry.source.columns)} * bits, out, int64_t{j} * bits, bits);
}

// Decodes the image into the entry, row by row: the rows it holds kept,
// the others read past. False when the data gives nothing at all.
bool decode(VisObj* node, FPStream* stream, ImageStoreEntry* entry) {
  const auto sourceBytes = static_cast<long>(rowBytesOf(entry->source));
  const bool everyColumn = entry->held.columns == entry->source.columns;
  const bool everyRow = entry->held.rows == entry->source.rows;
  uint8_t* row = nullptr;
  if (!everyColumn || !everyRow) {
    row = static_cast<uint8_t*>(trvMalloc(static_cast<std::size_t>(sourceBytes), "image row"));
    if (!row) return false;
  }
  int32_t next = 0;  // the next row of the data
  int64_t total = 0;
  bool ended = false;
  for (int32_t i = 0; i < entry->held.rows && !ended; ++i) {
    const int32_t wanted = middleOf(i, entry->held.rows, entry->source.rows);
    uint8_t* target = entry->samples + i * entry->rowBytes;
    for (; next <= wanted && !ended; ++next) {
      const bool kept = next == wanted;
      uint8_t* into = kept && everyColumn ? target : row;
      const long got = std::max(imageSourceRead(node, stream, into, sourceBytes), 0L);
      total += got;
      ended = got < sourceBytes;
      if (!kept || got == 0) continue;
      std::memset(into + got, 0, static_cast<std::size_t>(sourceBytes - got));
      if (!everyColumn) keepColumns(*entry, row, target);
    }
  }
  trvWorkAdd(static_cast<uint64_t>(total));
  std::free(row);
  entry->dataShort = ended;
  return total > 0;
}

// A new entry holding the image's samples at `size`; null with the error.
ImageStoreEntry* makeEntry(RendStruct* context, VisObj* node, FPStream* key, const ImageLayout& source,
                           const ImageLayout& size, uint32_t inverted) {
  RenderImageStore& store = context->imageStore;
  makeRoom(&store, bytesOf(size));
  auto* entry = static_cast<ImageStoreEntry*>(trvMalloc(sizeof(ImageStoreEntry), "image store"));
  if (!entry) return nullptr;
  *entry = {};
  entry->source = source, entry->held = size, entry->inverted = inverted;
  entry->rowBytes = rowBytesOf(size);
  entry->samples = static_cast<uint8_t*>(trvMalloc(static_cast<std::size_t>(bytesOf(size)), "image samples"));
  if (!entry->samples) {
    std::free(entry);
    return nullptr;
  }
  std::memset(entry->samples, 0, static_cast<std::size_t>(bytesOf(size)));
  // Decoders that expand a whole image at once work within its samples.
  fpImageLimitDecoding(key, fpImageGetInfo(node));
  imageSourceClose(key);
  FPStream* stream = imageSourceOpen(node);
  const bool decoded = stream && decode(node, stream, entry);
  imageSourceClose(stream);
  if (!decoded) {
    std::free(entry->samples);
    std::free(entry);
    trvSetError(kErrInvalidImage, "Image has no data");
    return nullptr;
  }
  trvClearError();
  entry->stream = key;
  entry->next = store.first;
  store.first = entry;
  store.bytes += bytesOf(size);
  return entry;
}

ImageStoreEntry* findEntry(RenderImageStore* store, const FPStream* stream, const ImageLayout& source,
                           uint32_t inverted, const ImageLayout& size) {
  for (ImageStoreEntry* entry = store->first; entry; entry = entry->next) {
    if (entry->stream != stream || !sameLayout(entry->source, source) || entry->inverted != inverted) continue;
    if (holdsAtLeast(*entry, size)) return entry;
    // Held too coarse for this use: made again finer once nothing draws it.
    if (entry->holds == 0) {
      unlinkAndFree(store, entry);
      return nullptr;
    }
  }
  return nullptr;
}

}  // namespace

ImageLayout imageStoreSize(const RendStruct* context, const FPMatrix* ctm, const ImageLayout& source) {
  const double across = std::hypot(double{ctm->a} * context->xScale, double{ctm->b} * context->yScale);
  const double down = std::hypot(double{ctm->c} * context->xScale, double{ctm->d} * context->yScale);
  ImageLayout size = source;
  size.columns = heldSide(source.columns, across);
  size.rows = heldSide(source.rows, down);
  while (bytesOf(size) > kImageStoreBytes && (size.columns > 1 || size.rows > 1)) {
    size.columns = std::max(1, (size.columns + 1) / 2);
    size.rows = std::max(1, (size.rows + 1) / 2);
  }
  return size;
}

int imageStoreHold(RendStruct* context, VisObj* node, const ImageLayout& source, const ImageLayout& size,
                   ImageHeld* held) {
  *held = {};
  RenderImageStore& store = context->imageStore;
  const FPObj* image = fpImageGetStreamObj(node);
  FPStream* stream = image && image->type == kObjFile ? image->v.stream : nullptr;
  FPImageInfo* info = fpImageGetInfo(node);
  fpImageReadDecode(info, image);
  const uint32_t inverted = invertedComponents(info, source.components);
  ImageStoreEntry* entry = stream ? findEntry(&store, stream, source, inverted, size) : nullptr;
  if (!entry && stream) entry = makeEntry(context, node, stream, source, size, inverted);
  if (!entry && !stream) trvSetError(kErrInvalidImage, "Image has no data");
  if (!entry) {
    trvTrace("Image not decoded: %s\n", trvGetErrorMsg());
    return trvGetError();
  }
  entry->lastUse = ++store.clock;
  ++entry->holds;
  *held = {entry->samples, entry->held.columns, entry->held.rows, entry->rowBytes, entry->dataShort, entry};
  return 0;
}

void imageStoreRelease(RendStruct*, ImageHeld* held) {
  if (held->entry) --held->entry->holds;
  *held = {};
}

void imageStoreFree(RendStruct* context) {
  RenderImageStore& store = context->imageStore;
  while (store.first) unlinkAndFree(&store, store.first);
  store = {};
}
