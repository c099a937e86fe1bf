// An image's samples compressed with Flate as they are written: a TIFF
// compressed with Deflate or LZW would otherwise grow to its decoded size in
// the PDF (a 390 KB file to 400 MB).
#include <zlib.h>

#include <cstdio>
#include <new>

#include "render/tiff2pdf/t2p_internal.h"

struct T2PDeflate {
  z_stream z = {};
  unsigned char buffer[64 * 1024];
};

namespace {

// Writes what the compressor gives for `flush` until it has room to spare
// (for Z_FINISH: until it is done); the bytes written, 0 after a failure.
uint64_t drain(T2POut* out, int flush) {
  T2PDeflate* d = out->deflate;
  uint64_t written = 0;
  for (;;) {
    d->z.next_out = d->buffer;
    d->z.avail_out = sizeof d->buffer;
    const int rc = deflate(&d->z, flush);
    if (rc == Z_STREAM_ERROR) {
      out->failed = true;
      return 0;
    }
    const std::size_t made = sizeof d->buffer - d->z.avail_out;
    if (made && std::fwrite(d->buffer, 1, made, out->file) != made) {
      out->failed = true;
      return 0;
    }
    out->offset += made;
    written += made;
    if (flush == Z_FINISH ? rc == Z_STREAM_END : d->z.avail_out != 0) return written;
  }
}

}  // namespace

uint64_t t2pBeginDeflate(T2POut* out) {
  if (out->failed || out->deflate) return 0;
  auto* d = new (std::nothrow) T2PDeflate;
  if (!d || deflateInit(&d->z, Z_DEFAULT_COMPRESSION) != Z_OK) {
    delete d;
    out->failed = true;
    return 0;
  }
  out->deflate = d;
  return 0;
}

uint64_t t2pEndDeflate(T2POut* out) {
  T2PDeflate* d = out->deflate;
  if (!d) return 0;
  const uint64_t written = out->failed ? 0 : drain(out, Z_FINISH);
  deflateEnd(&d->z);
  delete d;
  out->deflate = nullptr;
  return written;
}

uint64_t t2pDeflateWrite(T2POut* out, const void* data, std::size_t length) {
  T2PDeflate* d = out->deflate;
  d->z.next_in = static_cast<Bytef*>(const_cast<void*>(data));
  uint64_t written = 0;
  // zlib counts its input in unsigned ints.
  constexpr std::size_t kPiece = 1u << 30;
  for (std::size_t done = 0; done < length && !out->failed;) {
    const std::size_t piece = length - done < kPiece ? length - done : kPiece;
    d->z.avail_in = static_cast<uInt>(piece);
    written += drain(out, Z_NO_FLUSH);
    done += piece;
  }
  return written;
}
