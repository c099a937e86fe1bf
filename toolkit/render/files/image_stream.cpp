/*
 * Holds what the picture streams of every format share: creating the record, starting its file,
 * and ending it by commit or discard. imageStreamCreate picks the format's constructor, which gets
 * its record from picStreamAlloc and fills in the function pointers that later calls go through.
 * The output is an atomic file opened on first need; a format's close either commits it or
 * discards it, and both ways free the record, so the pointer is dead afterwards.
 */
#include "render/files/pic_info.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/base/alloc.h"
#include "core/base/atomic_file.h"
#include "core/base/error_status.h"
#include "render/files/pic_stream_kinds.h"

namespace {

// Indexed by colour format; entry 0 and values outside the table both give 0 bits.
constexpr int kColourFormatBits[] = {0, 1, 1, 8, 24, 32};
constexpr int kDefaultQuality = 85;

}  // namespace

int picColourFormatBits(int colourFormat) {
  return colourFormat >= 0 && colourFormat <= 5 ? kColourFormatBits[colourFormat] : 0;
}

// Rounded to the nearest whole number: 300 dpi gives 11808.33, hence 11808.
uint32_t picPixelsPerMetre(int dpi) {
  // 2834 pixels a metre at 72 dpi: the factor is 2834 / 72, not 39.370079.
  return static_cast<uint32_t>(std::floor(static_cast<unsigned>(dpi) * 39.361111 + 0.5));
}

// size is that of the format's whole record, which must begin with PicInfo. Zeroing all of it
// leaves the file null and the format's own state unset.
PicInfo* picStreamAlloc(std::size_t size, int kind, const char* path, const char* tag) {
  auto* stream = static_cast<PicInfo*>(trvMalloc(size, tag));
  if (!stream) return nullptr;
  std::memset(static_cast<void*>(stream), 0, size);
  stream->path = trvStrdup(path ? path : "");
  if (!stream->path) {
    std::free(stream);
    trvSetError(kErrOutOfMemory, "%s", tag);
    return nullptr;
  }
  stream->kind = static_cast<uint8_t>(kind);
  stream->quality = kDefaultQuality;
  return stream;
}

int picStreamStartFile(PicInfo* stream, const char* failure) {
  // A second call keeps the file already open.
  if (stream->file) return 0;
  stream->file = trvAtomicFileOpen(stream->path);
  // A rendered picture can be made again: syncing every page to disk would
  // cost more than rendering it.
  if (stream->file) {
    stream->file->durable = false;
    return 0;
  }
  // Running out of memory keeps its own code; any other failure is reported as a create error with
  // the caller's text.
  return trvGetError() == kErrOutOfMemory ? kErrOutOfMemory : trvSetError(kErrCreateFailed, "%s", failure);
}

FILE* picStreamFile(const PicInfo* stream) { return stream->file ? stream->file->stream : nullptr; }

namespace {

void freeRecord(PicInfo* stream) {
  std::free(stream->path);
  std::free(stream);
}

}  // namespace

int picStreamCheckComplete(const PicInfo* stream) {
  // Checked before the row count, since a failed stream may still have counted every row.
  if (stream->failed) return trvSetError(kErrWriteFailed, "Picture stream closed after a failed write");
  if (stream->rows != stream->height)
    return trvSetError(kErrWriteFailed, "Picture stream closed after %d of %d rows", stream->rows, stream->height);
  return 0;
}

int picStreamCommit(PicInfo* stream) {
  // A stream that never started a file commits nothing and succeeds. The record is freed even when
  // the commit fails.
  int rc = stream->file ? trvAtomicFileCommit(stream->file) : 0;
  freeRecord(stream);
  return rc;
}

void picStreamDiscard(PicInfo* stream) {
  trvAtomicFileAbort(stream->file);
  freeRecord(stream);
}

PicInfo* imageStreamCreate(int kind, const char* path) {
  // Only the bits in this mask select the format; others in kind are ignored.
  switch (kind & 0x35) {
    case kPicJPEG: return jpegStreamCreate(path);
    case kPicTIFF: return tiffStreamCreate(path);
    case kPicPNG: return pngStreamCreate(path);
    case kPicBMP: return bmpStreamCreate(path);
    default: trvSetError(kErrUnexpectedFormat, "Unkown output format"); return nullptr;
  }
}

void imageStreamSetInvert(PicInfo* stream) {
  if (stream) stream->invertBilevel = 1;
}

void imageStreamSetQuality(PicInfo* stream, int quality) {
  if (stream) stream->quality = quality;
}

int imageStreamFree(PicInfo* stream) { return stream ? stream->close(stream) : 0; }
