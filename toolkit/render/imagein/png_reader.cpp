// PNG files through libpng: rows delivered 8 bits or less per sample, grey
// or RGB, alpha stripped and palettes expanded.
#include <cstdio>
#include <new>
#include <vector>

#include <png.h>

#include "core/base/error_status.h"
#include "core/base/trace.h"
#include "core/base/file_utils.h"
#include "render/imagein/image_file.h"

namespace {

constexpr png_uint_32 kMaxSide = 1u << 16;

struct PngReader {
  png_structp png;
  png_infop info;
  png_infop endInfo;
  FILE* file;
  bool rowsRead;
};

// libpng requires an error handler that does not return, so the jump ends the call. The error is
// set first because the function jumped back to merely returns false.
void pngError(png_structp png, png_const_charp message) {
  trvTrace("libpng error: %s", message);
  trvSetError(kErrWriteFailed, "PNG engine failed");
  png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp message) { trvTrace("libpng warning: %s", message); }

// Grey with alpha counts as 1 and a palette as 3, since readInfo strips the one and expands the
// other to RGB.
int componentsOf(int colourType) { return colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GA ? 1 : 3; }

// Plain function owning no C++ objects: libpng's errors jump back here.
bool readInfo(PngReader* state, ImageFileReader* reader) {
  // readRows and the closing set their own jump target again, because jumping into a function that
  // has returned is undefined.
  if (setjmp(png_jmpbuf(state->png))) return false;
  png_init_io(state->png, state->file);
  // The caller has already consumed the 8 signature bytes, so libpng must start at the first
  // chunk.
  png_set_sig_bytes(state->png, 8);
  png_set_user_limits(state->png, kMaxSide, kMaxSide);
  // Only the rows are used: the chunks of text, profiles and suggested
  // palettes are passed over unread, whatever length they claim.
  static const png_byte kUnread[] = "tEXt\0zTXt\0iTXt\0iCCP\0sPLT";
  png_set_keep_unknown_chunks(state->png, PNG_HANDLE_CHUNK_NEVER, kUnread, 5);
  png_read_info(state->png, state->info);
  const int colourType = png_get_color_type(state->png, state->info);
  const int depth = png_get_bit_depth(state->png, state->info);
  if (colourType & PNG_COLOR_MASK_ALPHA) png_set_strip_alpha(state->png);
  if (colourType == PNG_COLOR_TYPE_PALETTE) {
    // Expansion turns palette transparency into an alpha channel, which the strip then removes,
    // leaving 8-bit RGB. Grey below 8 bits is not expanded and stays packed.
    png_set_strip_alpha(state->png);
    png_set_expand(state->png);
  }
  if (depth == 16) png_set_strip_16(state->png);
  // Must follow the transformations: from here on libpng reports the delivered format, so a 16-bit
  // depth reads back as 8 and a 4-bit palette also as 8.
  png_read_update_info(state->png, state->info);
  reader->width = static_cast<int>(png_get_image_width(state->png, state->info));
  reader->height = static_cast<int>(png_get_image_height(state->png, state->info));
  reader->components = componentsOf(colourType);
  reader->bitsPerComponent = png_get_bit_depth(state->png, state->info);
  return true;
}

void destroy(PngReader* state) {
  png_destroy_read_struct(&state->png, &state->info, &state->endInfo);
  delete state;
}

}  // namespace

// On null the file stays open and the caller's, with its position moved; on success the reader
// takes it over and trvPNGFileClose closes it.
ImageFileReader* trvPNGFileDecompress(FILE* file) {
  png_byte signature[8];
  if (std::fread(signature, 1, 8, file) != 8 || png_sig_cmp(signature, 0, 8) != 0) return nullptr;
  auto* state = new (std::nothrow) PngReader{};
  auto* reader = new (std::nothrow) ImageFileReader{};
  if (state) state->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
  if (state && state->png) {
    state->info = png_create_info_struct(state->png);
    state->endInfo = png_create_info_struct(state->png);
    state->file = file;
  }
  if (!reader || !state || !state->info || !state->endInfo || !readInfo(state, reader)) {
    if (state) {
      state->file = nullptr;  // the caller's still
      destroy(state);
    }
    delete reader;
    return nullptr;
  }
  reader->kind = kPicPNG;
  reader->decoder = state;
  return reader;
}

namespace {

bool readRows(PngReader* state, png_bytepp rows, png_uint_32 height, png_bytep row, FILE* out, std::size_t rowBytes,
              bool interlaced) {
  if (setjmp(png_jmpbuf(state->png))) return false;
  state->rowsRead = true;
  if (interlaced) {
    // Interlaced rows are filled in over several passes, so the whole image must be in memory
    // before the first row can be written.
    png_read_image(state->png, rows);
    for (png_uint_32 r = 0; r < height; ++r)
      if (std::fwrite(rows[r], 1, rowBytes, out) != rowBytes) return false;
    return true;
  }
  for (png_uint_32 r = 0; r < height; ++r) {
    png_read_row(state->png, row, nullptr);
    if (std::fwrite(row, 1, rowBytes, out) != rowBytes) return false;
  }
  return true;
}

}  // namespace

int trvPNGWriteDataToFile(ImageFileReader* reader, const char* path) {
  auto* state = reader ? static_cast<PngReader*>(reader->decoder) : nullptr;
  if (!state) return trvSetError(kErrNoSuchObject, "PNGStream structure not allocated");
  // Bytes per row after the transformations: 10 RGB pixels take 30, 10 one-bit grey pixels take 2.
  const std::size_t rowBytes = png_get_rowbytes(state->png, state->info);
  const png_uint_32 height = png_get_image_height(state->png, state->info);
  const bool interlaced = png_get_interlace_type(state->png, state->info) != PNG_INTERLACE_NONE;
  const uint64_t total = uint64_t{rowBytes} * height;
  if (rowBytes == 0 || total > kImageFileMaxBytes) return trvSetError(kErrOutOfRange, "Image too large");
  FILE* out = trvFopen(path, "wb");
  if (!out) return trvGetError();
  // An interlaced file is read whole; any other one row at a time.
  std::vector<png_byte> data(interlaced ? total : rowBytes + 10);
  std::vector<png_bytep> rows(interlaced ? height : 0);
  for (png_uint_32 r = 0; r < rows.size(); ++r) rows[r] = data.data() + uint64_t{r} * rowBytes;
  const bool ok = readRows(state, rows.data(), height, data.data(), out, rowBytes, interlaced);
  // Closing can still fail to flush buffered bytes, so it counts towards success and runs even
  // after a failed read.
  const bool closed = trvFclose(out) == 0;
  if (ok && closed) return 0;
  return trvGetError() ? trvGetError() : trvSetError(kErrWriteFailed, "Write failed: %s", path);
}

void trvPNGFileClose(ImageFileReader* reader) {
  auto* state = static_cast<PngReader*>(reader->decoder);
  if (state) {
    // An error in the trailing chunks jumps back here with a nonzero value and skips only this
    // read; the file and the structures are still released.
    if (state->rowsRead && !setjmp(png_jmpbuf(state->png))) png_read_end(state->png, state->endInfo);
    if (state->file) std::fclose(state->file);
    destroy(state);
  }
  delete reader;
}
