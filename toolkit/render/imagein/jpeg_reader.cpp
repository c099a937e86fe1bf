// JPEG files: the header is read, and before insertion every row is decoded
// once to be sure the data are whole; the data go into the document as they
// stand.
#include <csetjmp>
#include <cstdio>
#include <new>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

#include "core/base/error_status.h"
#include "core/base/file_utils.h"
#include "render/imagein/image_file.h"

namespace {

struct JpegReader {
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr errors;
  std::jmp_buf jump;
};

void errorExit(j_common_ptr cinfo) {
  char text[JMSG_LENGTH_MAX];
  (*cinfo->err->format_message)(cinfo, text);
  trvSetError(kErrSystem, "JPEG Compression Engine : %s", text);
  std::longjmp(reinterpret_cast<JpegReader*>(cinfo)->jump, 1);
}

void quiet(j_common_ptr, int) {}

// While verifying, a warning about the data (libjpeg's level -1: corrupt
// or missing data it papers over) is an error; stray bytes before a marker,
// which it skips and many cameras write, are not.
void warningIsError(j_common_ptr cinfo, int level) {
  if (level < 0 && cinfo->err->msg_code != JWRN_EXTRANEOUS_DATA) errorExit(cinfo);
}

// The rows decoded by a verification: one row buffer of `size` samples.
struct RowSpace {
  JSAMPLE* row;
  JDIMENSION size;
};

// Plain function owning no C++ objects: the error exit jumps back here.
// Reads the header; with `rows`, decodes every row into them (warnings about
// the data are errors then) and destroys the decompressor, which is left
// for the reader otherwise.
bool readJpeg(JpegReader* reader, FILE* file, const RowSpace* rows) {
  reader->cinfo.err = jpeg_std_error(&reader->errors);
  reader->errors.error_exit = errorExit;
  reader->errors.emit_message = rows ? warningIsError : quiet;
  if (setjmp(reader->jump)) {
    jpeg_destroy_decompress(&reader->cinfo);
    return false;
  }
  jpeg_create_decompress(&reader->cinfo);
  jpeg_stdio_src(&reader->cinfo, file);
  jpeg_read_header(&reader->cinfo, TRUE);
  if (!rows) return true;
  jpeg_start_decompress(&reader->cinfo);
  if (static_cast<JDIMENSION>(reader->cinfo.output_width * reader->cinfo.output_components) > rows->size) {
    trvSetError(kErrSystem, "JPEG Compression Engine : row too long");
    jpeg_destroy_decompress(&reader->cinfo);
    return false;
  }
  JSAMPLE* row = rows->row;
  while (reader->cinfo.output_scanline < reader->cinfo.output_height) jpeg_read_scanlines(&reader->cinfo, &row, 1);
  jpeg_finish_decompress(&reader->cinfo);
  jpeg_destroy_decompress(&reader->cinfo);
  return true;
}

}  // namespace

ImageFileReader* trvJPEGFileDecompress(FILE* file) {
  auto* state = new (std::nothrow) JpegReader{};
  if (!state) return nullptr;
  if (!readJpeg(state, file, nullptr)) {
    delete state;
    return nullptr;
  }
  const int components = state->cinfo.num_components;
  const JDIMENSION width = state->cinfo.image_width, height = state->cinfo.image_height;
  // Only grey, RGB and CMYK data have a PDF colour space of their own.
  auto* reader = components == 1 || components == 3 || components == 4 ? new (std::nothrow) ImageFileReader{}
                                                                         : nullptr;
  if (!reader) {
    jpeg_destroy_decompress(&state->cinfo);
    delete state;
    return nullptr;
  }
  reader->kind = kPicJPEG;
  reader->bitsPerComponent = 8;
  reader->width = static_cast<int>(width);
  reader->height = static_cast<int>(height);
  reader->components = components;
  reader->decoder = state;
  return reader;
}

void trvJPEGFileClose(ImageFileReader* reader) {
  auto* state = static_cast<JpegReader*>(reader->decoder);
  if (state) {
    if (!setjmp(state->jump)) jpeg_destroy_decompress(&state->cinfo);
    delete state;
  }
  delete reader;
}

int trvJPEGFileVerify(const char* path) {
  FILE* file = trvFopen(path, "rb");
  if (!file) return trvSetError(kErrOpenFailed, "Cannot open '%s'", path);
  // The row of the widest image JPEG allows, in up to four components.
  constexpr JDIMENSION kRowSize = 65535u * 4u;
  std::vector<JSAMPLE> row(kRowSize);
  auto* state = new (std::nothrow) JpegReader{};
  const RowSpace rows = {row.data(), kRowSize};
  const bool decoded = state && readJpeg(state, file, &rows);
  delete state;
  trvFclose(file);
  if (decoded) return 0;
  return trvGetError() ? trvGetError() : trvSetError(kErrOutOfMemory, "JPEG Decode Feed");
}
