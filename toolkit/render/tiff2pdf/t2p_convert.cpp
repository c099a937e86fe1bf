/*
 * Converts one TIFF file to one PDF file and returns 0 on success, 1 on failure. The context
 * carries the names and the error flag, and the output stream belongs to the atomic file. A
 * failure inside convert shows only in the flag, which decides between abort and commit at the
 * end.
 */
#include "render/tiff2pdf/tiff2pdf.h"

#include "core/base/atomic_file.h"
#include "core/base/file_utils.h"
#include "render/tiff2pdf/t2p_internal.h"

namespace {

// libtiff's own cap on any one allocation it makes for a hostile file.
constexpr tmsize_t kLibraryAllocationCap = static_cast<tmsize_t>(kT2PMaxImageBytes);

TIFF* openInput(const char* input) {
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  if (!options) return nullptr;
  TIFFOpenOptionsSetMaxSingleMemAlloc(options, kLibraryAllocationCap);
  TIFF* tiff = TIFFOpenExt(input, "r", options);
  TIFFOpenOptionsFree(options);
  return tiff;
}

void convert(T2P* t2p, const char* input, TRVAtomicFile* file) {
  TIFF* tiff = openInput(input);
  if (!tiff) {
    TIFFErrorExt(nullptr, "tiff2pdf", "Can't open input file %s for reading", input);
    t2p->error = true;
    return;
  }
  const int64_t size = trvFileSize(input);
  // An unknown size becomes 0, and the raw copies, which are limited to the input's size, are then
  // refused.
  t2p->inputSize = size > 0 ? static_cast<uint64_t>(size) : 0;
  T2POut out{file->stream, 0, false, nullptr};
  t2p_write_pdf(t2p, tiff, &out);
  // A failed write sets only the stream's flag; it is carried over here unless an error was
  // already reported.
  if (out.failed && !t2p->error) t2pError(t2p, "Error writing to output PDF %s", t2p->outputName);
  if (t2p->error)
    TIFFErrorExt(nullptr, "tiff2pdf", "An error occurred in converting TIFF %s to PDF %s", input, t2p->outputName);
  TIFFClose(tiff);
}

}  // namespace

int t2p_convert_file(const char* input, const char* output) {
  T2P* t2p = t2p_init();
  if (!t2p) {
    TIFFErrorExt(nullptr, "tiff2pdf", "Can't initialize context");
    return 1;
  }
  t2p->inputName = input;
  t2p->outputName = output;
  // The PDF is written beside `output` and takes its place only when whole.
  TRVAtomicFile* file = trvAtomicFileOpen(output);
  if (!file) {
    TIFFErrorExt(nullptr, "tiff2pdf", "Can't open output file %s for writing", output);
    t2p_free(t2p);
    return 1;
  }
  convert(t2p, input, file);
  // Copied out because the context is freed before the file is settled.
  const bool failed = t2p->error;
  t2p_free(t2p);
  if (failed) {
    trvAtomicFileAbort(file);
    return 1;
  }
  if (trvAtomicFileCommit(file) != 0) {
    TIFFErrorExt(nullptr, "tiff2pdf", "Can't open output file %s for writing", output);
    return 1;
  }
  return 0;
}
