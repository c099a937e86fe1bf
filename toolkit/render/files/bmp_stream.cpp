// The BMP stream: rows arrive top row first and are written so (the header
// declares a top-down picture), each padded to a multiple of 4 bytes.
#include "core/base/error_status.h"
#include "render/files/bmp_info.h"
#include "render/files/pic_stream_kinds.h"

namespace {

// The PicInfo must stay the first member: bmpOf casts the PicInfo pointer the stream functions
// receive straight to this struct, which is why bmpStreamCreate allocates the size of the whole.
struct BmpStream {
  PicInfo info;
  BMPInfo* bmp;
};

BmpStream* bmpOf(PicInfo* stream) { return reinterpret_cast<BmpStream*>(stream); }

void bmpStreamAbort(PicInfo* stream) {
  // The record goes first, because the pointer to it lives inside the stream handed to
  // picStreamDiscard.
  bmpInfoFree(bmpOf(stream)->bmp);
  picStreamDiscard(stream);
}

}  // namespace

PicInfo* bmpStreamCreate(const char* path) {
  PicInfo* stream = picStreamAlloc(sizeof(BmpStream), kPicBMP, path, "No memory for bmp stream");
  if (!stream) return nullptr;
  stream->open = bmpStreamOpen;
  stream->writeRow = bmpStreamWriteRow;
  stream->abort = bmpStreamAbort;
  stream->close = bmpStreamClose;
  return stream;
}

int bmpStreamOpen(PicInfo* stream, int width, int height, int dpi, const char*, const char*, int colourFormat) {
  int bits, samples;
  switch (colourFormat) {
    case kColourFormatBilevel: bits = 1, samples = 1; break;
    case kColourFormatGrey: bits = 8, samples = 1; break;
    case kColourFormatRGB: bits = 8, samples = 3; break;
    default: return trvSetError(kErrOutOfRange, "Invalid bit depth per channel for BMP stream");
  }
  BmpStream* bmp = bmpOf(stream);
  // A record left by an earlier open marks the stream as open, and a second open is refused before
  // it starts a file.
  if (bmp->bmp) return trvSetError(kErrInvalidArgument, "BMP stream opened twice");
  if (int rc = picStreamStartFile(stream, "Failed to create bmp stream")) return rc;
  stream->width = width;
  stream->height = height;
  stream->bitsPerPixel = picColourFormatBits(colourFormat);
  // The record holds the height negated for top-down rows, while stream->height stays positive as
  // the limit bmpStreamWriteRow counts against.
  bmp->bmp = bmpInfoCreate(width, height, dpi, bits, samples, true);
  if (!bmp->bmp) return trvGetError();
  bmp->bmp->file = picStreamFile(stream);
  stream->components = samples;
  stream->rows = 0;
  int rc = bmpWriteHeader(bmp->bmp);
  stream->failed |= rc != 0;
  return rc;
}

int bmpStreamWriteRow(PicInfo* stream, uint8_t* row) {
  BMPInfo* bmp = bmpOf(stream)->bmp;
  // Rows are counted from 0, so with a height of 2 the third call finds rows at 2 and is refused.
  if (!bmp || stream->rows >= stream->height) return trvSetError(kErrInvalidArgument, "BMP stream row out of order");
  ++stream->rows;
  int rc = bmpWriteRow(bmp, row);
  // The flag only accumulates: a later row that succeeds does not clear an earlier failure.
  stream->failed |= rc != 0;
  return rc;
}

int bmpStreamClose(PicInfo* stream) {
  BmpStream* bmp = bmpOf(stream);
  // On an incomplete picture the abort frees both record and stream, so neither may be touched
  // after it.
  if (bmp->bmp || stream->failed) {
    if (int rc = picStreamCheckComplete(stream)) {
      bmpStreamAbort(stream);
      return rc;
    }
  }
  bmpInfoFree(bmp->bmp);
  return picStreamCommit(stream);
}
